#pragma once
// The "GamePlay" scene: the run's controller, the driving controls and cameras, and the level's
// screens. The level's content and the truck are made by the run on its first frame.

namespace engine {
class World;
}

namespace game {

void BuildGamePlayScene(engine::World& world);

}  // namespace game
