// The game's scenes by name: the menu scene (MainMenuScene.cpp), the level scene
// (GamePlayScene.cpp) and the two ads demo scenes (game/ads/demo).

#include "engine/core/World.h"
#include "game/ads/demo/AdsDemoScenes.h"
#include "game/scenes/GameApp.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/MainMenuScene.h"

namespace game {

void RegisterGameScenes(engine::World& world) {
    RegisterMainMenuScene(world);
    world.registerScene("GamePlay", BuildGamePlayScene);
    RegisterAdsDemoScenes(world);
}

}  // namespace game
