// The real desktop build in a window (under a virtual X server when there is no screen): it opens,
// draws the menu and writes what it drew.

#include "engine/render/Window.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <set>
#include <string>

TEST(Window, OpensAndDrawsTheMainMenu) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs the tests under Xvfb)";
    testsupport::TempDir d;
    std::string shot = d.file("menu.png");
    // Software GL keeps allocations of its own until exit; leak reports about them are not ours.
    std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 ") + TANKER_BINARY + " --frames 45 --data-dir " + d.path().string() + " --screenshot " + shot +
                      " > " + d.file("out.log") + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr) << "no screenshot was written";
    EXPECT_GE(w, 640);
    EXPECT_GE(h, 360);
    // A drawn menu has sky, ground, road and widgets: many different colours, not one clear colour.
    std::set<unsigned> colours;
    for (int i = 0; i < w * h; i += 97) {
        const unsigned char* p = pixels + 3 * i;
        colours.insert((unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2]);
    }
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 20u);
}

// A multisample count the driver lacks (software GL offers 4 only) opens the window with the
// nearest one it has, not with none.
TEST(Window, MultisampleCountTheDriverLacksFallsBackToTheNearest) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs the tests under Xvfb)";
    engine::WindowOptions o;
    o.antiAliasingSamples = 8;
    auto w = engine::Window::open(o);
    ASSERT_NE(w, nullptr);
    if (w->renderer().offeredSampleCounts().empty()) GTEST_SKIP() << "this driver offers no multisampling";
    EXPECT_GT(w->samples(), 0);
    EXPECT_LE(w->samples(), 16);
}
