/*
 * Drives a small animation state machine frame by frame through the world and watches what it
 * writes: a captured float, a child object's position and the event names a listener on the same
 * object receives. The fixture builds three states whose transitions use a trigger, an exit time
 * and a pair of conditions. Tests set parameters, step the world and then read the state, since
 * parameters take effect when a frame runs.
 */
#include "engine/core/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Listener : Component {
    std::vector<std::string> events;
    void onAnimationEvent(const std::string& name) override { events.push_back(name); }
};

struct AnimatorFixture : ::testing::Test {
    // Declared first because the references below are initialised from it in declaration order.
    World w;
    SceneObject& o = w.createObject("Overlay");
    SceneObject& panel = w.createObject("Panel", &o);
    Animator& anim = o.addComponent<Animator>();
    Listener& listener = o.addComponent<Listener>();
    // Starts at a value no clip writes, so reading 0 proves that the idle clip was applied.
    float alpha = -1.0f;

    void SetUp() override {
        auto idle = std::make_shared<AnimationClip>(1.0f, true);
        idle->channel([this](float a) { alpha = a; }, {{0.0f, 0.0f}});
        auto cover = std::make_shared<AnimationClip>(1.0f);
        // Reaches 1 at half the clip and holds it, while the position runs over the full second.
        // The two events sit on the very first and last moments, where a boundary mistake would
        // skip or repeat them.
        cover->channel([this](float a) { alpha = a; }, {{0.0f, 0.0f}, {0.5f, 1.0f}})
            .position("Panel", {{0.0f, {0, 0, 0}}, {1.0f, {0, 100, 0}}})
            .event(0.0f, "CoverStarted")
            .event(1.0f, "Covered");
        anim.addTrigger("start");
        anim.addBool("open");
        anim.addInt("stage", 0);
        anim.addFloat("speed");
        anim.addState("Idle", idle);
        anim.addState("Cover", cover);
        anim.addState("Open");
        anim.addTransition("Idle", "Cover").when("start");
        anim.addTransition("Cover", "Idle").afterExitTime(1.0f);
        // Chained conditions are joined by "and": the bool alone is not enough.
        anim.addTransition("Idle", "Open").when("open").whenEquals("stage", 2);
    }
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) w.step(dt);
    }
};

}  // namespace

TEST_F(AnimatorFixture, ATriggerPlaysTheClipOnceAndIsConsumed) {
    frames(1);
    EXPECT_EQ(anim.currentState(), "Idle");
    EXPECT_FLOAT_EQ(alpha, 0.0f);
    anim.setTrigger("start");
    frames(1);
    EXPECT_EQ(anim.currentState(), "Cover");
    EXPECT_FALSE(anim.triggerSet("start"));
    EXPECT_EQ(listener.events, std::vector<std::string>{"CoverStarted"});
    // The frame that took the trigger already advanced the clip, so 1 + 24 frames of 0.02 s make
    // 0.5 s and the panel is halfway to 100.
    frames(24);  // 0.5 s into the clip
    EXPECT_NEAR(alpha, 1.0f, 1e-4f);
    EXPECT_NEAR(panel.transform().position.y, 50.0f, 1e-3f);
    // Reaches 1.0 s. The end event fires here, while the change back to idle comes with the
    // following frame.
    frames(25);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"CoverStarted", "Covered"}));
    EXPECT_NEAR(panel.transform().position.y, 100.0f, 1e-3f);
    frames(1);  // played through: back to idle by its exit time
    EXPECT_EQ(anim.currentState(), "Idle");
    EXPECT_EQ(listener.events.size(), 2u);
}

TEST_F(AnimatorFixture, ConditionsMustAllHold) {
    anim.setBool("open", true);
    frames(2);
    EXPECT_EQ(anim.currentState(), "Idle");
    anim.setInteger("stage", 2);
    frames(1);
    EXPECT_EQ(anim.currentState(), "Open");
}

TEST_F(AnimatorFixture, ScaledOrRealTime) {
    w.time().timeScale = 0.0f;
    anim.setTrigger("start");
    frames(10);
    EXPECT_FLOAT_EQ(anim.stateTime(), 0.0f);  // stands still while paused
    anim.unscaledTime = true;
    frames(10);
    EXPECT_NEAR(anim.stateTime(), 0.2f, 1e-4f);
}

TEST_F(AnimatorFixture, EnabledAgainItStartsOverFromItsDefaultState) {
    frames(1);
    anim.setTrigger("start");
    frames(10);
    ASSERT_EQ(anim.currentState(), "Cover");
    anim.setEnabled(false);
    anim.setTrigger("start");  // pending triggers do not survive the switch
    frames(100);
    EXPECT_NEAR(anim.stateTime(), 0.2f, 1e-4f);  // nothing advanced while off
    anim.setEnabled(true);
    // The reset happens inside the call that enables it, before another frame has run.
    EXPECT_EQ(anim.currentState(), "Idle");
    frames(1);
    EXPECT_EQ(anim.currentState(), "Idle");

    // Switching the object off and on does the same.
    anim.setTrigger("start");
    frames(5);
    o.setActive(false);
    o.setActive(true);
    frames(1);
    EXPECT_EQ(anim.currentState(), "Idle");
}

TEST_F(AnimatorFixture, UnknownParametersAreLoggedAndIgnored) {
    log::Capture capture;
    anim.setBool("Anim2", true);
    anim.setBool("start", true);  // a trigger, not a bool
    EXPECT_FALSE(anim.getBool("Anim2"));
    // One message comes from the set and one from the get, which falls back to false.
    EXPECT_EQ(capture.count("Anim2"), 2);
    EXPECT_TRUE(capture.contains("no bool parameter 'start' to set"));
    frames(1);
    EXPECT_EQ(anim.currentState(), "Idle");
}

TEST_F(AnimatorFixture, AnEventHandlerMaySwitchOffTheObject) {
    // Added after the listener, which therefore still hears the event. Switching off from inside
    // the callback must end the animator's work in that same frame, so the panel keeps exactly its
    // starting position.
    struct SwitchOff : Component {
        void onAnimationEvent(const std::string& name) override {
            if (name == "CoverStarted") object().setActive(false);
        }
    };
    o.addComponent<SwitchOff>();
    anim.setTrigger("start");
    frames(3);
    EXPECT_FALSE(o.activeSelf());
    EXPECT_EQ(listener.events, std::vector<std::string>{"CoverStarted"});
    EXPECT_EQ(panel.transform().position.y, 0.0f);  // posing stopped with it
}

TEST_F(AnimatorFixture, VisibilityTracksAndLoopingEvents) {
    auto blink = std::make_shared<AnimationClip>(0.2f, true);
    blink->active("Panel", {{0.0f, true}, {0.1f, false}}).event(0.0f, "Tick");
    anim.addState("Blink", blink);
    anim.play("Blink");
    frames(1);  // 0.02 s
    EXPECT_TRUE(panel.activeSelf());
    frames(5);  // 0.12 s
    EXPECT_FALSE(panel.activeSelf());
    frames(5);  // 0.22 s: into the second loop
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(std::count(listener.events.begin(), listener.events.end(), "Tick"), 2);
    // Completed loops count too: 0.22 s / 0.2 s = 1.1. The event at time 0 fired on the first
    // frame and again on the wrap, hence two ticks.
    EXPECT_NEAR(anim.normalizedTime(), 1.1f, 1e-3f);
}
