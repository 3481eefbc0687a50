/*
 * Keeps a collider registered with the physics world while the component is enabled. Setters store
 * the new value first, then changed() takes the collider out and adds it again; while it is
 * unregistered, the stored value simply waits for the next onEnable.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

Collider::Collider(ColliderShape shape, bool trigger) : shape_(std::move(shape)), trigger_(trigger) {}

void Collider::onEnable() { PhysicsWorld::install(world()).add(*this); }

void Collider::onDisable() {
    if (physics_) physics_->remove(*this);
}

void Collider::changed() {
    // The simplest correct change: leave the world and come back with the new geometry.
    if (!physics_) return;
    // physics_ is set only while registered, so a local copy carries the pointer across remove()
    // to the add() below.
    PhysicsWorld* physics = physics_;
    physics->remove(*this);
    physics->add(*this);
}

void Collider::setShape(ColliderShape shape) {
    shape_ = std::move(shape);
    changed();
}

void Collider::setCenter(glm::vec3 center) {
    center_ = center;
    changed();
}

void Collider::setTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    changed();
}

void Collider::setSightOnly(bool sightOnly) {
    if (sightOnly_ == sightOnly) return;
    sightOnly_ = sightOnly;
    changed();
}

void Collider::setFriction(float friction) {
    friction_ = friction;
    changed();
}

void Collider::setRestitution(float restitution) {
    restitution_ = restitution;
    changed();
}

void Collider::setRollingFriction(float rollingFriction) {
    rollingFriction_ = rollingFriction;
    changed();
}

RigidBody* Collider::attachedBody() const {
    // Starts at the collider's own object; a disabled or inactive body is passed over, so one
    // further up can still be found.
    for (SceneObject* o = &object(); o; o = o->parent())
        if (auto* rb = o->getComponent<RigidBody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

}  // namespace engine
