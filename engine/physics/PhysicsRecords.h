#pragma once
// What the physics world keeps for each body and collider it has handed to Bullet. Internal to
// engine/physics.

#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Collider;
class RigidBody;
class SceneObject;
}  // namespace engine

namespace engine::physics_detail {

// Tells a Bullet collision object's user index apart: which record its user pointer is.
enum RecordKind : int { kBodyRecord = 1, kColliderRecord = 2 };

struct ColliderRecord;

// A pose as last read from or written to a scene object, to notice when code moves it.
struct SeenPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
    bool valid = false;
    bool same(const glm::vec3& p, const glm::quat& r) const;
};

struct BodyRecord {
    RigidBody* component = nullptr;
    std::uint64_t serial = 0;  // the body object's serial
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderRecord*> parts;  // in serial order
    bool inWorld = false;
    bool shapeDirty = true;
    bool settingsDirty = true;
    SeenPose pose;
    float minExtent = 1.0f;      // smallest edge of the shape's bounds, for sweeping fast bodies
    int appliedType = -1;        // the BodyType Bullet has, -1 before the first settings
    std::uint64_t syncedAt = 0;  // the scene's pose clock when the body was last synced
    bool removed = false;        // its component left; the record goes at the next sync
};

struct ColliderRecord {
    Collider* component = nullptr;
    std::uint64_t serial = 0;        // order of registration, to name the earliest touching collider
    std::uint64_t objectSerial = 0;  // the collider's own object
    // A mesh's triangles must outlive the shape that reads them: declared before the shape.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btCollisionShape> shape;
    glm::vec3 builtScale{0.0f};
    bool builtConcave = false;
    BodyRecord* owner = nullptr;                             // part of this body's compound
    btTransform partTransform = btTransform::getIdentity();  // in the owner's body frame
    std::unique_ptr<btCollisionObject> lone;                 // a static collider or a trigger on its own
    bool inWorld = false;
    SeenPose pose;
    std::size_t loneSlot = 0;  // its place in the physics world's list of lone colliders
    bool removed = false;      // its component left; the record goes at the next sync
    bool queued = false;       // waits to be given to a body or made a lone collider
};

// Bullet's damping per second that matches drag as most engines apply it: each step divides the
// velocity by 1 + drag * dt.
float dampingFor(float drag, float dt);

}  // namespace engine::physics_detail
