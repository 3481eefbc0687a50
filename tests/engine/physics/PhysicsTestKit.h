#pragma once
// Small scenes for the physics tests: a ground, boxes, volumes, and a component that writes down
// every contact it is told of.

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <string>
#include <vector>

namespace physicstest {

// Writes "enter:Other", "exit:Other" and "begin:Other" into a journal.
struct ContactJournal : engine::Component {
    std::vector<std::string> events;
    void onTriggerEnter(engine::SceneObject& other) override { events.push_back("enter:" + other.name()); }
    void onTriggerExit(engine::SceneObject& other) override { events.push_back("exit:" + other.name()); }
    void onCollisionBegin(engine::SceneObject& other) override { events.push_back("begin:" + other.name()); }
    int count(const std::string& e) const {
        int n = 0;
        for (const auto& x : events) n += x == e ? 1 : 0;
        return n;
    }
};

// A static slab whose top is at y = 0.
inline engine::SceneObject& ground(engine::World& w, float size = 200.0f) {
    engine::SceneObject& g = w.createObject("Ground");
    g.setTag("Road");
    g.transform().position = {0, -0.5f, 0};
    g.addComponent<engine::Collider>(engine::ColliderShape::box({size, 1, size}));
    return g;
}

inline engine::SceneObject& box(engine::World& w, const std::string& name, glm::vec3 position, glm::vec3 size,
                                engine::BodyType type = engine::BodyType::Dynamic, float mass = 1.0f) {
    engine::SceneObject& o = w.createObject(name);
    o.transform().position = position;
    o.addComponent<engine::RigidBody>(type, mass);
    o.addComponent<engine::Collider>(engine::ColliderShape::box(size));
    return o;
}

// A static trigger volume.
inline engine::SceneObject& volume(engine::World& w, const std::string& name, glm::vec3 position, glm::vec3 size) {
    engine::SceneObject& o = w.createObject(name);
    o.setTag(name);
    o.transform().position = position;
    o.addComponent<engine::Collider>(engine::ColliderShape::box(size), true);
    return o;
}

inline void steps(engine::World& w, int n) {
    for (int i = 0; i < n; ++i) w.step(0.02f);
}

}  // namespace physicstest
