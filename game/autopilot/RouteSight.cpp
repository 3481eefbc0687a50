/*
 * Finds the live marker under a route point and works out the speed and steering to reach it. The
 * functions keep nothing between calls, so they can be used in any order. MarkerOf() and
 * IsTrigger() read the scene's colliders, while the other two are plain arithmetic.
 */
#include "game/autopilot/RouteSight.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/VehiclePhysics.h"
#include "game/data/Names.h"

#include <algorithm>
#include <cmath>

namespace game::route {

bool IsMarkerTag(const std::string& t) {
    return t == names::kLoaderTriggerTag || t == names::kLoadTag || t == names::kFuelTankTag ||
           t == names::kFinishTag || t == names::kFuelTag;
}

// The first match in child order wins; null when none qualifies.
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
    // From v² = u² + 2as: stopping within 20 m at 2.5 m/s² gives the root of 100, 10 m/s or 36
    // km/h. Negative metres count as 0 and give endKmh back.
    return 3.6f * std::sqrt(v * v + 2.0f * decel * std::max(metres, 0.0f));
}

float PursuitSteer(const engine::VehiclePhysics* vp, glm::vec2 fwd, glm::vec2 to, float kmh) {
    constexpr float kWheelbase = 5.5f;     // m, a scaled truck's axle spacing
    const glm::vec2 right(-fwd.y, fwd.x);  // -Z forward, +X right: right = (-fz, fx) in (x, z)
    const float alpha = std::atan2(glm::dot(to, right), glm::dot(to, fwd));
    // An aim 11 m away and 30 degrees to the right gives atan(0.5), about 26.6 degrees, or 0.76 of
    // a 35 degree lock.
    const float delta = glm::degrees(std::atan(2.0f * kWheelbase * std::sin(alpha) / std::max(glm::length(to), 1.0f)));
    const float share = vp ? std::clamp(kmh / std::max(vp->maxSpeed, 1.0f), 0.0f, 1.0f) : 0.0f;
    const float lock = vp ? vp->maxSteerAngle + (vp->highSpeedSteerAngle - vp->maxSteerAngle) * share : 35.0f;
    float steer = delta / std::max(lock, 1.0f);
    if (glm::dot(to, fwd) < 0.0f && std::fabs(steer) < 0.5f) steer = glm::dot(to, right) >= 0.0f ? 1.0f : -1.0f;
    return steer;
}

}  // namespace game::route
