#pragma once
// A collider gives its scene object a shape in the physics world. Colliders below a RigidBody (on
// its object or on children without a body of their own) form that body's one compound shape;
// a collider with no body above it is a static piece of the world. A trigger collider is a volume
// that reports what enters and leaves it and stops nothing. A sight-only collider (static pieces
// only) is seen by nothing but the ray queries that ask for it: it stops, touches and reports
// nothing; a camera uses such shapes to keep leafy crowns and awnings out of its view.

#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"

#include <glm/glm.hpp>

namespace engine {

class PhysicsWorld;
class RigidBody;
namespace physics_detail {
struct ColliderRecord;
}

class Collider : public Component {
public:
    explicit Collider(ColliderShape shape = {}, bool trigger = false);

    const ColliderShape& shape() const { return shape_; }
    void setShape(ColliderShape shape);

    // Offset of the shape's centre from the object's origin, in the object's own frame.
    glm::vec3 center() const { return center_; }
    void setCenter(glm::vec3 center);

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);

    bool isSightOnly() const { return sightOnly_; }
    void setSightOnly(bool sightOnly);

    float friction() const { return friction_; }
    void setFriction(float friction);
    float restitution() const { return restitution_; }
    void setRestitution(float restitution);
    // How hard the shape is to roll along what it rests on, as a lever in metres: a fallen post
    // or cone rolls to a stop instead of rolling on for ever on a flat yard. 0 rolls freely.
    float rollingFriction() const { return rollingFriction_; }
    void setRollingFriction(float rollingFriction);

    // The body this collider is part of, if any (the nearest RigidBody above it).
    RigidBody* attachedBody() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    void changed();

    ColliderShape shape_;
    glm::vec3 center_{0.0f};
    bool trigger_ = false;
    bool sightOnly_ = false;
    float friction_ = 0.6f;
    float restitution_ = 0.0f;
    float rollingFriction_ = 0.0f;
    PhysicsWorld* physics_ = nullptr;  // set while registered
    physics_detail::ColliderRecord* record_ = nullptr;
};

}  // namespace engine
