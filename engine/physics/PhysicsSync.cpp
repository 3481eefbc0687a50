// Scene -> Bullet before each step (new bodies, moved objects, changed shapes and settings) and
// Bullet -> scene after it (dynamic bodies' poses).

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRay.h"
#include "engine/physics/PhysicsShapes.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

using namespace physics_detail;

namespace physics_detail {

bool SeenPose::same(const glm::vec3& p, const glm::quat& r) const {
    if (!valid) return false;
    const glm::vec3 d = p - position;
    if (glm::dot(d, d) > 1e-10f) return false;
    // Relative to the two lengths: a rotation read back from Bullet is unit only to a few parts in
    // ten million, and taking that for a move would wake a resting body at every step.
    const float lengths = std::sqrt(glm::dot(r, r) * glm::dot(rotation, rotation));
    return std::abs(glm::dot(r, rotation)) > (1.0f - 1e-7f) * lengths;
}

float dampingFor(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}

btTransform bodyFrame(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale,
                      const glm::vec3& centerOfMass) {
    return toBt(position + rotation * (centerOfMass * scale), rotation);
}

}  // namespace physics_detail

namespace {

bool sameScale(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    return d.x < 1e-5f && d.y < 1e-5f && d.z < 1e-5f;
}

// A lone part whose frame matches its body's to within rounding is used as the body's shape
// itself. Rounding grows with the distance from the world's origin (a hundredth of a millimetre
// at 100 m), and a needless compound both costs more to collide and lets a standing post rock.
bool nearIdentity(const btTransform& t) {
    if (t.getOrigin().length2() > 1e-8f) return false;
    return std::abs(t.getRotation().getW()) > 1.0f - 1e-6f;
}

bool sameTransform(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    return std::abs(a.getRotation().dot(b.getRotation())) > 1.0f - 1e-7f;
}

// Where a collider sits: its centre in the world, its object's rotation and scale.
struct ColliderPose {
    glm::vec3 center;
    glm::quat rotation;
    glm::vec3 scale;
};

// Whether code can have moved the body's object or one of its parts since `stamp`.
bool movedSince(const BodyRecord& r, std::uint64_t stamp) {
    if (r.component->object().poseStamp() > stamp) return true;
    for (const ColliderRecord* part : r.parts)
        if (part->component->object().poseStamp() > stamp) return true;
    return false;
}

ColliderPose poseOf(const Collider& c) {
    const SceneObject& o = c.object();
    const glm::vec3 scale = o.worldScale();
    const glm::quat rot = o.worldRotation();
    return {o.worldPosition() + rot * (c.center() * scale), rot, scale};
}

}  // namespace

bool PhysicsWorld::Impl::alreadyInSync() const {
    // Nothing can have moved since the last sync, no record came, went or changed, and that sync
    // left everything in the world as its object stood: a sync now would find nothing to do. The
    // camera's rays in one frame, and the queries between two steps, mostly meet this.
    if (world.poseClock() != syncedClock || topologyDirty || !unassigned.empty() || loneGroupsStale || lonesUnsteady)
        return false;
    for (const auto& b : bodies)
        if (!b->removed && (!b->inWorld || !b->pose.valid || b->shapeDirty || b->settingsDirty)) return false;
    return true;
}

void PhysicsWorld::Impl::sync() {
    if (alreadyInSync()) return;
    syncedClock = world.poseClock();
    if (topologyDirty) {
        assign();
    } else if (!unassigned.empty()) {
        std::vector<ColliderRecord*> waiting;
        waiting.swap(unassigned);
        for (ColliderRecord* r : waiting) {
            r->queued = false;
            if (!r->removed) assign(*r);
        }
    }
    dropRemoved();
    for (auto& b : bodies)
        if (!b->removed) syncBody(*b);
    syncLones();
}

void PhysicsWorld::Impl::regroupLones() {
    loneGroupsStale = false;
    loneGroups.clear();
    std::unordered_map<const SceneObject*, std::size_t> at;
    for (std::size_t i = 0; i < lones.size(); ++i) {
        const SceneObject* root = lones[i].object;
        while (root->parent()) root = root->parent();
        auto [it, added] = at.try_emplace(root, loneGroups.size());
        if (added) loneGroups.push_back({root, {}, true});
        loneGroups[it->second].members.push_back(i);
    }
}

void PhysicsWorld::Impl::syncLones() {
    const std::uint64_t now = world.poseClock();
    if (loneGroupsStale) regroupLones();  // every group starts unsteady: all are looked at once
    lonesUnsteady = false;
    for (LoneGroup& g : loneGroups) {
        if (!g.unsteady && g.root->subtreeStamp() <= lonesSyncedAt) continue;
        g.unsteady = false;
        for (std::size_t i : g.members) {
            Lone& l = lones[i];
            if (!l.steady || l.object->destroyed() || l.object->poseStamp() > l.syncedAt) syncLone(l);
            if (!l.steady && !l.object->destroyed()) g.unsteady = true;
        }
        lonesUnsteady = lonesUnsteady || g.unsteady;
    }
    lonesSyncedAt = now;
}

void PhysicsWorld::Impl::queue(ColliderRecord& r) {
    loneGroupsStale = true;  // it may change groups, or stop or start standing alone
    if (r.queued || r.removed) return;
    r.queued = true;
    unassigned.push_back(&r);
}

void PhysicsWorld::Impl::queueBelow(SceneObject& o) {
    for (Collider* c : o.getComponentsInChildren<Collider>(true))
        if (c->record_) queue(*c->record_);
}

void PhysicsWorld::Impl::dropRemoved() {
    // Nothing refers to a removed record any more but the lists: the queue was emptied above.
    if (removedBodies * 2 > bodies.size()) {
        std::erase_if(bodies, [](const std::unique_ptr<BodyRecord>& b) { return b->removed; });
        removedBodies = 0;
    }
    if (removedColliders * 2 > colliders.size()) {
        std::erase_if(colliders, [](const std::unique_ptr<ColliderRecord>& c) { return c->removed; });
        removedColliders = 0;
    }
}

BodyRecord* PhysicsWorld::Impl::ownerOf(SceneObject& o) const {
    for (SceneObject* at = &o; at; at = at->parent())
        if (auto* rb = at->getComponent<RigidBody>(); rb && rb->record_) return rb->record_;
    return nullptr;
}

void PhysicsWorld::Impl::assign() {
    topologyDirty = false;
    loneGroupsStale = true;
    for (ColliderRecord* r : unassigned) r->queued = false;
    unassigned.clear();
    for (auto& up : colliders)
        if (!up->removed) assign(*up);
}

void PhysicsWorld::Impl::assign(ColliderRecord& r) {
    BodyRecord* want = r.component->isTrigger() ? nullptr : ownerOf(r.component->object());
    if (want == r.owner && (want || r.lone)) return;
    detach(r);
    if (want) {
        r.owner = want;
        auto at = std::lower_bound(want->parts.begin(), want->parts.end(), r.serial,
                                   [](const ColliderRecord* p, std::uint64_t s) { return p->serial < s; });
        want->parts.insert(at, &r);
        want->shapeDirty = true;
    } else {
        makeLone(r);
    }
}

void PhysicsWorld::Impl::detach(ColliderRecord& r) {
    if (r.owner) {
        std::erase(r.owner->parts, &r);
        r.owner->shapeDirty = true;
        // Its compound still points at this collider's shape: out of the world until rebuilt.
        takeOut(*r.owner);
        r.owner = nullptr;
    }
    if (r.lone) {
        takeOut(r);
        r.lone.reset();
        // Out of the list of lone colliders; the last one takes its place.
        Lone& at = lones[r.loneSlot];
        at = lones.back();
        at.record->loneSlot = r.loneSlot;
        lones.pop_back();
        loneGroupsStale = true;
    }
}

void PhysicsWorld::Impl::makeLone(ColliderRecord& r) {
    const ColliderPose p = poseOf(*r.component);
    if (!buildShape(r, p.scale, true)) return;
    r.lone = std::make_unique<btCollisionObject>();
    r.lone->setCollisionShape(r.shape.get());
    r.lone->setUserPointer(&r);
    r.lone->setUserIndex(kColliderRecord);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (r.component->isTrigger() || r.component->isSightOnly()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.lone->setCollisionFlags(flags);
    r.lone->setFriction(r.component->friction());
    r.lone->setRestitution(r.component->restitution());
    r.lone->setRollingFriction(r.component->rollingFriction());
    r.lone->setWorldTransform(toBt(p.center, p.rotation));
    r.pose = {p.center, p.rotation, p.scale, true};
    r.loneSlot = lones.size();
    // Not steady until it is in the world; the first sync puts it there.
    lones.push_back({&r.component->object(), &r, world.poseClock(), false});
    loneGroupsStale = true;
}

void PhysicsWorld::Impl::takeOut(BodyRecord& r) {
    if (!r.inWorld) return;
    dynamics.removeRigidBody(r.body.get());
    r.inWorld = false;
}

void PhysicsWorld::Impl::takeOut(ColliderRecord& r) {
    if (!r.inWorld || !r.lone) return;
    dynamics.removeCollisionObject(r.lone.get());
    r.inWorld = false;
}

void PhysicsWorld::Impl::putIn(BodyRecord& r) {
    if (r.inWorld) return;
    int group = kDynamicGroup, mask = kDynamicMask;
    switch (r.component->type()) {
        case BodyType::Static:
            group = kStaticGroup;
            mask = kStaticMask;
            break;
        case BodyType::Kinematic:
            group = kKinematicGroup;
            mask = kKinematicMask;
            break;
        case BodyType::Dynamic: break;
    }
    dynamics.addRigidBody(r.body.get(), group, mask);
    r.inWorld = true;
}

void PhysicsWorld::Impl::putIn(ColliderRecord& r) {
    if (r.inWorld || !r.lone) return;
    if (r.component->isTrigger() && !r.component->isSightOnly()) {
        dynamics.addCollisionObject(r.lone.get(), kTriggerGroup, kTriggerMask);
    } else {
        if (r.component->isSightOnly())
            dynamics.addCollisionObject(r.lone.get(), kSightGroup, kSightMask);
        else
            dynamics.addCollisionObject(r.lone.get(), kStaticGroup, kStaticMask);
        // A resting static piece: Bullet leaves its bounding box alone at each step (only active
        // objects are updated), and moving bodies still collide with it. Triggers stay active so
        // that a body resting inside one keeps its contact.
        r.lone->forceActivationState(ISLAND_SLEEPING);
    }
    r.inWorld = true;
}

// Static pieces are most of a level and almost never move: sync() calls this only for one that is
// new, destroyed, or that code may have moved since it was last synced (see SceneObject::poseStamp).
void PhysicsWorld::Impl::syncLone(Lone& l) {
    ColliderRecord& r = *l.record;
    const SceneObject& o = *l.object;
    l.steady = false;
    if (o.destroyed()) {
        takeOut(r);  // goes for good when its component is freed at the end of the frame
        return;
    }
    const std::uint64_t now = world.poseClock();
    const ColliderPose p = poseOf(*r.component);
    if (!sameScale(p.scale, r.builtScale)) {
        takeOut(r);
        if (!buildShape(r, p.scale, true)) return;
        r.lone->setCollisionShape(r.shape.get());
        r.pose.valid = false;
    }
    if (!r.pose.same(p.center, p.rotation)) {
        r.lone->setWorldTransform(toBt(p.center, p.rotation));
        if (r.inWorld) dynamics.updateSingleAabb(r.lone.get());
        r.pose = {p.center, p.rotation, p.scale, true};
    }
    putIn(r);
    l.syncedAt = now;
    l.steady = r.inWorld && r.pose.valid;
}

void PhysicsWorld::Impl::syncBody(BodyRecord& r) {
    RigidBody& rb = *r.component;
    SceneObject& o = rb.object();
    if (o.destroyed()) {
        takeOut(r);
        return;
    }
    if (r.inWorld && r.pose.valid && !r.shapeDirty && !r.settingsDirty && !movedSince(r, r.syncedAt)) return;
    const std::uint64_t now = world.poseClock();
    const glm::vec3 pos = o.worldPosition();
    const glm::quat rot = o.worldRotation();
    const glm::vec3 scale = o.worldScale();
    const btTransform frame = bodyFrame(pos, rot, scale, rb.centerOfMass());

    // Parts that moved or grew within the body (an animated child, a scaled truck).
    if (!r.shapeDirty) {
        const btTransform inv = frame.inverse();
        for (std::size_t i = 0; i < r.parts.size() && !r.shapeDirty; ++i) {
            ColliderRecord& part = *r.parts[i];
            const ColliderPose p = poseOf(*part.component);
            if (!sameScale(p.scale, part.builtScale)) {
                r.shapeDirty = true;
                break;
            }
            const btTransform local = inv * toBt(p.center, p.rotation);
            if (sameTransform(local, part.partTransform)) continue;
            part.partTransform = local;
            if (r.compound)
                r.compound->updateChildTransform(static_cast<int>(i), local, true);
            else
                r.shapeDirty = true;  // a single shape used directly can no longer be
        }
    }
    if (r.shapeDirty) rebuildBody(r);
    if (r.settingsDirty) {
        takeOut(r);
        applySettings(r);
    }
    if (!r.pose.same(pos, rot) || !sameScale(scale, r.pose.scale)) {
        // Code placed the object: the body follows (a dynamic one keeps its velocity; Bullet
        // derives a kinematic one's velocity from the move, so it pushes what it meets).
        r.body->setWorldTransform(frame);
        if (rb.type() != BodyType::Kinematic) r.body->setInterpolationWorldTransform(frame);
        if (rb.type() == BodyType::Dynamic) r.body->activate(true);
        if (r.inWorld) dynamics.updateSingleAabb(r.body.get());
        r.pose = {pos, rot, scale, true};
    }
    putIn(r);
    r.syncedAt = now;
}

void PhysicsWorld::Impl::rebuildBody(BodyRecord& r) {
    takeOut(r);
    RigidBody& rb = *r.component;
    const SceneObject& o = rb.object();
    const btTransform inv =
        bodyFrame(o.worldPosition(), o.worldRotation(), o.worldScale(), rb.centerOfMass()).inverse();
    const bool concave = rb.type() == BodyType::Static;
    std::vector<ColliderRecord*> usable;
    for (ColliderRecord* part : r.parts) {
        const ColliderPose p = poseOf(*part->component);
        const bool wantConcave = concave && part->component->shape().type == ShapeType::Mesh;
        if (!part->shape || !sameScale(p.scale, part->builtScale) || part->builtConcave != wantConcave)
            buildShape(*part, p.scale, concave);
        part->partTransform = inv * toBt(p.center, p.rotation);
        if (part->shape) usable.push_back(part);
    }
    btCollisionShape* shape = &r.empty;
    std::unique_ptr<btCompoundShape> compound;
    // The parts list must match the compound's children one to one, so that a contact's child
    // index names its collider. A part without a shape (an empty mesh, already reported) stays
    // out until its collider changes.
    if (usable.size() != r.parts.size()) r.parts = usable;
    if (r.parts.size() == 1 && nearIdentity(r.parts[0]->partTransform)) {
        shape = r.parts[0]->shape.get();
    } else if (!r.parts.empty()) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(r.parts.size()));
        for (ColliderRecord* part : r.parts) compound->addChildShape(part->partTransform, part->shape.get());
        shape = compound.get();
    }
    r.body->setCollisionShape(shape);
    r.compound = std::move(compound);
    r.minExtent = minExtent(*shape);
    r.shapeDirty = false;
    r.settingsDirty = true;
}

void PhysicsWorld::Impl::applySettings(BodyRecord& r) {
    RigidBody& rb = *r.component;
    btRigidBody& b = *r.body;
    int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    if (rb.type() == BodyType::Dynamic) {
        const float mass = std::max(rb.mass(), 1e-3f);
        if (b.getCollisionShape() != &r.empty) b.getCollisionShape()->calculateLocalInertia(mass, inertia);
        b.setMassProps(mass, inertia);
        b.setCollisionFlags(flags);
    } else {
        b.setMassProps(0.0f, inertia);
        flags |= rb.type() == BodyType::Kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                  : btCollisionObject::CF_STATIC_OBJECT;
        b.setCollisionFlags(flags);
    }
    b.updateInertiaTensor();
    b.setDamping(dampingFor(rb.drag(), dt), dampingFor(rb.angularDrag(), dt));
    const float free = rb.rotationFrozen() ? 0.0f : 1.0f;
    b.setAngularFactor(btVector3(free, free, free));
    if (rb.rotationFrozen()) b.setAngularVelocity(btVector3(0, 0, 0));
    if (rb.useGravity()) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(dynamics.getGravity());
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    if (rb.type() != BodyType::Dynamic || !rb.sleepingAllowed())
        b.forceActivationState(DISABLE_DEACTIVATION);
    else if (b.getActivationState() == DISABLE_DEACTIVATION)
        b.forceActivationState(ACTIVE_TAG);
    b.activate(true);
    // Bullet sweeps only convex shapes itself; compound bodies are guarded in guardFastBodies.
    if (rb.continuousCollision() && b.getCollisionShape()->isConvex()) {
        b.setCcdMotionThreshold(r.minExtent * 0.5f);
        b.setCcdSweptSphereRadius(r.minExtent * 0.4f);
    } else {
        b.setCcdMotionThreshold(0.0f);
    }
    if (!r.parts.empty()) {
        b.setFriction(r.parts[0]->component->friction());
        b.setRestitution(r.parts[0]->component->restitution());
        b.setRollingFriction(r.parts[0]->component->rollingFriction());
    }
    const int type = static_cast<int>(rb.type());
    if (r.appliedType < 0 && rb.type() == BodyType::Dynamic) {
        // Velocities given before the body existed.
        b.setLinearVelocity(toBt(rb.velocity_));
        if (!rb.rotationFrozen()) b.setAngularVelocity(toBt(rb.angularVelocity_));
    } else if (r.appliedType != type) {
        // A body switched between kinematic and dynamic stays where it is, at rest.
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.setInterpolationWorldTransform(b.getWorldTransform());
        b.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        b.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        b.clearForces();
    }
    r.appliedType = type;
    r.settingsDirty = false;
}

namespace {

constexpr btScalar kSweepFrom = 0.05f;  // metres per step
constexpr btScalar kSweepGap = 0.01f;   // metres left between a swept part and what it meets

// Finds the first solid surface a fast body's part would run into during this step.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    btVector3 motion;
    SweepCallback(const btCollisionObject* me, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self(me), motion(to - from) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (co == self || !co->hasContactResponse()) return false;
        // A lighter body that moves (a lamp post, a cone) is pushed aside by the ordinary contact;
        // walling the sweep off at it would stop a truck dead at a post it should knock over.
        const auto* other = btRigidBody::upcast(co);
        const auto* me = btRigidBody::upcast(self);
        if (other && me && other->getInvMass() > 0 && other->getInvMass() > me->getInvMass()) return false;
        return ClosestConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
        btVector3 n = normalInWorld
                          ? result.m_hitNormalLocal
                          : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Surfaces the part slides along or moves away from do not stop it.
        if (n.dot(motion) >= -1e-3f * motion.length()) return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorld);
    }
};

// Everything but the swept body itself; each part's sweep still asks SweepCallback::needsCollision.
struct NotSelf : physics_detail::RayFilter {
    const btCollisionObject* self;
    explicit NotSelf(const btCollisionObject* me) : self(me) {}
    bool accept(const btCollisionObject& co) const override { return &co != self; }
};

}  // namespace

void PhysicsWorld::Impl::guardFastBodies(float step) {
    // Kept between steps, so a step allocates nothing.
    thread_local std::vector<const btCollisionObject*> nearby;
    for (auto& up : bodies) {
        if (up->removed) continue;
        BodyRecord& r = *up;
        RigidBody& rb = *r.component;
        if (!r.inWorld || !rb.continuousCollision() || rb.type() != BodyType::Dynamic || !r.compound) continue;
        btRigidBody& b = *r.body;
        if (!b.isActive()) continue;
        btVector3 v = b.getLinearVelocity();
        const btVector3 motion = v * step;
        const btScalar travel = motion.length();
        // Slow bodies are caught by the ordinary contacts; from a few metres a second on, a
        // step may carry a part up to and into a wall before any contact exists.
        if (travel < kSweepFrom) continue;
        const btTransform& at = b.getWorldTransform();
        // Bullet's own sweep walks the broadphase once per part; the parts of a body all move
        // together, so the broadphase is asked once for the box they sweep through between them,
        // and each part's sweep meets what lies in it, as Bullet would (what lies outside the box
        // of a part's sweep cannot stop it).
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
        for (ColliderRecord* part : r.parts) {
            if (!part->shape || !part->shape->isConvex()) continue;
            btVector3 a, c;
            part->shape->getAabb(at * part->partTransform, a, c);
            lo.setMin(a);
            hi.setMax(c);
            lo.setMin(a + motion);
            hi.setMax(c + motion);
        }
        if (lo.x() > hi.x()) continue;
        const btVector3 margin(btScalar(0.01), btScalar(0.01), btScalar(0.01));
        physics_detail::gatherRayCandidates(dynamics, lo - margin, hi + margin, NotSelf(&b), nearby);
        float nearest = 1.0f;
        btVector3 normal(0, 0, 0);
        for (ColliderRecord* part : r.parts) {
            if (!part->shape || !part->shape->isConvex()) continue;
            const btTransform from = at * part->partTransform;
            btTransform to = from;
            to.setOrigin(from.getOrigin() + motion);
            SweepCallback cb(&b, from.getOrigin(), to.getOrigin());
            const auto* cast = static_cast<const btConvexShape*>(part->shape.get());
            for (const btCollisionObject* co : nearby) {
                if (cb.m_closestHitFraction == btScalar(0)) break;  // nothing comes nearer
                auto* other = const_cast<btCollisionObject*>(co);   // Bullet's query takes it so
                if (!cb.needsCollision(other->getBroadphaseHandle())) continue;
                btCollisionWorld::objectQuerySingle(cast, from, to, other, co->getCollisionShape(),
                                                    co->getWorldTransform(), cb, btScalar(0));
            }
            if (cb.hasHit() && cb.m_closestHitFraction < nearest) {
                nearest = cb.m_closestHitFraction;
                normal = cb.m_hitNormalWorld;
            }
        }
        if (nearest >= 1.0f || normal.length2() < 1e-12f) continue;
        normal.normalize();
        // Slow the motion into the surface so that this step ends just short of it; the contact
        // of the next step takes the impact from there.
        const btScalar into = v.dot(normal);
        if (into < 0) {
            const btScalar allowed = std::max(btScalar(0), nearest - kSweepGap / travel);
            v -= normal * (into * (1.0f - allowed));
            b.setLinearVelocity(v);
        }
    }
}

void PhysicsWorld::Impl::writeBack() {
    for (auto& up : bodies) {
        if (up->removed) continue;
        BodyRecord& r = *up;
        RigidBody& rb = *r.component;
        if (!r.inWorld || rb.type() != BodyType::Dynamic || !r.body->isActive()) continue;
        SceneObject& o = rb.object();
        const btTransform& t = r.body->getWorldTransform();
        const glm::quat rot = toGlm(t.getRotation());
        const glm::vec3 scale = r.pose.valid ? r.pose.scale : o.worldScale();
        o.setWorldRotation(rot);
        o.setWorldPosition(toGlm(t.getOrigin()) - rot * (rb.centerOfMass() * scale));
        r.pose = {o.worldPosition(), o.worldRotation(), scale, true};
    }
}

}  // namespace engine
