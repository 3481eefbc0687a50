#pragma once
// The player's driving controls: one input layer that turns on-screen buttons and pedals, an
// on-screen steering wheel, device tilt, the keyboard and a gamepad into a DrivingInput for the
// truck, in one of three control modes:
//
//   Buttons        pedals and left/right buttons; held buttons steer in quickly and let go back
//                  to the centre.
//   SteeringWheel  pedals and a wheel turned by dragging; released, it springs back to the
//                  centre. Arrow keys turn it on a desktop.
//   Tilt           pedals, and the device's tilt steers, smoothed as a phone is tilted. On a
//                  desktop the arrow keys tilt a virtual device and a gamepad stick is the tilt.
//
// The keys (arrows, A/D) are on or off, so in every mode they steer through a ramp, as a driver's
// hands turn a wheel: to full lock over keyboardSteerInSeconds, back to the centre over
// keyboardSteerOutSeconds once let go. A gamepad's stick already says how far; it steers directly.
//
// In every mode: the throttle's keys (Up/W) or pedal or trigger (right) accelerate, the brake's
// keys (Down/S) or pedal or trigger (left) brake, the handbrake's key (Space) or button hold the
// handbrake, and the left stick steers. Which keys those are is the player's (InputBindings). The on-screen widgets are drawn elsewhere; they call the entry points below.
//
// It writes its result to its target vehicle every physics step, and lets go of everything when
// switched off (the controls are hidden while a screen is over the game).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/DrivingInput.h"
#include "engine/physics/VehiclePhysics.h"

#include <glm/glm.hpp>

#include <functional>
#include <optional>

namespace engine {

enum class ControlMode { Buttons = 1, SteeringWheel = 2, Tilt = 3 };

class DrivingControls : public Component {
public:
    explicit DrivingControls(ControlMode mode = ControlMode::SteeringWheel);

    ControlMode mode() const { return mode_; }
    // A new mode starts from the centre.
    void setMode(ControlMode mode);

    // Without a target the controls drive the first vehicle in the world.
    void setTarget(VehiclePhysics* vehicle) { target_.reset(vehicle); }
    VehiclePhysics* target() const;

    // On-screen buttons and pedals: press and release.
    void setThrottlePressed(bool down) { throttleButton_ = down; }
    void setBrakePressed(bool down) { brakeButton_ = down; }
    void setLeftPressed(bool down) { leftButton_ = down; }
    void setRightPressed(bool down) { rightButton_ = down; }
    void setHandbrakePressed(bool down) { handbrakeButton_ = down; }

    // On-screen steering wheel, dragged by a pointer about the wheel's centre (screen pixels, y
    // down). Dragging clockwise steers right; the wheel turns at most wheelLockAngle either way.
    void wheelPressed(glm::vec2 pointer, glm::vec2 centre);
    void wheelDragged(glm::vec2 pointer);
    void wheelReleased();
    // Holds the wheel at an angle (degrees, positive clockwise) as a finger would.
    void holdWheelAt(float degrees);
    float wheelAngle() const { return wheelAngle_; }
    bool wheelHeld() const { return wheelHeld_; }

    // Device tilt in degrees, positive to the right, from a motion sensor; it takes over from the
    // keyboard and the stick until cleared.
    void setDeviceTilt(float degrees) { deviceTilt_ = degrees; }
    void clearDeviceTilt() { deviceTilt_.reset(); }
    // The smoothed tilt that steers, in degrees.
    float tilt() const { return tilt_; }

    // What the controls ask of the vehicle after the last step.
    const DrivingInput& output() const { return output_; }

    // A replay gives the controls, step by step, what they gave the vehicle in the recorded run,
    // in place of the devices; none: the devices drive.
    void setFeed(std::function<DrivingInput()> feed) { feed_ = std::move(feed); }
    // Told every step the controls drive what they give the vehicle (a recording keeps it).
    void setStepWatcher(std::function<void(const DrivingInput&)> watcher) { watcher_ = std::move(watcher); }

    // Tuning.
    float buttonSteerRate = 4.0f;          // steer per second while a left/right button is held
    float buttonReturnRate = 6.0f;         // steer per second back to the centre once let go
    float wheelLockAngle = 135.0f;         // degrees of the on-screen wheel for full lock
    float wheelReturnRate = 540.0f;        // degrees per second the let-go wheel springs back
    float tiltLockAngle = 30.0f;           // degrees of tilt for full lock
    float keyboardSteerInSeconds = 0.4f;   // a held key from the centre to full lock
    float keyboardSteerOutSeconds = 0.3f;  // a let-go key from full lock back to the centre
    float tiltSmoothing = 0.15f;           // seconds: how closely steering follows the tilt
    float stickDeadZone = 0.15f;

    void onFixedUpdate() override;
    void onDisable() override;

private:
    void update(float dt);
    float stick() const;
    float keysHeld() const;     // the steering keys (arrows, A/D): -1, 0 or 1
    float buttonsHeld() const;  // the on-screen left and right buttons: -1, 0 or 1
    void rampKeys(float target, float dt);
    void resetSteering();

    ControlMode mode_;
    Ref<VehiclePhysics> target_;
    bool throttleButton_ = false, brakeButton_ = false, leftButton_ = false, rightButton_ = false;
    bool handbrakeButton_ = false;
    bool wheelHeld_ = false;
    glm::vec2 wheelCentre_{0.0f};
    float wheelPointerAngle_ = 0.0f;
    float wheelAngle_ = 0.0f;
    float buttonSteer_ = 0.0f;
    float keyTilt_ = 0.0f;
    float keySteer_ = 0.0f;  // where the keys' ramp stands, -1 full left .. 1 full right
    float tilt_ = 0.0f;
    std::optional<float> deviceTilt_;
    DrivingInput output_;
    std::function<DrivingInput()> feed_;
    std::function<void(const DrivingInput&)> watcher_;
};

}  // namespace engine
