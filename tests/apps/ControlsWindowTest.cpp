// The controls screen in a real window: a player opens it from the settings, moves the
// camera view to the V key by pressing V through SDL's own queue, and in the level V switches the
// view while C, the old key, no longer does.

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestDriver.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/data/LevelsManager.h"
#include "game/scenes/GameApp.h"
#include "tests/apps/WindowEvents.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <SDL.h>

#include <string>

namespace {

using namespace windowtest;

std::string LabelOf(engine::World& w, const char* control) {
    engine::SceneObject* b = engine::ui::findActiveControl(w, control);
    auto* t = b ? b->getComponentInChildren<engine::ui::Text>() : nullptr;
    return t ? t->text : "(not shown)";
}

// A tap on the control by its name, as a finger would, then frames in the window.
void TapInWindow(game::GameApp& app, const char* control) {
    ASSERT_TRUE(engine::ui::wouldReach(app.world(), control)) << control << " is not shown";
    engine::ui::tap(app.world(), control);
    app.runWindow(3);
}

void PressKey(game::GameApp& app, SDL_Keycode key) {
    KeyEvent(key, true);
    app.runWindow(2);
    KeyEvent(key, false);
    app.runWindow(3);
}

}  // namespace

TEST(ControlsWindow, TheCameraKeyRebindsToVAndVSwitchesTheViewInTheLevel) {
    if (!testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    testsupport::TempDir dir;
    game::LaunchOptions o;
    o.headless = false;
    o.contentDir = testsupport::playableContent(dir.path());
    o.dataDir = dir.path() / "data";
    game::GameApp app(o);
    app.start();
    engine::World& w = app.world();
    app.runWindow(3);
    app.runHeadless(120, [&] { return engine::ui::wouldReach(w, "Button_TapToContinue"); });
    TapInWindow(app, "Button_TapToContinue");
    TapInWindow(app, "Button_BottomSettings");
    TapInWindow(app, "Button_Controls");
    ASSERT_EQ(LabelOf(w, "Button_BindCameraKeyboard"), "C");
    TapInWindow(app, "Button_BindCameraKeyboard");
    EXPECT_EQ(LabelOf(w, "Button_BindCameraKeyboard"), "PRESS A KEY");
    PressKey(app, SDLK_v);
    EXPECT_EQ(LabelOf(w, "Button_BindCameraKeyboard"), "V") << "the key pressed in the window was not bound";
    EXPECT_TRUE(engine::ui::findActiveControl(w, "Button_BindCameraKeyboard")) << "the V press also left the screen";

    game::Prefs(w).setInt("Drag", 0);
    auto* levels = game::LevelsManager::Instance(w);
    levels->currentSelectedLevel = &levels->ListOf(game::LevelType::EASY)[0];
    game::AppDataManager::Instance(w)->currentGameMode = game::LevelType::EASY;
    w.loadSceneNow("GamePlay");
    app.runHeadless(1200, [&] { return engine::ui::wouldReach(w, "Button_Throttle"); });
    ASSERT_TRUE(engine::ui::wouldReach(w, "Button_Throttle")) << "the HUD never showed";
    app.runWindow(3);
    ASSERT_EQ(LabelOf(w, "Button_Camera"), "Chase view");
    PressKey(app, SDLK_c);
    EXPECT_EQ(LabelOf(w, "Button_Camera"), "Chase view") << "the old key still switches the view";
    PressKey(app, SDLK_v);
    EXPECT_EQ(LabelOf(w, "Button_Camera"), "Cab view");
}
