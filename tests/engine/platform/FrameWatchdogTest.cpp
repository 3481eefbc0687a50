// The frame watchdog reports a frame that runs too long once, naming the stage it was at, and
// keeps the slowest frame that ended; frames that end in time are never reported.

#include "engine/core/Log.h"
#include "engine/platform/FrameWatchdog.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

engine::FrameWatchdog::Options quick() {
    engine::FrameWatchdog::Options o;
    o.slowFrameSeconds = 0.1;
    o.poll = 5ms;
    o.forceExit = [] { FAIL() << "no quit signal was sent, so nothing may end the process"; };
    return o;
}

TEST(FrameWatchdog, ALongFrameIsReportedOnceWithItsStageAndQuickFramesNever) {
    engine::log::Capture log;
    engine::FrameWatchdog dog(quick());
    EXPECT_EQ(engine::FrameWatchdog::active(), &dog);
    for (int i = 0; i < 5; ++i) {
        dog.frameBegan();
        engine::FrameStage::mark("world: main pass", "box");
        std::this_thread::sleep_for(10ms);
        dog.frameEnded();
    }
    EXPECT_EQ(dog.slowFramesReported(), 0);

    dog.frameBegan();
    engine::FrameStage::mark("buffer swap");
    std::this_thread::sleep_for(400ms);  // well past the limit, seen by many polls
    dog.frameEnded();
    EXPECT_EQ(dog.slowFramesReported(), 1);
    EXPECT_EQ(log.count("has taken more than 0.1 s; it is at: buffer swap"), 1);
    EXPECT_GE(dog.slowestFrameSeconds(), 0.4);
    EXPECT_EQ(dog.framesEnded(), 6);
    EXPECT_EQ(engine::FrameStage::describe(), "nothing (between frames)");
}

TEST(FrameWatchdog, AStageDetailIsCutShort) {
    engine::FrameStage::mark("world: main pass", std::string(1000, 'x'));
    const std::string seen = engine::FrameStage::describe();
    EXPECT_LT(seen.size(), 120u);
    EXPECT_EQ(seen.rfind("world: main pass (xxxx", 0), 0u);
    engine::FrameStage::clear();
}

}  // namespace
