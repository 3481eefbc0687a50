#pragma once
// Builds a collider's Bullet shape at a given world scale. Internal to engine/physics.

#include "engine/physics/PhysicsRecords.h"

namespace engine::physics_detail {

// (Re)builds record.shape for the collider's shape at `scale`. Meshes become triangles when
// `concaveAllowed` (static pieces), otherwise their convex hull. Returns false (and logs) for a
// shape that cannot be built, such as an empty mesh; the record then has no shape.
bool buildShape(ColliderRecord& record, glm::vec3 scale, bool concaveAllowed);

// Smallest edge of the shape's bounds in its own frame.
float minExtent(const btCollisionShape& shape);

}  // namespace engine::physics_detail
