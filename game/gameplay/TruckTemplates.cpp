#include "game/gameplay/TruckTemplates.h"

#include "game/data/Names.h"
#include "game/gameplay/TruckVisuals.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehiclePhysics.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kClearance = 0.75f;  // ground to the chassis' underside
constexpr float kChassisHeight = 1.3f;
constexpr float kCabLength = 2.2f;
constexpr float kWheelInset = 0.35f;  // the wheel's centre in from the truck's side
constexpr float kCentreOfMassHeight = 0.55f;
// The springs: how far the loaded truck sinks on them, and how far they reach and travel. The
// wheel hangs below its resting place by the sag, so it follows a kerb's drop instead of hanging
// in the air; below the travel a bump stop takes over.
constexpr float kSag = 0.16f;
constexpr float kSuspensionRest = 0.55f;
constexpr float kSuspensionTravel = 0.4f;
// Handling: the grip of the tyres at the least and the most lock of the catalogue's range.
constexpr float kLeastLock = 25.0f, kMostLock = 40.0f;
constexpr float kLeastGrip = 0.78f, kMostGrip = 0.91f;
// Body roll: how far the truck leans per g of cornering, whatever its track.
constexpr float kRollInfluence = 0.55f;  // for a track of 2 x kRollTrack
constexpr float kRollTrack = 0.8f;
constexpr float kFinalDrive = 1.58f;
// A tandem's two axles resist turning; the steered tyres are given the grip to turn it, the more
// so on a truck that handles better.
constexpr float kTandemSteerGrip = 1.08f, kTandemSteerGripPerHandling = 0.1f;
constexpr float kHandbrakeG = 0.32f;

const std::vector<TruckTemplate> kTemplates = {
    {"Truck0", 6.5f, 2.30f, 3.2f, 5500.0f, 80.0f, 1500.0f, 0.48f, 2, 3.7f, 25.0f, 3800.0f},
    {"Truck1", 7.0f, 2.35f, 3.3f, 6500.0f, 90.0f, 1900.0f, 0.50f, 2, 4.0f, 28.0f, 4100.0f},
    {"Truck2", 7.6f, 2.40f, 3.4f, 7800.0f, 100.0f, 2400.0f, 0.50f, 3, 4.1f, 31.0f, 4400.0f},
    {"Truck3", 8.2f, 2.45f, 3.5f, 9200.0f, 110.0f, 3000.0f, 0.52f, 3, 4.4f, 34.0f, 4800.0f},
    {"Truck4", 8.8f, 2.50f, 3.6f, 10800.0f, 120.0f, 3700.0f, 0.53f, 3, 4.6f, 37.0f, 5200.0f},
    {"Truck5", 9.5f, 2.55f, 3.7f, 12500.0f, 130.0f, 4500.0f, 0.55f, 3, 4.8f, 40.0f, 5700.0f},
};

constexpr float kFrontOverhang = 1.3f;
constexpr float kTandemSpread = 1.3f;  // m between the two rear axles of a three-axle truck

// Axle positions along the truck (z, forward is -z): the front axle first.
std::vector<float> axlePositions(const TruckTemplate& t) {
    const float front = -(t.length * 0.5f - kFrontOverhang);
    const float rear = front + t.wheelbase;
    if (t.axles <= 2) return {front, rear};
    return {front, rear - kTandemSpread * 0.5f, rear + kTandemSpread * 0.5f};
}

// Where the truck's handling value stands in the catalogue's range, 0 to 1.
float handlingOf(const TruckTemplate& t) {
    return std::clamp((t.steeringAngle - kLeastLock) / (kMostLock - kLeastLock), 0.0f, 1.0f);
}

void addWheels(engine::World& w, engine::SceneObject& root, engine::VehiclePhysics& vehicle, const TruckTemplate& t) {
    engine::SceneObject& wheels = w.createObject("Wheels", &root);
    const std::vector<float> axles = axlePositions(t);
    const int count = static_cast<int>(axles.size()) * 2;
    // The suspension sags under the truck's weight by g / (wheels * stiffness); place the wheels
    // so that the truck sits at its design height once it has settled.
    const float sag = kGravity / (static_cast<float>(count) * vehicle.suspensionStiffness);
    const float top = t.wheelRadius + vehicle.suspensionRestLength - sag;
    const float track = t.width * 0.5f - kWheelInset;
    int index = 0;
    for (std::size_t a = 0; a < axles.size(); ++a) {
        for (float side : {-1.0f, 1.0f}) {
            engine::SceneObject& visual = w.createObject("Wheel" + std::to_string(index++), &wheels);
            visual.transform().position = {side * track, t.wheelRadius, axles[a]};
            engine::WheelSetup wheel;
            wheel.position = {side * track, top, axles[a]};
            wheel.radius = t.wheelRadius;
            wheel.steered = a == 0;
            wheel.driven = a > 0;
            wheel.handbrake = a > 0;
            if (a == 0 && axles.size() > 2) wheel.grip = kTandemSteerGrip + kTandemSteerGripPerHandling * handlingOf(t);
            wheel.visual.reset(&visual);
            vehicle.addWheel(wheel);
        }
    }
}

engine::SceneObject& build(engine::World& w, const TruckTemplate& t, glm::vec3 position, glm::quat rotation) {
    engine::SceneObject& root = w.createObject(t.name);
    root.setTag(names::kPlayerTag);
    root.transform().position = position;
    root.transform().rotation = rotation;

    auto& body = root.addComponent<engine::RigidBody>(engine::BodyType::Dynamic, t.mass);
    body.setDrag(kTruckDrag);
    body.setAngularDrag(0.1f);
    // Well below the chassis, so a tall tanker at full lock stays on its wheels; along the truck
    // amid the axles, so every wheel carries the same load and the truck sits and lands level.
    const std::vector<float> axles = axlePositions(t);
    float axleMid = 0.0f;
    for (float z : axles) axleMid += z / static_cast<float>(axles.size());
    body.setCenterOfMass({0.0f, kCentreOfMassHeight, axleMid});
    body.setContinuousCollision(true);
    body.setSleepingAllowed(false);

    auto& vehicle = root.addComponent<engine::VehiclePhysics>();
    vehicle.maxSpeed = t.maxSpeed;
    vehicle.engineTorque = t.engineTorque;
    const int wheelCount = t.axles * 2;
    vehicle.suspensionRestLength = kSuspensionRest;
    vehicle.suspensionTravel = kSuspensionTravel;
    vehicle.suspensionStiffness = kGravity / (static_cast<float>(wheelCount) * kSag);
    // The catalogue's brake value is per tonne, so a truck with a higher value stops sooner
    // whatever it weighs; the handbrake locks the rear wheels, well short of the brake.
    vehicle.brakeForce = t.brake * t.mass / 1000.0f / static_cast<float>(wheelCount);
    vehicle.handbrakeForce = t.mass * kGravity * kHandbrakeG / static_cast<float>(wheelCount - 2);
    // Handling: the lock is the catalogue's steering angle, and a truck built to steer further
    // has the tyres and the steering to match.
    const float handling = handlingOf(t);
    vehicle.maxSteerAngle = t.steeringAngle;
    vehicle.highSpeedSteerAngle = 8.0f + 4.0f * handling;
    vehicle.steerSpeed = 70.0f + 30.0f * handling;
    vehicle.frictionSlip = kLeastGrip + (kMostGrip - kLeastGrip) * handling;
    // Enough body roll to see the truck lean into a bend, far from enough to tip it; a wider
    // track would hold the truck flatter, so it is given the same lean.
    const float track = t.width * 0.5f - kWheelInset;
    vehicle.rollInfluence = kRollInfluence * (track / kRollTrack) * (track / kRollTrack);
    vehicle.finalDrive = kFinalDrive;

    const float half = t.length * 0.5f;
    engine::SceneObject& carBody = w.createObject(names::kCarBody, &root);
    carBody.setTag(names::kCarBodyTag);
    carBody.addComponent<engine::Collider>(engine::ColliderShape::box({t.width, kChassisHeight, t.length}))
        .setCenter({0.0f, kClearance + kChassisHeight * 0.5f, 0.0f});

    const float deck = kClearance + kChassisHeight;
    engine::SceneObject& cab = w.createObject("Cab", &root);
    cab.setTag(names::kVehicleTag);
    const float cabHeight = t.height - deck;
    cab.addComponent<engine::Collider>(engine::ColliderShape::box({t.width, cabHeight, kCabLength}))
        .setCenter({0.0f, deck + cabHeight * 0.5f, -(half - kCabLength * 0.5f)});

    engine::SceneObject& tank = w.createObject("Tank", &root);
    tank.setTag(names::kVehicleTag);
    const float radius = std::min(t.width * 0.5f - 0.1f, cabHeight * 0.5f + 0.1f);
    const float tankLength = t.length - kCabLength - 0.3f;
    // A cylinder stands along its object's Y; the tank lies along the truck.
    tank.transform().position = {0.0f, deck + radius, half - 0.15f - tankLength * 0.5f};
    tank.transform().rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    tank.addComponent<engine::Collider>(engine::ColliderShape::cylinder(radius, tankLength));

    w.createObject("All Audio Sources", &root);
    w.createObject(names::kRayProbe, &root).transform().position = {0.0f, kClearance + kChassisHeight * 0.5f, 0.0f};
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

const TruckTemplate* FindTruckTemplate(const std::string& name) {
    auto it =
        std::find_if(kTemplates.begin(), kTemplates.end(), [&](const TruckTemplate& t) { return t.name == name; });
    return it == kTemplates.end() ? nullptr : &*it;
}

engine::SceneObject& BuildTruck(engine::World& world, const std::string& templateName, glm::vec3 position,
                                glm::quat rotation) {
    const TruckTemplate* t = FindTruckTemplate(templateName);
    if (!t) {
        engine::log::error("Trucks", "there is no truck template named '" + templateName + "'; building Truck0");
        t = &kTemplates.front();
    }
    return world.instantiate(
        [&](engine::World& w) -> engine::SceneObject& { return build(w, *t, position, rotation); });
}

}  // namespace game
