// End to end: the real scenes driven through the frame loop, buttons pressed by name as a finger
// would press them.

#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/UiTestDriver.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "game/data/GameContext.h"
#include "game/gameplay/GameManager.h"
#include "game/scenes/GameApp.h"
#include "game/ui/framework/GUIManager.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

struct Flow {
    testsupport::TempDir dir;
    GameApp app;

    // The level intro's count-down: one second of game time, then three real seconds.
    static constexpr int kIntroFrames = 260;

    Flow() : app(options(dir)) { app.start(); }

    static LaunchOptions options(const testsupport::TempDir& d) {
        LaunchOptions o;
        o.headless = true;
        o.dataDir = d.path();
        o.seed = 7;
        return o;
    }
    engine::World& world() { return app.world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world().step(1.0f / 60.0f);
    }
    // Taps a button and lets the tap arrive.
    void tap(const std::string& name) {
        ASSERT_TRUE(engine::ui::tap(world(), name)) << name;
        frames(2);
    }
    ZQScreenName screen() {
        auto* gui = GUIManager::Instance();
        return gui ? gui->currentScreenName() : ZQScreenName::None;
    }
};

}  // namespace

TEST(GameFlow, FirstLaunchStoresTheStartingUnlocksAndDefaults) {
    Flow f;
    f.frames(30);
    auto& prefs = Prefs(f.world());
    EXPECT_EQ(prefs.getInt("EASYLevel0Unlocked"), 1);
    EXPECT_EQ(prefs.getInt("HARDLevel0Unlocked"), 1);
    EXPECT_EQ(prefs.getInt("Vehicle0Unlocked"), 1);
    ASSERT_NE(AppDataManager::Instance(), nullptr);
    EXPECT_EQ(AppDataManager::Instance()->COINS(), 500);
    EXPECT_EQ(AppDataManager::Instance()->CURRENT_CONTROLS(), VehicleControlType::STEERING);
    EXPECT_EQ(AppDataManager::Instance()->GRAPHICS_QUALITY(), QualityType::MEDIUM);
    EXPECT_EQ(f.screen(), ZQScreenName::Main);
}

TEST(GameFlow, FromTheMenuIntoAnEasyLevelAndHomeAgain) {
    Flow f;
    f.frames(5);
    f.tap("Button_Play");
    EXPECT_EQ(f.screen(), ZQScreenName::Garage);
    f.tap("Button_Select");
    EXPECT_EQ(f.screen(), ZQScreenName::ModeSelect);
    f.tap("Button_Easy");
    EXPECT_EQ(f.screen(), ZQScreenName::LevelSelect);
    // A double tap: both taps land in the same frame, before the cover is up, so both reach the
    // button; the second must ask for nothing.
    engine::log::Capture capture;
    ASSERT_TRUE(engine::ui::tap(f.world(), "Button_PlayNextLevel"));
    ASSERT_TRUE(engine::ui::tap(f.world(), "Button_PlayNextLevel"));
    f.frames(70);  // the one-second cover
    EXPECT_EQ(capture.count("loading 'GamePlay'"), 1);
    EXPECT_FALSE(capture.contains("a scene load is already under way"));
    ASSERT_EQ(f.world().sceneName(), "GamePlay");
    auto* levels = LevelsManager::Instance();
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(levels->currentSelectedLevel, nullptr);
    EXPECT_EQ(levels->GetLevelIndex(*levels->currentSelectedLevel), 0);
    EXPECT_EQ(f.screen(), ZQScreenName::HudStart);

    f.frames(Flow::kIntroFrames);  // the count-down opens the HUD
    EXPECT_EQ(f.screen(), ZQScreenName::Hud);
    ASSERT_NE(GameManager::Instance(), nullptr);
    GameManager::Instance()->LevelCompleted();  // as the finish pad does
    f.frames(160);                              // the 2.5 s before the win screen
    // The first win ever asks for a rating over the win screen.
    EXPECT_EQ(f.screen(), ZQScreenName::RatingPopUp);
    GUIManager::Instance()->Back();
    EXPECT_EQ(f.screen(), ZQScreenName::Win);
    EXPECT_EQ(Prefs(f.world()).getInt("EASYLevel1Unlocked"), 1);
    EXPECT_EQ(Prefs(f.world()).getInt("NextEASYLevel"), 1);

    f.tap("Button_Home");
    f.frames(70);
    EXPECT_EQ(f.world().sceneName(), "MainMenu");
    EXPECT_EQ(f.screen(), ZQScreenName::Main);
    // Exactly one of each app-wide manager survived the two loads.
    EXPECT_EQ(f.world().findComponents<AppDataManager>(true).size(), 1u);
    EXPECT_EQ(f.world().findComponents<LevelsManager>(true).size(), 1u);
}

TEST(GameFlow, ASecondTapUnderTheCoverKeepsTheChosenFreeLevel) {
    // The free level is drawn at random: a run with one tap and a run with three taps in the same
    // frame (the later ones land under the cover the first one raises) must play the same level.
    auto chooseFree = [](int taps) -> int {
        Flow f;
        f.frames(5);
        f.tap("Button_Play");
        f.tap("Button_Select");
        for (int i = 0; i < taps; ++i) EXPECT_TRUE(engine::ui::tap(f.world(), "Button_Free"));
        f.frames(2);
        if (taps > 1)  // and taps on the cover once it is up
            for (int i = 0; i < 10; ++i)
                if (engine::ui::tap(f.world(), "Button_Free")) f.frames(2);
        f.frames(70);
        EXPECT_EQ(f.world().sceneName(), "GamePlay");
        auto* levels = LevelsManager::Instance();
        return levels && levels->currentSelectedLevel ? levels->freeLevels.indexOf(*levels->currentSelectedLevel) : -1;
    };
    const int once = chooseFree(1);
    ASSERT_GE(once, 0);
    EXPECT_EQ(chooseFree(3), once);
}

TEST(GameFlow, PauseThenResumeReturnsToTheHud) {
    Flow f;
    f.frames(5);
    f.tap("Button_Play");
    f.tap("Button_Select");
    f.tap("Button_Free");
    f.frames(70);
    ASSERT_EQ(f.world().sceneName(), "GamePlay");
    f.frames(Flow::kIntroFrames);
    ASSERT_EQ(f.screen(), ZQScreenName::Hud);
    f.tap("Button_Pause");  // the drag hint is still up: the button does nothing yet
    EXPECT_EQ(f.screen(), ZQScreenName::Hud);
    Prefs(f.world()).setInt("Drag", 0);  // the hint is learnt
    f.tap("Button_Pause");
    EXPECT_EQ(f.screen(), ZQScreenName::Pause);
    f.tap("Button_Resume");
    EXPECT_EQ(f.screen(), ZQScreenName::Hud);
}

TEST(GameFlow, BackOnTheFirstScreenQuits) {
    Flow f;
    f.frames(5);
    f.tap("Button_Play");
    f.tap("Button_Back");
    EXPECT_EQ(f.screen(), ZQScreenName::Main);
    EXPECT_FALSE(f.world().quitRequested());
    if (auto* gui = GUIManager::Instance()) gui->Back();
    EXPECT_TRUE(f.world().quitRequested());
}
