#include "engine/physics/VehiclePhysics.h"

#include "PhysicsTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;
using namespace physicstest;

namespace {

struct CarRig {
    World world;
    SceneObject* root;
    VehiclePhysics* vehicle;
    CarRig() {
        // The slab reaches 1000 m ahead of the car, room enough for the longest drive here, 20 s
        // at full throttle.
        ground(world, 2000.0f);
        root = &car(world);
        vehicle = root->getComponent<VehiclePhysics>();
        // Half a second for the suspension to settle before any measurement.
        steps(world, 25);
    }
    void drive(float seconds, DrivingInput in) {
        vehicle->setInput(in);
        // Rounded, not cut off, as a quotient just under a whole number would lose a step: 0.5 s
        // gives 25.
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
    // With no sideways slip, total and forward speed agree.
    EXPECT_NEAR(rig.vehicle->speedKmh(), rig.vehicle->forwardSpeedKmh(), 0.1f);
}

TEST(VehiclePhysics, InputIsClampedToItsRanges) {
    CarRig rig;
    rig.vehicle->setInput({-3.0f, 2.0f, -1.0f, true});
    // The order is steering, throttle, brake, handbrake. Steering keeps its sign and is cut to -1;
    // throttle and brake cannot go below 0.
    EXPECT_EQ(rig.vehicle->input(), (DrivingInput{-1.0f, 1.0f, 0.0f, true}));
}

TEST(VehiclePhysics, SteeringRightTurnsRightAndTheWheelsTurnAtAFiniteRate) {
    CarRig rig;
    rig.drive(2.0f, {0, 1, 0, false});
    rig.vehicle->setInput({1, 0.5f, 0, false});
    rig.world.step(0.02f);
    // After one step the angle is what the steering rate allows in 0.02 s, not the full lock asked
    // for.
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
    // Another pull in reverse changes nothing, and the next gearUp goes straight to 1 without
    // stopping at 0.
    EXPECT_EQ(rig.vehicle->currentGear, -1);
    rig.vehicle->gearUp();
    EXPECT_EQ(rig.vehicle->currentGear, 1);
    rig.vehicle->currentGear = 3;
    rig.vehicle->gearUp();  // already in drive: stays in its gear
    EXPECT_EQ(rig.vehicle->currentGear, 3);
}

TEST(VehiclePhysics, TheHandbrakeHoldsTheCarAgainstTheThrottle) {
    CarRig rig;
    // Handbrake and engine work on the same rear wheels here, so the brake must outweigh the
    // drive.
    rig.drive(3.0f, {0, 1, 0, true});
    EXPECT_LT(rig.vehicle->speedKmh(), 1.0f);
}

TEST(VehiclePhysics, TheWheelsShowWhereTheyAre) {
    CarRig rig;
    SceneObject* wheel = rig.root->findChild("Wheel0");
    ASSERT_NE(wheel, nullptr);
    // Resting on the ground: the wheel's centre is its radius up.
    EXPECT_NEAR(wheel->worldPosition().y, 0.35f, 0.03f);
    // Wheel0 is the front left one, mounted at x = -0.75.
    EXPECT_NEAR(wheel->worldPosition().x, -0.75f, 1e-3f);
    const glm::quat before = wheel->worldRotation();
    rig.drive(1.0f, {0, 1, 0, false});
    // The dot product of two equal rotations is 1 or -1, so a smaller absolute value means the
    // wheel has turned.
    EXPECT_LT(std::abs(glm::dot(before, wheel->worldRotation())), 0.9999f);  // it spun
}

TEST(VehiclePhysics, AFrozenOrBodilessCarDoesNothingAndComesBackWhenReleased) {
    CarRig rig;
    auto* body = rig.root->getComponent<RigidBody>();
    // A kinematic body ignores the drive, and the vehicle reports no wheel on the ground.
    body->setKinematic(true);
    rig.drive(1.0f, {0, 1, 0, false});
    EXPECT_EQ(rig.vehicle->wheelsOnGround(), 0);
    EXPECT_NEAR(rig.root->worldPosition().z, 0.0f, 0.01f);
    body->setKinematic(false);
    body->setEnabled(false);  // no body at all: the vehicle lets go of it safely
    rig.drive(0.5f, {0, 1, 0, false});
    // The vehicle has to find the body again by itself; nothing is set up anew.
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

// The lever puts the car in reverse only when it is nearly at a standstill going forward.
TEST(VehiclePhysics, ReverseEngagesOnlyNearAStandstill) {
    struct Case {
        float kmh;
        bool engages;
    };
    for (const Case& c :
         {Case{0.0f, true}, Case{3.0f, true}, Case{-10.0f, true}, Case{8.0f, false}, Case{40.0f, false}}) {
        CarRig rig;
        rig.vehicle->setSpeedKmh(c.kmh);
        rig.vehicle->gearDown();
        EXPECT_EQ(rig.vehicle->inReverse(), c.engages) << c.kmh << " km/h";
    }
}

TEST(VehiclePhysics, LiftingOffInGearSlowsTheCarMoreThanRollingInNeutral) {
    auto coast = [](int gear) {
        CarRig rig;
        rig.drive(4.0f, {0, 1, 0, false});
        // Both runs are the same up to here, so the distance covered afterwards depends on the
        // gear alone.
        rig.vehicle->currentGear = gear;
        const float from = rig.root->worldPosition().z;
        rig.drive(3.0f, {});
        return std::abs(rig.root->worldPosition().z - from);
    };
    EXPECT_LT(coast(1), coast(0));
}

// However strong the brakes, a wheel takes no more than a locked tyre on its load.
TEST(VehiclePhysics, NoBrakeStopsHarderThanLockedTyres) {
    CarRig rig;
    rig.vehicle->brakeForce = 1e6f;
    rig.vehicle->setSpeedKmh(50.0f);
    rig.world.step(0.02f);
    const float v0 = rig.vehicle->speedKmh() / 3.6f;
    int steps = 0;
    rig.vehicle->setInput({0, 0, 1, true});
    // The step limit ends the loop if the brakes never slow the car. The local counter hides the
    // steps() helper, so the world is stepped directly.
    while (rig.vehicle->speedKmh() > 5.0f && steps < 500) {
        rig.world.step(0.02f);
        ++steps;
    }
    const float v1 = rig.vehicle->speedKmh() / 3.6f;
    // Mean deceleration in g. Losing 12.5 m/s in 62 steps, for example, is 12.5 / 1.24, about 10.1
    // m/s², or 1.03 g.
    const float g = (v0 - v1) / (static_cast<float>(steps) * 0.02f) / 9.81f;
    EXPECT_LT(g, rig.vehicle->lockedGrip * 1.05f);
    // The lower bound rules out brakes that pass the first check by hardly working.
    EXPECT_GT(g, rig.vehicle->lockedGrip * 0.5f);
}

TEST(VehiclePhysics, ABrakedCarAtAStandstillIsHeldAndReadsZero) {
    CarRig rig;
    rig.drive(1.0f, {0, 0, 1, false});
    EXPECT_TRUE(rig.vehicle->held());
    EXPECT_EQ(rig.vehicle->speedKmh(), 0.0f);
    // A shove faster than walking pace is no standstill: the brakes alone slow the car.
    rig.vehicle->setSpeedKmh(30.0f);
    // Full brake is still set from the drive above, yet one step at about 1 g takes off only 0.7
    // km/h.
    rig.world.step(0.02f);
    EXPECT_FALSE(rig.vehicle->held());
    EXPECT_GT(rig.vehicle->speedKmh(), 25.0f);
    rig.drive(3.0f, {0, 0, 1, false});
    EXPECT_TRUE(rig.vehicle->held());
    // Throttle without brake has to release the hold, or the car could never start again.
    rig.drive(0.5f, {0, 1, 0, false});
    EXPECT_FALSE(rig.vehicle->held());
    EXPECT_GT(rig.vehicle->speedKmh(), 1.0f);
}

// Dropped onto the ground: the wheels are drawn on it, never in it, and the bump stops keep the
// body off the ground.
TEST(VehiclePhysics, AfterADropNoWheelIsDrawnInsideTheGround) {
    for (float height : {0.5f, 1.0f, 2.0f}) {
        World world;
        ground(world, 200.0f);
        SceneObject& root = car(world, {0, height, 0});
        auto* v = root.getComponent<VehiclePhysics>();
        float deepest = -1e9f, lowest = 1e9f;
        for (int i = 0; i < 150; ++i) {
            world.step(0.02f);
            // Radius minus centre height is how far the wheel's lowest point lies below y = 0; a
            // negative value means it is clear of the ground.
            for (const WheelSetup& w : v->wheels()) deepest = std::max(deepest, w.radius - w.visual->worldPosition().y);
            lowest = std::min(lowest, root.worldPosition().y);
        }
        EXPECT_LT(deepest, 0.005f) << height << " m";
        // The shell's underside is 0.5 m above the root, so a level car would touch the ground at
        // -0.5.
        EXPECT_GT(lowest, -0.4f) << height << " m: the body reached the ground";
        EXPECT_EQ(v->wheelsOnGround(), 4) << height << " m";
    }
}

// The engine's speed: idle standing, rising through each gear and dropping back at each change up,
// revved by the throttle alone while the clutch slips, nothing with the engine off.
TEST(VehiclePhysics, TheEngineSpeedRisesThroughEachGearAndFallsAtEachChangeUp) {
    CarRig rig;
    EXPECT_NEAR(rig.vehicle->engineRevs(), 0.0f, 0.02f);
    EXPECT_NEAR(rig.vehicle->engineRpm(), rig.vehicle->idleRpm, 0.02f * (rig.vehicle->maxRpm - rig.vehicle->idleRpm));
    rig.drive(0.3f, {0, 1, 0, true});  // the handbrake holds it; the throttle alone revs nothing then
    EXPECT_NEAR(rig.vehicle->engineRevs(), 0.0f, 0.02f);
    // The engine follows where the gear puts it within a few tenths of a second.
    std::vector<std::pair<int, float>> trace;  // gear and revs, each step
    std::vector<std::size_t> ups;
    for (int i = 0; i < 1500 && (ups.size() < 2 || trace.size() < ups[1] + 30); ++i) {
        rig.drive(0.02f, {0, 1, 0, false});
        trace.emplace_back(rig.vehicle->currentGear, rig.vehicle->engineRevs());
        if (trace.size() > 1 && trace.back().first != trace[trace.size() - 2].first && ups.size() < 2)
            ups.push_back(trace.size() - 1);
    }
    ASSERT_EQ(ups.size(), 2u);
    ASSERT_GE(trace.size(), ups[1] + 25);
    std::size_t settled = 40;
    for (std::size_t up : ups) {
        for (std::size_t i = settled; i + 1 < up; ++i)
            EXPECT_GE(trace[i + 1].second, trace[i].second - 1e-3f)
                << "the engine slows while accelerating in gear " << trace[i].first;
        float dip = 1.0f;
        for (std::size_t i = up; i < up + 25; ++i) dip = std::min(dip, trace[i].second);
        EXPECT_LT(dip, trace[up - 1].second - 0.15f)
            << "the change up to gear " << trace[up].first << " leaves the revs where they were";
        settled = up + 25;
    }
    const float before = trace[ups[1] - 1].second;
    EXPECT_GT(before, 0.3f);
    EXPECT_LE(before, 1.0f);
    rig.vehicle->stopEngine();
    EXPECT_FLOAT_EQ(rig.vehicle->engineRevs(), 0.0f);
    EXPECT_FLOAT_EQ(rig.vehicle->engineRpm(), 0.0f);
}

TEST(VehiclePhysics, TheWheelSlipIsNothingOnAStraightRunAndShowsWhenTheRearSlides) {
    CarRig rig;
    float straight = 0.0f;
    for (int i = 0; i < 150; ++i) {
        rig.drive(0.02f, {0, 1, 0, false});
        straight = std::max(straight, rig.vehicle->wheelSlip());
    }
    EXPECT_LT(straight, 0.05f);
    float sliding = 0.0f;
    for (int i = 0; i < 60; ++i) {
        rig.drive(0.02f, {1, 0, 0, true});
        sliding = std::max(sliding, rig.vehicle->wheelSlip());
    }
    EXPECT_GT(sliding, 0.2f);
    EXPECT_LE(sliding, 1.0f);
}

// The wheels look afresh at every step: a block slid under a standing car's wheel lifts the wheel
// onto it at once, and the wheel drops back to the road once the block is gone.
TEST(VehiclePhysics, AWheelMeetsWhatComesUnderItAndWhatGoes) {
    CarRig rig;
    rig.drive(1.0f, {0, 0, 1, true});
    SceneObject* wheel = rig.root->findChild("Wheel0");
    ASSERT_NE(wheel, nullptr);
    const glm::vec3 under = wheel->worldPosition();
    EXPECT_NEAR(under.y, 0.35f, 0.03f);
    SceneObject& block = rig.world.createObject("Block");
    block.transform().position = {under.x, 0.0f, under.z};
    block.addComponent<Collider>(ColliderShape::box({0.8f, 0.3f, 0.8f}));  // its top 15 cm up
    rig.world.step(0.02f);
    EXPECT_NEAR(wheel->worldPosition().y, 0.5f, 0.03f);
    rig.world.destroy(block);
    rig.drive(1.0f, {0, 0, 1, true});
    EXPECT_NEAR(wheel->worldPosition().y, 0.35f, 0.03f);
}
