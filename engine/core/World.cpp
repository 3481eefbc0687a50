#include "engine/core/World.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <iterator>

namespace engine {

World::World() = default;

World::~World() { clear(); }

namespace {
// Loads that keep asking for loads from their own scenes' handlers stop chaining here; the last
// request waits for the next frame instead of hanging the caller.
constexpr int kMaxChainedLoads = 16;
// Rounds of one emptying: onDisable and onDestroy handlers may destroy more, which goes in the
// next round.
constexpr int kMaxDestroyRounds = 64;
}  // namespace

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& o = *owned;
    o.sceneGeneration_ = sceneGeneration_;
    o.slot_ = objects_.size();
    objects_.push_back(std::move(owned));
    if (parent) o.setParent(parent);
    return o;
}

void World::componentAttached(Component& c) {
    ++componentGeneration_;
    c.slot_ = components_.size();
    components_.push_back(&c);
    if (batchDepth_ > 0) {
        batch_.push_back(&c);
        return;
    }
    DeferDestruction defer(*this);
    create(c);
    enableIfActive(c);  // skips a component whose onCreate destroyed it
}

void World::parentChanged(SceneObject& o) {
    for (System* s : systems_) s->parentChanged(*this, o);
}

void World::create(Component& c) {
    if (c.created_ || c.destroyed_) return;
    c.created_ = true;
    c.onCreate();
}

void World::enableIfActive(Component& c) {
    if (!c.created_ || c.enableCalled_ || !c.isActiveAndEnabled()) return;
    c.enableCalled_ = true;
    joinHooks(c);
    if (!c.started_ && !c.awaitingStart_) {
        c.awaitingStart_ = true;
        awaitingStart_.push_back(&c);
    }
    c.onEnable();
}

void World::disable(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    leaveHooks(c);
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
    DeferDestruction defer(*this);  // stopping routines may run their frames' clean-up code
    markDestroyed(object);
}

void World::markDestroyed(SceneObject& o) {
    if (o.destroyed_) return;  // its subtree was marked with it
    o.destroyed_ = true;
    o.touchPose();  // what mirrors its pose (the physics world) must look at it again
    dyingObjects_.push_back(&o);
    // Index loops: a stopped routine's clean-up may add to what is walked here.
    for (std::size_t i = 0; i < o.components_.size(); ++i) routines_.stopAllOf(o.components_[i].get());
    for (std::size_t i = 0; i < o.children_.size(); ++i) markDestroyed(*o.children_[i]);
}

void World::destroy(Component& component) {
    if (component.destroyed_) return;
    DeferDestruction defer(*this);
    disable(component);
    routines_.stopAllOf(&component);
    if (component.destroyed_) return;  // its onDisable destroyed it already
    component.destroyed_ = true;
    // A component of an object on its way out goes with the object.
    if (!component.object_->destroyed_) dyingComponents_.push_back(&component);
}

void World::settle() {
    if (settling_) return;
    settling_ = true;
    flushDestroyed();
    if (!inStep_) runPendingLoads();
    settling_ = false;
}

void World::flushDestroyed() {
    if (flushing_) return;  // the emptying under way goes round again for whatever is added
    flushing_ = true;
    ++deferDepth_;
    std::vector<Component*> ending;
    for (int round = 0; destroyPending() && round < kMaxDestroyRounds; ++round) {
        std::vector<SceneObject*> objects;
        objects.swap(dyingObjects_);
        std::vector<Component*> alone;
        alone.swap(dyingComponents_);

        // Everything that ends this round, in creation order.
        ending.clear();
        for (SceneObject* o : objects) {
            o->freeing_ = true;
            for (const auto& c : o->components_) ending.push_back(c.get());
        }
        for (Component* c : alone) ending.push_back(c);
        std::sort(ending.begin(), ending.end(),
                  [](const Component* a, const Component* b) { return a->slot_ < b->slot_; });
        ending.erase(std::unique(ending.begin(), ending.end()), ending.end());

        for (Component* c : ending) disable(*c);
        auto end = [&](Component& c) {
            routines_.stopAllOf(&c);
            if (c.created_) c.onDestroy();
            c.destroyed_ = true;
            for (System* s : systems_) s->componentDestroyed(*this, c);
            c.lifeline_.cut();
        };
        for (Component* c : ending) end(*c);
        // Components that handlers added to a dying object meanwhile end with it too.
        for (SceneObject* o : objects)
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                if (c.lifeline_.alive()) {
                    disable(c);
                    end(c);
                }
            }

        // Components destroyed on their own leave their surviving objects.
        for (Component* c : alone) {
            SceneObject* o = c->object_;
            if (o->freeing_) continue;
            release(*c);
            std::erase_if(o->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        for (SceneObject* o : objects)
            for (System* s : systems_) s->objectDestroyed(*this, *o);
        // Surviving parents let go of their dying children, each parent once.
        std::vector<SceneObject*> parents;
        for (SceneObject* o : objects)
            if (o->parent_ && !o->parent_->freeing_) parents.push_back(o->parent_);
        std::sort(parents.begin(), parents.end());
        parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
        for (SceneObject* p : parents) std::erase_if(p->children_, [](const SceneObject* c) { return c->freeing_; });
        // A child given to a dying object after it was marked has not been marked with it: it goes
        // in the next round, on its own. (All of this before anything is freed: the list is in
        // the order of marking, not parents first.)
        for (SceneObject* o : objects)
            for (SceneObject* child : o->children_)
                if (!child->freeing_) {
                    child->parent_ = nullptr;
                    child->refreshActive();
                    markDestroyed(*child);
                }
        for (SceneObject* o : objects) freeObject(*o);
    }
    compact();
    --deferDepth_;
    flushing_ = false;
}

void World::release(Component& c) {
    components_[c.slot_] = nullptr;
    ++componentHoles_;
    ++componentGeneration_;
    // Switched off before it goes, always; should a handler have found a way round that, the
    // lists still never keep what is freed.
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        leaveHooks(c);
    }
    if (c.awaitingStart_) std::erase(awaitingStart_, &c);
}

void World::freeObject(SceneObject& o) {
    o.lifeline_.cut();
    for (const auto& c : o.components_) release(*c);
    objects_[o.slot_].reset();
    ++objectHoles_;
}

void World::compact() {
    if (objectHoles_ * 2 > objects_.size()) {
        std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o; });
        for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
        objectHoles_ = 0;
    }
    if (componentHoles_ * 2 > components_.size()) {
        std::erase(components_, nullptr);
        for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
        componentHoles_ = 0;
    }
}

SceneObject* World::find(const std::string& name, bool includeInactive) const {
    for (const auto& o : objects_)
        if (o && !o->destroyed_ && o->name_ == name && (includeInactive || o->activeInHierarchy())) return o.get();
    return nullptr;
}

SceneObject* World::findWithTag(const std::string& tag) const {
    for (const auto& o : objects_)
        if (o && !o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::findAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (o && !o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> World::objects() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (o && !o->destroyed_) out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> World::rootObjects() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (o && !o->destroyed_ && !o->parent_) out.push_back(o.get());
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
    if (!inFrame_ && !inStep_ && deferDepth_ == 0 && !clearing_) runPendingLoads();
}

void World::loadSceneNow(const std::string& name) { loadScene(name); }

void World::runPendingLoads() {
    for (int chained = 0; !pendingScene_.empty(); ++chained) {
        if (chained == kMaxChainedLoads) {
            log::error("Scene",
                       "scene loads keep asking for more loads; '" + pendingScene_ + "' waits for the next frame");
            return;
        }
        std::string name;
        name.swap(pendingScene_);
        performSceneLoad(name);
    }
}

void World::performSceneLoad(const std::string& name) {
    // Handlers of the teardown and of the build may destroy objects or ask for loads: all of it
    // waits until this load is done.
    ++deferDepth_;
    for (System* s : std::vector<System*>(systems_)) s->sceneUnloading(*this);
    // The old scene goes completely before the new one is built, so a new scene's singletons never
    // meet their predecessors. Index loop: a stopped routine's clean-up may create objects.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject* o = objects_[i].get();
        if (o && !o->destroyed_ && !o->parent_ && !o->kept_) markDestroyed(*o);
    }
    flushDestroyed();
    tweens_.dropOrphans();  // tweens whose targets went with the old scene; none advances here

    ++sceneGeneration_;
    sceneName_ = name;
    log::info("Scene", "loading '" + name + "'");
    auto builder = scenes_.at(name);
    instantiate([&](World& w) { builder(w); });
    for (System* s : std::vector<System*>(systems_)) s->sceneLoaded(*this, name);
    sceneLoadedEvent_.invoke(name);
    --deferDepth_;
    flushDestroyed();
}

void World::addSystem(System& system) {
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void World::removeSystem(System& system) { std::erase(systems_, &system); }

void World::joinHooks(Component& c) {
    for (int h = 0; h < kHookCount; ++h) {
        if (!(c.hooks_ & hookBit(static_cast<Hook>(h)))) continue;
        HookList& list = hooks_[h];
        c.hookAt_[h] = static_cast<std::uint32_t>(list.items.size());
        list.items.push_back(&c);
    }
}

void World::leaveHooks(Component& c) {
    for (int h = 0; h < kHookCount; ++h) {
        if (!(c.hooks_ & hookBit(static_cast<Hook>(h)))) continue;
        HookList& list = hooks_[h];
        list.items[c.hookAt_[h]] = nullptr;
        // Switched on and off again and again between frames, a list is closed up as it goes.
        if (++list.holes > 64 && list.holes * 2 > list.items.size()) tidyHook(static_cast<Hook>(h));
    }
}

void World::tidyHook(Hook hook) {
    HookList& list = hooks_[static_cast<int>(hook)];
    if (list.holes == 0 && list.sorted == list.items.size()) return;
    auto bySlot = [](const Component* a, const Component* b) { return a->slot_ < b->slot_; };
    auto head = list.items.begin();
    auto tailStart = head + static_cast<std::ptrdiff_t>(list.sorted);
    auto headEnd = std::remove(head, tailStart, nullptr);
    auto tailEnd = std::remove(tailStart, list.items.end(), nullptr);
    std::sort(tailStart, tailEnd, bySlot);
    hookScratch_.clear();
    std::merge(head, headEnd, tailStart, tailEnd, std::back_inserter(hookScratch_), bySlot);
    list.items.swap(hookScratch_);
    for (std::size_t i = 0; i < list.items.size(); ++i)
        list.items[i]->hookAt_[static_cast<int>(hook)] = static_cast<std::uint32_t>(i);
    list.sorted = list.items.size();
    list.holes = 0;
}

std::size_t World::componentsWith(Hook hook) const {
    const HookList& list = hooks_[static_cast<int>(hook)];
    return list.items.size() - list.holes;
}

template <class F>
void World::forEachWith(Hook hook, F&& f) {
    // A snapshot of the live ones with the hook, in creation order: components switched on by a
    // handler join next pass, and one switched off meanwhile is skipped. None is freed before the
    // frame's end.
    tidyHook(hook);
    passSnapshot_ = hooks_[static_cast<int>(hook)].items;
    // isActiveAndEnabled, spelt out here where it can be inlined: it is asked of every listed
    // component in every pass.
    for (Component* c : passSnapshot_)
        if (c->started_ && c->enabled_ && !c->destroyed_ && c->object_ && !c->object_->destroyed() &&
            c->object_->activeInHierarchy())
            f(*c);
}

template <class F>
void World::forEachSystem(F&& f) {
    if (systemPassBusy_) {  // called again from inside a pass: that pass keeps its copy
        for (System* s : std::vector<System*>(systems_)) f(*s);
        return;
    }
    systemPassBusy_ = true;
    systemPass_.assign(systems_.begin(), systems_.end());
    for (System* s : systemPass_) f(*s);
    systemPassBusy_ = false;
}

void World::runStarts() {
    if (awaitingStart_.empty()) return;
    // In creation order, as they would meet in a pass; a component switched off before its first
    // frame leaves the list and comes back when it is switched on again.
    std::vector<Component*> due;
    due.swap(awaitingStart_);
    std::sort(due.begin(), due.end(), [](const Component* a, const Component* b) { return a->slot_ < b->slot_; });
    for (Component* c : due) c->awaitingStart_ = false;
    for (std::size_t i = 0; i < due.size(); ++i) {
        Component* c = due[i];
        if (!c || c->started_ || !c->created_) continue;
        if (!c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->onStart();
    }
}

void World::step(float realSeconds) {
    if (realSeconds < 0.0f) realSeconds = 0.0f;
    inStep_ = true;
    inFrame_ = true;
    // Asked once, before anything of the frame runs, so the whole frame holds or none of it.
    time_.held =
        std::any_of(systems_.begin(), systems_.end(), [this](const System* s) { return s->coversScreen(*this); });
    time_.unscaledDeltaTime = realSeconds;
    time_.deltaTime = time_.held ? 0.0f : realSeconds * std::max(0.0f, time_.timeScale);
    time_.unscaledTime += realSeconds;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    // 1. input
    input_.beginFrame();
    // What was tapped or pressed meant the thing covering the screen, never the game beneath it.
    if (time_.held) input_.dropFrameEvents();
    forEachSystem([this](System& s) { s.input(*this); });

    // 2. physics in fixed steps
    runStarts();
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    const float frameDelta = time_.deltaTime;
    while (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime && steps < time_.maxFixedStepsPerFrame) {
        time_.deltaTime = time_.fixedDeltaTime;
        forEachWith(Hook::FixedUpdate, [](Component& c) { c.onFixedUpdate(); });
        forEachSystem([this](System& s) { s.fixedStep(*this, time_.fixedDeltaTime); });
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        ++steps;
    }
    if (steps == time_.maxFixedStepsPerFrame && fixedAccumulator_ > time_.fixedDeltaTime)
        fixedAccumulator_ = 0.0;  // drop the backlog instead of spiralling
    time_.deltaTime = frameDelta;

    // 3. update
    runStarts();
    forEachWith(Hook::Update, [](Component& c) { c.onUpdate(); });
    // 4. routines, 5. tweens
    routines_.tick();
    tweens_.tick();
    // 6. animation
    forEachWith(Hook::Animate, [](Component& c) { c.onAnimate(); });
    forEachSystem([this](System& s) { s.animate(*this); });
    // 7. late
    forEachWith(Hook::LateUpdate, [](Component& c) { c.onLateUpdate(); });
    forEachSystem([this](System& s) { s.late(*this); });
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
    forEachSystem([this](System& s) { s.draw(*this); });
    inStep_ = false;
    frameEndedEvent_.invoke();
}

void World::clear() {
    clearing_ = true;
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (SceneObject* o = objects_[i].get(); o && !o->destroyed_) markDestroyed(*o);
    flushDestroyed();
    pendingScene_.clear();  // nothing is built while the world empties
    clearing_ = false;
}

std::size_t World::nextServiceId() {
    // Types are numbered on the main thread as a rule; tests run worlds on other threads too.
    static std::atomic<std::size_t> next{0};
    return next++;
}

}  // namespace engine
