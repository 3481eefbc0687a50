// The desktop's keys and a gamepad on the real scenes: the pad's focus presses a real menu
// button, Escape pauses a level through the HUD's own pause button, and B on the first screen
// goes back as the back button does (it quits).

#include "game/ui/framework/DesktopControls.h"

#include "engine/core/Input.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UiTestDriver.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/data/LevelsManager.h"
#include "game/scenes/GameApp.h"
#include "game/ui/framework/GUIManager.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

struct Desktop : ::testing::Test {
    testsupport::TempDir dir;
    std::unique_ptr<GameApp> app;

    void SetUp() override {
        LaunchOptions o;
        o.headless = true;
        o.dataDir = dir.path();
        app = std::make_unique<GameApp>(o);
        app->start();
        InstallDesktopControls(app->world());
        frames(30);
    }
    engine::World& world() { return app->world(); }
    void frames(int n) { app->runHeadless(n); }
    void key(engine::Key k) {
        world().input().setKey(k, true);
        frames(1);
        world().input().setKey(k, false);
        frames(1);
    }
};

TEST_F(Desktop, ThePadsFocusPressesARealMenuButton) {
    auto& nav = *world().service<engine::ui::FocusNavigator>();
    key(engine::Key::PadRight);
    engine::ui::Button* focused = nav.focused();
    ASSERT_NE(focused, nullptr) << "the menu offers no button to the pad";
    int clicks = 0;
    focused->onClick.subscribe([&] { ++clicks; });
    key(engine::Key::PadA);
    frames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Desktop, BGoesBackAScreenAndOnTheFirstQuits) {
    ASSERT_EQ(GUIManager::Instance(world())->currentScreenName(), ZQScreenName::Loader);
    key(engine::Key::PadB);
    EXPECT_EQ(GUIManager::Instance(world())->currentScreenName(), ZQScreenName::Main);
    EXPECT_FALSE(world().quitRequested());
    key(engine::Key::PadB);
    EXPECT_TRUE(world().quitRequested());
}

TEST_F(Desktop, EscapePausesALevelThroughTheHudsPauseButton) {
    // A player who has already steered once: the pause button pauses from then on.
    Prefs(world()).setInt("Drag", 0);
    auto* levels = LevelsManager::Instance(world());
    AppDataManager::Instance(world())->currentGameMode = LevelType::EASY;
    levels->currentSelectedLevel = &levels->ListOf(LevelType::EASY)[0];
    world().loadSceneNow("GamePlay");
    for (int i = 0; i < 60 * 20 && !engine::ui::wouldReach(world(), DesktopControls::kPauseButton); ++i) frames(1);
    ASSERT_TRUE(engine::ui::wouldReach(world(), DesktopControls::kPauseButton))
        << "the HUD never showed its pause button";
    ASSERT_GT(world().time().timeScale, 0.0f);
    key(engine::Key::Escape);
    frames(2);
    EXPECT_EQ(world().time().timeScale, 0.0f);
    EXPECT_FALSE(world().quitRequested());
    EXPECT_FALSE(engine::ui::wouldReach(world(), DesktopControls::kPauseButton)) << "the pause screen covers the HUD";
}

}  // namespace
