#include "engine/physics/DrivingControls.h"

#include "PhysicsTestKit.h"
#include "engine/physics/VehiclePhysics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace engine;

namespace {

// The controls and a vehicle for them to drive; the vehicle needs no wheels to take input.
struct Rig {
    World world;
    // Both pointers refer to components owned by the world above, so they are valid only while the
    // rig and those objects exist.
    DrivingControls* controls;
    VehiclePhysics* vehicle;
    explicit Rig(ControlMode mode) {
        SceneObject& truck = world.createObject("Truck");
        // A kinematic body is not moved by gravity or contacts, so the truck needs no ground to
        // stand on.
        truck.addComponent<RigidBody>(BodyType::Kinematic, 1000.0f);
        vehicle = &truck.addComponent<VehiclePhysics>();
        controls = &world.createObject("Controls").addComponent<DrivingControls>(mode);
    }
    void steps(int n) { physicstest::steps(world, n); }
};

// Screen coordinates grow downwards, so adding (0, -100) gives a point above the centre, the top
// of the wheel.
const glm::vec2 kCentre{960, 540};

struct ModeCase {
    const char* name;
    ControlMode mode;
    std::function<void(Rig&)> feed;  // what the player does; then the steps run
    int steps;
    // Steering is checked as a range because ramps and smoothing leave rounding or a remainder;
    // the pedals must match to float precision.
    float steerLow, steerHigh;
    float throttle, brake;
};

class DrivingControlsModes : public ::testing::TestWithParam<ModeCase> {};

}  // namespace

TEST_P(DrivingControlsModes, TurnTheInputIntoTheExpectedSteeringAndPedals) {
    const ModeCase& c = GetParam();
    Rig rig(c.mode);
    // The input may run steps of its own, as the let-go cases do, before the counted steps start.
    c.feed(rig);
    rig.steps(c.steps);
    const DrivingInput& out = rig.controls->output();
    EXPECT_GE(out.steer, c.steerLow);
    EXPECT_LE(out.steer, c.steerHigh);
    EXPECT_FLOAT_EQ(out.throttle, c.throttle);
    EXPECT_FLOAT_EQ(out.brake, c.brake);
    // The vehicle is told exactly what the controls ask.
    EXPECT_EQ(rig.vehicle->input(), out);
}

namespace {

// Nothing releases the key, so it stays down through all the following steps.
void holdKey(Rig& r, Key k) { r.world.input().setKey(k, true); }

// Holding the right arrow and the throttle for 0.2 s, in each mode.
void rightAndGas(Rig& r) {
    holdKey(r, Key::Right);
    holdKey(r, Key::Up);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Modes, DrivingControlsModes,
    ::testing::Values(
        // Buttons: held buttons steer in at 4 a second and let go back at 6 a second.
        ModeCase{"ButtonsRightButtonAndPedal", ControlMode::Buttons,
                 [](Rig& r) {
                     r.controls->setRightPressed(true);
                     r.controls->setThrottlePressed(true);
                 },
                 10, 0.799f, 0.801f, 1.0f, 0.0f},
        // The keys ramp to full lock over 0.4 s, so 0.2 s of them is half way.
        ModeCase{"ButtonsRightArrowAndUp", ControlMode::Buttons, rightAndGas, 10, 0.499f, 0.501f, 1.0f, 0.0f},
        ModeCase{"ButtonsLeftHeldLong", ControlMode::Buttons, [](Rig& r) { r.controls->setLeftPressed(true); }, 50,
                 -1.0f, -1.0f, 0.0f, 0.0f},
        ModeCase{"ButtonsLetGo", ControlMode::Buttons,
                 [](Rig& r) {
                     r.controls->setRightPressed(true);
                     r.steps(25);
                     r.controls->setRightPressed(false);
                 },
                 5, 0.399f, 0.401f, 0.0f, 0.0f},
        ModeCase{"ButtonsStickAndTriggers", ControlMode::Buttons,
                 [](Rig& r) {
                     r.world.input().setAxis(Axis::LeftX, -0.575f);
                     r.world.input().setAxis(Axis::TriggerRight, 0.5f);
                     r.world.input().setAxis(Axis::TriggerLeft, 0.25f);
                 },
                 1, -0.501f, -0.499f, 0.5f, 0.25f},
        ModeCase{"ButtonsBrakePedal", ControlMode::Buttons, [](Rig& r) { r.controls->setBrakePressed(true); }, 1, 0.0f,
                 0.0f, 0.0f, 1.0f},
        // Steering wheel: the wheel's angle over its 135 degree lock.
        ModeCase{"WheelDraggedAQuarterTurn", ControlMode::SteeringWheel,
                 [](Rig& r) {
                     r.controls->wheelPressed(kCentre + glm::vec2(0, -100), kCentre);
                     r.controls->wheelDragged(kCentre + glm::vec2(100, 0));
                     r.controls->setThrottlePressed(true);
                 },
                 10, 0.666f, 0.667f, 1.0f, 0.0f},
        ModeCase{"WheelDraggedPastItsLock", ControlMode::SteeringWheel,
                 [](Rig& r) {
                     r.controls->wheelPressed(kCentre + glm::vec2(0, -100), kCentre);
                     r.controls->wheelDragged(kCentre + glm::vec2(-100, 0));
                     r.controls->wheelDragged(kCentre + glm::vec2(0, 100));
                     r.controls->wheelDragged(kCentre + glm::vec2(100, 10));
                 },
                 1, -1.0f, -1.0f, 0.0f, 0.0f},
        ModeCase{"WheelLetGoSpringsBack", ControlMode::SteeringWheel,
                 [](Rig& r) {
                     r.controls->holdWheelAt(90.0f);
                     r.steps(5);
                     r.controls->wheelReleased();
                 },
                 5, 0.266f, 0.267f, 0.0f, 0.0f},
        ModeCase{"WheelTurnedByTheArrows", ControlMode::SteeringWheel, rightAndGas, 10, 0.499f, 0.501f, 1.0f, 0.0f},
        // Tilt: the steering follows the device's tilt, smoothed, with full lock at 30 degrees.
        ModeCase{"TiltedFifteenDegrees", ControlMode::Tilt, [](Rig& r) { r.controls->setDeviceTilt(15.0f); }, 50,
                 0.499f, 0.5f, 0.0f, 0.0f},
        ModeCase{"TiltJustStarted", ControlMode::Tilt, [](Rig& r) { r.controls->setDeviceTilt(15.0f); }, 3, 0.15f,
                 0.17f, 0.0f, 0.0f},
        ModeCase{"TiltFromTheArrowsLags", ControlMode::Tilt, rightAndGas, 10, 0.05f, 0.3f, 1.0f, 0.0f},
        ModeCase{"TiltFromTheArrowsHeld", ControlMode::Tilt, rightAndGas, 100, 0.99f, 1.0f, 1.0f, 0.0f},
        ModeCase{"TiltFromTheStick", ControlMode::Tilt, [](Rig& r) { r.world.input().setAxis(Axis::LeftX, -1.0f); }, 50,
                 -1.0f, -0.99f, 0.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// The steering each step while a key is held for `holdSteps` and then let go, for `steps` in all.
std::vector<float> KeySteerTrace(ControlMode mode, Key key, int holdSteps, int steps) {
    Rig rig(mode);
    std::vector<float> trace;
    rig.world.input().setKey(key, true);
    for (int i = 0; i < steps; ++i) {
        if (i == holdSteps) rig.world.input().setKey(key, false);
        rig.steps(1);
        trace.push_back(rig.controls->output().steer);
    }
    return trace;
}

}  // namespace

// A key is on or off; the steering it gives is not: it ramps to full lock over 0.4 s and back to
// the centre over 0.3 s, a little more each step, in the modes where the keys steer directly.
TEST(DrivingControls, KeysRampTheSteeringInAndOutInsteadOfSnapping) {
    for (ControlMode mode : {ControlMode::Buttons, ControlMode::SteeringWheel}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const std::vector<float> t = KeySteerTrace(mode, Key::Right, 40, 70);  // 0.8 s held, then 0.6 s let go
        EXPECT_NEAR(t[0], 0.05f, 1e-4f) << "the first step turns only a little";
        EXPECT_NEAR(t[9], 0.5f, 1e-4f);
        // Full lock first at 0.4 s: neither a snap (earlier) nor a crawl (later).
        int full = -1;
        for (int i = 0; i < 40 && full < 0; ++i)
            if (t[static_cast<std::size_t>(i)] >= 0.999f) full = i;
        EXPECT_EQ(full, 19);
        for (int i = 1; i < 40; ++i)
            EXPECT_LE(t[static_cast<std::size_t>(i)] - t[static_cast<std::size_t>(i) - 1], 0.0501f) << i;
        // Let go, it comes back over 0.3 s, no faster.
        EXPECT_NEAR(t[40], 1.0f - 0.02f / 0.3f, 1e-4f);
        int centre = -1;
        for (int i = 40; i < 70 && centre < 0; ++i)
            if (t[static_cast<std::size_t>(i)] <= 1e-4f) centre = i;
        EXPECT_EQ(centre, 54);
        EXPECT_FLOAT_EQ(t.back(), 0.0f);
    }
    // To the left the same, mirrored; A steers like the left arrow.
    const std::vector<float> left = KeySteerTrace(ControlMode::Buttons, Key::A, 10, 10);
    EXPECT_NEAR(left[9], -0.5f, 1e-4f);
}

TEST(DrivingControls, SwitchingKeysSwingsBackThroughTheCentreAtTheReturnRate) {
    Rig rig(ControlMode::Buttons);
    rig.world.input().setKey(Key::Right, true);
    rig.steps(25);
    ASSERT_FLOAT_EQ(rig.controls->output().steer, 1.0f);
    rig.world.input().setKey(Key::Right, false);
    rig.world.input().setKey(Key::Left, true);
    rig.steps(15);  // 0.3 s back to the centre
    EXPECT_NEAR(rig.controls->output().steer, 0.0f, 1e-4f);
    rig.steps(10);  // then 0.2 s out the other way at the turn-in rate
    EXPECT_NEAR(rig.controls->output().steer, -0.5f, 1e-3f);
}

TEST(DrivingControls, TheStickAndTheOnScreenButtonsKeepTheirOwnResponse) {
    // The stick says how far, and the controls go there in one step.
    Rig stick(ControlMode::SteeringWheel);
    stick.world.input().setAxis(Axis::LeftX, 1.0f);
    stick.steps(1);
    EXPECT_FLOAT_EQ(stick.controls->output().steer, 1.0f);
    // The pad's own buttons keep their quicker ramp (4 a second).
    Rig buttons(ControlMode::Buttons);
    buttons.controls->setRightPressed(true);
    buttons.steps(5);
    EXPECT_NEAR(buttons.controls->output().steer, 0.4f, 1e-4f);
}

TEST(DrivingControls, TheSpaceBarAndTheButtonHoldTheHandbrake) {
    Rig rig(ControlMode::Buttons);
    rig.world.input().setKey(Key::Space, true);
    rig.steps(1);
    EXPECT_TRUE(rig.vehicle->input().handbrake);
    // The key goes up before the button goes down, so the second check proves that the button
    // works alone.
    rig.world.input().setKey(Key::Space, false);
    rig.controls->setHandbrakePressed(true);
    rig.steps(1);
    EXPECT_TRUE(rig.vehicle->input().handbrake);
    rig.controls->setHandbrakePressed(false);
    rig.steps(1);
    EXPECT_FALSE(rig.vehicle->input().handbrake);
}

TEST(DrivingControls, HiddenControlsLetGoOfEverything) {
    Rig rig(ControlMode::SteeringWheel);
    rig.controls->setThrottlePressed(true);
    rig.controls->holdWheelAt(100.0f);
    rig.steps(2);
    // Makes sure the throttle had reached the vehicle, otherwise the cleared input below would
    // prove nothing.
    ASSERT_EQ(rig.vehicle->input().throttle, 1.0f);
    rig.controls->object().setActive(false);  // a screen covers the game
    // No step runs in between: switching the controls off must clear the vehicle's input at once,
    // or the truck would drive on with the last pedals.
    EXPECT_EQ(rig.vehicle->input(), DrivingInput{});
    rig.steps(5);
    rig.controls->object().setActive(true);
    rig.steps(1);
    EXPECT_EQ(rig.vehicle->input(), DrivingInput{});  // nothing stayed pressed underneath
}

TEST(DrivingControls, ANewModeStartsFromTheCentre) {
    Rig rig(ControlMode::Tilt);
    rig.controls->setDeviceTilt(30.0f);
    rig.steps(50);
    ASSERT_GT(rig.controls->output().steer, 0.9f);
    rig.controls->clearDeviceTilt();
    rig.controls->setMode(ControlMode::SteeringWheel);
    EXPECT_EQ(rig.controls->mode(), ControlMode::SteeringWheel);
    // One step is too short for a wheel to spring back from near full lock, so a steer of exactly
    // 0 shows that the mode change itself drops the old steering.
    rig.steps(1);
    EXPECT_EQ(rig.controls->output().steer, 0.0f);
}

TEST(DrivingControls, DriveTheirOwnTargetOrElseTheFirstVehicle) {
    Rig rig(ControlMode::Buttons);
    SceneObject& other = rig.world.createObject("Other");
    other.addComponent<RigidBody>(BodyType::Kinematic, 1000.0f);
    auto& second = other.addComponent<VehiclePhysics>();
    // No target is set yet, so the controls pick the vehicle that was created first and leave the
    // second alone.
    rig.controls->setThrottlePressed(true);
    rig.steps(1);
    EXPECT_EQ(rig.vehicle->input().throttle, 1.0f);
    EXPECT_EQ(second.input().throttle, 0.0f);
    rig.controls->setTarget(&second);
    rig.steps(1);
    EXPECT_EQ(second.input().throttle, 1.0f);
    rig.world.destroy(other);  // the target goes: back to the first vehicle, no dangling target
    rig.steps(1);
    EXPECT_EQ(rig.controls->target(), rig.vehicle);
}
