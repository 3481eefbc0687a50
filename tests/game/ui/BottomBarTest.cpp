/*
 * Runs the bottom bar inside a small screen framework with two placeholder screens, taps its
 * buttons by name and checks the screen or address that results. A second test builds two bars on
 * one canvas and expects one to remain.
 */
#include "game/ui/framework/BottomBar.h"

#include "engine/core/World.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/WidgetFactory.h"
#include "game/services/AppSettings.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/framework/ScreenKit.h"
#include "tests/support/PlaceholderScreen.h"

#include <gtest/gtest.h>

#include <memory>

using game::ZQScreenName;

TEST(BottomBar, OpensSettingsAndTheMoreGamesPage) {
    engine::World w;
    // Records the addresses it is asked to open, so the test can read them back.
    auto opener = std::make_shared<engine::RecordingUrlOpener>();
    w.setService<engine::UrlOpener>(opener);
    game::ScreenFramework ui;
    w.instantiate([&](engine::World& world) {
        ui = game::MakeScreenFramework(world);
        game::MakePlaceholderScreen(*ui.screens, "Screen_Main", ZQScreenName::Main, "Main", {}, {.firstScreen = true});
        game::MakePlaceholderScreen(*ui.screens, "Screen_Settings", ZQScreenName::Settings, "Settings", {});
    });
    w.step(0.02f);
    EXPECT_EQ(game::BottomBar::Instance(w), ui.bottomBar);

    engine::ui::tap(w, "Button_BottomSettings");
    w.step(0.02f);
    EXPECT_EQ(ui.manager->currentScreenName(), ZQScreenName::Settings);

    engine::ui::tap(w, "Button_MoreGame");
    w.step(0.02f);
    // Stops the test here when nothing was opened, since the next line reads the first entry.
    ASSERT_EQ(opener->opened().size(), 1u);
    EXPECT_EQ(opener->opened()[0], game::Settings(w).moreGamesAddress);

    ui.bottomBar->Hide();
    EXPECT_FALSE(engine::ui::wouldReach(w, "Button_MoreGame"));
    ui.bottomBar->Show();
    EXPECT_TRUE(engine::ui::wouldReach(w, "Button_MoreGame"));
}

TEST(BottomBar, ASecondBarInTheSceneDestroysItself) {
    engine::World w;
    // A Ref turns empty when its target is destroyed, where a plain pointer would dangle.
    engine::Ref<game::BottomBar> second;
    w.instantiate([&](engine::World& world) {
        engine::SceneObject& canvas = engine::ui::makeCanvas(world, "Canvas");
        game::MakeBottomBar(canvas);
        second = &game::MakeBottomBar(canvas);
    });
    EXPECT_FALSE(second);
    // The second bar's removal must not clear the instance that the first one holds.
    EXPECT_NE(game::BottomBar::Instance(w), nullptr);
}
