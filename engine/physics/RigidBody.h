#pragma once
// A body the physics world moves (dynamic), moves only as code places it (kinematic), or never
// moves (static). Its shape is every Collider on its object and on children that have no body of
// their own, so a truck made of several boxes and a tank is one body.
//
// Transforms: the scene object's world transform drives static and kinematic bodies, and a dynamic
// body that code moves is carried there (keeping its velocity); after each physics step a dynamic
// body writes its pose back to the object.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

class btRigidBody;

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BodyRecord;
}

enum class BodyType { Static, Dynamic, Kinematic };

class RigidBody : public Component {
public:
    explicit RigidBody(BodyType type = BodyType::Dynamic, float mass = 1.0f);

    BodyType type() const { return type_; }
    // Switching type keeps the body where it is and clears its velocities.
    void setType(BodyType type);
    bool isKinematic() const { return type_ == BodyType::Kinematic; }
    // Pausing freezes the truck this way: kinematic <-> dynamic.
    void setKinematic(bool kinematic) { setType(kinematic ? BodyType::Kinematic : BodyType::Dynamic); }

    float mass() const { return mass_; }
    void setMass(float mass);

    // Linear drag as most engines define it: every step divides the velocity by 1 + drag * dt.
    // 0 is none; 7 brings a heavy truck to a quick stop.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);

    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);

    // Where the mass sits, relative to the object's origin in its own frame. A low centre keeps a
    // tall vehicle upright.
    glm::vec3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(glm::vec3 offset);

    bool rotationFrozen() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);

    // Sweeps fast bodies so that they cannot step through thin walls.
    bool continuousCollision() const { return continuous_; }
    void setContinuousCollision(bool on);

    // A body that may sleep stops being simulated once at rest; vehicles must stay awake.
    bool sleepingAllowed() const { return sleepingAllowed_; }
    void setSleepingAllowed(bool allowed);
    bool isSleeping() const;

    glm::vec3 velocity() const;
    void setVelocity(glm::vec3 velocity);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(glm::vec3 velocity);
    // Forces last for the next physics step; impulses change the velocity at once.
    void addForce(glm::vec3 force);
    void addImpulse(glm::vec3 impulse);
    void addTorque(glm::vec3 torque);

    // The Bullet body while it exists (the component is enabled); for engine code such as the
    // vehicle. Null otherwise.
    btRigidBody* bulletBody() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;

    BodyType type_;
    float mass_;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool freezeRotation_ = false;
    bool continuous_ = false;
    bool sleepingAllowed_ = true;
    glm::vec3 centerOfMass_{0.0f};
    glm::vec3 velocity_{0.0f};  // kept while there is no Bullet body
    glm::vec3 angularVelocity_{0.0f};
    PhysicsWorld* physics_ = nullptr;  // set while registered
    physics_detail::BodyRecord* record_ = nullptr;
};

}  // namespace engine
