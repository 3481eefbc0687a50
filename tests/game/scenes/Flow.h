#pragma once
// The whole game in a test: a GameApp on a fresh store and a content folder in which every level
// can be loaded, driven through the frame loop by tapping buttons by name.

#include "engine/core/World.h"
#include "engine/ui/UiTestDriver.h"
#include "game/autopilot/Autopilot.h"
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
        auto* gui = game::GUIManager::Instance(app.world());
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
        for (int i = 0; i < maxFrames && (world().sceneName() != scene || game::SceneChangeUnderWay(world())); ++i)
            frames(1);
        ASSERT_EQ(world().sceneName(), scene);
        frames(2);
    }
    // The level on show played to its win by the autopilot, which drives as a player does; then
    // on to the win screen (past the rating prompt of a first win, which it answers "not now").
    void winLevel() {
        game::Autopilot& pilot = game::StartAutopilot(world(), 1);
        pilot.singleLevel = true;
        pilot.thinkSeconds = 0.1f;
        engine::Ref<game::Autopilot> ref(&pilot);
        for (int i = 0; i < 60 * 600 && ref && !ref->finished(); ++i) frames(1);
        ASSERT_TRUE(ref && ref->result().done && ref->result().won) << "the autopilot did not win the level";
        world().destroy(ref->object());
        for (int i = 0;
             i < 60 * 6 && screen() != game::ZQScreenName::Win && screen() != game::ZQScreenName::RatingPopUp; ++i)
            frames(1);
        if (screen() == game::ZQScreenName::RatingPopUp) tap("Button_NotNow");
        ASSERT_EQ(screen(), game::ZQScreenName::Win);
        frames(90);  // the stars and the payout
    }
    // Past the level's count-down, onto the driving HUD.
    void toHud() {
        for (int i = 0; i < 60 * 8 && screen() != game::ZQScreenName::Hud; ++i) frames(1);
        ASSERT_EQ(screen(), game::ZQScreenName::Hud);
    }
    std::string text(const std::string& object);
    void closeAdverts();
};

}  // namespace flow
