// With a fixed seed and fixed steps, the same scripted drive ends in exactly the same state, so
// a run can be replayed and a change in behaviour shows up as a changed hash.

#include "engine/core/World.h"
#include "engine/physics/ScriptedControls.h"
#include "engine/physics/StateHash.h"
#include "engine/physics/VehiclePhysics.h"
#include "game/gameplay/TruckTemplates.h"
#include "game/scenes/ProvingGround.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct DriveHashes {
    std::size_t all, physics;
};

DriveHashes scriptedDrive() {
    engine::World world;
    world.random().seed(99);
    game::RegisterProvingGround(world);
    world.loadSceneNow(game::ProvingGroundLayout::kSceneName);
    engine::SceneObject& truck = game::BuildTruck(world, "Truck3", game::ProvingGroundLayout::kSpawn);
    truck.addComponent<engine::ScriptedControls>([](float t) {
        engine::DrivingInput in;
        in.throttle = t < 4.0f ? 1.0f : 0.0f;
        in.steer = t > 1.5f && t < 3.0f ? 0.6f : 0.0f;
        in.brake = t >= 4.0f ? 0.8f : 0.0f;
        return in;
    });
    for (int i = 0; i < 300; ++i) world.step(1.0f / 60.0f);
    EXPECT_GT(glm::length(truck.worldPosition() - game::ProvingGroundLayout::kSpawn), 10.0f) << "the truck drove";
    return {engine::stateHash(world), engine::physicsHash(world)};
}

}  // namespace

// The hash of this drive as the trucks are tuned and dressed now. A change to the driving physics
// changes it on purpose (check the drive still feels right with bench/truck-feel, then take the new
// value), and so does a new part on the truck, since every object's pose counts.
constexpr std::size_t kExpectedDrive = 10307620052995648906ull;

// The physics alone: only a change to how the truck drives changes this one.
constexpr std::size_t kExpectedPhysics = 8098638023552921207ull;

TEST(Determinism, TheSameScriptedDriveEndsInTheSameState) {
    const DriveHashes first = scriptedDrive();
    EXPECT_EQ(first.all, scriptedDrive().all);
    EXPECT_EQ(first.all, kExpectedDrive) << "the scripted drive changed";
    EXPECT_EQ(first.physics, kExpectedPhysics) << "the truck's physics changed";
}
