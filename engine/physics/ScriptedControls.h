#pragma once
// Drives a vehicle from a function of time: tests and the autopilot give the truck the same
// DrivingInput the player's controls would.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/DrivingInput.h"
#include "engine/physics/VehiclePhysics.h"

#include <functional>

namespace engine {

class ScriptedControls : public Component {
public:
    // Seconds of physics time since the script was set.
    using Script = std::function<DrivingInput(float seconds)>;

    explicit ScriptedControls(Script script = {}) : script_(std::move(script)) {}

    void setScript(Script script) {
        script_ = std::move(script);
        elapsed_ = 0.0f;
    }
    // Without a target: the vehicle on the same object, else the first in the world.
    void setTarget(VehiclePhysics* vehicle) { target_.reset(vehicle); }
    VehiclePhysics* target() const;
    float elapsed() const { return elapsed_; }

    void onFixedUpdate() override;

private:
    Script script_;
    Ref<VehiclePhysics> target_;
    float elapsed_ = 0.0f;
};

}  // namespace engine
