#pragma once
// The ghost of the best run: a see-through copy of the truck's looks that drives the best won
// run's path of the level (its RunRecord's poses) beside the player, step for step of the run.
// It has no body and no collider, so nothing meets it and the run goes as it would without it;
// Settings' GHOST switch (stored as "Ghost") leaves it out.

#include "engine/core/Component.h"
#include "game/data/LevelType.h"
#include "game/gameplay/RunRecord.h"

#include <vector>

namespace engine {
class World;
}

namespace game {

class GhostTruck : public engine::Component {
public:
    static constexpr const char* kShownKey = "Ghost";  // 1 shown (the default), 0 left out
    static constexpr const char* kObjectName = "GhostTruck";
    static bool Shown(engine::World& world);
    // Stores the switch; a level's ghost follows at once.
    static void SetShown(engine::World& world, bool shown);

    std::vector<RunRecord::Pose> poses;
    float alpha = 0.35f;

    void onUpdate() override;

private:
    void dress();
    bool dressed_ = false;
};

// Adds the ghost to the level under way when the switch is on and the data folder keeps a best
// run of this level; nothing otherwise.
void MaybeAddGhost(engine::World& world, LevelType mode, int index);

}  // namespace game
