#pragma once
// The world: every scene object, the loaded scene, the frame loop and the services it runs on.
//
// One frame, step(realSeconds), runs in this order (a frame that starts while a system covers the
// screen is held: no scaled time passes and this frame's taps and key presses are dropped):
//   1. input        this frame's pointer and key events reach the systems (UI hit-testing)
//   2. physics      fixed steps of 0.02 s of scaled time from an accumulator, at most
//                   Time::maxFixedStepsPerFrame per frame: onFixedUpdate, then each system's fixed
//                   step (the physics world steps and delivers its contacts after each step)
//   3. update       onStart for components that have not started, then onUpdate
//   4. routines     routines whose wait is over resume
//   5. tweens
//   6. animation    onAnimate (animators, timelines), then systems' animate
//   7. late         onLateUpdate (cameras), then systems' late work
//   8. destruction  objects and components destroyed during the frame are freed
//   9. scene load   a load asked for during the frame happens now
//  10. drawing      systems draw, when a window exists
// Loops walk snapshots: whatever a handler creates starts taking part on the next pass. A pass
// calls only the live components whose type overrides its hook (see Hook in Component.h).

#include "engine/core/Event.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Tweener.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class World;

// Engine services that take part in the frame (physics, UI input, audio, rendering). Each hook is
// optional.
class System {
public:
    virtual ~System() = default;
    virtual void input(World&) {}
    virtual void fixedStep(World&, float /*dt*/) {}
    virtual void animate(World&) {}
    virtual void late(World&) {}
    virtual void draw(World&) {}
    // An object got a new parent (or none): what it belongs to may have changed.
    virtual void parentChanged(World&, SceneObject&) {}
    // An object is about to be freed (after its components' onDestroy).
    virtual void objectDestroyed(World&, SceneObject&) {}
    virtual void componentDestroyed(World&, Component&) {}
    virtual void sceneLoaded(World&, const std::string& /*name*/) {}
    // A scene load is about to tear the scene down: everything of it still stands.
    virtual void sceneUnloading(World&) {}
    // True while this system covers the whole screen from outside the game (a full-screen
    // advert): the frames that start then are held (Time::held).
    virtual bool coversScreen(const World&) const { return false; }
};

class World {
public:
    using SceneBuilder = std::function<void(World&)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    RoutineScheduler& routines() { return routines_; }
    Tweener& tweens() { return tweens_; }

    // Objects. A new object belongs to the current scene unless kept.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Marks the object and its children destroyed; they are freed at the end of the frame.
    void destroy(SceneObject& object);
    void destroy(Component& component);

    // Lookups over every live (not destroyed) object of the loaded scenes.
    SceneObject* find(const std::string& name, bool includeInactive = false) const;
    SceneObject* findWithTag(const std::string& tag) const;  // active objects only
    std::vector<SceneObject*> findAllWithTag(const std::string& tag) const;
    std::vector<SceneObject*> objects() const;  // live objects, creation order
    std::vector<SceneObject*> rootObjects() const;
    // In the order of the objects, then of their components. Each type's components are worked
    // out once and again only after a component has joined or left an object, so a lookup made
    // every frame reads a short list instead of casting every component of the scene.
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        for (const auto& [c, t] : componentsOfType<T>())
            if (!c->destroyed_ && !c->object_->destroyed_ && (includeInactive || c->object_->activeInHierarchy()))
                return static_cast<T*>(t);
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& [c, t] : componentsOfType<T>())
            if (!c->destroyed_ && !c->object_->destroyed_ && (includeInactive || c->object_->activeInHierarchy()))
                out.push_back(static_cast<T*>(t));
        return out;
    }

    // Scenes.
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const;
    std::vector<std::string> sceneNames() const;  // every registered name, in name order
    // Asks for a load at the end of the current frame; a later request in the same frame wins.
    // Asked during the frame's own load or drawing, it waits for the end of the next frame.
    // Outside a frame the load happens at once, unless lifecycle calls or another load are under
    // way (a component's onCreate asks while its scene is built): then it waits until they are
    // all done. An unknown name is logged and ignored.
    void loadScene(const std::string& name);
    // Loads at once; for start-up and tests. Inside a frame, or while lifecycle calls are under
    // way, it waits exactly as loadScene does.
    void loadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    bool sceneLoadPending() const { return !pendingScene_.empty(); }
    int sceneGeneration() const { return sceneGeneration_; }
    Event<const std::string&>& sceneLoaded() { return sceneLoadedEvent_; }
    // Raised at the very end of every step, after the drawing.
    Event<>& frameEnded() { return frameEndedEvent_; }

    // Builds a group of objects (a template) so that their components' onCreate all run after the
    // whole group exists, then their onEnable. Nested batches flush with the outermost.
    template <class F>
    auto instantiate(F&& build) -> decltype(build(*this)) {
        beginBatch();
        struct End {
            World& w;
            ~End() { w.endBatch(); }
        } end{*this};
        return build(*this);
    }
    void beginBatch();
    void endBatch();

    // Systems take part in the frame in the order they were added. Not owned.
    void addSystem(System& system);
    void removeSystem(System& system);

    // Services: one shared instance per type (audio back end, haptics, store, message box...).
    // Found by a number each type draws once, in a list beside the owning map: managers and
    // components ask every frame, and hashing a type's name each time was a visible cost.
    template <class T>
    void setService(std::shared_ptr<T> service) {
        void* raw = service.get();
        services_[std::type_index(typeid(T))] = std::move(service);
        const std::size_t id = serviceId<T>();
        if (serviceById_.size() <= id) serviceById_.resize(id + 1, nullptr);
        serviceById_[id] = raw;
    }
    template <class T>
    T* service() const {
        const std::size_t id = serviceId<T>();
        return id < serviceById_.size() ? static_cast<T*>(serviceById_[id]) : nullptr;
    }

    // Grows with every pose stamp of this world's objects (SceneObject::poseStamp).
    std::uint64_t poseClock() const { return poseClock_; }

    // The game asks to quit; the application's loop reads it.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Whether anyone sees, hears or reads the frames: a window, or a test that looks at the scene.
    // A headless run that only wants the outcome (the autopilot's plays) is unwatched, and the
    // work whose only use is the picture or the sound (the camera's place, particles, spinning
    // faces, the HUD's pointers and speed, the truck's sounds, the models' meshes) is left undone.
    // Nothing that decides the run may read it.
    bool watched() const { return watched_; }
    void setWatched(bool watched) { watched_ = watched; }

    // One frame of realSeconds of wall time; see the order above.
    void step(float realSeconds);
    // How many live components have the hook (those its pass calls), for tests and benchmarks.
    std::size_t componentsWith(Hook hook) const;
    bool inFrame() const { return inFrame_; }
    // The scaled time not yet stepped by physics; a replay starts a level where its recording did.
    double fixedAccumulator() const { return fixedAccumulator_; }
    void setFixedAccumulator(double seconds) { fixedAccumulator_ = seconds; }

    // Frees everything (used when the application ends).
    void clear();

private:
    friend class SceneObject;
    friend class Component;

    void componentAttached(Component& c);
    void parentChanged(SceneObject& o);
    void create(Component& c);
    void enableIfActive(Component& c);
    void disable(Component& c);
    void runStarts();
    bool destroyPending() const { return !dyingObjects_.empty() || !dyingComponents_.empty(); }
    void flushDestroyed();
    void release(Component& c);  // gives up its slot; its owner frees it
    void freeObject(SceneObject& o);
    void compact();
    void runPendingLoads();
    void performSceneLoad(const std::string& name);
    void markDestroyed(SceneObject& o);
    void settle();
    template <class F>
    void forEachWith(Hook hook, F&& f);
    // Brings a hook's list back to creation order without the switched-off ones.
    void tidyHook(Hook hook);
    void joinHooks(Component& c);
    void leaveHooks(Component& c);
    // Calls f for each system, over a copy (a system may add or remove systems) that is kept
    // between frames, so a frame allocates nothing for it.
    template <class F>
    void forEachSystem(F&& f);

    // Every component that is a T (and the T it is), for findComponent(s); made again when
    // componentGeneration_ has moved on.
    struct TypeIndex {
        std::uint64_t generation = ~std::uint64_t{0};
        std::vector<std::pair<Component*, void*>> found;
    };
    static std::size_t newTypeSlot() {
        static std::size_t next = 0;
        return next++;
    }
    template <class T>
    static std::size_t typeSlot() {
        static const std::size_t slot = newTypeSlot();
        return slot;
    }
    template <class T>
    const std::vector<std::pair<Component*, void*>>& componentsOfType() const {
        const std::size_t slot = typeSlot<T>();
        if (slot >= typeIndexes_.size()) typeIndexes_.resize(slot + 1);
        TypeIndex& index = typeIndexes_[slot];
        if (index.generation != componentGeneration_) {
            index.generation = componentGeneration_;
            index.found.clear();
            for (const auto& o : objects_)
                if (o)
                    for (const auto& c : o->components_)
                        if (T* t = dynamic_cast<T*>(c.get())) index.found.emplace_back(c.get(), t);
        }
        return index.found;
    }
    mutable std::vector<TypeIndex> typeIndexes_;
    std::uint64_t componentGeneration_ = 0;  // grows whenever a component joins or leaves an object

    Time time_;
    Random random_;
    Input input_;
    RoutineScheduler routines_{time_};
    Tweener tweens_{time_};

    // Creation order. Freed entries leave a null slot (each object and component knows its slot),
    // and the lists close up once the holes are half of them, so freeing N costs O(N).
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;
    std::size_t objectHoles_ = 0;
    std::size_t componentHoles_ = 0;
    // Marked destroyed and waiting to be freed: objects in the order they were marked, and
    // components destroyed on their own while their object lives on.
    std::vector<SceneObject*> dyingObjects_;
    std::vector<Component*> dyingComponents_;
    std::vector<Component*> batch_;
    int batchDepth_ = 0;
    // Per hook, the components that are enabled and active (onEnable delivered) and have that
    // hook. Each list is in creation order up to `sorted`; components switched on since follow in
    // the order they came, and one switched off leaves a null where it was. Before a pass the list
    // is put back in order, which costs only what is in it, however many objects are switched off.
    struct HookList {
        std::vector<Component*> items;
        std::size_t sorted = 0;
        std::size_t holes = 0;
    };
    HookList hooks_[kHookCount];
    std::vector<Component*> hookScratch_;
    std::vector<Component*> passSnapshot_;
    // Components enabled since their last chance to start.
    std::vector<Component*> awaitingStart_;

    std::map<std::string, SceneBuilder> scenes_;
    std::string sceneName_;
    std::string pendingScene_;
    int sceneGeneration_ = 0;
    Event<const std::string&> sceneLoadedEvent_;
    Event<> frameEndedEvent_;

    std::vector<System*> systems_;
    std::vector<System*> systemPass_;
    bool systemPassBusy_ = false;
    // The number of a service type, from 0 up, drawn at its first use.
    static std::size_t nextServiceId();
    template <class T>
    static std::size_t serviceId() {
        static const std::size_t id = nextServiceId();
        return id;
    }

    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<void*> serviceById_;  // services_'s pointers by serviceId
    std::uint64_t poseClock_ = 0;
    double fixedAccumulator_ = 0.0;
    bool quitRequested_ = false;
    bool watched_ = true;
    bool inFrame_ = false;  // from input to destruction: destruction waits for the frame's end
    bool inStep_ = false;   // the whole of step(): a load asked by the load itself waits a frame
    bool clearing_ = false;
    bool flushing_ = false;
    bool settling_ = false;
    int deferDepth_ = 0;

    // While lifecycle calls or a scene load run outside a frame, destruction and further loads wait
    // until they are all done, so a handler that destroys its own object (a duplicate singleton
    // does) or asks for a load never runs on in freed memory, nor frees what a caller still walks.
    struct DeferDestruction {
        World& w;
        explicit DeferDestruction(World& world) : w(world) { ++w.deferDepth_; }
        ~DeferDestruction() {
            if (--w.deferDepth_ == 0 && !w.inFrame_ && !w.clearing_) w.settle();
        }
        DeferDestruction(const DeferDestruction&) = delete;
        DeferDestruction& operator=(const DeferDestruction&) = delete;
    };
};

}  // namespace engine
