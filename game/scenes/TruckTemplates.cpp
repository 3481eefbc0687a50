/*
 * Builds drivable tanker trucks from a fixed table of sizes, masses and engine figures. BuildTruck
 * looks the name up and runs build() inside World::instantiate; build() makes the body and vehicle
 * first, then the chassis, cab and tank colliders, the wheels, and the visuals last. The root's
 * origin lies at ground level under the middle of the truck, and the parts are placed relative to
 * it.
 */
#include "game/scenes/TruckTemplates.h"

#include "game/scenes/TruckVisuals.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehiclePhysics.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kClearance = 0.75f;   // ground to the chassis' underside
constexpr float kChassisHeight = 1.3f;
constexpr float kCabLength = 2.2f;

// The order counts: the first entry is the fallback for unknown names, and an entry's place is the
// index handed to AddTruckVisuals. Names must be unique, and the last number, the axle count, must
// be 2 or 3.
const std::vector<TruckTemplate> kTemplates = {
    {"Truck0", 6.5f, 2.30f, 3.2f, 5500.0f, 80.0f, 1500.0f, 0.48f, 2},
    {"Truck1", 7.0f, 2.35f, 3.3f, 6500.0f, 90.0f, 1900.0f, 0.50f, 2},
    {"Truck2", 7.6f, 2.40f, 3.4f, 7800.0f, 100.0f, 2400.0f, 0.50f, 3},
    {"Truck3", 8.2f, 2.45f, 3.5f, 9200.0f, 110.0f, 3000.0f, 0.52f, 3},
    {"Truck4", 8.8f, 2.50f, 3.6f, 10800.0f, 120.0f, 3700.0f, 0.53f, 3},
    {"Truck5", 9.5f, 2.55f, 3.7f, 12500.0f, 130.0f, 4500.0f, 0.55f, 3},
};

// Axle positions along the truck (z, forward is -z): the front axle first.
std::vector<float> axlePositions(const TruckTemplate& t) {
    // Truck0 (length 6.5) gets axles at -1.95 and 1.75, Truck2 (7.6) at -2.5, 1.5 and 2.85. More
    // than three axles would still give three positions, while build() shares the brake force over
    // t.axles * 2 wheels.
    const float half = t.length * 0.5f;
    if (t.axles <= 2) return {-(half - 1.3f), half - 1.5f};
    return {-(half - 1.3f), half - 2.3f, half - 0.95f};
}

void addWheels(engine::World& w, engine::SceneObject& root, engine::VehiclePhysics& vehicle, const TruckTemplate& t) {
    engine::SceneObject& wheels = w.createObject("Wheels", &root);
    const std::vector<float> axles = axlePositions(t);
    const int count = static_cast<int>(axles.size()) * 2;
    // The suspension sags under the truck's weight by g / (wheels * stiffness); place the wheels
    // so that the truck sits at its design height once it has settled.
    const float sag = kGravity / (static_cast<float>(count) * vehicle.suspensionStiffness);
    // The settled spring is the rest length less the sag, so a mount at this height brings the
    // wheel's centre down to one radius above the ground. The vehicle's suspension values are read
    // here, so set them before this call.
    const float top = t.wheelRadius + vehicle.suspensionRestLength - sag;
    const float track = t.width * 0.5f - 0.35f;
    int index = 0;
    for (std::size_t a = 0; a < axles.size(); ++a) {
        for (float side : {-1.0f, 1.0f}) {
            engine::SceneObject& visual = w.createObject("Wheel" + std::to_string(index++), &wheels);
            visual.transform().position = {side * track, t.wheelRadius, axles[a]};
            engine::WheelSetup wheel;
            wheel.position = {side * track, top, axles[a]};
            wheel.radius = t.wheelRadius;
            // The front axle only steers; the axles behind it drive and take the handbrake.
            wheel.steered = a == 0;
            wheel.driven = a > 0;
            wheel.handbrake = a > 0;
            wheel.visual.reset(&visual);
            vehicle.addWheel(wheel);
        }
    }
}

engine::SceneObject& build(engine::World& w, const TruckTemplate& t, glm::vec3 position, glm::quat rotation) {
    engine::SceneObject& root = w.createObject(t.name);
    root.setTag("Player");
    root.transform().position = position;
    root.transform().rotation = rotation;

    auto& body = root.addComponent<engine::RigidBody>(engine::BodyType::Dynamic, t.mass);
    body.setDrag(kTruckDrag);
    body.setAngularDrag(0.1f);
    // Well below the chassis: a tall tanker at full lock stays on its wheels.
    body.setCenterOfMass({0.0f, 0.55f, 0.0f});
    body.setContinuousCollision(true);
    // A truck at rest stays in the simulation instead of being put to sleep.
    body.setSleepingAllowed(false);

    auto& vehicle = root.addComponent<engine::VehiclePhysics>();
    vehicle.maxSpeed = t.maxSpeed;
    vehicle.engineTorque = t.engineTorque;
    // Both brake forces are per wheel, so the truck's total is divided: Truck0 gets 5500 * 9.81 *
    // 0.55 / 4, about 7419, on each wheel. The handbrake leaves out the two front wheels, hence
    // wheelCount - 2.
    const int wheelCount = t.axles * 2;
    // Brakes that stop the truck at about half a g; the handbrake locks the rear wheels.
    vehicle.brakeForce = t.mass * kGravity * 0.55f / static_cast<float>(wheelCount);
    vehicle.handbrakeForce = t.mass * kGravity * 0.6f / static_cast<float>(wheelCount - 2);
    // Enough body roll to see the truck lean into a bend, far from enough to tip it.
    vehicle.rollInfluence = 0.2f;

    const float half = t.length * 0.5f;
    engine::SceneObject& carBody = w.createObject("CarBody", &root);
    carBody.setTag("CarBody");
    carBody.addComponent<engine::Collider>(engine::ColliderShape::box({t.width, kChassisHeight, t.length}))
        .setCenter({0.0f, kClearance + kChassisHeight * 0.5f, 0.0f});

    // The chassis top, at 2.05, carries the cab and tank. A template's height must exceed it, or
    // the cab's box has no height; Truck0 leaves 1.15.
    const float deck = kClearance + kChassisHeight;
    engine::SceneObject& cab = w.createObject("Cab", &root);
    cab.setTag("Vehicle");
    const float cabHeight = t.height - deck;
    cab.addComponent<engine::Collider>(engine::ColliderShape::box({t.width, cabHeight, kCabLength}))
        .setCenter({0.0f, deck + cabHeight * 0.5f, -(half - kCabLength * 0.5f)});

    engine::SceneObject& tank = w.createObject("Tank", &root);
    tank.setTag("Vehicle");
    // The tank stays 0.1 inside each flank and rises at most 0.2 above the cab. In the present
    // table the height decides: Truck0 takes min(1.05, 0.675).
    const float radius = std::min(t.width * 0.5f - 0.1f, cabHeight * 0.5f + 0.1f);
    // Leaves a gap of 0.15 behind the cab and 0.15 at the tail: Truck0's tank is 4.0 long and runs
    // from z = -0.9 to 3.1.
    const float tankLength = t.length - kCabLength - 0.3f;
    // A cylinder stands along its object's Y; the tank lies along the truck.
    tank.transform().position = {0.0f, deck + radius, half - 0.15f - tankLength * 0.5f};
    tank.transform().rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    tank.addComponent<engine::Collider>(engine::ColliderShape::cylinder(radius, tankLength));

    w.createObject("All Audio Sources", &root);
    w.createObject("RayProbe", &root).transform().position = {0.0f, kClearance + kChassisHeight * 0.5f, 0.0f};
    addWheels(w, root, vehicle, t);
    const auto& all = TruckTemplates();
    int index = 0;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].name == t.name) index = static_cast<int>(i);
    AddTruckVisuals(root, t, TruckShape{kChassisHeight, kClearance, kCabLength}, index);
    return root;
}

}  // namespace

const std::vector<TruckTemplate>& TruckTemplates() { return kTemplates; }

// The pointer leads into the constant table, so it stays valid for the run; an unknown name gives
// null.
const TruckTemplate* FindTruckTemplate(const std::string& name) {
    auto it = std::find_if(kTemplates.begin(), kTemplates.end(), [&](const TruckTemplate& t) { return t.name == name; });
    return it == kTemplates.end() ? nullptr : &*it;
}

// An unknown name is logged and still yields a truck, so callers always get an object back.
engine::SceneObject& BuildTruck(engine::World& world, const std::string& templateName, glm::vec3 position,
                                glm::quat rotation) {
    const TruckTemplate* t = FindTruckTemplate(templateName);
    if (!t) {
        engine::log::error("Trucks", "there is no truck template named '" + templateName + "'; building Truck0");
        t = &kTemplates.front();
    }
    return world.instantiate([&](engine::World& w) -> engine::SceneObject& { return build(w, *t, position, rotation); });
}

}  // namespace game
