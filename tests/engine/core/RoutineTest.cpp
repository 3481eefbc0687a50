/*
 * Checks how coroutines started on a component are advanced by the world's frames and how they
 * end. The Waiter component has routines that write to its log around their waits; the tests start
 * them, step the world in frames of 0.02 s and then read the log or ask the scheduler what still
 * runs. A routine runs inside startRoutine up to its first wait, and later parts run during step.
 * Because the log lives in the component, it can be read only while the owning object exists.
 */
#include "engine/core/NumberedName.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Waiter : Component {
    std::vector<std::string> log;
    Routine real(float s) {
        log.push_back("real-start");
        co_await WaitRealSeconds{s};
        log.push_back("real-done");
    }
    Routine scaled(float s) {
        log.push_back("scaled-start");
        co_await WaitSeconds{s};
        log.push_back("scaled-done");
    }
    // The entry is written after the wait, so starting the routine logs nothing, and frames(n)
    // needs n passes to write its n entries and end.
    Routine frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            log.push_back("frame");
        }
    }
    Routine switchOffSelf() {
        co_await NextFrame{};
        object().setActive(false);
        log.push_back("after-switch-off");  // the running step finishes safely
        co_await NextFrame{};
        log.push_back("never");
    }
    Routine destroySelf() {
        co_await NextFrame{};
        // Inside a frame the object is freed at the frame's end, so the log can still be written
        // on the next line.
        world().destroy(object());
        log.push_back("after-destroy");
        co_await NextFrame{};
        log.push_back("never");
    }
};

// Returns the number of the first step, counted from 1, after which the entry is in the log, or -1
// if maxFrames steps did not bring it. An entry that was there before the call gives 1.
int framesUntil(World& w, const std::vector<std::string>& log, const std::string& entry, int maxFrames) {
    for (int i = 1; i <= maxFrames; ++i) {
        w.step(0.02f);
        for (const auto& e : log)
            if (e == entry) return i;
    }
    return -1;
}

}  // namespace

TEST(Routine, RunsAtOnceToItsFirstWait) {
    World w;
    auto& c = w.createObject("o").addComponent<Waiter>();
    c.startRoutine(c.real(0.0f));
    EXPECT_EQ(c.log, std::vector<std::string>{"real-start"});  // even a 0 s wait returns first
    w.step(0.02f);
    EXPECT_EQ(c.log.back(), "real-done");
}

TEST(Routine, TimeScaleZeroStopsScaledWaitsButNotRealOnes) {
    World w;
    w.time().timeScale = 0.0f;
    auto& c = w.createObject("o").addComponent<Waiter>();
    c.startRoutine(c.real(1.0f));
    c.startRoutine(c.scaled(1.0f));
    EXPECT_EQ(framesUntil(w, c.log, "real-done", 200), 50);  // exactly 1 s of 0.02 s frames
    for (int i = 0; i < 200; ++i) w.step(0.02f);
    EXPECT_EQ(std::count(c.log.begin(), c.log.end(), "scaled-done"), 0);
    w.time().timeScale = 1.0f;
    // No scaled time passed during the 250 paused frames, so the whole second is still to be
    // waited: 50 frames of 0.02 s.
    EXPECT_EQ(framesUntil(w, c.log, "scaled-done", 200), 50);
}

TEST(Routine, EndsWhenItsObjectIsSwitchedOffOrDestroyed) {
    for (bool destroy : {false, true}) {
        World w;
        SceneObject& o = w.createObject("o");
        auto& c = o.addComponent<Waiter>();
        c.startRoutine(c.frames(10));
        w.step(0.02f);
        if (destroy)
            w.destroy(o);
        else
            o.setActive(false);
        // The routine is gone as soon as the call returns; no further step is needed to clear it
        // out.
        EXPECT_EQ(w.routines().running(), 0u) << destroy;
        for (int i = 0; i < 10; ++i) w.step(0.02f);
        // After a destroy the component and its log are freed, so c may be read only in the other
        // case.
        if (!destroy) {
            EXPECT_EQ(std::count(c.log.begin(), c.log.end(), "frame"), 1);
            o.setActive(true);  // switching back on does not revive it
            w.step(0.02f);
            EXPECT_EQ(std::count(c.log.begin(), c.log.end(), "frame"), 1);
        }
    }
}

TEST(Routine, AStepThatSwitchesOffOrDestroysItsOwnerFinishesSafely) {
    {
        World w;
        auto& c = w.createObject("o").addComponent<Waiter>();
        c.startRoutine(c.switchOffSelf());
        for (int i = 0; i < 5; ++i) w.step(0.02f);
        EXPECT_EQ(c.log, std::vector<std::string>{"after-switch-off"});
    }
    {
        World w;
        std::vector<std::string> copy;
        auto& c = w.createObject("o").addComponent<Waiter>();
        // The reference c dangles once the object is freed, while a Ref turns empty, so the Ref is
        // what gets asked after the step.
        Ref<Waiter> ref(&c);
        c.startRoutine(c.destroySelf());
        w.step(0.02f);  // destroys at the end of this frame
        EXPECT_FALSE(ref);
        for (int i = 0; i < 5; ++i) w.step(0.02f);
        EXPECT_EQ(w.routines().running(), 0u);
    }
}

TEST(Routine, StoppedByHandle) {
    World w;
    auto& c = w.createObject("o").addComponent<Waiter>();
    RoutineHandle h = c.startRoutine(c.frames(5));
    w.step(0.02f);
    EXPECT_TRUE(w.routines().isRunning(h));
    c.stopRoutine(h);
    EXPECT_FALSE(w.routines().isRunning(h));
    for (int i = 0; i < 5; ++i) w.step(0.02f);
    EXPECT_EQ(std::count(c.log.begin(), c.log.end(), "frame"), 1);
}

TEST(Routine, NotStartedOnASwitchedOffObject) {
    World w;
    SceneObject& o = w.createObject("o");
    auto& c = o.addComponent<Waiter>();
    o.setActive(false);
    // A refused start gives back a handle that tests false.
    EXPECT_FALSE(c.startRoutine(c.frames(1)));
    EXPECT_TRUE(c.log.empty());
}

TEST(Routine, OneStoppedDuringAPassNeverRunsAgainAndOnesStartedDuringItWaitForTheNext) {
    // In each case the first routine, resumed first in the pass, acts on routines that are due in
    // the same pass, further down the list.
    struct Case {
        const char* what;
        bool stopOne, stopOwner, start;
    };
    for (const Case& k :
         {Case{"stop by handle", true, false, false}, Case{"stop every routine of an owner", false, true, false},
          Case{"start", false, false, true}}) {
        World w;
        auto& actor = w.createObject("actor").addComponent<Waiter>();
        auto& other = w.createObject("other").addComponent<Waiter>();
        RoutineHandle victim;
        bool acted = false;
        // The captures live in the lambda object and not in the coroutine's own frame, so act must
        // stay alive until its routine has ended. A temporary lambda would be gone at the first
        // resume.
        auto act = [&]() -> Routine {
            co_await NextFrame{};
            acted = true;
            if (k.stopOne) other.stopRoutine(victim);
            if (k.stopOwner) other.stopAllRoutines();
            if (k.start) other.startRoutine(other.frames(3));  // runs at once to its first wait
        };
        // Started before the other owner's routines, so it is resumed ahead of them. It runs at
        // once up to its wait, and victim, captured by reference, is filled in before the next
        // step reads it.
        actor.startRoutine(act());
        victim = other.startRoutine(other.frames(3));
        // A second routine makes sure that stopping by owner ends more than the first one found.
        if (k.stopOwner) other.startRoutine(other.frames(3));
        w.step(0.02f);
        ASSERT_TRUE(acted) << k.what;
        const auto frames = [&] { return std::count(other.log.begin(), other.log.end(), "frame"); };
        // Stopped: neither of the other's routines ran in that pass. Started: only the old one did.
        EXPECT_EQ(frames(), k.start ? 1 : 0) << k.what;
        // In the start case the old routine has two entries left and the new one three, so five
        // steps are enough for both: 1 + 2 + 3 = 6.
        for (int i = 0; i < 5; ++i) w.step(0.02f);
        EXPECT_EQ(frames(), k.start ? 6 : 0) << k.what;  // 3 each once the new one's pass came
        EXPECT_EQ(w.routines().running(), 0u) << k.what;
    }
}

TEST(Routine, ManyStartedAndStoppedInAnyOrderKeepTheirHandles) {
    World w;
    std::vector<Waiter*> owners;
    std::vector<RoutineHandle> handles;
    for (int i = 0; i < 300; ++i) {
        owners.push_back(&w.createObject(engine::numberedName("o", i)).addComponent<Waiter>());
        // A thousand frames are far more than the test steps, so no routine ends by itself.
        handles.push_back(owners.back()->startRoutine(owners.back()->frames(1000)));
    }
    // Stop two thirds in a scattered order, some by handle and some with their owner, outside a
    // frame and in between frames, so that the scheduler drops finished ones as it goes.
    for (int i = 0; i < 300; ++i) {
        // Multiples of three stay, which leaves 100 of the 300. Of the others, odd ones are
        // stopped by handle and even ones lose their object, after which their pointer in owners
        // must not be used.
        if (i % 3 == 0) continue;
        if (i % 2)
            owners[static_cast<std::size_t>(i)]->stopRoutine(handles[static_cast<std::size_t>(i)]);
        else
            w.destroy(owners[static_cast<std::size_t>(i)]->object());
        // Among the indices that get this far, 50, 100, 200 and 250 make a step, so stops fall
        // both before and after passes.
        if (i % 50 == 0) w.step(0.02f);
    }
    w.step(0.02f);
    EXPECT_EQ(w.routines().running(), 100u);
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(w.routines().isRunning(handles[static_cast<std::size_t>(i)]), i % 3 == 0) << i;
    // A default handle belongs to no routine and must not match one of the hundred still running.
    EXPECT_FALSE(w.routines().isRunning(RoutineHandle{}));
}
