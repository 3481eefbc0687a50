#pragma once
// The one ray cast the physics uses, for queries and for the wheels. Bullet's own ray test
// against boxes goes by iteration and loses its way on large ones (a ground slab a kilometre wide
// is off by tenths of a metre, or missed), so boxes are intersected exactly here and every other
// shape goes to Bullet. Internal to engine/physics.

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <vector>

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

// castRay for each of `count` rays from one point, out[i] for from -> to[i]: the broadphase is
// walked once, over the box around all of them, and each object in it is put to the filter once.
// Every ray's nearest hit is at the fraction castRay finds (a hit lies inside its object's box,
// which meets the box around the rays); of two objects hit at exactly the same fraction either may
// be named.
void castRays(btCollisionWorld& world, const btVector3& from, const btVector3* to, std::size_t count,
              const RayFilter& filter, RayResult* out);

// The accepted objects that a ray lying inside the box lo..hi can hit, in the broadphase's order:
// the ones whose boxes meet it, less a triangle mesh whose tree holds no triangle there. Asked
// once for a bundle of rays (a truck's wheels), then each ray goes to castRayAmong.
void gatherRayCandidates(btCollisionWorld& world, const btVector3& lo, const btVector3& hi, const RayFilter& filter,
                         std::vector<const btCollisionObject*>& out);
// castRay against those objects alone: for a ray inside their box, the nearest hit castRay finds
// (of two objects hit at exactly the same fraction either may be named).
RayResult castRayAmong(btCollisionWorld& world, const std::vector<const btCollisionObject*>& candidates,
                       const btVector3& from, const btVector3& to, const RayFilter& filter);

}  // namespace engine::physics_detail
