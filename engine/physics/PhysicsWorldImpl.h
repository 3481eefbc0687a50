#pragma once
// The inside of PhysicsWorld, shared by its source files. Internal to engine/physics.

#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

// Broadphase groups: which kinds of objects are ever tested against each other. Static pieces
// meet only moving bodies; triggers meet moving and kinematic bodies (a paused, kinematic truck
// still enters volumes); kinematic bodies do not push against static ones.
namespace physics_detail {
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
// Sight-only pieces meet nothing; only ray queries, which walk every proxy, see them.
constexpr int kSightGroup = btBroadphaseProxy::CharacterFilter;
constexpr int kSightMask = 0;
constexpr int kDynamicMask = btBroadphaseProxy::AllFilter;
constexpr int kStaticMask = kDynamicGroup;
constexpr int kKinematicMask = kDynamicGroup | kTriggerGroup;
constexpr int kTriggerMask = kDynamicGroup | kKinematicGroup;
}  // namespace physics_detail

struct PhysicsWorld::Impl {
    explicit Impl(World& w);
    ~Impl();

    World& world;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

    // Registration order. A record that leaves is only marked removed (so that leaving costs the
    // same however many there are); removed records are dropped in one pass at a sync once they
    // are half of their list.
    std::vector<std::unique_ptr<physics_detail::BodyRecord>> bodies;
    std::vector<std::unique_ptr<physics_detail::ColliderRecord>> colliders;
    std::size_t removedBodies = 0;
    std::size_t removedColliders = 0;
    // Colliders whose body may have changed (new ones, parts of a body that left, those below a
    // new body); every collider when the hierarchy changed in a way nobody reported in detail.
    std::vector<physics_detail::ColliderRecord*> unassigned;
    // Every collider that stands on its own (static pieces and triggers), packed so that a step
    // over ten thousand pieces that nobody moved reads little more than this list.
    struct Lone {
        const SceneObject* object;
        physics_detail::ColliderRecord* record;
        std::uint64_t syncedAt;  // the scene's pose clock when it was last synced
        bool steady;             // in the world as its object stood then
    };
    std::vector<Lone> lones;
    // The lone colliders by the root of their object: a root whose subtree nobody moved since the
    // last sync (SceneObject::subtreeStamp) is passed over whole, so ten thousand resting pieces
    // under a level's root cost one look. Made again after lone colliders come, go or move
    // between parents.
    struct LoneGroup {
        const SceneObject* root;
        std::vector<std::size_t> members;  // indexes into lones
        bool unsteady;                     // a member could not be put in the world yet
    };
    std::vector<LoneGroup> loneGroups;
    bool loneGroupsStale = true;
    std::uint64_t lonesSyncedAt = 0;
    bool lonesUnsteady = false;  // a group held a member that could not be put in the world
    // The scene's pose clock when the last sync began; see alreadyInSync().
    std::uint64_t syncedClock = ~std::uint64_t{0};
    bool alreadyInSync() const;
    void regroupLones();
    void syncLones();
    std::vector<VehiclePhysics*> vehicles;
    std::unordered_map<const SceneObject*, std::uint64_t> objectSerials;
    std::uint64_t nextObjectSerial = 1;
    std::uint64_t nextColliderSerial = 1;
    bool topologyDirty = false;
    physics_detail::ContactTracker contacts;
    std::uint64_t steps = 0;
    float dt = 0.02f;

    std::uint64_t objectSerial(const SceneObject& o);

    // PhysicsSync.cpp: scene -> Bullet, and back.
    void sync();
    void assign();
    void assign(physics_detail::ColliderRecord& r);
    void queue(physics_detail::ColliderRecord& r);
    void queueBelow(SceneObject& o);
    void dropRemoved();
    physics_detail::BodyRecord* ownerOf(SceneObject& o) const;
    void syncBody(physics_detail::BodyRecord& r);
    void syncLone(Lone& l);
    void rebuildBody(physics_detail::BodyRecord& r);
    void applySettings(physics_detail::BodyRecord& r);
    void makeLone(physics_detail::ColliderRecord& r);
    void takeOut(physics_detail::BodyRecord& r);
    void takeOut(physics_detail::ColliderRecord& r);
    void putIn(physics_detail::BodyRecord& r);
    void putIn(physics_detail::ColliderRecord& r);
    void detach(physics_detail::ColliderRecord& r);
    void guardFastBodies(float dt);
    void writeBack();

    // PhysicsWorld.cpp
    void gatherContacts();
    bool sideOf(const btCollisionObject* co, int index, physics_detail::ContactSide& side, bool& trigger,
                physics_detail::BodyRecord*& body) const;
};

namespace physics_detail {
// The scene object a Bullet collision object stands for (a body's object or a lone collider's).
SceneObject* objectOf(const btCollisionObject* co);
// The collider of a body hit at a compound child index, or the lone collider.
ColliderRecord* colliderOf(const btCollisionObject* co, int childIndex);
bool isWithin(const SceneObject* o, const SceneObject* ancestor);
// The body's frame: the object's pose moved to the centre of mass.
btTransform bodyFrame(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale,
                      const glm::vec3& centerOfMass);
}  // namespace physics_detail

}  // namespace engine
