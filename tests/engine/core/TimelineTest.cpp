/*
 * Plays timelines frame by frame and checks which steps ran, in which order and when the end is
 * reported. The fixture builds a switched-off object with a timeline whose steps, events and end
 * all write to one log, and each test switches it on and advances the world. Unless a test gives
 * another length, a frame lasts 0.1 s, so n frames after switching on stand for n tenths of a
 * second.
 */
#include "engine/core/Timeline.h"

#include "engine/core/Animator.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Listener : Component {
    std::vector<std::string>* log = nullptr;
    // The log pointer starts out null, so it must be set before an event can arrive; build does
    // that.
    void onAnimationEvent(const std::string& name) override { log->push_back("event:" + name); }
};

struct TimelineFixture : ::testing::Test {
    World w;
    SceneObject& o = w.createObject("CutScene");
    std::vector<std::string> log;

    Timeline& build() {
        o.setActive(false);  // a cut scene waits switched off until the level shows it
        auto& l = o.addComponent<Listener>();
        l.log = &log;
        auto& t = o.addComponent<Timeline>();
        // The span starts at 0.5 s and lasts 1 s, so its share k at 0.6 s is 0.1, logged as "move
        // 10". Rounding to whole percent hides float error.
        t.at(0.0f, [this] { log.push_back("show truck"); })
            .during(0.5f, 1.0f, [this](float k) { log.push_back("move " + std::to_string(std::lround(k * 100))); })
            .event(2.0f, "CutScene_End");
        t.onFinished.subscribe([this] { log.push_back("finished"); });
        return t;
    }
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) w.step(dt);
    }
};

}  // namespace

TEST_F(TimelineFixture, PlaysItsStepsInTimeOrderAndReportsItsEnd) {
    Timeline& t = build();
    // The last thing on the timeline sets its length: the event at 2.0 s, not the span's end at
    // 1.5 s.
    EXPECT_FLOAT_EQ(t.duration(), 2.0f);
    frames(3);
    EXPECT_TRUE(log.empty());  // switched off: nothing plays
    o.setActive(true);
    frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"show truck"});
    frames(5);  // 0.6 s
    EXPECT_EQ(log.back(), "move 10");
    frames(9);  // 1.5 s: the span ends with exactly 1
    EXPECT_EQ(log.back(), "move 100");
    frames(5);
    EXPECT_EQ(log.back(), "finished");
    EXPECT_EQ(log[log.size() - 2], "event:CutScene_End");
    EXPECT_TRUE(t.finished());
    const std::size_t n = log.size();
    frames(10);
    EXPECT_EQ(log.size(), n);
}

TEST_F(TimelineFixture, ALongFrameRunsEveryStepItPassedOver) {
    build();
    o.setActive(true);
    // One frame covers the whole timeline. The span is called once, with its final value, and the
    // order of the steps is kept.
    frames(1, 5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"show truck", "move 100", "event:CutScene_End", "finished"}));
}

TEST_F(TimelineFixture, SwitchedOffItStopsAndSwitchedOnItStartsOver) {
    Timeline& t = build();
    o.setActive(true);
    // At 0.7 s the timeline is inside the span, so a resumed one would log a "move" next instead
    // of "show truck".
    frames(7);
    o.setActive(false);
    EXPECT_FALSE(t.playing());
    log.clear();
    o.setActive(true);
    frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"show truck"});
}

TEST_F(TimelineFixture, AStepMayStopOrSwitchOffItsOwnTimeline) {
    Timeline& t = build();
    // Steps at the same time run in the order they were added: "show truck" is logged first, then
    // the timeline is switched off from inside its own pass.
    t.at(0.0f, [this] { o.setActive(false); });
    o.setActive(true);
    frames(30);
    EXPECT_EQ(log, std::vector<std::string>{"show truck"});
    EXPECT_FALSE(t.finished());
}

TEST_F(TimelineFixture, PosesClipsOnItsObject) {
    Timeline& t = build();
    SceneObject& truck = w.createObject("Truck", &o);
    auto drive = std::make_shared<AnimationClip>(1.0f);
    // The key path names a child of the object that holds the timeline, so Truck is created under
    // o.
    drive->position("Truck", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, -10}}}).event(1.0f, "Arrived");
    t.clip(1.0f, drive);
    o.setActive(true);
    // At 1.5 s the clip, started at 1 s, is halfway, at z = -5. After 2.5 s it has ended and the
    // truck keeps the last pose.
    frames(15);
    EXPECT_NEAR(truck.transform().position.z, -5.0f, 1e-3f);
    frames(10);
    EXPECT_NEAR(truck.transform().position.z, -10.0f, 1e-3f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "event:Arrived"), 1);
}

TEST(Timeline, RealTimeRunsWhilePaused) {
    World w;
    w.time().timeScale = 0.0f;
    auto& t = w.createObject("t").addComponent<Timeline>();
    bool ended = false;
    t.unscaledTime = true;
    // With no steps to give it a length, the timeline gets its end from here.
    t.setDuration(1.0f);
    t.onFinished.subscribe([&] { ended = true; });
    t.play();
    int frames = 0;
    // The cap of 200 frames ends the loop even if onFinished is never called.
    while (!ended && frames < 200) {
        w.step(0.02f);
        ++frames;
    }
    EXPECT_EQ(frames, 50);
}
