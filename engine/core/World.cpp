#include "engine/core/World.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

World::World() = default;

World::~World() { clear(); }

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& o = *owned;
    o.sceneGeneration_ = sceneGeneration_;
    objects_.push_back(std::move(owned));
    if (parent) o.setParent(parent);
    return o;
}


void World::componentAttached(Component& c) {
    components_.push_back(&c);
    if (batchDepth_ > 0) {
        batch_.push_back(&c);
        return;
    }
    DeferDestruction defer(*this);
    create(c);
    enableIfActive(c);  // skips a component whose onCreate destroyed it
}

void World::create(Component& c) {
    if (c.created_ || c.destroyed_) return;
    c.created_ = true;
    c.onCreate();
}

void World::enableIfActive(Component& c) {
    if (!c.created_ || c.enableCalled_ || !c.isActiveAndEnabled()) return;
    c.enableCalled_ = true;
    c.onEnable();
}

void World::disable(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    c.onDisable();
}

void World::beginBatch() { ++batchDepth_; }

void World::endBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // Everything of the batch exists now: first every onCreate, then every onEnable.
    std::vector<Component*> pending;
    pending.swap(batch_);
    DeferDestruction defer(*this);
    for (Component* c : pending) create(*c);
    for (Component* c : pending) enableIfActive(*c);
}

void World::destroy(SceneObject& object) {
    if (object.destroyed_) return;
    markDestroyed(object);
    destroyPending_ = true;
    if (!inFrame_ && !clearing_ && deferDepth_ == 0) flushDestroyed();
}

void World::markDestroyed(SceneObject& o) {
    o.destroyed_ = true;
    for (auto& c : o.components_) {
        routines_.stopAllOf(c.get());
    }
    for (SceneObject* child : o.children_) markDestroyed(*child);
}

void World::destroy(Component& component) {
    if (component.destroyed_) return;
    disable(component);
    routines_.stopAllOf(&component);
    component.destroyed_ = true;
    destroyPending_ = true;
    if (!inFrame_ && !clearing_ && deferDepth_ == 0) flushDestroyed();
}

void World::flushDestroyed() {
    // Handlers of onDisable and onDestroy may destroy more; go round until nothing is left.
    int rounds = 0;
    while (destroyPending_ && rounds++ < 64) {
        destroyPending_ = false;
        std::vector<SceneObject*> dying;
        for (const auto& o : objects_)
            if (o->destroyed_) dying.push_back(o.get());
        std::vector<Component*> dyingComponents;
        for (Component* c : components_)
            if (c->destroyed_ || c->object_->destroyed_) dyingComponents.push_back(c);

        for (Component* c : dyingComponents) disable(*c);
        for (Component* c : dyingComponents) {
            routines_.stopAllOf(c);
            if (c->created_) c->onDestroy();
            c->destroyed_ = true;
            for (System* s : systems_) s->componentDestroyed(*this, *c);
            c->lifeline_.cut();
        }
        std::erase_if(components_, [](Component* c) { return c->destroyed_; });
        for (SceneObject* o : dying)
            for (System* s : systems_) s->objectDestroyed(*this, *o);
        // Free components of surviving objects that were destroyed on their own.
        for (const auto& o : objects_) {
            if (o->destroyed_) continue;
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
        }
        for (SceneObject* o : dying) {
            o->lifeline_.cut();
            if (o->parent_ && !o->parent_->destroyed_) std::erase(o->parent_->children_, o);
        }
        std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
    }
}

SceneObject* World::find(const std::string& name, bool includeInactive) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->name_ == name && (includeInactive || o->activeInHierarchy())) return o.get();
    return nullptr;
}

SceneObject* World::findWithTag(const std::string& tag) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::findAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> World::objects() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed_) out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> World::rootObjects() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed_ && !o->parent_) out.push_back(o.get());
    return out;
}

void World::registerScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

bool World::hasScene(const std::string& name) const { return scenes_.count(name) > 0; }

std::vector<std::string> World::sceneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : scenes_) names.push_back(name);
    return names;
}

void World::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        log::error("Scene", "there is no scene named '" + name + "'");
        return;
    }
    pendingScene_ = name;
    if (!inFrame_) {
        std::string n = pendingScene_;
        pendingScene_.clear();
        performSceneLoad(n);
    }
}

void World::loadSceneNow(const std::string& name) {
    if (!hasScene(name)) {
        log::error("Scene", "there is no scene named '" + name + "'");
        return;
    }
    pendingScene_.clear();
    performSceneLoad(name);
}

void World::performSceneLoad(const std::string& name) {
    // The old scene goes completely before the new one is built, so a new scene's singletons never
    // meet their predecessors.
    for (const auto& o : objects_)
        if (!o->destroyed_ && !o->parent_ && !o->kept_) markDestroyed(*o);
    destroyPending_ = true;
    flushDestroyed();
    tweens_.tick();  // drops tweens whose targets went with the old scene

    ++sceneGeneration_;
    sceneName_ = name;
    log::info("Scene", "loading '" + name + "'");
    auto builder = scenes_.at(name);
    instantiate([&](World& w) { builder(w); });
    for (System* s : systems_) s->sceneLoaded(*this, name);
    sceneLoadedEvent_.invoke(name);
}

void World::addSystem(System& system) {
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void World::removeSystem(System& system) { std::erase(systems_, &system); }

template <class F>
void World::forEachComponent(F&& f) {
    // Index loop over the count at the start: components added by a handler join next pass, and
    // none are removed before the end of the frame.
    std::size_t n = components_.size();
    for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->created_ && c->started_ && c->isActiveAndEnabled()) f(*c);
    }
}

void World::runStarts() {
    std::size_t n = components_.size();
    for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->created_ && !c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->onStart();
        }
    }
}

void World::step(float realSeconds) {
    if (realSeconds < 0.0f) realSeconds = 0.0f;
    inFrame_ = true;
    time_.unscaledDeltaTime = realSeconds;
    time_.deltaTime = realSeconds * std::max(0.0f, time_.timeScale);
    time_.unscaledTime += realSeconds;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    // 1. input
    input_.beginFrame();
    for (System* s : std::vector<System*>(systems_)) s->input(*this);

    // 2. physics in fixed steps
    runStarts();
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    const float frameDelta = time_.deltaTime;
    while (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime && steps < time_.maxFixedStepsPerFrame) {
        time_.deltaTime = time_.fixedDeltaTime;
        forEachComponent([](Component& c) { c.onFixedUpdate(); });
        for (System* s : std::vector<System*>(systems_)) s->fixedStep(*this, time_.fixedDeltaTime);
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        ++steps;
    }
    if (steps == time_.maxFixedStepsPerFrame && fixedAccumulator_ > time_.fixedDeltaTime)
        fixedAccumulator_ = 0.0;  // drop the backlog instead of spiralling
    time_.deltaTime = frameDelta;

    // 3. update
    runStarts();
    forEachComponent([](Component& c) { c.onUpdate(); });
    // 4. routines, 5. tweens
    routines_.tick();
    tweens_.tick();
    // 6. animation
    forEachComponent([](Component& c) { c.onAnimate(); });
    for (System* s : std::vector<System*>(systems_)) s->animate(*this);
    // 7. late
    forEachComponent([](Component& c) { c.onLateUpdate(); });
    for (System* s : std::vector<System*>(systems_)) s->late(*this);
    // 8. destruction
    flushDestroyed();
    inFrame_ = false;
    // 9. scene load
    if (!pendingScene_.empty()) {
        std::string name = pendingScene_;
        pendingScene_.clear();
        performSceneLoad(name);
    }
    // 10. drawing
    for (System* s : std::vector<System*>(systems_)) s->draw(*this);
}

void World::clear() {
    clearing_ = true;
    for (const auto& o : objects_)
        if (!o->destroyed_) markDestroyed(*o);
    destroyPending_ = true;
    flushDestroyed();
    clearing_ = false;
}

}  // namespace engine
