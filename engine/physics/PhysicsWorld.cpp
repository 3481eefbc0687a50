/*
 * Puts Bullet behind the engine's components: they register here, the frame loop steps the
 * simulation here, and rays are cast here. Registration makes a heap record, and Bullet objects
 * lead back to theirs through a user index that tells its kind and a user pointer; contacts and
 * ray hits both use that way back to scene objects. A fixed step syncs the scene into Bullet, lets
 * vehicles act, steps, writes poses back, then gathers contacts and ends with the tracker's
 * endStep. Rays sync first as well, so they see what code moved since the last step. Components
 * that leave only have their records marked removed.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRay.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehiclePhysics.h"

#include <algorithm>

namespace engine {

using namespace physics_detail;

namespace physics_detail {

// The user pointer is untyped, so the index must be checked before the cast. An object with
// neither index gives null.
SceneObject* objectOf(const btCollisionObject* co) {
    if (!co) return nullptr;
    if (co->getUserIndex() == kBodyRecord)
        return &static_cast<const BodyRecord*>(co->getUserPointer())->component->object();
    if (co->getUserIndex() == kColliderRecord)
        return &static_cast<const ColliderRecord*>(co->getUserPointer())->component->object();
    return nullptr;
}

ColliderRecord* colliderOf(const btCollisionObject* co, int childIndex) {
    if (!co) return nullptr;
    if (co->getUserIndex() == kColliderRecord) return static_cast<ColliderRecord*>(co->getUserPointer());
    if (co->getUserIndex() != kBodyRecord) return nullptr;
    const auto* body = static_cast<const BodyRecord*>(co->getUserPointer());
    if (body->parts.empty()) return nullptr;
    // With three parts, child index 1 names the second; -1 or 3 is out of range and falls through
    // to the first part, as does a body that is not a compound.
    if (body->compound && childIndex >= 0 && static_cast<std::size_t>(childIndex) < body->parts.size())
        return body->parts[static_cast<std::size_t>(childIndex)];
    return body->parts.front();
}

// Walks up the parents, and an object counts as within itself.
bool isWithin(const SceneObject* o, const SceneObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

}  // namespace physics_detail

PhysicsWorld::Impl::Impl(World& w) : world(w) {
    dynamics.setGravity(btVector3(0, -9.81f, 0));
    // Bounding boxes are brought up to date for moving bodies only: a level's static pieces are
    // thousands and never move by themselves, and the sync updates one whenever code moves it.
    dynamics.setForceUpdateAllAabbs(false);
    // Taken before any body registers, because add applies drag at once and drag depends on the
    // step length.
    dt = w.time().fixedDeltaTime;
}

PhysicsWorld::Impl::~Impl() {
    // Components normally leave first; anything left is taken out before the world goes.
    for (auto& b : bodies) {
        if (b->removed) continue;
        // The record lists are declared after the Bullet world and so die before it; a body left
        // in would be a freed pointer when that world shuts down.
        takeOut(*b);
        b->component->record_ = nullptr;
        b->component->physics_ = nullptr;
    }
    for (auto& c : colliders) {
        if (c->removed) continue;
        takeOut(*c);
        c->component->record_ = nullptr;
        c->component->physics_ = nullptr;
    }
}

// Gives the same number each time for one object, so a body and a collider on it share it. The
// first object gets 1, and asking for it again leaves the counter at 2.
std::uint64_t PhysicsWorld::Impl::objectSerial(const SceneObject& o) {
    auto [it, added] = objectSerials.try_emplace(&o, nextObjectSerial);
    if (added) ++nextObjectSerial;
    return it->second;
}

PhysicsWorld& PhysicsWorld::install(World& world) {
    if (PhysicsWorld* existing = world.service<PhysicsWorld>()) return *existing;
    auto physics = std::make_shared<PhysicsWorld>(world);
    // The service keeps the world alive after the local pointer goes; the returned reference
    // relies on that.
    world.setService<PhysicsWorld>(physics);
    world.addSystem(*physics);
    return *physics;
}

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}

PhysicsWorld::~PhysicsWorld() {
    // Vehicles must let go here, while the Bullet world still exists: impl_ is destroyed only
    // after this destructor's body has run.
    for (VehiclePhysics* v : impl_->vehicles) v->releaseVehicle();
    impl_->world.removeSystem(*this);
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(impl_->dynamics.getGravity()); }

void PhysicsWorld::setGravity(glm::vec3 gravity) {
    impl_->dynamics.setGravity(toBt(gravity));
    // Bullet keeps gravity per body and its own setter passes a new value only to active bodies it
    // holds, so each record is marked to have its settings applied again.
    for (auto& b : impl_->bodies) b->settingsDirty = true;  // removed ones are never read again
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() { return impl_->dynamics; }

void PhysicsWorld::sync() { impl_->sync(); }

std::uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

int PhysicsWorld::collisionObjectCount() const { return impl_->dynamics.getNumCollisionObjects(); }

const ContactInfo* PhysicsWorld::currentContact() const { return impl_->contacts.current(); }

void PhysicsWorld::hierarchyChanged() { impl_->topologyDirty = true; }

// ---- registration ----

void PhysicsWorld::add(RigidBody& rb) {
    if (rb.record_) return;
    auto rec = std::make_unique<BodyRecord>();
    rec->component = &rb;
    rec->serial = impl_->objectSerial(rb.object());
    // Zero mass and the empty shape are placeholders until the settings and colliders arrive.
    // There is no motion state, as poses are copied explicitly by the sync and writeBack.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &rec->empty);
    rec->body = std::make_unique<btRigidBody>(info);
    // The record lives on the heap, so this pointer stays good when its owner moves into the list
    // below.
    rec->body->setUserPointer(rec.get());
    rec->body->setUserIndex(kBodyRecord);
    rb.record_ = rec.get();
    rb.physics_ = this;
    // Mass and velocities hold from the start, so impulses given before the first step count.
    impl_->applySettings(*rec);
    impl_->bodies.push_back(std::move(rec));
    // Colliders on its object and below may become its parts.
    impl_->queueBelow(rb.object());
}

void PhysicsWorld::remove(RigidBody& rb) {
    BodyRecord* rec = rb.record_;
    if (!rec) return;
    for (VehiclePhysics* v : impl_->vehicles)
        if (v->chassis() == rec->body.get()) v->releaseVehicle();
    impl_->takeOut(*rec);
    // Its parts go to a body further up, or stand on their own.
    for (ColliderRecord* part : rec->parts) {
        part->owner = nullptr;
        impl_->queue(*part);
    }
    rec->parts.clear();
    // Keep the body's last velocities, in case it comes back.
    rb.velocity_ = toGlm(rec->body->getLinearVelocity());
    rb.angularVelocity_ = toGlm(rec->body->getAngularVelocity());
    rb.record_ = nullptr;
    rb.physics_ = nullptr;
    // From here the component may be destroyed, so a loop over the records must test this flag
    // before following the component pointer, or touch only the record's own fields as setGravity
    // does.
    rec->removed = true;
    ++impl_->removedBodies;
}

void PhysicsWorld::bodySettingsChanged(RigidBody& rb) {
    // An unregistered body needs no mark: add applies its settings when it comes back.
    if (BodyRecord* rec = rb.record_) {
        rec->settingsDirty = true;
        // Static bodies build meshes as triangles, moving ones as hulls.
        for (ColliderRecord* part : rec->parts)
            if (part->component->shape().type == ShapeType::Mesh) rec->shapeDirty = true;
    }
}

void PhysicsWorld::add(Collider& c) {
    if (c.record_) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->component = &c;
    // A collider switched off and on gets a new serial here, while its object keeps the one it
    // had.
    rec->serial = impl_->nextColliderSerial++;
    rec->objectSerial = impl_->objectSerial(c.object());
    c.record_ = rec.get();
    c.physics_ = this;
    impl_->queue(*rec);
    impl_->colliders.push_back(std::move(rec));
}

void PhysicsWorld::remove(Collider& c) {
    ColliderRecord* rec = c.record_;
    if (!rec) return;
    impl_->detach(*rec);
    c.record_ = nullptr;
    c.physics_ = nullptr;
    rec->removed = true;
    ++impl_->removedColliders;
}

void PhysicsWorld::add(VehiclePhysics& v) {
    // A vehicle listed twice would have its hooks run twice in each step.
    if (std::find(impl_->vehicles.begin(), impl_->vehicles.end(), &v) == impl_->vehicles.end())
        impl_->vehicles.push_back(&v);
}

void PhysicsWorld::remove(VehiclePhysics& v) {
    v.releaseVehicle();
    std::erase(impl_->vehicles, &v);
}

// ---- the step ----

void PhysicsWorld::fixedStep(World&, float dt) {
    Impl& m = *impl_;
    // A step of no length also skips the contact pass, so touching pairs neither enter nor exit.
    if (dt <= 0.0f) return;
    if (dt != m.dt) {
        m.dt = dt;                                         // drag is turned into Bullet's damping for one step length
        for (auto& b : m.bodies) b->settingsDirty = true;  // removed ones are never read again
    }
    // Must come before the vehicles' hooks, so that new and moved bodies are already in Bullet
    // when forces are set.
    m.sync();
    // Vehicles set their forces; fast compound bodies are kept from stepping through walls.
    for (VehiclePhysics* v : std::vector<VehiclePhysics*>(m.vehicles)) v->beforeStep(*this, dt);
    m.guardFastBodies(dt);
    // One Bullet step of exactly dt: no substeps of its own, no interpolation.
    m.dynamics.stepSimulation(dt, 0, dt);
    ++m.steps;
    m.writeBack();
    // Loops over a copy, so a hook that adds or removes a vehicle cannot upset the iteration. It
    // follows writeBack so that the scene already holds this step's poses.
    for (VehiclePhysics* v : std::vector<VehiclePhysics*>(m.vehicles)) v->afterStep();
    // Every manifold is read before endStep, because contact handlers may remove objects, and
    // their manifolds with them.
    m.gatherContacts();
    m.contacts.endStep();
}

// Describes one side of a contact; false means the contact is to be ignored. body is set only when
// the side is a body.
bool PhysicsWorld::Impl::sideOf(const btCollisionObject* co, int index, ContactSide& side, bool& trigger,
                                BodyRecord*& body) const {
    body = nullptr;
    if (co->getUserIndex() == kBodyRecord) {
        body = static_cast<BodyRecord*>(co->getUserPointer());
        side.object = &body->component->object();
        side.serial = body->serial;
        trigger = false;
    } else if (co->getUserIndex() == kColliderRecord) {
        const auto* rec = static_cast<const ColliderRecord*>(co->getUserPointer());
        side.object = &rec->component->object();
        // The object's serial, not the collider's: several colliders on one object then count as
        // the same side, and the pair enters once.
        side.serial = rec->objectSerial;
        trigger = rec->component->isTrigger();
    } else {
        return false;
    }
    if (side.object->destroyed()) return false;
    if (const ColliderRecord* c = colliderOf(co, index)) {
        side.collider = &c->component->object();
        side.colliderSerial = c->serial;
    } else {
        side.collider = side.object;
        // Zero stands for no collider, since collider serials start at 1.
        side.colliderSerial = 0;
    }
    return true;
}

void PhysicsWorld::Impl::gatherContacts() {
    contacts.beginStep();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // Bullet keeps a manifold while the bounding boxes overlap, so one without points is a
        // pair that is near but not touching.
        if (m->getNumContacts() == 0) continue;
        // One point is enough to show a touch; its indexes name the child shape on each side for
        // colliderOf.
        const btManifoldPoint& p = m->getContactPoint(0);
        ContactSide a, b;
        bool triggerA = false, triggerB = false;
        BodyRecord *bodyA = nullptr, *bodyB = nullptr;
        if (!sideOf(m->getBody0(), p.m_index0, a, triggerA, bodyA)) continue;
        if (!sideOf(m->getBody1(), p.m_index1, b, triggerB, bodyB)) continue;
        if (triggerA && triggerB) continue;
        if (triggerA || triggerB) {
            // Bullet may list the pair either way round, but the tracker wants the visitor first:
            // with the trigger in b, volume is b and other is a.
            const ContactSide& volume = triggerA ? a : b;
            const ContactSide& other = triggerA ? b : a;
            BodyRecord* otherBody = triggerA ? bodyB : bodyA;
            // A body's own trigger volumes do not report the body.
            if (otherBody && ownerOf(*volume.object) == otherBody) continue;
            contacts.touchTrigger(other, volume);
        } else {
            contacts.touchSolid(a, b);
        }
    }
}

void PhysicsWorld::parentChanged(World&, SceneObject& object) {
    // Colliders on the object and below may now belong to another body, or to none.
    impl_->queueBelow(object);
}

void PhysicsWorld::objectDestroyed(World&, SceneObject& object) {
    impl_->contacts.objectDestroyed(object);
    // A later object may get the same address and must not inherit this one's serial.
    impl_->objectSerials.erase(&object);
}

// ---- queries ----

namespace {

// Keeps a reference to the options, so it must not outlive them; the queries below build it just
// for the cast.
struct QueryFilter : RayFilter {
    const RayOptions& options;
    explicit QueryFilter(const RayOptions& o) : options(o) {}
    bool accept(const btCollisionObject& co) const override {
        const btBroadphaseProxy* proxy = co.getBroadphaseHandle();
        const bool sightOnly = proxy && proxy->m_collisionFilterGroup == kSightGroup;
        // Sight-only colliders are decided by their own option alone; hitTriggers has no say over
        // them.
        if (sightOnly) {
            if (!options.hitSightOnly) return false;
        } else if (!options.hitTriggers && !co.hasContactResponse()) {
            return false;
        }
        // Bullet does not count kinematic objects as static, so they are left out here too.
        if (options.staticOnly && !co.isStaticObject()) return false;
        const SceneObject* o = objectOf(&co);
        if (!o || o->destroyed()) return false;
        return !options.ignore || !isWithin(o, options.ignore);
    }
};

std::optional<RayHit> hitOf(const RayResult& r, float maxDistance) {
    if (!r.hit()) return std::nullopt;
    RayHit hit;
    // Names the single collider hit, so for a compound body the object and tag are those of the
    // child, not of the body.
    ColliderRecord* c = colliderOf(r.object, r.childIndex);
    hit.collider = c ? c->component : nullptr;
    hit.object = c ? &c->component->object() : objectOf(r.object);
    if (!hit.object) return std::nullopt;
    hit.tag = hit.object->tag();
    // The fraction runs along the whole ray: 0.25 of a 40 unit ray is a distance of 10.
    hit.distance = r.fraction * maxDistance;
    hit.point = toGlm(r.point);
    hit.normal = toGlm(r.normal);
    return hit;
}

}  // namespace

std::optional<RayHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            const RayOptions& options) {
    const float len = glm::length(direction);
    // Too short a direction cannot be normalised. The negated comparison also turns away a NaN
    // distance.
    if (len < 1e-6f || !(maxDistance > 0.0f)) return std::nullopt;
    impl_->sync();
    const btVector3 from = toBt(origin);
    const btVector3 to = from + toBt(direction / len) * maxDistance;
    return hitOf(castRay(impl_->dynamics, from, to, QueryFilter(options)), maxDistance);
}

// Casts in batches from fixed arrays, without heap storage for the bundle: 40 rays go as 16, 16
// and 8.
void PhysicsWorld::raycasts(glm::vec3 origin, std::span<const RayQuery> rays, std::span<std::optional<RayHit>> hits,
                            const RayOptions& options) {
    constexpr std::size_t kMost = 16;
    const btVector3 from = toBt(origin);
    btVector3 to[kMost];
    RayResult results[kMost];
    std::size_t index[kMost];
    std::size_t n = 0;
    auto cast = [&] {
        if (n == 0) return;
        impl_->sync();
        castRays(impl_->dynamics, from, to, n, QueryFilter(options), results);
        // Refused rays take no slot, so index leads back: if ray 1 of three is refused, slot 1
        // holds ray 2 and fills hits[2].
        for (std::size_t k = 0; k < n; ++k) hits[index[k]] = hitOf(results[k], rays[index[k]].maxDistance);
        n = 0;
    };
    for (std::size_t i = 0; i < rays.size() && i < hits.size(); ++i) {
        // Clears what the caller left there, so a refused ray reads as a miss.
        hits[i].reset();
        const float len = glm::length(rays[i].direction);
        if (len < 1e-6f || !(rays[i].maxDistance > 0.0f)) continue;
        // The same end as raycast works out, to the bit.
        to[n] = from + toBt(rays[i].direction / len) * rays[i].maxDistance;
        index[n++] = i;
        // Must empty the arrays as soon as they are full, or the next ray would be written past
        // their end.
        if (n == kMost) cast();
    }
    // Casts the last, partly filled batch; after exactly 16 rays n is 0 and this does nothing.
    cast();
}

std::optional<RayHit> PhysicsWorld::raycastDown(glm::vec3 origin, float maxDistance, const SceneObject* ignore) {
    // The defaults stand apart from ignore, so trigger volumes are hit and sight-only colliders
    // are not.
    RayOptions options;
    options.ignore = ignore;
    return raycast(origin, glm::vec3(0, -1, 0), maxDistance, options);
}

}  // namespace engine
