#pragma once
// The player's interface scale, stored as "UI_SCALE" in percent: one of 100, 110, 125 and 150.
// Read at start into the world's engine::ui::InterfaceScale, which every canvas's pieces follow;
// the settings' row steps through the four and applies each at once.

namespace engine {
class World;
}

namespace game {

inline constexpr const char* kInterfaceScaleKey = "UI_SCALE";
inline constexpr int kInterfaceScaleSteps[] = {100, 110, 125, 150};

// The stored scale, as the step nearest to what is stored (100 when nothing is).
int InterfaceScalePercent(engine::World& world);
// Stores the step nearest to `percent` and applies it.
void SetInterfaceScalePercent(engine::World& world, int percent);
// The next step up (direction > 0) or down, held at the ends; answers the new percentage.
int StepInterfaceScale(engine::World& world, int direction);
// Applies the stored scale to the world.
void ApplyInterfaceScale(engine::World& world);

}  // namespace game
