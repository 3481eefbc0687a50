/*
 * Keeps a body's settings in the component and passes changes on to Bullet while a body exists
 * there. Enabling registers with the physics world, disabling unregisters. Setters store the value
 * first, so it survives without a Bullet body, then either write to the body directly or ask the
 * physics world to reapply settings. Forces, impulses and torques are not stored: without a record
 * they are dropped.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace engine {

using namespace physics_detail;

RigidBody::RigidBody(BodyType type, float mass) : type_(type), mass_(std::max(mass, 0.0f)) {}

void RigidBody::onEnable() { PhysicsWorld::install(world()).add(*this); }

void RigidBody::onDisable() {
    if (physics_) physics_->remove(*this);
}

btRigidBody* RigidBody::bulletBody() const { return record_ ? record_->body.get() : nullptr; }

void RigidBody::setType(BodyType type) {
    if (type == type_) return;
    type_ = type;
    // The stored copies are cleared too, so a switch made without a Bullet body also loses its
    // motion. Setting the current type again returns above and keeps the velocities.
    velocity_ = angularVelocity_ = glm::vec3(0.0f);
    if (record_) {
        record_->body->setLinearVelocity(btVector3(0, 0, 0));
        record_->body->setAngularVelocity(btVector3(0, 0, 0));
        physics_->bodySettingsChanged(*this);
    }
}

void RigidBody::setMass(float mass) {
    mass_ = std::max(mass, 0.0f);
    if (physics_) physics_->bodySettingsChanged(*this);
}

void RigidBody::setDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    if (record_) {
        const float dt = world().time().fixedDeltaTime;
        record_->body->setDamping(dampingFor(drag_, dt), dampingFor(angularDrag_, dt));
    }
}

void RigidBody::setAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    // Bullet takes both dampings in one call, so setDrag passes the new angular value along with
    // the unchanged linear one.
    setDrag(drag_);
}

void RigidBody::setUseGravity(bool use) {
    useGravity_ = use;
    if (physics_) physics_->bodySettingsChanged(*this);
}

void RigidBody::setCenterOfMass(glm::vec3 offset) {
    centerOfMass_ = offset;
    // The body's frame moves; its shape is rebuilt around the new centre.
    if (record_) record_->shapeDirty = true;
    if (record_) record_->pose.valid = false;
}

void RigidBody::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (record_) {
        const float f = freeze ? 0.0f : 1.0f;
        record_->body->setAngularFactor(btVector3(f, f, f));
        // The zero factor only blocks new torques and impulses; spin the body already has would
        // carry on unless cleared here.
        if (freeze) record_->body->setAngularVelocity(btVector3(0, 0, 0));
    }
}

void RigidBody::setContinuousCollision(bool on) {
    continuous_ = on;
    if (physics_) physics_->bodySettingsChanged(*this);
}

void RigidBody::setSleepingAllowed(bool allowed) {
    sleepingAllowed_ = allowed;
    if (physics_) physics_->bodySettingsChanged(*this);
}

bool RigidBody::isSleeping() const {
    return record_ && record_->inWorld && record_->body->getActivationState() == ISLAND_SLEEPING;
}

// Bullet's value wins while a record exists, because steps change it without touching velocity_.
glm::vec3 RigidBody::velocity() const { return record_ ? toGlm(record_->body->getLinearVelocity()) : velocity_; }

void RigidBody::setVelocity(glm::vec3 velocity) {
    if (type_ != BodyType::Dynamic) return;  // only the physics moves dynamic bodies by velocity
    velocity_ = velocity;
    if (record_) {
        record_->body->setLinearVelocity(toBt(velocity));
        // Setting a velocity does not wake a sleeping body, and Bullet does not move sleeping
        // ones.
        record_->body->activate(true);
    }
}

glm::vec3 RigidBody::angularVelocity() const {
    return record_ ? toGlm(record_->body->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(glm::vec3 velocity) {
    if (type_ != BodyType::Dynamic) return;
    // A velocity set directly bypasses the angular factor, so the freeze has to be applied here as
    // well.
    if (freezeRotation_) velocity = glm::vec3(0.0f);
    angularVelocity_ = velocity;
    if (record_) {
        record_->body->setAngularVelocity(toBt(velocity));
        record_->body->activate(true);
    }
}

void RigidBody::addForce(glm::vec3 force) {
    if (!record_ || type_ != BodyType::Dynamic) return;
    record_->body->applyCentralForce(toBt(force));
    record_->body->activate(true);
}

void RigidBody::addImpulse(glm::vec3 impulse) {
    if (!record_ || type_ != BodyType::Dynamic) return;
    // Acts through the centre of mass, so it adds no spin.
    record_->body->applyCentralImpulse(toBt(impulse));
    record_->body->activate(true);
}

void RigidBody::addTorque(glm::vec3 torque) {
    if (!record_ || type_ != BodyType::Dynamic) return;
    record_->body->applyTorque(toBt(torque));
    record_->body->activate(true);
}

}  // namespace engine
