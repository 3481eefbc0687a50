#pragma once
// What a truck looks like: its model (content/models/truckN.glb for "TruckN", made by
// assets/trucks.py) hung on the parts that BuildTruck makes, the groups "Body", "Cab" and "Tank"
// on CarBody, Cab and Tank, and the wheel model (wheel.glb) on every wheel, so the wheels turn
// and steer with the physics. A missing or broken model is logged and drawn as a magenta box.

#include "engine/core/SceneObject.h"

#include <filesystem>
#include <string>

namespace game {

struct TruckTemplate;

struct TruckShape {
    float chassisHeight;
    float clearance;
    float cabLength;
};

void AddTruckVisuals(engine::SceneObject& truck, const TruckTemplate& t, const TruckShape& shape, int templateIndex);

// The model files of a truck template and of the wheels, in the world's content folder.
std::filesystem::path TruckModelFile(engine::World& world, const std::string& templateName);
std::filesystem::path WheelModelFile(engine::World& world);

}  // namespace game
