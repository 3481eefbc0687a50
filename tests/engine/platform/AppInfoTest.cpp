/*
 * Checks that the platform name is filled in and recognised before SDL is started.
 */
#include "engine/platform/AppInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(AppInfo, PlatformNameIsKnownWithoutStartingSdl) {
    engine::AppInfo info{"1.4", "com.example.tanker", engine::currentPlatformName()};
    EXPECT_FALSE(info.platform.empty());
    EXPECT_NE(info.platform, "Unknown");
}

}  // namespace
