/*
 * Builds a lever in a world with no vehicle, then adds two cars and checks which of them a gear
 * change reaches.
 */
#include "engine/physics/GearButton.h"

#include "PhysicsTestKit.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(GearButton, WorksItsTargetOrTheFirstVehicle) {
    World w;
    GearButton& lever = w.createObject("GearButton").addComponent<GearButton>();
    lever.gearDown();  // no vehicle yet: nothing happens
    EXPECT_FALSE(lever.inReverse());
    SceneObject& a = physicstest::car(w, {0, 0, 0});
    SceneObject& b = physicstest::car(w, {10, 0, 0});
    auto* first = a.getComponent<VehiclePhysics>();
    auto* second = b.getComponent<VehiclePhysics>();
    // With no target set, the lever falls back on the car created first.
    lever.gearDown();
    EXPECT_TRUE(first->inReverse());
    EXPECT_FALSE(second->inReverse());
    lever.setTarget(second);
    lever.gearDown();
    EXPECT_TRUE(second->inReverse());
    lever.gearUp();
    EXPECT_FALSE(second->inReverse());
    EXPECT_EQ(second->currentGear, 1);
    // The last gearUp went to the target alone, so this car stays in reverse.
    EXPECT_TRUE(first->inReverse());
}
