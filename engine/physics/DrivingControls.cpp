#include "engine/physics/DrivingControls.h"

#include "engine/core/Input.h"
#include "engine/core/InputBindings.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Moves `value` toward `target` by at most `step`.
float approach(float value, float target, float step) { return value + std::clamp(target - value, -step, step); }

// Degrees of the pointer around the centre: 0 straight up, growing clockwise on the screen.
float pointerAngle(glm::vec2 pointer, glm::vec2 centre) {
    const glm::vec2 d = pointer - centre;
    // Screen y grows downward, so it is negated to make up zero; a pointer directly right of the
    // centre gives 90.
    return glm::degrees(std::atan2(d.x, -d.y));
}

// The shortest turn from one angle to another, in -180..180.
float turn(float from, float to) {
    // fmod leaves a value within one turn either way, so a single correction is enough: from 170
    // to -170 is -340, which becomes 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

}  // namespace

DrivingControls::DrivingControls(ControlMode mode) : mode_(mode) {}

// Falls back to the first vehicle when the reference yields none, and may still return null, so
// callers check.
VehiclePhysics* DrivingControls::target() const {
    if (VehiclePhysics* v = target_.get()) return v;
    return VehiclePhysics::firstIn(world());
}

void DrivingControls::setMode(ControlMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    resetSteering();
}

void DrivingControls::resetSteering() {
    wheelHeld_ = false;
    wheelAngle_ = 0.0f;
    buttonSteer_ = 0.0f;
    keyTilt_ = 0.0f;
    keySteer_ = 0.0f;
    tilt_ = 0.0f;
}

void DrivingControls::wheelPressed(glm::vec2 pointer, glm::vec2 centre) {
    wheelHeld_ = true;
    wheelCentre_ = centre;
    // Only the grab angle is stored, so the wheel does not jump to the finger; drags add
    // differences to it.
    wheelPointerAngle_ = pointerAngle(pointer, centre);
}

void DrivingControls::wheelDragged(glm::vec2 pointer) {
    if (!wheelHeld_) return;
    // A finger right on the centre has no angle; wait until it moves off it.
    if (glm::length(pointer - wheelCentre_) < 1.0f) return;
    const float a = pointerAngle(pointer, wheelCentre_);
    wheelAngle_ = std::clamp(wheelAngle_ + turn(wheelPointerAngle_, a), -wheelLockAngle, wheelLockAngle);
    // Stored even when the wheel is at its lock, so dragging back turns it at once instead of
    // first undoing the excess.
    wheelPointerAngle_ = a;
}

void DrivingControls::wheelReleased() { wheelHeld_ = false; }

void DrivingControls::holdWheelAt(float degrees) {
    // Counts as held, so update neither springs the wheel back nor lets keys or stick move it.
    wheelHeld_ = true;
    wheelCentre_ = glm::vec2(0.0f);
    wheelAngle_ = std::clamp(degrees, -wheelLockAngle, wheelLockAngle);
    wheelPointerAngle_ = wheelAngle_;
}

float DrivingControls::stick() const {
    const float x = world().input().axis(Axis::LeftX);
    // Exactly zero inside the dead zone, because update compares with zero to tell whether the
    // stick is in use.
    if (std::abs(x) <= stickDeadZone) return 0.0f;
    // Rescaled so that the stick's travel beyond the dead zone covers the whole range.
    const float s = (std::abs(x) - stickDeadZone) / (1.0f - stickDeadZone);
    // With a dead zone of 0.15, a deflection of 0.575 gives 0.5; copysign restores the direction.
    return std::clamp(std::copysign(s, x), -1.0f, 1.0f);
}

float DrivingControls::keysHeld() const {
    const Input& in = world().input();
    const InputBindings& keys = InputBindings::of(world());
    const bool left = keys.held(in, Action::SteerLeft);
    const bool right = keys.held(in, Action::SteerRight);
    return (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
}

float DrivingControls::buttonsHeld() const { return (rightButton_ ? 1.0f : 0.0f) - (leftButton_ ? 1.0f : 0.0f); }

void DrivingControls::rampKeys(float target, float dt) {
    // Turning further out goes at the slower rate; coming back towards the centre (and through
    // it, when the other key takes over) at the quicker one.
    const bool outward = target != 0.0f && (keySteer_ == 0.0f || (target > 0.0f) == (keySteer_ > 0.0f));
    const float seconds = outward ? keyboardSteerInSeconds : keyboardSteerOutSeconds;
    const float rate = seconds > 0.0f ? 1.0f / seconds : 1e6f;
    if (outward || target == 0.0f) {
        keySteer_ = approach(keySteer_, target, rate * dt);
    } else {
        // Back through the centre, then out the other way with what is left of the step.
        const float toCentre = std::abs(keySteer_);
        const float step = rate * dt;
        if (step <= toCentre) {
            keySteer_ = approach(keySteer_, 0.0f, step);
        } else {
            const float left = (step - toCentre) / rate;
            const float inRate = keyboardSteerInSeconds > 0.0f ? 1.0f / keyboardSteerInSeconds : 1e6f;
            keySteer_ = approach(0.0f, target, inRate * left);
        }
    }
}

void DrivingControls::update(float dt) {
    const Input& in = world().input();
    const float keys = keysHeld();
    const float buttons = buttonsHeld();
    const float analog = stick();

    float steer = 0.0f;
    switch (mode_) {
        case ControlMode::Buttons: {
            const float rate = buttons != 0.0f ? buttonSteerRate : buttonReturnRate;
            buttonSteer_ = approach(buttonSteer_, buttons, rate * dt);
            rampKeys(keys, dt);
            steer = analog != 0.0f ? analog : std::clamp(buttonSteer_ + keySteer_, -1.0f, 1.0f);
            break;
        }
        case ControlMode::SteeringWheel: {
            const float held = std::clamp(keys + buttons, -1.0f, 1.0f);
            if (!wheelHeld_) {
                if (held != 0.0f || keySteer_ != 0.0f) {
                    // The keys take the wheel from where it stands.
                    if (keySteer_ == 0.0f && wheelLockAngle > 0.0f) keySteer_ = wheelAngle_ / wheelLockAngle;
                    rampKeys(held, dt);
                    wheelAngle_ = keySteer_ * wheelLockAngle;
                } else if (analog != 0.0f) {
                    wheelAngle_ = analog * wheelLockAngle;
                } else {
                    wheelAngle_ = approach(wheelAngle_, 0.0f, wheelReturnRate * dt);
                }
            } else {
                keySteer_ = 0.0f;
            }
            steer = wheelLockAngle > 0.0f ? wheelAngle_ / wheelLockAngle : 0.0f;
            break;
        }
        case ControlMode::Tilt: {
            rampKeys(std::clamp(keys + buttons, -1.0f, 1.0f), dt);
            keyTilt_ = keySteer_ * tiltLockAngle;
            const float raw = deviceTilt_ ? *deviceTilt_ : analog != 0.0f ? analog * tiltLockAngle : keyTilt_;
            const float follow = tiltSmoothing > 0.0f ? 1.0f - std::exp(-dt / tiltSmoothing) : 1.0f;
            tilt_ += (raw - tilt_) * follow;
            steer = tiltLockAngle > 0.0f ? tilt_ / tiltLockAngle : 0.0f;
            break;
        }
    }

    const InputBindings& bound = InputBindings::of(world());
    DrivingInput out;
    out.steer = steer;
    out.throttle = std::max(throttleButton_ ? 1.0f : 0.0f, bound.amount(in, Action::Throttle));
    out.brake = std::max(brakeButton_ ? 1.0f : 0.0f, bound.amount(in, Action::Brake));
    out.handbrake = handbrakeButton_ || bound.held(in, Action::Handbrake);
    output_ = out.clamped();
}

void DrivingControls::onFixedUpdate() {
    update(world().time().deltaTime);
    if (feed_) output_ = feed_();
    if (watcher_) watcher_(output_);
    if (VehiclePhysics* v = target()) v->setInput(output_);
}

void DrivingControls::onDisable() {
    // Hidden controls hold nothing down: the truck must not keep accelerating under a screen.
    throttleButton_ = brakeButton_ = leftButton_ = rightButton_ = handbrakeButton_ = false;
    resetSteering();
    output_ = {};
    if (VehiclePhysics* v = target()) v->setInput(output_);
}

}  // namespace engine
