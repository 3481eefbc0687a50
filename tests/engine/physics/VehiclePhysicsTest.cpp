#include "engine/physics/VehiclePhysics.h"

#include "PhysicsTestKit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace physicstest;

namespace {

struct CarRig {
    World world;
    SceneObject* root;
    VehiclePhysics* vehicle;
    CarRig() {
        ground(world, 2000.0f);
        root = &car(world);
        vehicle = root->getComponent<VehiclePhysics>();
        steps(world, 25);
    }
    void drive(float seconds, DrivingInput in) {
        vehicle->setInput(in);
        steps(world, static_cast<int>(std::lround(seconds / 0.02f)));
    }
};

}  // namespace

TEST(VehiclePhysics, StandsOnItsWheelsAndDrivesAlongItsForward) {
    CarRig rig;
    EXPECT_EQ(rig.vehicle->wheelsOnGround(), 4);
    EXPECT_NEAR(rig.root->worldPosition().y, 0.0f, 0.02f);
    rig.drive(3.0f, {0, 1, 0, false});
    EXPECT_LT(rig.root->worldPosition().z, -5.0f);
    EXPECT_NEAR(rig.root->worldPosition().x, 0.0f, 0.05f);
    EXPECT_GT(rig.vehicle->forwardSpeedKmh(), 10.0f);
    EXPECT_NEAR(rig.vehicle->speedKmh(), rig.vehicle->forwardSpeedKmh(), 0.1f);
}

TEST(VehiclePhysics, InputIsClampedToItsRanges) {
    CarRig rig;
    rig.vehicle->setInput({-3.0f, 2.0f, -1.0f, true});
    EXPECT_EQ(rig.vehicle->input(), (DrivingInput{-1.0f, 1.0f, 0.0f, true}));
}

TEST(VehiclePhysics, SteeringRightTurnsRightAndTheWheelsTurnAtAFiniteRate) {
    CarRig rig;
    rig.drive(2.0f, {0, 1, 0, false});
    rig.vehicle->setInput({1, 0.5f, 0, false});
    rig.world.step(0.02f);
    EXPECT_NEAR(rig.vehicle->steerAngle(), rig.vehicle->steerSpeed * 0.02f, 1e-3f);
    rig.drive(2.0f, {1, 0.5f, 0, false});
    EXPECT_GT(rig.root->worldPosition().x, 1.0f);  // to the right, +X
    EXPECT_GT(rig.vehicle->steerAngle(), 0.0f);
    EXPECT_LT(rig.vehicle->steerAngle(), rig.vehicle->maxSteerAngle);  // narrower at speed
}

TEST(VehiclePhysics, TheGearboxShiftsUpAsTheSpeedRises) {
    CarRig rig;
    EXPECT_EQ(rig.vehicle->currentGear, 1);
    int highest = 1;
    for (int i = 0; i < 40; ++i) {
        rig.drive(0.5f, {0, 1, 0, false});
        EXPECT_GE(rig.vehicle->currentGear, highest);  // never down while accelerating
        highest = rig.vehicle->currentGear;
    }
    EXPECT_EQ(highest, static_cast<int>(rig.vehicle->gearRatios.size()));
}

TEST(VehiclePhysics, TheGearLeverSelectsDriveAndReverse) {
    CarRig rig;
    rig.vehicle->gearDown();
    EXPECT_TRUE(rig.vehicle->inReverse());
    EXPECT_EQ(rig.vehicle->currentGear, -1);
    rig.vehicle->gearDown();
    EXPECT_EQ(rig.vehicle->currentGear, -1);
    rig.vehicle->gearUp();
    EXPECT_EQ(rig.vehicle->currentGear, 1);
    rig.vehicle->currentGear = 3;
    rig.vehicle->gearUp();  // already in drive: stays in its gear
    EXPECT_EQ(rig.vehicle->currentGear, 3);
}

TEST(VehiclePhysics, TheHandbrakeHoldsTheCarAgainstTheThrottle) {
    CarRig rig;
    rig.drive(3.0f, {0, 1, 0, true});
    EXPECT_LT(rig.vehicle->speedKmh(), 1.0f);
}

TEST(VehiclePhysics, TheWheelsShowWhereTheyAre) {
    CarRig rig;
    SceneObject* wheel = rig.root->findChild("Wheel0");
    ASSERT_NE(wheel, nullptr);
    // Resting on the ground: the wheel's centre is its radius up.
    EXPECT_NEAR(wheel->worldPosition().y, 0.35f, 0.03f);
    EXPECT_NEAR(wheel->worldPosition().x, -0.75f, 1e-3f);
    const glm::quat before = wheel->worldRotation();
    rig.drive(1.0f, {0, 1, 0, false});
    EXPECT_LT(std::abs(glm::dot(before, wheel->worldRotation())), 0.9999f);  // it spun
}

TEST(VehiclePhysics, AFrozenOrBodilessCarDoesNothingAndComesBackWhenReleased) {
    CarRig rig;
    auto* body = rig.root->getComponent<RigidBody>();
    body->setKinematic(true);
    rig.drive(1.0f, {0, 1, 0, false});
    EXPECT_EQ(rig.vehicle->wheelsOnGround(), 0);
    EXPECT_NEAR(rig.root->worldPosition().z, 0.0f, 0.01f);
    body->setKinematic(false);
    body->setEnabled(false);  // no body at all: the vehicle lets go of it safely
    rig.drive(0.5f, {0, 1, 0, false});
    body->setEnabled(true);
    rig.drive(2.0f, {0, 1, 0, false});
    EXPECT_EQ(rig.vehicle->wheelsOnGround(), 4);
    EXPECT_LT(rig.root->worldPosition().z, -1.0f);
}

TEST(VehiclePhysics, AVehicleDestroyedMidDriveLeavesTheWorldClean) {
    CarRig rig;
    rig.drive(1.0f, {0, 1, 0, false});
    rig.world.destroy(*rig.root);
    steps(rig.world, 5);
    EXPECT_EQ(rig.world.service<PhysicsWorld>()->collisionObjectCount(), 1);  // the ground
}
