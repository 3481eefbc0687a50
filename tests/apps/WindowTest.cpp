// The real desktop build in a window (under a virtual X server when there is no screen): it opens,
// draws the menu and writes what it drew.

#include "engine/core/World.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Window.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/UiTree.h"
#include "game/data/GameContext.h"
#include "game/data/VehiclesManager.h"
#include "game/scenes/GameApp.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/menu/MenuKit.h"
#include "game/ui/menu/Screen_Garage.h"
#include "game/ui/menu/Screen_LevelSelect.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <SDL.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

TEST(Window, OpensAndDrawsTheMainMenu) {
    if (!testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    testsupport::TempDir d;
    std::string shot = d.file("menu.png");
    // The system libraries of a window (D-Bus, the GL driver) keep allocations of their own until
    // exit; the suppressions hide only those, so under the sanitizers a leak of ours still fails.
    std::string cmd = "LSAN_OPTIONS=suppressions=" + testsupport::sourceDir().string() +
                      "/scripts/lsan-system-libraries.supp:print_suppressions=0 " + TANKER_BINARY +
                      " --frames 45 --data-dir " + d.path().string() + " --screenshot " + shot + " > " +
                      d.file("out.log") + " 2>&1";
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

// The first frame, which the start waits for, leaves out the world behind the loader: it shows
// exactly what the second frame shows, which draws the world behind it.
TEST(Window, TheFirstFrameShowsWhatTheSecondShows) {
    if (!testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    testsupport::TempDir d;
    std::vector<std::vector<unsigned char>> shots;
    for (const char* frames : {"1", "2"}) {
        const std::string shot = d.file(std::string("frame") + frames + ".png");
        const std::string cmd = "LSAN_OPTIONS=suppressions=" + testsupport::sourceDir().string() +
                                "/scripts/lsan-system-libraries.supp:print_suppressions=0 " + TANKER_BINARY +
                                " --frames " + frames + " --data-dir " + d.file("data") + " --screenshot " + shot +
                                " > " + d.file("out.log") + " 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        int w = 0, h = 0, n = 0;
        unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &n, 3);
        ASSERT_NE(pixels, nullptr) << "no screenshot was written";
        shots.emplace_back(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
        stbi_image_free(pixels);
    }
    std::set<unsigned char> shades(shots[0].begin(), shots[0].end());
    EXPECT_GT(shades.size(), 20u) << "the first frame is one colour";
    EXPECT_TRUE(shots[0] == shots[1]) << "the first frame differs from the second";
}

// The game takes no text: opening the window reads no compose table for the input method (the
// locale's took most of the video system's start), unless the player names a compose file of
// their own, which is read as always.
TEST(Window, OpensWithoutReadingAComposeTableUnlessThePlayerNamesOne) {
    if (!testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    if (!testsupport::straceWorks()) GTEST_SKIP() << "strace cannot trace here";
    testsupport::TempDir d;
    const std::string own = d.file("own-compose");
    std::ofstream(own) << "include \"%L\"\n";
    struct Case {
        std::string environment;
        bool readsLocaleTable;
    };
    // A locale with a compose table of some hundred kilobytes, which the player's file takes in.
    for (const Case& c :
         {Case{"env -u XCOMPOSEFILE LC_ALL=C.UTF-8", false}, Case{"env LC_ALL=C.UTF-8 XCOMPOSEFILE=" + own, true}}) {
        SCOPED_TRACE(c.environment);
        const std::string trace = d.file("trace.log");
        // A sanitizer build's leak checker cannot run under a tracer; untraced runs look for leaks.
        const std::string cmd = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 " + c.environment +
                                " strace -f -qq -y -e trace=read -o " + trace + " " + TANKER_BINARY +
                                " --frames 1 --data-dir " + d.file("data") + " > " + d.file("out.log") + " 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        // Bytes read from the locale's table: each read names its file ("read(9</...>, ...) = N").
        std::ifstream in(trace);
        long lines = 0, composeBytes = 0;
        for (std::string line; std::getline(in, line); ++lines) {
            const std::size_t result = line.rfind(" = ");
            if (line.find("/Compose>") != std::string::npos && result != std::string::npos)
                composeBytes += std::max(0L, std::strtol(line.c_str() + result + 3, nullptr, 10));
        }
        ASSERT_GT(lines, 100) << "nothing was traced";
        EXPECT_EQ(composeBytes > 64 * 1024, c.readsLocaleTable) << composeBytes << " bytes of the compose table read";
    }
}

// A multisample count the driver lacks (software GL offers 4 only) opens the window with the
// nearest one it has, not with none.
TEST(Window, MultisampleCountTheDriverLacksFallsBackToTheNearest) {
    if (!testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    engine::WindowOptions o;
    o.antiAliasingSamples = 8;
    auto w = engine::Window::open(o);
    ASSERT_NE(w, nullptr);
    if (w->renderer().offeredSampleCounts().empty()) GTEST_SKIP() << "this driver offers no multisampling";
    EXPECT_GT(w->samples(), 0);
    EXPECT_LE(w->samples(), 16);
}

// Each menu screen in a real window: its controls are drawn where their widgets are, and a mouse
// click at that place presses them.

namespace {

struct ScreenCase {
    const char* screen;
    const char* button;
    glm::vec2 sample;  // where on the button its own colour shows (clear of its label)
    glm::vec4 colour;
    std::function<bool(game::GameApp&)> pressed;
};

void Click(glm::vec2 at) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
}

}  // namespace

TEST(Window, EachMenuScreenDrawsItsButtonsWhereAClickPressesThem) {
    if (!testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    using namespace game;
    const ScreenCase cases[] = {
        {"Main",
         "Button_Play",
         {0.08f, 0.15f},
         menu::kPrimary,
         [](GameApp& a) { return GUIManager::Instance(a.world())->currentScreenName() == ZQScreenName::Garage; }},
        {"Garage",
         "Button_Right",
         {0.5f, 0.1f},
         menu::kSecondary,
         [](GameApp& a) {
             auto* g = GUIManager::Instance(a.world())->currentScreenAs<Screen_Garage>();
             return g && VehiclesManager::Instance(a.world())->vehicleList.indexOf(g->displayedVehicle()) == 1;
         }},
        {"ModeSelect",
         "Button_HardMode",
         {0.08f, 0.92f},
         menu::kPanel,
         [](GameApp& a) { return Prefs(a.world()).getInt("CURRENT_LEVELTYPE", -1) == 2; }},
        {"LevelSelect",
         "Button_NextPage",
         {0.5f, 0.1f},
         menu::kSecondary,
         [](GameApp& a) {
             auto* s = GUIManager::Instance(a.world())->currentScreenAs<Screen_LevelSelect>();
             return s && s->scrollView() && s->scrollView()->currentPage() == 1;
         }},
        {"Settings",
         "Button_QualityHigh",
         {0.06f, 0.15f},
         menu::kSecondary,
         [](GameApp& a) { return Prefs(a.world()).getInt("GRAPHICS_QUALITY", -1) == 3; }},
        {"Avatar",
         "Button_Close",
         {0.06f, 0.15f},
         menu::kSecondary,
         [](GameApp& a) { return GUIManager::Instance(a.world())->currentScreenName() == ZQScreenName::Main; }},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.screen);
        testsupport::TempDir d;
        LaunchOptions o;
        o.headless = false;
        o.contentDir = testsupport::playableContent(d.path());
        o.openScreen = c.screen;
        GameApp app(o);
        app.start();
        const std::string shot = d.file("screen.png");
        ASSERT_EQ(app.runWindow(30, shot), 30);

        // Drawn where the widget is.
        engine::SceneObject* button = engine::ui::findActiveControl(app.world(), c.button);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(engine::ui::wouldReach(app.world(), c.button));
        const engine::ui::Rect r = engine::ui::screenRectOf(*button);
        int w = 0, h = 0, n = 0;
        unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &n, 3);
        ASSERT_NE(pixels, nullptr);
        const glm::vec2 at = r.at(c.sample);
        const int x = static_cast<int>(at.x * static_cast<float>(w) / 1280.0f);
        const int y = static_cast<int>(at.y * static_cast<float>(h) / 720.0f);
        ASSERT_TRUE(x >= 0 && y >= 0 && x < w && y < h);
        const unsigned char* p = pixels + 3 * (y * w + x);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(p[k], c.colour[k] * 255.0f, 14.0f) << "channel " << k << " at " << x << "," << y;
        stbi_image_free(pixels);

        // A click at that place presses it.
        const glm::vec2 centre = r.at({0.5f, 0.5f});
        int frame = 0;
        app.runWindow(40, {}, [&] {
            if (++frame == 3) Click(centre);
            return false;
        });
        EXPECT_TRUE(c.pressed(app)) << "the click at " << centre.x << "," << centre.y << " did not press " << c.button;
    }
}

// The top bar shows the current avatar's picture; a corrupt one is named in the log and the menu
// still draws, with a plain tile in its place.
TEST(Window, ACorruptAvatarPictureIsLoggedAndTheMenuStillDraws) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs the tests under Xvfb)";
    testsupport::TempDir d;
    const auto content = d.path() / "content";
    std::filesystem::copy(testsupport::sourceDir() / "content", content, std::filesystem::copy_options::recursive);
    {
        std::ofstream bad(content / "Avatars-assets/0.png", std::ios::binary | std::ios::trunc);
        bad << "\x89PNG\r\n\x1a\nnot really a picture";
    }
    const std::string log = d.file("out.log");
    std::string cmd = "LSAN_OPTIONS=suppressions=" + testsupport::sourceDir().string() +
                      "/scripts/lsan-system-libraries.supp:print_suppressions=0 " + TANKER_BINARY +
                      " --frames 20 --content " + content.string() + " --data-dir " + d.file("data") + " > " + log +
                      " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("picture \"Avatars-assets/0\": " + (content / "Avatars-assets/0.png").string() +
                        " cannot be decoded"),
              std::string::npos)
        << text;
}

namespace {

using Probe = testsupport::CommandResult;

[[maybe_unused]] Probe runProbe(const std::string& mode) {
    return testsupport::runShell(
        "LSAN_OPTIONS=suppressions=" + testsupport::sourceDir().string() +
        "/scripts/lsan-system-libraries.supp:print_suppressions=0 ASAN_OPTIONS=detect_leaks=1 " + TANKER_LEAK_PROBE +
        " " + mode + " 2>&1");
}

}  // namespace

// The suppressions hide the window's system-library leaks and nothing of ours.
TEST(Window, UnderTheSanitizersOnlyOurOwnLeaksFail) {
#ifndef TANKER_SANITIZE
    GTEST_SKIP() << "leaks are only checked in the sanitizer build (scripts/test --sanitize)";
#else
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs the tests under Xvfb)";
    Probe clean = runProbe("clean");
    EXPECT_EQ(clean.status, 0) << clean.out;
    EXPECT_EQ(clean.out.find("LeakSanitizer"), std::string::npos) << clean.out;
    Probe leak = runProbe("leak");
    EXPECT_NE(leak.status, 0) << leak.out;
    EXPECT_NE(leak.out.find("detected memory leaks"), std::string::npos) << leak.out;
    EXPECT_NE(leak.out.find("LeakOfOurs"), std::string::npos) << leak.out;
    EXPECT_NE(leak.out.find("28 byte(s) leaked in 1 allocation(s)"), std::string::npos)
        << "exactly our one leak is reported\n"
        << leak.out;
#endif
}
