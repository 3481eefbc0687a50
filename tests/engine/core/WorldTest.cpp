/*
 * Checks the world's frame loop and the lifetime of its objects, components and scenes. Small
 * components record their callbacks in journals or counters, or destroy objects and ask for scene
 * loads from inside their callbacks, and the tests compare what was recorded with the expected
 * order. Destroying outside a frame and outside any callback takes effect at once; inside a frame
 * or callback the memory stays until the frame or the outermost call is done. Scene loads asked
 * for during a frame or a build wait in the same way. Refs tell the tests whether an object still
 * exists.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Writes every lifecycle call into a shared journal as "name:hook".
struct Journal : Component {
    // Not owned. The hooks also write during the world's own teardown, so the vector must be
    // declared before the world.
    std::vector<std::string>* out;
    std::string name;
    Journal(std::vector<std::string>* o, std::string n) : out(o), name(std::move(n)) {}
    void put(const char* hook) { out->push_back(name + ":" + hook); }
    void onCreate() override { put("create"); }
    void onEnable() override { put("enable"); }
    void onStart() override { put("start"); }
    void onFixedUpdate() override { put("fixed"); }
    void onUpdate() override { put("update"); }
    void onAnimate() override { put("animate"); }
    void onLateUpdate() override { put("late"); }
    void onDisable() override { put("disable"); }
    void onDestroy() override { put("destroy"); }
};

struct Counter : Component {
    int updates = 0, fixed = 0;
    void onUpdate() override { ++updates; }
    void onFixedUpdate() override { ++fixed; }
};

}  // namespace

TEST(World, LifecycleRunsInTheDocumentedOrder) {
    std::vector<std::string> j;  // outlives the world, which journals its teardown
    World w;
    SceneObject& o = w.createObject("a");
    // Outside a batch, adding the component runs its create and enable hooks at once; start waits
    // for the first frame.
    o.addComponent<Journal>(&j, "a");
    w.step(0.02f);
    o.setActive(false);
    // Switching off and on again adds a disable and an enable but no second start.
    o.setActive(true);
    // No step is needed outside a frame: both the disable and the destroy are in the journal when
    // the call returns.
    w.destroy(o);
    EXPECT_EQ(j, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:fixed", "a:update", "a:animate",
                                           "a:late", "a:disable", "a:enable", "a:disable", "a:destroy"}));
}

TEST(World, BatchCreatesEveryComponentBeforeEnablingAny) {
    std::vector<std::string> j;  // outlives the world, which journals its teardown
    World w;
    // The enable hooks wait until the callback has returned, so in onEnable a component can count
    // on the whole batch being there.
    w.instantiate([&](World& world) {
        world.createObject("a").addComponent<Journal>(&j, "a");
        world.createObject("b").addComponent<Journal>(&j, "b");
    });
    EXPECT_EQ(j, (std::vector<std::string>{"a:create", "b:create", "a:enable", "b:enable"}));
}

TEST(World, InactiveParentKeepsChildrenDisabledUntilSwitchedOn) {
    std::vector<std::string> j;  // outlives the world, which journals its teardown
    World w;
    SceneObject& parent = w.createObject("p");
    parent.setActive(false);
    SceneObject& child = w.createObject("c", &parent);
    // onCreate runs even under a switched-off parent; onEnable is held back.
    child.addComponent<Journal>(&j, "c");
    EXPECT_EQ(j, (std::vector<std::string>{"c:create"}));
    w.step(0.02f);
    parent.setActive(true);
    // The hook runs inside setActive, with no step in between. The child was never switched off
    // itself, so the parent's state alone decides.
    EXPECT_EQ(j.back(), "c:enable");
    EXPECT_TRUE(child.activeInHierarchy());
}

TEST(World, DestructionIsDeferredToTheEndOfTheFrame) {
    World w;
    SceneObject& victim = w.createObject("victim");
    victim.setTag("Fail");
    Ref<SceneObject> ref(&victim);
    struct Killer : Component {
        Ref<SceneObject> target;
        bool sawAliveAfterDestroy = false;
        void onUpdate() override {
            if (SceneObject* t = target.get()) {
                world().destroy(*t);
                // After the call the object is marked as destroyed but still reachable through the
                // Ref, so code later in the frame has to ask destroyed() and not just test for
                // null.
                sawAliveAfterDestroy = target.get() != nullptr && t->destroyed();
            }
        }
    };
    auto& k = w.createObject("killer").addComponent<Killer>();
    k.target = ref;
    w.step(0.02f);
    EXPECT_TRUE(k.sawAliveAfterDestroy);  // still memory-safe within the frame
    EXPECT_FALSE(ref);                    // gone after it
    EXPECT_EQ(w.find("victim"), nullptr);
    EXPECT_EQ(w.findWithTag("Fail"), nullptr);
}

TEST(World, FindsByNameTagAndComponentSkippingInactiveUnlessAsked) {
    World w;
    SceneObject& a = w.createObject("Truck");
    a.setTag("Player");
    a.addComponent<Counter>();
    SceneObject& b = w.createObject("Hidden");
    b.addComponent<Counter>();
    b.setActive(false);
    EXPECT_EQ(w.find("Truck"), &a);
    EXPECT_EQ(w.find("Hidden"), nullptr);
    // The second argument adds switched-off objects to the search.
    EXPECT_EQ(w.find("Hidden", true), &b);
    EXPECT_EQ(w.findWithTag("Player"), &a);
    EXPECT_EQ(w.findComponents<Counter>().size(), 1u);
    EXPECT_EQ(w.findComponents<Counter>(true).size(), 2u);
}

TEST(World, SceneLoadKeepsExactlyTheKeptObjectsAndHappensAtFrameEnd) {
    std::vector<std::string> j;  // outlives the world, which journals its teardown
    World w;
    w.registerScene("One", [&](World& world) {
        world.createObject("scene-one");
        auto& kept = world.createObject("kept");
        kept.keepAcrossLoads();
        // The child is not marked itself; it survives the load because its parent is kept.
        world.createObject("kept-child", &kept);
    });
    w.registerScene("Two", [&](World& world) {
        // Tells whether the old scene's objects are already out of reach when the builder of the
        // new scene runs.
        j.push_back(world.find("scene-one") ? "old still there" : "old gone");
        world.createObject("scene-two");
    });
    w.loadSceneNow("One");
    struct Loader : Component {
        bool asked = false;
        void onUpdate() override {
            // The loader sits on a kept object and goes on updating in the new scene, so without
            // the flag it would ask for the load again each frame.
            if (!asked) world().loadScene("Two");
            asked = true;
        }
    };
    w.find("kept")->addComponent<Loader>();
    w.step(0.02f);
    EXPECT_EQ(w.sceneName(), "Two");
    EXPECT_EQ(j, std::vector<std::string>{"old gone"});
    EXPECT_NE(w.find("kept"), nullptr);
    EXPECT_NE(w.find("kept-child"), nullptr);
    EXPECT_NE(w.find("scene-two"), nullptr);
    EXPECT_EQ(w.find("scene-one"), nullptr);
}

TEST(World, UnknownSceneIsLoggedAndIgnored) {
    World w;
    // Collects what is logged while it lives, so it must exist before the call.
    log::Capture cap;
    w.loadScene("Nowhere");
    EXPECT_TRUE(cap.contains("Nowhere"));
    EXPECT_EQ(w.sceneName(), "");
}

TEST(World, FixedStepsFollowScaledTimeWithACap) {
    struct Case {
        float timeScale;
        float frame;
        int frames;
        int expectedFixed;
    };
    // The counts follow from a fixed step of 0.02 s. Frames of 0.01 s need two for a step, and
    // half speed does the same to frames of 0.02 s. A single frame of 1 s would be due 50 steps
    // but is cut to 8.
    for (const Case& c : {Case{1.0f, 0.02f, 50, 50}, Case{1.0f, 0.01f, 100, 50}, Case{0.5f, 0.02f, 100, 50},
                          Case{0.0f, 0.02f, 100, 0}, Case{1.0f, 1.0f, 1, 8}}) {
        World w;
        w.time().timeScale = c.timeScale;
        auto& counter = w.createObject("c").addComponent<Counter>();
        for (int i = 0; i < c.frames; ++i) w.step(c.frame);
        EXPECT_EQ(counter.fixed, c.expectedFixed) << "scale " << c.timeScale << " frame " << c.frame;
        // Updates run once a frame whatever the time scale, even at zero.
        EXPECT_EQ(counter.updates, c.frames);
    }
}

TEST(World, ComponentsAddedDuringUpdateJoinOnTheNextFrame) {
    World w;
    struct Spawner : Component {
        Counter* spawned = nullptr;
        void onUpdate() override {
            if (!spawned) spawned = &world().createObject("new").addComponent<Counter>();
        }
    };
    auto& s = w.createObject("s").addComponent<Spawner>();
    w.step(0.02f);
    ASSERT_NE(s.spawned, nullptr);
    // The counter was created in the middle of the update pass and must not be picked up by that
    // same pass.
    EXPECT_EQ(s.spawned->updates, 0);
    w.step(0.02f);
    EXPECT_EQ(s.spawned->updates, 1);
}

TEST(World, RefsOfComponentsEmptyWhenTheirObjectIsFreed) {
    World w;
    SceneObject& o = w.createObject("o");
    Ref<Counter> ref(&o.addComponent<Counter>());
    EXPECT_TRUE(ref);
    w.destroy(o);
    EXPECT_FALSE(ref);
}

TEST(World, AComponentThatDestroysItsObjectInOnCreateOutsideAFrameIsNotTouchedAgain) {
    World w;
    struct Leaver : Component {
        void onCreate() override { world().destroy(object()); }
        // The destroy in onCreate comes before the enable that adding a component normally brings,
        // so the world has to check the object again between the two hooks.
        void onEnable() override { ADD_FAILURE() << "a freed component was enabled"; }
    };
    SceneObject& o = w.createObject("o");
    Ref<SceneObject> ref(&o);
    // The reference o dangles after this line, and so does what addComponent returns; only the Ref
    // may be asked.
    o.addComponent<Leaver>();
    EXPECT_FALSE(ref);
}

TEST(World, AComponentThatDestroysItsObjectInItsOwnCallbackIsFreedOnlyAfterward) {
    // Outside a frame: while building a batch, when added on its own, and when switched on.
    struct SelfDestroyer : Component {
        // Points at a string outside the component, so the result can be read after the component
        // is freed.
        std::string* after;
        explicit SelfDestroyer(std::string* a) : after(a) {}
        void onCreate() override {
            world().destroy(object());
            *after = object().name();  // still safe to touch inside the call
        }
    };
    struct DestroyOnEnable : Component {
        std::string* after;
        explicit DestroyOnEnable(std::string* a) : after(a) {}
        void onEnable() override {
            world().destroy(object());
            *after = object().name();
        }
    };
    std::string seen;
    World w;
    // In a batch the object is destroyed while the callback is still building, and it must be gone
    // once instantiate returns.
    w.instantiate([&](World& world) { world.createObject("in-batch").addComponent<SelfDestroyer>(&seen); });
    EXPECT_EQ(seen, "in-batch");
    EXPECT_EQ(w.find("in-batch", true), nullptr);
    w.createObject("alone").addComponent<SelfDestroyer>(&seen);
    EXPECT_EQ(seen, "alone");
    SceneObject& off = w.createObject("switched");
    off.setActive(false);
    // Added while the object is off, so onEnable waits and first runs inside the setActive call
    // below.
    off.addComponent<DestroyOnEnable>(&seen);
    off.setActive(true);
    EXPECT_EQ(seen, "switched");
    // Inactive objects are searched too, so an object that was merely switched off would be found
    // and fail the test.
    EXPECT_EQ(w.find("switched", true), nullptr);
    EXPECT_TRUE(w.objects().empty());
}

namespace {

// Asks for a scene load from one of its hooks, as a component of a scene being built might.
struct LoadFrom : Component {
    std::string hook, scene;
    LoadFrom(std::string h, std::string s) : hook(std::move(h)), scene(std::move(s)) {}
    void onCreate() override {
        if (hook == "create") world().loadScene(scene);
    }
    void onEnable() override {
        if (hook == "enable") world().loadScene(scene);
    }
};

// Destroys another object from one of its hooks.
struct DestroyFrom : Component {
    std::string hook;
    // Turns empty if the victim was freed earlier, and hit then does nothing.
    Ref<SceneObject> victim;
    explicit DestroyFrom(std::string h) : hook(std::move(h)) {}
    void hit(const char* now) {
        if (hook == now)
            if (SceneObject* v = victim.get()) world().destroy(*v);
    }
    void onDisable() override { hit("disable"); }
    void onDestroy() override { hit("destroy"); }
};

}  // namespace

TEST(World, ASceneLoadAskedWhileAnotherIsBuiltWaitsUntilTheBuildIsDone) {
    // The load is asked for in the create or in the enable phase, and both must lead to the same
    // journal.
    for (const char* hook : {"create", "enable"}) {
        std::vector<std::string> j;  // outlives the world, which journals its teardown
        World w;
        w.registerScene("One", [&](World& world) {
            world.createObject("a").addComponent<Journal>(&j, "a");
            // The loader stands between a and b, so b is created after the load was asked for. A
            // load that started at once would tear the scene down before b existed.
            world.createObject("loader").addComponent<LoadFrom>(hook, "Two");
            world.createObject("b").addComponent<Journal>(&j, "b");
        });
        w.registerScene("Two", [&](World& world) {
            j.push_back(world.find("a") || world.find("b") ? "two:old still there" : "two:built");
            world.createObject("c").addComponent<Journal>(&j, "c");
        });
        w.loadSceneNow("One");
        // The first scene is finished, enables included, before it is torn down. In the teardown
        // each object is disabled before the first one is destroyed, and the second scene's
        // builder runs after that.
        EXPECT_EQ(j, (std::vector<std::string>{"a:create", "b:create", "a:enable", "b:enable", "a:disable", "b:disable",
                                               "a:destroy", "b:destroy", "two:built", "c:create", "c:enable"}))
            << hook;
        EXPECT_EQ(w.sceneName(), "Two") << hook;
        // Each of the two loads counts once, including the one asked for during the build.
        EXPECT_EQ(w.sceneGeneration(), 2) << hook;
    }
}

TEST(World, ATeardownHandlerThatDestroysAnotherObjectDuringALoadEndsEachObjectOnce) {
    for (const char* hook : {"disable", "destroy"}) {
        std::vector<std::string> j;
        World w;
        w.registerScene("One", [&](World& world) {
            auto& kept = world.createObject("kept");
            // The load itself would leave this object alone. It ends because the killer destroys
            // it from a teardown hook, while the world is busy ending other objects.
            kept.keepAcrossLoads();
            kept.addComponent<Journal>(&j, "kept");
            world.createObject("a").addComponent<Journal>(&j, "a");
            world.createObject("killer").addComponent<DestroyFrom>(hook).victim.reset(&kept);
            world.createObject("b").addComponent<Journal>(&j, "b");
        });
        w.registerScene("Two", [](World& world) { world.createObject("c"); });
        w.loadSceneNow("One");
        // Drops the create and enable entries, so that what follows comes from the second load
        // alone.
        j.clear();
        w.loadSceneNow("Two");
        // The killer sits between a and b, so its hook fires with the teardown half done. A
        // handler that changes the set of ending objects must make none of them end twice or be
        // passed over.
        for (const char* name : {"a", "b", "kept"})
            for (const char* end : {":disable", ":destroy"})
                EXPECT_EQ(std::count(j.begin(), j.end(), std::string(name) + end), 1) << hook << " " << name << end;
        EXPECT_EQ(w.find("kept", true), nullptr) << hook;
        ASSERT_EQ(w.objects().size(), 1u) << hook;
        EXPECT_EQ(w.objects()[0]->name(), "c") << hook;
    }
}

TEST(World, ACallOutsideAFrameThatDestroysItsOwnObjectFreesItOnlyWhenTheCallIsDone) {
    // Each case runs one call outside a frame whose handler destroys its own object and then
    // still uses it; the object must stay until the call returns and be gone right after.
    struct SelfDestroyer : Component {
        std::string hook;
        bool* aliveAfterDestroy;
        SelfDestroyer(std::string h, bool* a) : hook(std::move(h)), aliveAfterDestroy(a) {}
        void leave() {
            // Taken before the destroy, so that afterwards it shows whether the object was really
            // kept and not just whether its memory still reads well.
            Ref<SceneObject> self(&object());
            world().destroy(object());
            *aliveAfterDestroy = self.get() != nullptr && object().name() == "o";
        }
        // The part before the wait runs inside startRoutine, so the object is destroyed while that
        // call is still under way.
        Routine leaveThenWait() {
            leave();
            co_await NextFrame{};
            ADD_FAILURE() << "a routine of a destroyed object ran on";
        }
        void onEnable() override {
            if (hook == "enable") leave();
        }
        void onDisable() override {
            // Destroying an enabled component also runs its onDisable, so that case comes through
            // this hook as well.
            if (hook == "disable" || hook == "destroy component") leave();
        }
    };
    struct Case {
        const char* hook;
        std::function<void(SelfDestroyer&)> call;
    };
    const Case cases[] = {
        {"routine", [](SelfDestroyer& c) { c.startRoutine(c.leaveThenWait()); }},
        {"enable", [](SelfDestroyer& c) { c.setEnabled(true); }},
        {"disable", [](SelfDestroyer& c) { c.setEnabled(false); }},
        {"destroy component", [](SelfDestroyer& c) { c.world().destroy(c); }},
    };
    for (const Case& k : cases) {
        World w;
        bool alive = false;
        SceneObject& o = w.createObject("o");
        auto& c = o.addComponent<SelfDestroyer>("", &alive);
        // A newly added component is already enabled, so it is switched off first to make
        // setEnabled(true) a real change.
        if (std::string(k.hook) == "enable") c.setEnabled(false);
        // Named only now, after the enable that came with addComponent and the switch-off above,
        // so that leave runs in the call under test and not before.
        c.hook = k.hook;
        Ref<SceneObject> ref(&o);
        k.call(c);
        EXPECT_TRUE(alive) << k.hook;
        EXPECT_FALSE(ref) << k.hook;
        EXPECT_EQ(w.routines().running(), 0u) << k.hook;
        // One more frame would resume a routine left behind and reach its ADD_FAILURE.
        w.step(0.02f);
    }
}

TEST(World, ASceneLoadFrameAdvancesTweensOnceAndCompletesNoneBetweenTeardownAndBuild) {
    World w;
    w.registerScene("One", [](World& world) { world.createObject("old"); });
    w.registerScene("Two", [](World& world) { world.createObject("new"); });
    w.loadSceneNow("One");
    float value = 0.0f;
    // Runs from 0 to 1 in one second, so its value equals the time the tweens have been advanced:
    // 0.02 after one frame, and 0.04 if the load frame advanced them twice.
    w.tweens().value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
    std::vector<std::string> completed;
    // Due at 0.03 s, between the first frame's end at 0.02 and the second's at 0.04. It must
    // complete in the frame after the load, and the text it records tells which scene existed
    // then.
    w.tweens().value(0.0f, 1.0f, 0.03f, [](float) {}).onComplete([&] {
        completed.push_back(w.find("new") ? "after the build" : w.find("old") ? "before the teardown" : "in between");
    });
    struct Loader : Component {
        void onUpdate() override { world().loadScene("Two"); }
    };
    // The loader goes away with the old scene, so it asks for the load just once.
    w.find("old")->addComponent<Loader>();
    w.step(0.02f);  // asks for the load, which happens at the end of this frame
    EXPECT_EQ(w.sceneName(), "Two");
    EXPECT_FLOAT_EQ(value, 0.02f);
    EXPECT_TRUE(completed.empty());
    w.step(0.02f);
    EXPECT_FLOAT_EQ(value, 0.04f);
    EXPECT_EQ(completed, std::vector<std::string>{"after the build"});
}

TEST(World, AHierarchyBuiltInAnyOrderIsFreedWhole) {
    // Children created before their parents and moved between parents, destroyed children first:
    // freeing must not depend on parents coming first. Each world's own teardown frees one more
    // such hierarchy.
    struct Destroyer : Component {
        std::vector<Ref<SceneObject>>* order;
        void onUpdate() override {
            for (auto& r : *order)
                if (SceneObject* o = r.get()) world().destroy(*o);
        }
    };
    for (const char* how : {"by load", "children first in a frame", "by the world's end"}) {
        // Lives outside the world's scope, so the Refs can still be asked after the world is gone.
        std::vector<Ref<SceneObject>> refs;
        {
            World w;
            w.registerScene("Level", [&](World& world) {
                SceneObject& early = world.createObject("early");
                SceneObject& first = world.createObject("first");
                SceneObject& late = world.createObject("late");
                early.setParent(&late);
                first.setParent(&late);
                SceneObject& later = world.createObject("later");
                // The final tree has first under late and early under later, so both children were
                // created before their parents, and early has also changed parents.
                early.setParent(&later);
                // Lists the children before their parents, which is the order in which the
                // destroyer component ends them.
                for (SceneObject* o : {&early, &first, &late, &later}) refs.emplace_back(o);
            });
            w.registerScene("Empty", [](World&) {});
            w.loadSceneNow("Level");
            const std::string h = how;
            if (h == "by load") w.loadSceneNow("Empty");
            if (h == "children first in a frame") {
                // The destroyer acts from onUpdate, so the destroys fall inside a frame and the
                // freeing happens together at its end.
                w.createObject("destroyer").addComponent<Destroyer>().order = &refs;
                w.step(0.02f);
            }
            if (h != "by the world's end") {
                for (const auto& r : refs) EXPECT_FALSE(r) << how;
                EXPECT_EQ(w.find("later"), nullptr) << how;
            }
        }
        // For the third case this is the first check: nothing was destroyed by hand, and the
        // world's destructor had to free the hierarchy.
        for (const auto& r : refs) EXPECT_FALSE(r) << how;
    }
}

// While a system covers the screen (a full-screen advert) every frame is held: no scaled time, no
// physics step and no game-time routine, while real time and its routines go on; the frame's
// taps and key presses are dropped, and held keys stay held. Uncovered, all of it runs again.
TEST(World, FramesStartedWhileASystemCoversTheScreenAreHeld) {
    struct Cover : System {
        bool covering = false;
        // Asked by the world to decide whether a frame is held; the test switches the answer
        // through the flag.
        bool coversScreen(const World&) const override { return covering; }
    } cover;
    struct Seen : System {
        std::size_t pointers = 0;
        // Counts the pointer events that get through to the systems, so a dropped tap shows as
        // zero.
        void input(World& w) override { pointers += w.input().pointerEvents().size(); }
    } seen;
    // Declared after the two systems it is given by reference, so it is destroyed before them.
    World w;
    w.addSystem(cover);
    w.addSystem(seen);
    auto& counter = w.createObject("c").addComponent<Counter>();
    int scaled = 0, real = 0;
    // The lambda captures nothing, and its arguments are kept in the coroutine's frame, so it need
    // not outlive the routines. The counter is held by reference and must exist as long as frames
    // are stepped.
    auto every = [](int& n, bool realTime) -> Routine {
        for (;;) {
            if (realTime)
                co_await WaitRealSeconds{0.1f};
            else
                co_await WaitSeconds{0.1f};
            ++n;
        }
    };
    counter.startRoutine(every(scaled, false));
    counter.startRoutine(every(real, true));

    cover.covering = true;
    w.input().setKey(Key::W, true);
    w.input().pushPointer({0, PointerPhase::Down, {5, 5}});
    for (int i = 0; i < 50; ++i) w.step(0.02f);
    EXPECT_TRUE(w.time().held);
    EXPECT_EQ(counter.fixed, 0);
    EXPECT_EQ(counter.updates, 50);  // the game is still there, it only holds still
    // Compared exactly: a held frame must add nothing at all to the scaled time.
    EXPECT_EQ(w.time().time, 0.0);
    EXPECT_NEAR(w.time().unscaledTime, 1.0, 1e-6);
    EXPECT_EQ(scaled, 0);
    // One second holds ten waits of 0.1 s, but waits end on whole frames and rounding may cost
    // one.
    EXPECT_GE(real, 9);
    EXPECT_EQ(seen.pointers, 0u);
    // The press was dropped with the held frame, so the finger does not count as down. The key
    // pressed beforehand still does.
    EXPECT_FALSE(w.input().pointerHeld(0));
    EXPECT_TRUE(w.input().keyHeld(Key::W));
    EXPECT_EQ(w.time().timeScale, 1.0f);  // the game's own pause is left alone

    cover.covering = false;
    w.input().pushPointer({0, PointerPhase::Down, {5, 5}});
    for (int i = 0; i < 50; ++i) w.step(0.02f);
    EXPECT_FALSE(w.time().held);
    // The count starts at zero here, so 50 means that the held second was not caught up on.
    EXPECT_EQ(counter.fixed, 50);
    EXPECT_NEAR(w.time().time, 1.0, 1e-6);
    EXPECT_GE(scaled, 9);
    // One event, the tap made after uncovering. The earlier one must not arrive late.
    EXPECT_EQ(seen.pointers, 1u);
    EXPECT_TRUE(w.input().pointerHeld(0));
}

// Lookups asked again and again (every frame) answer for the scene as it is at each asking: a
// component added, destroyed or freed, an object switched off or destroyed, a derived type.
TEST(World, FindingComponentsAgainSeesEachChangeSinceTheLastLookup) {
    // Derived from Counter without adding anything, so it has to turn up in lookups for either
    // type.
    struct Special : Counter {};
    World w;
    SceneObject& a = w.createObject("a");
    Counter& first = a.addComponent<Counter>();
    auto found = [&](bool includeInactive = false) { return w.findComponents<Counter>(includeInactive); };
    EXPECT_EQ(found(), (std::vector<Counter*>{&first}));
    SceneObject& b = w.createObject("b");
    Special& special = b.addComponent<Special>();
    // Added last but to the older object a, so it comes ahead of the Special on b.
    Counter& second = a.addComponent<Counter>();
    EXPECT_EQ(found(), (std::vector<Counter*>{&first, &second, &special}));  // objects first, then components
    EXPECT_EQ(w.findComponent<Special>(), &special);
    b.setActive(false);
    EXPECT_EQ(found(), (std::vector<Counter*>{&first, &second}));
    EXPECT_EQ(found(true), (std::vector<Counter*>{&first, &second, &special}));
    EXPECT_EQ(w.findComponent<Special>(), nullptr);
    EXPECT_EQ(w.findComponent<Special>(true), &special);
    // Destroys the one component; its object a stays and keeps the second.
    w.destroy(first);
    EXPECT_EQ(found(), (std::vector<Counter*>{&second}));
    w.destroy(b);
    // Inactive objects are included, so b is missing because it is gone and not because it was
    // switched off.
    EXPECT_EQ(found(true), (std::vector<Counter*>{&second}));
    EXPECT_EQ(w.findComponent<Special>(true), nullptr);
    SceneObject& c = w.createObject("c");
    // The last lookup for Special found nothing, and that empty answer must not be given again now
    // that one exists.
    Special& again = c.addComponent<Special>();
    EXPECT_EQ(found(), (std::vector<Counter*>{&second, &again}));
    EXPECT_EQ(w.findComponent<Special>(), &again);
}
