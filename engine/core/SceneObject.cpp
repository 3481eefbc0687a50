/*
 * Keeps a scene tree consistent: parent links, active state, local transforms and pose stamps.
 * setActive and setParent share a pattern: note the old effective state, change the switch or
 * link, let refreshActive recompute the cached flags down the subtree, then call propagateActive
 * only if this object's effective state flipped, so component handlers start from flags already
 * brought up to date. World transforms are not stored but computed by walking up the parents at
 * each call, and the world setters convert back to local values.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/World.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), poseClock_(world.poseClock_) {}

SceneObject::~SceneObject() = default;

void SceneObject::refreshActive() {
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // A parent is popped before its children are pushed, so the parent flag read here is
        // already the new one.
        const bool active = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
        // A child's state only follows from its parent's: an unchanged one leaves its subtree be.
        if (o != this && active == o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = active;
        for (SceneObject* c : o->children_) stack.push_back(c);
    }
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent the effective state stays false whatever the switch says, so only
    // the flag changes and no handler runs.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    refreshActive();
    if (was != activeInHierarchy()) propagateActive(was);
}

void SceneObject::propagateActive(bool wasActive) {
    World::DeferDestruction defer(world_);  // a handler may destroy what is being walked
    // Walk the subtree that changed; children switched off themselves are not affected.
    std::vector<SceneObject*> stack{this};
    std::vector<SceneObject*> affected;
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // The starting object is exempt because, when it has just been switched off, its own
        // switch is false although its subtree is what changed.
        if (o != this && !o->activeSelf_) continue;
        affected.push_back(o);
        for (SceneObject* c : o->children_) stack.push_back(c);
    }
    // Handlers run only after the whole list is gathered, so changes they make to children_ cannot
    // upset the walk; objects destroyed meanwhile are skipped.
    for (SceneObject* o : affected) {
        if (o->destroyed_) continue;
        // Index loop: a handler may add components to this object.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (wasActive) {
                world_.disable(c);
                // Comes after disable(), so a routine started while the component is being
                // disabled is stopped as well.
                world_.routines().stopAllOf(&c);
            } else {
                world_.enableIfActive(c);
            }
        }
    }
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a loop
    // Must be read while the old parent is still linked; keepWorld rebuilds the local transform
    // from it.
    const glm::mat4 oldWorld = worldMatrix();
    bool was = activeInHierarchy();
    // Stamps the old ancestors too, which is possible only before the link to them is cut.
    touchPose();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // The new parents hold a subtree that has just moved.
    for (SceneObject* o = parent_; o; o = o->parent_) o->subtreeStamp_ = std::max(o->subtreeStamp_, subtreeStamp_);
    refreshActive();
    world_.parentChanged(*this);
    if (keepWorld) {
        // Solves parent * local = oldWorld for the local matrix, then splits it: column 3 is the
        // position, the lengths of the first three columns are the scale, and those columns
        // divided by their lengths give the rotation. A column (0, 2, 0) yields scale 2 and axis
        // (0, 1, 0).
        const glm::mat4 m = parent_ ? glm::inverse(parent_->worldMatrix()) * oldWorld : oldWorld;
        transform_.position = glm::vec3{m[3]};
        const glm::vec3 s{glm::length(glm::vec3{m[0]}), glm::length(glm::vec3{m[1]}), glm::length(glm::vec3{m[2]})};
        transform_.scale = s;
        const glm::vec3 c0 = glm::vec3(m[0]) / s.x, c1 = glm::vec3(m[1]) / s.y, c2 = glm::vec3(m[2]) / s.z;
        const glm::mat3 r{c0, c1, c2};
        transform_.rotation = glm::quat_cast(r);
    }
    if (was != activeInHierarchy()) propagateActive(was);
}

// Descends one name per round: "a/b" finds child a, then b among the children of a. A missing part
// ends the search with null, and among siblings of the same name the first one not destroyed wins.
SceneObject* SceneObject::findChild(const std::string& path) const {
    const SceneObject* at = this;
    std::size_t start = 0;
    while (at && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const SceneObject* next = nullptr;
        for (SceneObject* c : at->children_)
            if (!c->destroyed_ && c->name_ == part) {
                next = c;
                break;
            }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // The search starts at this object, so ending there would mean that no child was matched.
    return const_cast<SceneObject*>(at == this ? nullptr : at);
}

SceneObject* SceneObject::findInDescendants(const std::string& name) {
    if (name_ == name && !destroyed_) return this;
    for (SceneObject* c : children_)
        if (SceneObject* f = c->findInDescendants(name)) return f;
    return nullptr;
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

glm::mat4 SceneObject::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), transform_.position);
    m *= glm::mat4_cast(transform_.rotation);
    return glm::scale(m, transform_.scale);
}

glm::mat4 SceneObject::worldMatrix() const { return parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix(); }

// The local position is expressed in the parent's space, so only the parent's matrix applies; w =
// 1 lets its translation count.
glm::vec3 SceneObject::worldPosition() const {
    return parent_ ? glm::vec3(parent_->worldMatrix() * glm::vec4(transform_.position, 1.0f)) : transform_.position;
}

glm::quat SceneObject::worldRotation() const {
    return parent_ ? parent_->worldRotation() * transform_.rotation : transform_.rotation;
}

// Multiplies axis by axis up the chain without regard to rotation: a parent of (2, 1, 1) and a
// child of (1, 3, 1) give (2, 3, 1).
glm::vec3 SceneObject::worldScale() const {
    return parent_ ? parent_->worldScale() * transform_.scale : transform_.scale;
}

void SceneObject::setWorldPosition(const glm::vec3& position) {
    touchPose();
    transform_.position =
        parent_ ? glm::vec3(glm::inverse(parent_->worldMatrix()) * glm::vec4(position, 1.0f)) : position;
}

void SceneObject::setWorldRotation(const glm::quat& rotation) {
    touchPose();
    transform_.rotation = parent_ ? glm::inverse(parent_->worldRotation()) * rotation : rotation;
}

glm::vec3 SceneObject::forward() const { return worldRotation() * glm::vec3(0, 0, -1); }
glm::vec3 SceneObject::right() const { return worldRotation() * glm::vec3(1, 0, 0); }
glm::vec3 SceneObject::up() const { return worldRotation() * glm::vec3(0, 1, 0); }

void SceneObject::attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    // Taken before the pointer is moved away; it stays valid when components_ grows, since the
    // vector holds pointers and not the components themselves.
    Component& c = *component;
    components_.push_back(std::move(component));
    world_.componentAttached(c);
}

// The flag is stored on whichever object is root now, and keptAcrossLoads() reads the root at the
// time it is asked.
void SceneObject::keepAcrossLoads() { root()->kept_ = true; }

bool SceneObject::keptAcrossLoads() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->kept_;
}

}  // namespace engine
