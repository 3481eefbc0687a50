#include "game/autopilot/RouteSight.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/data/Names.h"

#include <algorithm>
#include <cmath>

namespace game::route {

bool IsMarkerTag(const std::string& t) {
    return t == names::kLoaderTriggerTag || t == names::kLoadTag || t == names::kFuelTankTag ||
           t == names::kFinishTag || t == names::kFuelTag;
}

engine::SceneObject* MarkerOf(engine::SceneObject& point) {
    for (engine::SceneObject* c : point.children()) {
        if (!c->activeInHierarchy() || c->destroyed() || !IsMarkerTag(c->tag())) continue;
        auto* col = c->getComponent<engine::Collider>();
        if (col && col->enabled()) return c;
    }
    return nullptr;
}

bool IsTrigger(engine::SceneObject& marker) {
    auto* col = marker.getComponent<engine::Collider>();
    return col && col->isTrigger();
}

float KmhFor(float endKmh, float metres, float decel) {
    const float v = endKmh / 3.6f;
    return 3.6f * std::sqrt(v * v + 2.0f * decel * std::max(metres, 0.0f));
}

}  // namespace game::route
