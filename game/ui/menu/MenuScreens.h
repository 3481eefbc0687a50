#pragma once
// Builders for the menu screens: each lays one screen out on the screens canvas (1920 x 1080,
// see MenuKit.h), wires its controls to the screen's handlers and answers the screen component.
// Call them inside a scene builder, before the scene's screen manager is created. Every screen
// object starts switched off; the screen manager opens it.
//
// The settings screen and the rating prompt are built the same way in the level's scene:
//
//   game::BuildSettingsScreen(*ui.screens, [](game::VehicleControlType c) { ...running level... });
//   game::BuildRatingPrompt(*ui.screens);

#include "engine/core/SceneObject.h"
#include "game/data/VehicleControlType.h"

#include <functional>
#include <vector>

namespace game {

class Screen_Garage;
class Screen_LevelSelect;
class Screen_Main;
class Screen_RatingPopUp;
class Screen_Settings;
class MenuScreen;
class UI_AvatarSelection;

// The main menu (first screen of the menu scene). The add-coins button is only there with the
// developer option.
Screen_Main& BuildMainScreen(engine::SceneObject& canvas, bool developer);
// The loader panel: a pop-up over the main menu that waits for a tap ("Button_TapToContinue").
MenuScreen& BuildLoaderScreen(engine::SceneObject& canvas);
// The mode select: "Button_FreeMode", "Button_EasyMode", "Button_HardMode" and "Button_ModeSelect".
MenuScreen& BuildModeSelectScreen(engine::SceneObject& canvas);
// The level select: pages of "0", "1", ... level buttons, "Button_PlayNextLevel", and page arrows.
Screen_LevelSelect& BuildLevelSelectScreen(engine::SceneObject& canvas);
// The garage over the showcase: `displayModels` in catalogue order, `showcase` the object that
// turns, `background` the menu background it hides.
Screen_Garage& BuildGarageScreen(engine::SceneObject& canvas, const std::vector<engine::SceneObject*>& displayModels,
                                 engine::SceneObject* showcase, engine::SceneObject* background);
// The avatar pop-up with its grid; answers the screen object's UI_AvatarSelection.
UI_AvatarSelection& BuildAvatarScreen(engine::SceneObject& canvas);
// The settings pop-up; a running level passes where a new control scheme goes.
Screen_Settings& BuildSettingsScreen(engine::SceneObject& canvas,
                                     std::function<void(VehicleControlType)> controlsChanged = {});
// The rating prompt pop-up.
Screen_RatingPopUp& BuildRatingPrompt(engine::SceneObject& canvas);

}  // namespace game
