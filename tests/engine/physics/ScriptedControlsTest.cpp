/*
 * A script attached to a car receives its own running time on each step and returns the input the
 * vehicle then uses. The test records those times and watches the input change.
 */
#include "engine/physics/ScriptedControls.h"

#include "PhysicsTestKit.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(ScriptedControls, DriveTheVehicleByTheScriptsClock) {
    World w;
    physicstest::ground(w);
    SceneObject& car = physicstest::car(w);
    std::vector<float> seen;
    auto& script = car.addComponent<ScriptedControls>([&](float t) {
        // 0.51 lies between two steps, at 0.50 and 0.52, so rounding cannot move the switch.
        seen.push_back(t);
        return t < 0.51f ? DrivingInput{0, 1, 0, false} : DrivingInput{0, 0, 1, false};
    });
    physicstest::steps(w, 26);  // the script sees 0, 0.02 .. 0.5
    auto* vehicle = car.getComponent<VehiclePhysics>();
    EXPECT_EQ(vehicle->input(), (DrivingInput{0, 1, 0, false}));
    physicstest::steps(w, 1);
    EXPECT_EQ(vehicle->input(), (DrivingInput{0, 0, 1, false}));
    ASSERT_EQ(seen.size(), 27u);
    EXPECT_FLOAT_EQ(seen[0], 0.0f);
    EXPECT_NEAR(seen[26], 0.52f, 1e-4f);
    script.setScript({});
    physicstest::steps(w, 1);
    EXPECT_EQ(seen.size(), 27u);  // no script: the vehicle keeps its last input
    EXPECT_LT(car.worldPosition().z, -0.2f);
}
