#pragma once
// The one ray cast the physics uses, for queries and for the wheels. Bullet's own ray test
// against boxes goes by iteration and loses its way on large ones (a ground slab a kilometre wide
// is off by tenths of a metre, or missed), so boxes are intersected exactly here and every other
// shape goes to Bullet. Internal to engine/physics.

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

struct RayFilter {
    virtual ~RayFilter() = default;
    virtual bool accept(const btCollisionObject& object) const = 0;
};

struct RayResult {
    const btCollisionObject* object = nullptr;
    int childIndex = -1;  // of a compound shape; -1 otherwise
    float fraction = 1.0f;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};
    bool hit() const { return object != nullptr; }
};

// The nearest accepted object along from -> to. A ray that starts inside a shape does not hit it.
RayResult castRay(btCollisionWorld& world, const btVector3& from, const btVector3& to, const RayFilter& filter);

}  // namespace engine::physics_detail
