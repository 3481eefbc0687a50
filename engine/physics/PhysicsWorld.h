#pragma once
// The physics world: Bullet behind the engine's components. It is a System of the World and a
// world service:
//
//   engine::PhysicsWorld& physics = engine::PhysicsWorld::install(world);   // idempotent
//   world.service<engine::PhysicsWorld>()->raycastDown(point);
//
// Each fixed step of the frame loop steps Bullet exactly once with the fixed time step: first the
// scene's transforms go to Bullet (new bodies, moved static and kinematic ones), then the world
// steps, then dynamic bodies write their poses back, then contacts are delivered.
//
// Contacts: onTriggerEnter/onTriggerExit/onCollisionBegin reach every enabled component of both
// objects. The objects of a contact are the body's object (the one with the RigidBody, however
// many colliders it has) or a static collider's own object, and the trigger volume's object. A
// pair enters once however many shapes or points touch, and exits when it stops touching or one
// side is switched off or destroyed. Events are delivered after the step, exits first, then
// enters, then collisions, each in the order the objects first met the physics world. Handlers may
// create, switch off or destroy anything.

#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class RigidBody;
class VehiclePhysics;

struct RayHit {
    SceneObject* object = nullptr;  // the hit collider's object
    std::string tag;                // its tag
    Collider* collider = nullptr;
    float distance = 0.0f;  // from the ray's origin
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

struct RayOptions {
    // Colliders of this object and of everything below it are not hit (a vehicle's own probe).
    const SceneObject* ignore = nullptr;
    bool hitTriggers = true;
    // Only static pieces of the world: no body that moves, however it is driven.
    bool staticOnly = false;
    // Sight-only colliders too (see Collider.h); other queries pass through them.
    bool hitSightOnly = false;
};

// One ray of a bundle from a shared origin (PhysicsWorld::raycasts).
struct RayQuery {
    glm::vec3 direction{0.0f, -1.0f, 0.0f};
    float maxDistance = 0.0f;
};

// The contact being delivered, for handlers that need more than the other object: which of the
// objects' colliders touched (a coin that only counts the truck's colliders tagged "Vehicle" asks
// here). Colliders are named by their own objects, children of a compound body included.
struct ContactInfo {
    SceneObject* self = nullptr;
    SceneObject* other = nullptr;
    SceneObject* selfCollider = nullptr;  // the earliest touching collider of each side
    SceneObject* otherCollider = nullptr;
    std::vector<SceneObject*> selfColliders;  // every touching collider, on enters and collisions
    std::vector<SceneObject*> otherColliders;

    // Whether a touching collider of the other side carries the tag.
    bool otherTouchesWithTag(const std::string& tag) const {
        for (const SceneObject* c : otherColliders)
            if (c->compareTag(tag)) return true;
        return false;
    }
};

class PhysicsWorld : public System {
public:
    // Long, but finite, so that a ray that leaves the world ends.
    static constexpr float kDefaultRayLength = 10000.0f;

    // Installs the physics world on `world` as a service and a system, or returns the one there.
    static PhysicsWorld& install(World& world);

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 gravity() const;
    void setGravity(glm::vec3 gravity);

    // The nearest collider along the ray, within maxDistance.
    std::optional<RayHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = kDefaultRayLength,
                                  const RayOptions& options = {});
    // Rays from one origin, hits[i] for rays[i] as raycast would answer it (of two colliders hit
    // at exactly the same distance either may be named), for the cost of about one: a camera's
    // fan of sight lines. hits must be as long as rays.
    void raycasts(glm::vec3 origin, std::span<const RayQuery> rays, std::span<std::optional<RayHit>> hits,
                  const RayOptions& options = {});
    // Straight down the world's vertical, whatever the caller's orientation.
    std::optional<RayHit> raycastDown(glm::vec3 origin, float maxDistance = kDefaultRayLength,
                                      const SceneObject* ignore = nullptr);

    // While a contact hook runs: the contact; otherwise null.
    const ContactInfo* currentContact() const;

    // Bookkeeping, for tests and statistics.
    std::uint64_t stepCount() const;
    int collisionObjectCount() const;

    // System hooks.
    void fixedStep(World& world, float dt) override;
    void objectDestroyed(World& world, SceneObject& object) override;
    void parentChanged(World& world, SceneObject& object) override;

    // For engine code that drives Bullet directly (the vehicle). Transforms and new bodies of the
    // scene reach Bullet in sync(), which fixedStep and queries call.
    btDiscreteDynamicsWorld& bulletWorld();
    void sync();

    // Registration, called by the components as they are switched on and off or change.
    void add(RigidBody& body);
    void remove(RigidBody& body);
    void bodySettingsChanged(RigidBody& body);
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(VehiclePhysics& vehicle);
    void remove(VehiclePhysics& vehicle);
    // Hierarchies changed in a way nobody can say in detail: every collider looks for its body
    // again. (A new parent is reported by the world on its own.)
    void hierarchyChanged();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
