/*
 * Builds the objects the physics tests share, inside a World the test owns, and returns references
 * to them so that a test can add journals or change settings before stepping. Bodies and colliders
 * are attached here, time is advanced in fixed slices, and contacts come back as strings in the
 * order they were delivered. The car needs the vehicle component in place before its wheels,
 * because their mounting height is worked out from its suspension settings.
 */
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
    // Kept in order of arrival, so comparing the whole vector catches repeats and wrong order as
    // well as missing events.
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
    // The slab is 1 m thick, so a centre at -0.5 puts its top at 0.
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
    // Tag and name are the same, so a ray test can recognise the volume by the tag in its hit.
    o.setTag(name);
    o.transform().position = position;
    o.addComponent<engine::Collider>(engine::ColliderShape::box(size), true);
    return o;
}

// One call covers 0.02 s, the length of a fixed step, so n calls give n physics steps at normal
// time scale.
inline void steps(engine::World& w, int n) {
    for (int i = 0; i < n; ++i) w.step(0.02f);
}

}  // namespace physicstest

#include "engine/physics/VehiclePhysics.h"

namespace physicstest {

// A plain four-wheeled car, 1.2 t, 4 m long, standing on its wheels at `at` facing -Z.
inline engine::SceneObject& car(engine::World& w, glm::vec3 at = {0, 0, 0}) {
    return w.instantiate([&](engine::World& world) -> engine::SceneObject& {
        engine::SceneObject& root = world.createObject("Car");
        root.transform().position = at;
        auto& body = root.addComponent<engine::RigidBody>(engine::BodyType::Dynamic, 1200.0f);
        // Lower than the shell, which spans 0.5 to 1.3 m, so the car is hard to tip over.
        body.setCenterOfMass({0, 0.4f, 0});
        engine::SceneObject& shell = world.createObject("Shell", &root);
        shell.addComponent<engine::Collider>(engine::ColliderShape::box({1.8f, 0.8f, 4.0f})).setCenter({0, 0.9f, 0});
        auto& v = root.addComponent<engine::VehiclePhysics>();
        v.maxSpeed = 80.0f;
        v.engineTorque = 300.0f;
        v.brakeForce = 3000.0f;
        // Mounting height at which the car already rests at its origin: wheel radius plus spring
        // length, less the sag under its own weight. The mass cancels out; a stiffness of 25, for
        // example, would give a sag of 9.81 / 100, about 0.098 m.
        const float top = 0.35f + v.suspensionRestLength - 9.81f / (4.0f * v.suspensionStiffness);
        int i = 0;
        for (float z : {-1.3f, 1.3f})
            for (float x : {-0.75f, 0.75f}) {
                engine::WheelSetup wheel;
                wheel.position = {x, top, z};
                wheel.radius = 0.35f;
                // The car faces -Z, so negative z is the front axle: front wheels steer, rear
                // wheels drive and take the handbrake.
                wheel.steered = z < 0;
                wheel.driven = z > 0;
                wheel.handbrake = z > 0;
                // Numbered front left, front right, rear left, rear right, as x runs inside z.
                wheel.visual.reset(&world.createObject("Wheel" + std::to_string(i++), &root));
                v.addWheel(wheel);
            }
        return root;
    });
}

}  // namespace physicstest
