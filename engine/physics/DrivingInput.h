#pragma once
// What a driver asks of a vehicle in one step. The player's controls, a test's script and the
// autopilot all produce this, so the vehicle cannot tell them apart.

#include <algorithm>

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
    bool operator==(const DrivingInput&) const = default;
};

}  // namespace engine
