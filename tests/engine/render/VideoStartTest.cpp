// Opening a window leaves the environment as it found it: the compose table that the video
// system's start skips is skipped for it alone, and a compose file the player names is kept.

#include "engine/render/Window.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

TEST(VideoStart, OpeningAWindowLeavesTheComposeFileSettingAsItWas) {
    if (!testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    const char* before = std::getenv("XCOMPOSEFILE");
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    for (const char* setting : {static_cast<const char*>(nullptr), "/home/player/.XCompose"}) {
        SCOPED_TRACE(setting ? setting : "unset");
        if (setting)
            ::setenv("XCOMPOSEFILE", setting, 1);
        else
            ::unsetenv("XCOMPOSEFILE");
        engine::WindowOptions o;
        o.vsync = false;
        auto window = engine::Window::open(o);
        ASSERT_NE(window, nullptr);
        const char* after = std::getenv("XCOMPOSEFILE");
        if (setting) {
            ASSERT_NE(after, nullptr);
            EXPECT_EQ(std::string(after), setting);
        } else {
            EXPECT_EQ(after, nullptr) << "left set to " << after;
        }
    }
    if (saved)
        ::setenv("XCOMPOSEFILE", saved->c_str(), 1);
    else
        ::unsetenv("XCOMPOSEFILE");
}
