/*
 * Assembles a menu scene and a play scene from the kit's framework and placeholder screens, then
 * checks that button taps lead through them. A tap runs the button's subscriber, which asks the
 * manager for another screen or the transitioner for another scene; after a step the tests read
 * the current screen, the top bar's title and which buttons can be reached. The last test checks
 * how button names become labels.
 */
#include "game/ui/framework/ScreenKit.h"

#include "engine/core/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestDriver.h"
#include "game/ui/framework/BottomBar.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/framework/TopBar.h"
#include "game/ui/framework/ZQSceneTransitioner.h"
#include "tests/support/PlaceholderScreen.h"

#include <gtest/gtest.h>

using game::ZQScreenName;

namespace {

// A menu scene assembled the way the scene builders do it: placeholders wired by their buttons.
void BuildMenu(engine::World& w) {
    game::ScreenFramework ui = game::MakeScreenFramework(w);
    auto& main = game::MakePlaceholderScreen(*ui.screens, "Screen_Main", ZQScreenName::Main, "Main Menu",
                                             {"Button_Play", "Button_Rate"}, {.firstScreen = true});
    auto& garage =
        game::MakePlaceholderScreen(*ui.screens, "Screen_Garage", ZQScreenName::Garage, "Garage", {"Button_Drive"});
    game::MakePlaceholderScreen(*ui.screens, "Screen_Rating", ZQScreenName::RatingPopUp, "Rate us", {"Button_Later"},
                                {.fullScreen = false});
    // The handlers hold the world by reference and look the manager up when clicked, so the world
    // has to outlive the buttons. The same goes for the two below.
    game::FindButton(main.object(), "Button_Play")->onClick.subscribe([&w] {
        game::GUIManager::Instance(w)->OpenScreenExplicitly(ZQScreenName::Garage);
    });
    game::FindButton(main.object(), "Button_Rate")->onClick.subscribe([&w] {
        game::GUIManager::Instance(w)->OpenScreenExplicitly(ZQScreenName::RatingPopUp);
    });
    game::FindButton(garage.object(), "Button_Drive")->onClick.subscribe([&w] {
        // The name must match the one the fixture registers, since the scene is found by it.
        game::ZQSceneTransitioner::Instance(w)->LoadScene("GamePlay");
    });
}

struct KitFixture : ::testing::Test {
    engine::World w;
    void SetUp() override {
        w.registerScene("MainMenu", BuildMenu);
        // Registered before the menu is loaded, although it is built only when the transition asks
        // for it.
        w.registerScene("GamePlay", [](engine::World& world) {
            game::ScreenFramework ui = game::MakeScreenFramework(world);
            game::MakePlaceholderScreen(*ui.screens, "Screen_HudStart", ZQScreenName::HudStart, "Get ready", {},
                                        {.firstScreen = true});
        });
        w.loadSceneNow("MainMenu");
        // The first step brings the first screen on, so each test starts on the main menu with its
        // title set.
        w.step(0.02f);
    }
    void tapAndStep(const char* name) {
        // A failed ASSERT leaves only this helper, not the test that called it; the test runs on
        // without the step.
        ASSERT_TRUE(engine::ui::tap(w, name)) << name;
        w.step(0.02f);
    }
};

}  // namespace

TEST_F(KitFixture, TheFrameworkComesWithEveryPart) {
    ASSERT_NE(game::GUIManager::Instance(w), nullptr);
    ASSERT_NE(game::TopBar::Instance(w), nullptr);
    ASSERT_NE(game::BottomBar::Instance(w), nullptr);
    ASSERT_NE(game::ZQSceneTransitioner::Instance(w), nullptr);
    // Main, Garage and Rating; the top and bottom bars are not counted as screens.
    EXPECT_EQ(game::GUIManager::Instance(w)->screens.size(), 3u);
    EXPECT_EQ(game::GUIManager::Instance(w)->currentScreenName(), ZQScreenName::Main);
    EXPECT_EQ(game::TopBar::Instance(w)->text_topBarTitle->text, "Main Menu");
    for (const char* name : {"Button_Back", "Button_Avatar", "Button_AddFreeCoins", "Button_Settings",
                             "Button_BottomSettings", "Button_MoreGame", "Button_Play", "Button_Rate"})
        EXPECT_TRUE(engine::ui::wouldReach(w, name)) << name;
}

TEST_F(KitFixture, PlaceholdersCompleteAtOnceAndButtonsDriveTheFlow) {
    tapAndStep("Button_Play");
    auto* gui = game::GUIManager::Instance(w);
    EXPECT_EQ(gui->currentScreenName(), ZQScreenName::Garage);
    auto* garage = gui->currentScreenAs<game::PlaceholderScreen>();
    ASSERT_NE(garage, nullptr);
    // Exactly one show for one tap, so the transition did not show the screen twice.
    EXPECT_EQ(garage->shows, 1);
    EXPECT_EQ(game::TopBar::Instance(w)->text_topBarTitle->text, "Garage");
    EXPECT_FALSE(engine::ui::wouldReach(w, "Button_Play"));  // the main menu is off

    tapAndStep("Button_Back");
    EXPECT_EQ(gui->currentScreenName(), ZQScreenName::Main);
    tapAndStep("Button_Rate");
    EXPECT_EQ(gui->currentScreenName(), ZQScreenName::RatingPopUp);
    // Under the pop-up neither the main menu nor the bars beneath it can be pressed.
    EXPECT_FALSE(engine::ui::wouldReach(w, "Button_Play"));
    EXPECT_FALSE(engine::ui::wouldReach(w, "Button_Settings"));
    EXPECT_TRUE(engine::ui::wouldReach(w, "Button_Later"));
}

TEST_F(KitFixture, TheTransitionLoadsTheNextSceneWithItsOwnFramework) {
    tapAndStep("Button_Play");
    tapAndStep("Button_Drive");
    // 60 steps of 0.02 s make 1.2 s, which gives the transition time to end and the new scene time
    // to show its first screen.
    for (int i = 0; i < 60; ++i) w.step(0.02f);
    EXPECT_EQ(w.sceneName(), "GamePlay");
    // The manager is looked up again, because the one used before the change belonged to the menu
    // scene.
    EXPECT_EQ(game::GUIManager::Instance(w)->currentScreenName(), ZQScreenName::HudStart);
    EXPECT_EQ(game::TopBar::Instance(w)->text_topBarTitle->text, "Get ready");
    EXPECT_TRUE(game::ZQSceneTransitioner::Instance(w)->overlayAnimator()->enabled());
    // The main menu was already switched off when Garage opened, so the search includes objects
    // that are off; finding none shows that the old scene is really gone.
    EXPECT_EQ(w.find("Screen_Main", true), nullptr);
}

TEST(ScreenKitLabels, ButtonNamesReadAsWords) {
    struct Case {
        const char* name;
        const char* label;
    };
    // The cases pin the rules down: a leading "Button_" is dropped, a capital starts a new word,
    // and another underscore becomes a space. A run of capitals stays together, so
    // "Button_HUD_Pause" gives "HUD Pause" and not "H U D Pause", and a name without the prefix,
    // such as "Start", is kept.
    for (const Case& c :
         {Case{"Button_PlayNextLevel", "Play Next Level"}, Case{"Button_Play", "Play"},
          Case{"Button_AddFreeCoins", "Add Free Coins"}, Case{"Start", "Start"}, Case{"Button_HUD_Pause", "HUD Pause"}})
        EXPECT_EQ(game::ButtonLabel(c.name), c.label) << c.name;
}
