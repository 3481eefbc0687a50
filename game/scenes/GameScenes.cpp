#include "game/scenes/GameApp.h"

namespace game {

void RegisterGameScenes(engine::World& world) {
    world.registerScene("MainMenu", [](engine::World& w) { w.createObject("MainMenu"); });
    world.registerScene("GamePlay", [](engine::World& w) { w.createObject("GamePlay"); });
}

}  // namespace game
