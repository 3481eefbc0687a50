// The route map in a real 1280x720 window: drawn in its corner while the truck drives (the roads'
// grey, the white truck arrow at its place), and gone from the picture once Settings hides it.

#include "engine/core/World.h"
#include "engine/platform/ads/AdMobSandbox.h"
#include "engine/platform/ads/IronSourceSandbox.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/UiTree.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "game/scenes/GameApp.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/level/RouteMap.h"
#include "tests/apps/WindowEvents.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <SDL.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace game;
using namespace windowtest;

// Pixels of a screenshot inside a window rectangle within `tolerance` of a colour (0..255).
int PixelsLike(const std::filesystem::path& png, const engine::ui::Rect& r, glm::ivec3 colour, int tolerance = 14) {
    int w = 0, h = 0, n = 0;
    unsigned char* p = stbi_load(png.c_str(), &w, &h, &n, 3);
    if (!p) return -1;
    int count = 0;
    for (int y = std::max(0, static_cast<int>(r.min.y)); y < std::min(h, static_cast<int>(r.max().y)); ++y)
        for (int x = std::max(0, static_cast<int>(r.min.x)); x < std::min(w, static_cast<int>(r.max().x)); ++x) {
            const unsigned char* c = p + 3 * (static_cast<std::size_t>(y) * w + x);
            if (std::abs(c[0] - colour.r) <= tolerance && std::abs(c[1] - colour.g) <= tolerance &&
                std::abs(c[2] - colour.b) <= tolerance)
                ++count;
        }
    stbi_image_free(p);
    return count;
}

}  // namespace

TEST(RouteMapWindow, IsDrawnInItsCornerAndGoesWhenSettingsHideIt) {
    if (!testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    testsupport::TempDir dir;
    auto app = StartFirstLevel(dir);
    engine::World& w = app->world();
    ASSERT_TRUE(engine::ui::wouldReach(w, "Button_Throttle")) << "the HUD never showed";

    KeyEvent(SDLK_UP, true);
    app->runWindow(60);
    KeyEvent(SDLK_UP, false);
    const std::filesystem::path shown = dir.file("map.png");
    app->runWindow(1, shown);
    engine::SceneObject* map = engine::ui::findActiveControl(w, "RouteMap");
    ASSERT_NE(map, nullptr) << "no map on the HUD";
    const engine::ui::Rect area = engine::ui::screenRectOf(*map);
    EXPECT_GT(area.min.x, 1280.0f * 0.7f) << "the map belongs in the right-hand corner";
    EXPECT_LT(area.max().y, 720.0f * 0.6f) << "the map belongs in the top corner";
    EXPECT_GT(area.size.x, 120.0f) << "too small to read at 1280x720";
    const int road = PixelsLike(shown, area, {158, 163, 173});
    EXPECT_GT(road, 300) << "no road drawn on the map";
    // The truck's white arrow, at its place a little below the middle.
    const RouteMap& routeMap = *map->getComponent<RouteMap>();
    const glm::vec2 at = area.min + area.size * routeMap.truckAt;
    EXPECT_GT(PixelsLike(shown, engine::ui::Rect{at - glm::vec2(8.0f), glm::vec2(16.0f)}, {255, 255, 255}, 10), 20)
        << "no truck arrow where the truck is";

    // Hidden from Settings, the corner shows the world again.
    GUIManager::Instance(w)->OpenScreenExplicitly(ZQScreenName::Settings);
    app->runWindow(3);
    // Whatever advert came up with Settings is closed first, as a player would.
    w.service<engine::ads::AdMobSandbox>()->closeFullScreen();
    w.service<engine::ads::IronSourceSandbox>()->closeFullScreen();
    app->runWindow(3);
    ASSERT_EQ(GUIManager::Instance(w)->currentScreenName(), ZQScreenName::Settings);
    ASSERT_TRUE(engine::ui::tap(w, "Button_RouteMap"));
    app->runWindow(2);
    ASSERT_TRUE(engine::ui::tap(w, "Button_Close"));
    app->runWindow(3);
    const std::filesystem::path hidden = dir.file("nomap.png");
    app->runWindow(1, hidden);
    EXPECT_EQ(engine::ui::findActiveControl(w, "RouteMap"), nullptr);
    EXPECT_LT(PixelsLike(hidden, area, {158, 163, 173}), road / 4) << "the map is still drawn";
}
