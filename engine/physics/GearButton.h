#pragma once
// The dashboard's gear lever: gear-up puts the truck in drive, gear-down in reverse. The game
// presses it from code too (after a loading stop, the truck is put back in a forward gear).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/VehiclePhysics.h"

namespace engine {

class GearButton : public Component {
public:
    // Without a target the lever works the first vehicle in the world.
    void setTarget(VehiclePhysics* vehicle) { target_.reset(vehicle); }
    VehiclePhysics* target() const;

    void gearUp();
    void gearDown();
    // Where the lever stands: reverse, or drive (neutral counts as drive not yet engaged).
    bool inReverse() const;

private:
    Ref<VehiclePhysics> target_;
};

}  // namespace engine
