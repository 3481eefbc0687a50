/*
 * Checks that a screen event runs its action once however often it is called, through itself or a
 * copy.
 */
#include "game/ui/framework/ScreenEvent.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

TEST(ScreenEvent, RunsOnceAcrossCopiesAndLogsLaterCalls) {
    engine::log::Capture capture;
    int runs = 0;
    game::ScreenEvent e([&] { ++runs; }, "PreShow of Main");
    // Copied before the first call, so the copy learns of that call only through state both share.
    game::ScreenEvent copy = e;
    EXPECT_FALSE(e.invoked());
    e();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(copy.invoked());
    copy();
    e.Invoke();
    EXPECT_EQ(runs, 1);
    // Three calls in all: one ran, two were logged.
    EXPECT_EQ(capture.count("PreShow of Main was called again"), 2);
}

TEST(ScreenEvent, AnActionThatCallsItselfAgainDoesNotRecurse) {
    int runs = 0;
    game::ScreenEvent e;
    // Captures the variable by reference, so the inner call reaches the event assigned here.
    e = game::ScreenEvent([&] {
        ++runs;
        e();  // counted as the second call
    });
    e();
    EXPECT_EQ(runs, 1);
}

TEST(ScreenEvent, AnEmptyEventDoesNothing) {
    engine::log::Capture capture;
    game::ScreenEvent e;
    EXPECT_FALSE(e);
    e();
    e();
    EXPECT_TRUE(capture.lines().empty());
}
