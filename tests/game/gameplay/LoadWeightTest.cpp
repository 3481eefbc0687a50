// What the truck carries weighs: the load taken at the pick-up point makes the truck heavier, so
// it is slower to speed and longer to stop, and still drives.

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehiclePhysics.h"
#include "engine/store/PreferenceStore.h"
#include "game/gameplay/LevelHandler.h"
#include "game/gameplay/TruckController.h"
#include "game/gameplay/TruckTemplates.h"
#include "game/scenes/ProvingGround.h"
#include "tests/game/ui/level/LevelRun.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace game;
using L = LevelHandler::Loaders;

namespace {

struct Feel {
    float toForty = -1.0f;  // s from rest to 40 km/h at full throttle
    float stop = -1.0f;     // m from 40 km/h to a standstill at a full brake
};

Feel Measure(const std::string& truckName, float loadShare) {
    engine::World world;
    BuildProvingGround(world);
    engine::SceneObject& truck = BuildTruck(world, truckName, {0.0f, 0.0f, 450.0f});
    auto& controller = truck.addComponent<TruckController>();
    if (loadShare > 0.0f) controller.CarryLoad(loadShare);
    auto* v = truck.getComponent<engine::VehiclePhysics>();
    for (int i = 0; i < 25; ++i) world.step(0.02f);
    Feel f;
    v->setInput({0.0f, 1.0f, 0.0f, false});
    for (int i = 1; i <= 3000; ++i) {
        world.step(0.02f);
        if (v->forwardSpeedKmh() >= 40.0f) {
            f.toForty = static_cast<float>(i) * 0.02f;
            break;
        }
    }
    const glm::vec3 from = truck.worldPosition();
    v->setInput({0.0f, 0.0f, 1.0f, false});
    for (int i = 0; i < 3000 && v->speedKmh() > 0.2f; ++i) world.step(0.02f);
    if (v->speedKmh() <= 0.2f) f.stop = glm::length(truck.worldPosition() - from);
    return f;
}

}  // namespace

TEST(LoadWeight, ALoadedTruckIsSlowerToSpeedAndLongerToStopAndStillDrives) {
    for (const char* name : {"Truck0", "Truck5"}) {
        SCOPED_TRACE(name);
        const Feel empty = Measure(name, 0.0f);
        const Feel loaded = Measure(name, TruckController::kHeaviestLoadShare);
        ASSERT_GT(empty.toForty, 0.0f);
        ASSERT_GT(loaded.toForty, 0.0f) << "the loaded truck never reached 40 km/h";
        ASSERT_GT(loaded.stop, 0.0f) << "the loaded truck never stopped";
        EXPECT_GT(loaded.toForty, empty.toForty * 1.15f);
        EXPECT_GT(loaded.stop, empty.stop * 1.15f);
        // Still a truck to drive: not more than half as slow again, and it stops within a bus length more.
        EXPECT_LT(loaded.toForty, empty.toForty * 1.5f);
        EXPECT_LT(loaded.stop, empty.stop + 12.0f);
    }
}

TEST(LoadWeight, EveryLoadWeighsAShareOfTheTruckUpToTheHeaviest) {
    struct Case {
        L loader;
        int variant;
    };
    float heaviest = 0.0f;
    for (const Case& c : {Case{L::ConcreteTanker, 0}, Case{L::ConcreteTanker, 1}, Case{L::ConcreteTanker, 2},
                          Case{L::ConcreteTanker, 3}, Case{L::OilTanker, 0}, Case{L::VehicleTanker, 0},
                          Case{L::VehicleTanker, 1}, Case{L::VehicleTanker, 2}}) {
        const float share = TruckController::LoadShare(c.loader, c.variant);
        EXPECT_GT(share, 0.1f) << static_cast<int>(c.loader) << "/" << c.variant;
        EXPECT_LE(share, TruckController::kHeaviestLoadShare);
        heaviest = std::max(heaviest, share);
    }
    EXPECT_FLOAT_EQ(heaviest, TruckController::kHeaviestLoadShare);
    EXPECT_EQ(TruckController::LoadShare(L::OilTanker, 5), 0.0f);  // no such variant: nothing carried
}

TEST(LoadWeight, TakingTheLoadAtThePickUpPointPutsItsWeightOnTheTruck) {
    leveltest::LevelRun r;
    r.toHud();
    LevelHandler* handler = LevelHandler::Instance(r.world());
    ASSERT_NE(handler, nullptr);
    TruckController* tc = TruckController::Instance(r.world());
    ASSERT_NE(tc, nullptr);
    auto* body = r.run().vehicle->getComponent<engine::RigidBody>();
    const float empty = body->mass();
    EXPECT_FLOAT_EQ(tc->emptyMass(), empty);
    int variant = 0;
    switch (handler->currentLoader) {
        case L::ConcreteTanker: variant = static_cast<int>(handler->currentConcreteObject); break;
        case L::OilTanker: variant = static_cast<int>(handler->currentOilObject); break;
        case L::VehicleTanker: variant = static_cast<int>(handler->currentVehicleObject); break;
    }
    const float share = TruckController::LoadShare(handler->currentLoader, variant);
    ASSERT_GT(share, 0.0f);
    handler->LoadTanker();
    r.frames(3);
    EXPECT_FLOAT_EQ(body->mass(), empty * (1.0f + share));
    EXPECT_FLOAT_EQ(tc->loadShare(), share);
    EXPECT_FALSE(body->isKinematic());
    // Taken again, the load replaces itself: the truck carries one load, not two.
    handler->LoadTanker();
    EXPECT_FLOAT_EQ(body->mass(), empty * (1.0f + share));
}
