#pragma once
// The six drivable trucks, "Truck0" (the smallest) to "Truck5" (the strongest): templates that
// build a truck in the world. The truck catalogue names a template per record.
//
// Every truck is built the same way:
//
//   TruckN                 tag "Player": RigidBody, VehiclePhysics
//     CarBody              tag "CarBody": the chassis box, the low collider that meets marker volumes
//     Cab                  tag "Vehicle": the cab's box
//     Tank                 tag "Vehicle": the tank's cylinder
//     All Audio Sources    empty; the truck's sounds go here
//     RayProbe             where a downward probe starts: above marker pads, inside the truck
//                          (so a probe ignores the truck's own colliders)
//     Wheels               Wheel0.. : objects that show the wheels, turned and spun by the physics
//
// The root stands on the ground between the wheels, facing -Z.

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace game {

struct TruckTemplate {
    std::string name;
    float length;         // m, bumper to bumper
    float width;          // m
    float height;         // m, ground to the top of the cab
    float mass;           // kg
    float maxSpeed;       // km/h
    float engineTorque;   // N·m
    float wheelRadius;    // m
    int axles;            // the front one steers, the others drive
    float wheelbase;      // m, front axle to the middle of the rear ones
    float steeringAngle;  // degrees of lock at a standstill; trucks that steer further grip better too
    float brake;          // N per tonne of the truck at a full brake pedal
};

// In catalogue order: sizes, masses, engines, handling and brakes rise from the first to the last.
// The truck catalogue carries the same speed, torque, handling and brake values (its garage bars).
const std::vector<TruckTemplate>& TruckTemplates();
// Null for a name that is not a template.
const TruckTemplate* FindTruckTemplate(const std::string& name);

// Builds the named truck at a world position and rotation. An unknown name is logged and builds
// "Truck0", so that a bad catalogue entry still gives the player a truck to drive.
engine::SceneObject& BuildTruck(engine::World& world, const std::string& templateName, glm::vec3 position,
                                glm::quat rotation = glm::quat(1, 0, 0, 0));

// The truck's drag at rest, which the brake pedal restores after a crash.
inline constexpr float kTruckDrag = 0.01f;

}  // namespace game
