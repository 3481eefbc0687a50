#pragma once
// The whole game in a test: a GameApp on a fresh store and a content folder in which every level
// can be loaded, driven through the frame loop by tapping buttons by name.

#include "engine/core/World.h"
#include "engine/ui/UiTestDriver.h"
#include "game/scenes/GameApp.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/menu/MenuScreen.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace flow {

struct Flow {
    testsupport::TempDir dir;
    game::GameApp app;

    explicit Flow(bool developer = false) : app(options(dir, developer)) { app.start(); }

    static game::LaunchOptions options(const testsupport::TempDir& d, bool developer) {
        game::LaunchOptions o;
        o.headless = true;
        o.dataDir = d.path() / "data";
        o.contentDir = testsupport::playableContent(d.path());
        o.seed = 7;
        o.developer = developer;
        return o;
    }
    engine::World& world() { return app.world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world().step(1.0f / 60.0f);
    }
    // Taps a button and lets the tap arrive; an advert covering the game is closed first, as a
    // player closes it.
    void tap(const std::string& name) {
        closeAdverts();
        ASSERT_TRUE(engine::ui::wouldReach(world(), name)) << name << " cannot be reached";
        ASSERT_TRUE(engine::ui::tap(world(), name)) << name;
        frames(2);
    }
    game::ZQScreenName screen() {
        auto* gui = game::GUIManager::Instance();
        return gui ? gui->currentScreenName() : game::ZQScreenName::None;
    }
    // Past the loader that greets a run, onto the main menu.
    void toMainMenu() {
        frames(3);
        ASSERT_EQ(screen(), game::ZQScreenName::Loader);
        tap("Button_TapToContinue");
        ASSERT_EQ(screen(), game::ZQScreenName::Main);
    }
    // Main menu -> garage -> mode select with the given mode button -> confirm.
    void chooseMode(const std::string& modeButton) {
        tap("Button_Play");
        ASSERT_EQ(screen(), game::ZQScreenName::Garage);
        tap("Button_Next");
        ASSERT_EQ(screen(), game::ZQScreenName::ModeSelect);
        tap(modeButton);
        tap("Button_ModeSelect");
    }
    // Waits out the transition cover (or a direct load) until the scene is on.
    void waitForScene(const std::string& scene, int maxFrames = 120) {
        // A level reloading itself keeps the scene's name: wait for the cover to finish too.
        for (int i = 0; i < maxFrames && (world().sceneName() != scene || game::SceneChangeUnderWay()); ++i) frames(1);
        ASSERT_EQ(world().sceneName(), scene);
        frames(2);
    }
    std::string text(const std::string& object);
    void closeAdverts();
};

}  // namespace flow
