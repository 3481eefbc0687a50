#pragma once
// What a driver asks of a vehicle in one step. The player's controls, a test's script and the
// autopilot all produce this, so the vehicle cannot tell them apart.

#include <algorithm>
#include <cmath>

namespace engine {

struct DrivingInput {
    float steer = 0.0f;     // -1 full left .. 1 full right
    float throttle = 0.0f;  // 0 .. 1
    float brake = 0.0f;     // 0 .. 1
    bool handbrake = false;

    DrivingInput clamped() const {
        return {std::clamp(steer, -1.0f, 1.0f), std::clamp(throttle, 0.0f, 1.0f), std::clamp(brake, 0.0f, 1.0f),
                handbrake};
    }
    // Each value in steps of 1/kSteps: finer than any finger, pedal or stick can tell, and exact in
    // a float, so what the controls gave a run can be written down and given again bit for bit.
    static constexpr float kSteps = 1024.0f;
    DrivingInput quantised() const {
        auto q = [](float v) { return std::round(v * kSteps) / kSteps; };
        return {q(steer), q(throttle), q(brake), handbrake};
    }
    bool operator==(const DrivingInput&) const = default;
};

}  // namespace engine
