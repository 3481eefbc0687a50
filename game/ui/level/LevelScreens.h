#pragma once
// The screens of a level: intro, HUD, pause, win, mid-level win, revive, level failed, advert
// break, and the rating and settings pop-ups the level scene also offers. The level scene's
// builder calls this once, after MakeScreenFramework, to put them on the screens canvas.

namespace engine {
class World;
}

namespace game {

class GameManager;
class Screen_AdLoading;
class Screen_GameplayHUD;
class Screen_HudStart;
class Screen_LevelFailed;
class Screen_LevelWin;
class Screen_Pause;
class Screen_Revive;
struct ScreenFramework;

struct LevelScreens {
    Screen_HudStart* intro = nullptr;  // set its mainCamera and cinematicCamera
    Screen_GameplayHUD* hud = nullptr;
    Screen_LevelWin* win = nullptr;
    Screen_LevelWin* midLevelWin = nullptr;
    Screen_Revive* revive = nullptr;
    Screen_LevelFailed* fail = nullptr;
    Screen_Pause* pause = nullptr;
    Screen_AdLoading* adLoading = nullptr;
};

// `run` is the scene's GameManager; the screens hand it the widgets it drives (the parking gauge,
// the instruction panel, the fuel panels, the drag hint, the on-screen driving controls). Null
// builds the screens alone, for tests.
LevelScreens BuildLevelScreens(engine::World& world, const ScreenFramework& ui, GameManager* run);

}  // namespace game
