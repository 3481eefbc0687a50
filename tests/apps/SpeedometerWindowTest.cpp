// The speedometer in a real 1280x720 window, driven with the keyboard through SDL's own queue as a
// desktop player drives: the speed and the gear are shown and drawn while the truck drives
// forward, and after R while it backs up.

#include "engine/core/World.h"
#include "engine/physics/VehiclePhysics.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/UiTree.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/GameManager.h"
#include "game/scenes/GameApp.h"
#include "tests/apps/WindowEvents.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <SDL.h>
#include <stb/stb_image.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace game;
using namespace windowtest;

std::string TextOf(engine::World& w, const char* name) {
    engine::SceneObject* o = engine::ui::findActiveControl(w, name);
    auto* t = o ? o->getComponent<engine::ui::Text>() : nullptr;
    return t ? t->text : "(not shown)";
}

// Distinct colours of a screenshot inside a window rectangle, sampled every second pixel.
std::size_t ColoursIn(const std::filesystem::path& png, const engine::ui::Rect& r) {
    int w = 0, h = 0, n = 0;
    unsigned char* p = stbi_load(png.c_str(), &w, &h, &n, 3);
    if (!p) return 0;
    std::set<unsigned> seen;
    for (int y = std::max(0, static_cast<int>(r.min.y)); y < std::min(h, static_cast<int>(r.max().y)); y += 2)
        for (int x = std::max(0, static_cast<int>(r.min.x)); x < std::min(w, static_cast<int>(r.max().x)); x += 2) {
            const unsigned char* c = p + 3 * (static_cast<std::size_t>(y) * w + x);
            seen.insert((unsigned(c[0]) << 16) | (unsigned(c[1]) << 8) | c[2]);
        }
    stbi_image_free(p);
    return seen.size();
}

}  // namespace

TEST(SpeedometerWindow, ShowsTheSpeedAndTheGearDrivingForwardAndInReverse) {
    if (!testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    testsupport::TempDir dir;
    auto app = StartFirstLevel(dir);
    engine::World& w = app->world();
    ASSERT_TRUE(engine::ui::wouldReach(w, "Button_Throttle")) << "the HUD never showed";
    engine::VehiclePhysics* truck = GameManager::Instance(w)->truckPhysics();
    ASSERT_NE(truck, nullptr);

    // Readable in a 1280x720 window: each figure's box is a good part of the window's height.
    app->runWindow(2);
    for (const char* name : {"Text_Speed", "Text_Gear"}) {
        engine::SceneObject* o = engine::ui::findActiveControl(w, name);
        ASSERT_NE(o, nullptr) << name;
        const engine::ui::Rect r = engine::ui::screenRectOf(*o);
        EXPECT_GT(r.size.y, 40.0f) << name;
        EXPECT_GE(r.min.x, 0.0f) << name;
        EXPECT_LE(r.max().y, 720.0f) << name;
    }

    // Forward, with the up arrow held.
    KeyEvent(SDLK_UP, true);
    app->runWindow(400, {}, [&] { return truck->speedKmh() > 15.0f; });
    ASSERT_GT(truck->speedKmh(), 15.0f) << "the truck did not speed up";
    app->runWindow(1);
    const std::string forward = TextOf(w, "Text_Speed");
    EXPECT_EQ(forward, std::to_string(static_cast<int>(std::lround(truck->speedKmh()))));
    EXPECT_GE(std::stoi(forward), 15);
    EXPECT_EQ(TextOf(w, "Text_Gear"), "D");
    const std::filesystem::path shot = dir.file("speed.png");
    app->runWindow(1, shot);
    const engine::ui::Rect plate = engine::ui::screenRectOf(*engine::ui::findActiveControl(w, "Plate_Speed"));
    EXPECT_GT(ColoursIn(shot, plate), 6u) << "the speedometer is not drawn";

    // Stop, R for reverse, and back up.
    KeyEvent(SDLK_UP, false);
    KeyEvent(SDLK_SPACE, true);
    app->runWindow(600, {}, [&] { return truck->speedKmh() < 0.5f; });
    KeyEvent(SDLK_SPACE, false);
    KeyEvent(SDLK_r, true);
    app->runWindow(2);
    KeyEvent(SDLK_r, false);
    app->runWindow(2);
    ASSERT_TRUE(truck->inReverse()) << "R did not put the truck in reverse";
    EXPECT_EQ(TextOf(w, "Text_Gear"), "R");
    KeyEvent(SDLK_UP, true);
    app->runWindow(400, {}, [&] { return truck->forwardSpeedKmh() < -4.0f; });
    app->runWindow(1);
    ASSERT_LT(truck->forwardSpeedKmh(), -4.0f) << "the truck did not back up";
    EXPECT_EQ(TextOf(w, "Text_Speed"), std::to_string(static_cast<int>(std::lround(truck->speedKmh()))));
    EXPECT_EQ(TextOf(w, "Text_Gear"), "R");
    KeyEvent(SDLK_UP, false);
    app->runWindow(2);
}
