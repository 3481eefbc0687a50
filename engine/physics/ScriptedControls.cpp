/*
 * Each fixed update feeds the script's output for the elapsed time to the target vehicle.
 */
#include "engine/physics/ScriptedControls.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

VehiclePhysics* ScriptedControls::target() const {
    if (VehiclePhysics* v = target_.get()) return v;
    if (auto* v = object().getComponent<VehiclePhysics>()) return v;
    return VehiclePhysics::firstIn(world());
}

void ScriptedControls::onFixedUpdate() {
    if (!script_) return;
    VehiclePhysics* v = target();
    // The script sees the time before this update's increment, so its first call gets 0.
    if (v) v->setInput(script_(elapsed_));
    elapsed_ += world().time().deltaTime;
}

}  // namespace engine
