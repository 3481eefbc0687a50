#pragma once
// A named thing in a scene: tag, active flag, parent and children, a transform and components.
// Objects are owned by the World; code holds Ref<SceneObject> across frames.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class World;

struct Transform {
    glm::vec3 position{0.0f};        // local, relative to the parent
    glm::quat rotation{1, 0, 0, 0};  // local
    glm::vec3 scale{1.0f};           // local
};

class SceneObject {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    World& world() const { return world_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(const std::string& tag) const { return tag_ == tag; }

    // The object's own switch, and whether it and all its parents are switched on. The second is
    // kept up to date as switches and parents change, so asking costs nothing.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    bool destroyed() const { return destroyed_; }

    // Hierarchy. setParent keeps the local transform unless keepWorld is set.
    SceneObject* parent() const { return parent_; }
    void setParent(SceneObject* parent, bool keepWorld = false);
    const std::vector<SceneObject*>& children() const { return children_; }
    SceneObject* child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    // A direct child by name, or a path of names separated by '/'.
    SceneObject* findChild(const std::string& path) const;
    // First object of this subtree (itself included) with the name, depth first.
    SceneObject* findInDescendants(const std::string& name);
    SceneObject* root();

    // Transform. Local values are relative to the parent; world values are computed.
    Transform& transform() {
        touchPose();  // whoever holds the transform for writing may move the object
        return transform_;
    }
    const Transform& transform() const { return transform_; }
    // A stamp of the last time code may have moved this object or one of its parents: it grows
    // with every write access to a transform, a world placement and a change of parent. Systems
    // that mirror poses (the physics world) compare it with their world's poseClock() as they last
    // saw it and skip objects that cannot have moved.
    std::uint64_t poseStamp() const {
        std::uint64_t stamp = poseStamp_;
        for (const SceneObject* o = parent_; o; o = o->parent_)
            if (o->poseStamp_ > stamp) stamp = o->poseStamp_;
        return stamp;
    }
    // The newest pose stamp of this object and everything below it (a destruction counts as a
    // move): systems that mirror a whole subtree skip it when this has not grown.
    std::uint64_t subtreeStamp() const { return subtreeStamp_; }
    glm::mat4 localMatrix() const;
    glm::mat4 worldMatrix() const;
    glm::vec3 worldPosition() const;
    glm::quat worldRotation() const;
    glm::vec3 worldScale() const;
    void setWorldPosition(const glm::vec3& position);
    void setWorldRotation(const glm::quat& rotation);
    // Y is up and -Z is forward (right-handed, as the renderer and physics use it).
    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        owned->hooks_ = hooksOf<T>();
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Itself first, then its children depth first; inactive objects included when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy())
            if (T* t = getComponent<T>()) return t;
        for (SceneObject* c : children_)
            if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Lifeline& lifeline() { return lifeline_; }

    // Kept across scene loads (applies to the root of this object's hierarchy).
    void keepAcrossLoads();
    bool keptAcrossLoads() const;

    // Which scene load built the object; kept objects keep theirs.
    int sceneGeneration() const { return sceneGeneration_; }

private:
    friend class World;
    friend class Component;

    void attach(std::unique_ptr<Component> component);
    void touchPose() {
        poseStamp_ = ++poseClock_;
        for (SceneObject* o = this; o; o = o->parent_) o->subtreeStamp_ = poseStamp_;
    }
    void propagateActive(bool wasActive);
    // Works out activeInHierarchy_ again for this object and its subtree, from the parent's.
    void refreshActive();
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy())
            for (T* t : getComponents<T>()) out.push_back(t);
        for (SceneObject* c : children_) c->collectInChildren<T>(out, includeInactive);
    }

    World& world_;
    std::string name_;
    std::string tag_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool kept_ = false;
    bool freeing_ = false;  // freed at the end of the world's current emptying round
    int sceneGeneration_ = 0;
    std::size_t slot_ = 0;      // where the world keeps it
    std::uint64_t& poseClock_;  // the world's
    std::uint64_t poseStamp_ = ++poseClock_;
    std::uint64_t subtreeStamp_ = poseStamp_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    Lifeline lifeline_;
};

}  // namespace engine
