#pragma once
// What a truck looks like: meshes on the parts that BuildTruck makes (chassis, cab with its
// windscreen, the tank, the wheels), coloured per template.

#include "engine/core/SceneObject.h"

namespace game {

struct TruckTemplate;

struct TruckShape {
    float chassisHeight;
    float clearance;
    float cabLength;
};

void AddTruckVisuals(engine::SceneObject& truck, const TruckTemplate& t, const TruckShape& shape, int templateIndex);

}  // namespace game
