/*
 * Passes gear requests to the chosen vehicle, or to the first in the world; with no vehicle,
 * presses do nothing and inReverse is false.
 */
#include "engine/physics/GearButton.h"

#include "engine/core/World.h"

namespace engine {

VehiclePhysics* GearButton::target() const {
    if (VehiclePhysics* v = target_.get()) return v;
    return VehiclePhysics::firstIn(world());
}

void GearButton::gearUp() {
    if (VehiclePhysics* v = target()) v->gearUp();
}

void GearButton::gearDown() {
    if (VehiclePhysics* v = target()) v->gearDown();
}

bool GearButton::inReverse() const {
    const VehiclePhysics* v = target();
    return v && v->inReverse();
}

}  // namespace engine
