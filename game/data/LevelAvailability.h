#pragma once
// Whether a level of the catalogue can be played at all: its content file has to be there and
// readable. The level select shows a level with a problem as unavailable instead of starting a
// scene that cannot be built.

#include <string>

namespace engine {
class World;
}

namespace game {

struct Level;

// Empty when the level's file (levelPrefab, under the world's content folder) can be read;
// otherwise one line that names the file and what is wrong with it.
std::string LevelFileProblem(engine::World& world, const Level& level);

}  // namespace game
