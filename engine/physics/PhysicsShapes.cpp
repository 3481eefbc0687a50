/*
 * Turns a collider's shape description into a Bullet shape held by its record, with the world
 * scale baked into sizes and vertices, so a new scale means a new build. buildShape drops the old
 * shape, picks the Bullet type and hands meshes to buildMesh, which fills the record's vertex and
 * index buffers for triangle meshes. If nothing can be built, the record is left with a null
 * shape. minExtent measures a finished shape for the sweep settings of fast bodies.
 */
#include "engine/physics/PhysicsShapes.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

// Bullet works badly with shapes thinner than its collision margin; keep every size above it.
constexpr float kMinSize = 0.01f;

std::unique_ptr<btCollisionShape> buildMesh(ColliderRecord& r, const TriangleMesh& mesh, glm::vec3 scale,
                                            bool concave) {
    const std::string& name = r.component->object().name();
    if (mesh.vertices.empty() || mesh.indices.size() < 3) {
        log::warn("Physics", "the mesh collider of '" + name + "' has no triangles; it collides with nothing");
        return nullptr;
    }
    // Bullet does not check indices itself, so one past the end would make it read outside the
    // vertex buffer.
    for (std::uint32_t i : mesh.indices)
        if (i >= mesh.vertices.size()) {
            log::warn("Physics", "the mesh collider of '" + name +
                                     "' refers to a vertex it does not have; it collides with nothing");
            return nullptr;
        }
    if (!concave) {
        auto hull = std::make_unique<btConvexHullShape>();
        // The false puts off the bounds update for each point; recalcLocalAabb then does it once
        // for them all.
        for (const glm::vec3& v : mesh.vertices) hull->addPoint(toBt(v * scale), false);
        hull->recalcLocalAabb();
        return hull;
    }
    r.meshVertices.clear();
    r.meshVertices.reserve(mesh.vertices.size() * 3);
    for (const glm::vec3& v : mesh.vertices) {
        const glm::vec3 s = v * scale;
        r.meshVertices.insert(r.meshVertices.end(), {s.x, s.y, s.z});
    }
    const std::size_t triangles = mesh.indices.size() / 3;
    // Indices left over after the last whole triangle are dropped: 8 indices give 2 triangles and
    // 6 are kept.
    r.meshIndices.assign(mesh.indices.begin(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(triangles * 3));
    // The array stores pointers into the record's two vectors, so they must not be resized or
    // refilled while the shape lives.
    r.meshArray = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangles), r.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(mesh.vertices.size()), r.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    return std::make_unique<btBvhTriangleMeshShape>(r.meshArray.get(), true);
}

}  // namespace

bool buildShape(ColliderRecord& r, glm::vec3 scale, bool concaveAllowed) {
    const ColliderShape& s = r.component->shape();
    // The object using the old shape must already be out of the world, as the reset below frees
    // it.
    scale = glm::abs(scale);
    // The old shape goes before its triangles do.
    r.shape.reset();
    r.meshArray.reset();
    switch (s.type) {
        case ShapeType::Box: {
            // Bullet takes half extents: a size of 2 at scale 3 gives 3, and a size of 0 gives
            // 0.005.
            const glm::vec3 half = glm::max(s.size * scale, glm::vec3(kMinSize)) * 0.5f;
            r.shape = std::make_unique<btBoxShape>(toBt(half));
            break;
        }
        case ShapeType::Cylinder: {
            const float radius = std::max(s.radius * std::max(scale.x, scale.z), kMinSize);
            const float half = std::max(s.height * scale.y, kMinSize) * 0.5f;
            r.shape = std::make_unique<btCylinderShape>(btVector3(radius, half, radius));
            break;
        }
        case ShapeType::Capsule: {
            const float radius = std::max(s.radius * std::max(scale.x, scale.z), kMinSize);
            // Bullet's height is the straight part between the caps.
            const float straight = std::max(s.height * scale.y - 2.0f * radius, 0.0f);
            // Radius 0.5 and height 2 at scale (1, 2, 3) give radius 1.5 and straight part 4 - 3 =
            // 1; a capsule too short for its caps becomes a sphere.
            r.shape = std::make_unique<btCapsuleShape>(radius, straight);
            break;
        }
        case ShapeType::Mesh:
            if (!s.mesh) {
                log::warn("Physics", "the mesh collider of '" + r.component->object().name() +
                                         "' has no mesh; it collides with nothing");
                break;
            }
            r.shape = buildMesh(r, *s.mesh, scale, concaveAllowed);
            break;
    }
    r.builtScale = scale;
    // True for meshes only, because rebuildBody expects false for other shapes and would build
    // them again on a mismatch.
    r.builtConcave = concaveAllowed && s.type == ShapeType::Mesh;
    if (r.shape) r.shape->setUserPointer(&r);
    return r.shape != nullptr;
}

float minExtent(const btCollisionShape& shape) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 e = hi - lo;
    // The floor keeps the motion threshold derived from this above zero, which in Bullet would
    // switch continuous collision off.
    return std::max(std::min({e.x(), e.y(), e.z()}), kMinSize);
}

}  // namespace engine::physics_detail
