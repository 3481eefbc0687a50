#pragma once
// The screens of a level: intro, HUD, pause, win, mid-level win, revive, level failed, advert
// break, and the rating and settings pop-ups the level scene also offers. The level scene's
// builder calls this once, after MakeScreenFramework, to put them on the screens canvas.

namespace engine {
class World;
}

namespace game {

class GameManager;
struct ScreenFramework;

// `run` is the scene's GameManager; the screens hand it the widgets it drives (the parking gauge,
// the instruction panel, the fuel panels, the drag hint). Null builds the screens alone, for tests.
void BuildLevelScreens(engine::World& world, const ScreenFramework& ui, GameManager* run);

}  // namespace game
