#pragma once
// One truck of the catalogue and the ordered list of them. Like levels, trucks are shared by
// identity (the garage, the gameplay scene and the truck's contact handler look at the record in
// the list), so a Vehicle cannot be copied.

#include "game/data/RecordList.h"

#include <string>

namespace game {

struct Vehicle {
    std::string vehiclePrefab;  // the drivable truck template, e.g. "Truck0"
    std::string vehicleCategoryName;
    std::string vehicleName;               // shown after the truck's number and ". "
    int vehiclePrice = 0;                  // coins
    bool canEngineBehaviourChange = true;  // the record's speed and torque go to the truck at level start
    float garageVehicleSize = 1.0f;        // not read by the game
    float engineSpeed = 0.0f;              // km/h; also the garage's speed bar
    float engineTorque = 0.0f;             // also the garage's acceleration bar
    float steeringAngle = 0.0f;            // shown only: the handling bar
    float brake = 0.0f;                    // shown only: the fourth bar

    Vehicle() = default;
    Vehicle(Vehicle&&) noexcept = default;
    Vehicle& operator=(Vehicle&&) noexcept = default;
    Vehicle(const Vehicle&) = delete;
    Vehicle& operator=(const Vehicle&) = delete;
};

// In garage order; the last truck is the strongest, as the garage's bars are measured against it.
using VehicleList = RecordList<Vehicle>;

}  // namespace game
