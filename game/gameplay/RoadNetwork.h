#pragma once
// The level's roads as its file lays them out, kept on the level's root beside its route for
// whatever draws the way as a plan (the HUD's route map): the scene's road objects are meshes.

#include "engine/core/Component.h"
#include "game/gameplay/LevelFile.h"

#include <vector>

namespace game {

class RoadNetwork : public engine::Component {
public:
    std::vector<LevelRoad> roads;
};

}  // namespace game
