#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

World& Component::world() const { return object_->world(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!object_ || !created_) return;
    World::DeferDestruction defer(world());  // a handler may destroy what the caller still uses
    if (enabled)
        world().enableIfActive(*this);
    else
        world().disable(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && !object_->destroyed() && object_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!object_ || destroyed_ || object_->destroyed() || !object_->activeInHierarchy()) {
        log::warn("Routine", "a routine was not started because its object '" +
                                 (object_ ? object_->name() : std::string("?")) + "' is switched off");
        return {};
    }
    // The routine runs at once up to its first wait; if it destroys its own object on the way,
    // the object goes when the routine has reached that wait.
    World::DeferDestruction defer(world());
    return world().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
    if (object_) world().routines().stop(handle);
}

void Component::stopAllRoutines() {
    if (object_) world().routines().stopAllOf(this);
}

}  // namespace engine
