#pragma once
// What both of the autopilot's drivers read off a level the way a player reads it: the marker of a
// shown route point, whether it is driven through or parked on, and plane geometry on the ground.

#include <glm/glm.hpp>

#include <string>

namespace engine {
class SceneObject;
class VehiclePhysics;
}  // namespace engine

namespace game::route {

// A point on the ground plane (x, z).
inline glm::vec2 Flat(glm::vec3 v) { return {v.x, v.z}; }
inline float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

bool IsMarkerTag(const std::string& tag);
// The live marker under a route point: a tagged child whose collider still counts.
engine::SceneObject* MarkerOf(engine::SceneObject& point);
// A marker driven through (a trigger volume) rather than parked on.
bool IsTrigger(engine::SceneObject& marker);
// Pure pursuit onto `to` (the aim point seen from the truck, on the ground) for a truck facing
// `fwd` at `kmh`: the share of the lock it has at that speed that steers onto the aim, unclamped;
// an aim right behind, which gives pure pursuit no side to turn to, takes full lock to its side.
float PursuitSteer(const engine::VehiclePhysics* vp, glm::vec2 fwd, glm::vec2 to, float kmh);

// The speed (km/h) from which braking at `decel` m/s² ends at `endKmh` after `metres`.
float KmhFor(float endKmh, float metres, float decel);

}  // namespace game::route
