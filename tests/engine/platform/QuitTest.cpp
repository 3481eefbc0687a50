/*
 * Keeps the first reason for leaving: a second request neither replaces it nor logs again, and
 * clear() brings back the starting state with an empty reason.
 */
#include "engine/platform/Quit.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(QuitRequest, FirstRequestIsKeptUntilCleared) {
    engine::log::Capture capture;
    engine::QuitRequest quit;
    EXPECT_FALSE(quit.requested());
    quit.request("back on the first screen");
    quit.request("window closed");
    EXPECT_TRUE(quit.requested());
    EXPECT_EQ(quit.reason(), "back on the first screen");
    EXPECT_EQ(capture.count("quit requested"), 1);
    quit.clear();
    EXPECT_FALSE(quit.requested());
    EXPECT_TRUE(quit.reason().empty());
}

}  // namespace
