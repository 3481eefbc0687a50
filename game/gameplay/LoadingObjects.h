#pragma once
// The load models mounted on a truck, hidden until the load is taken; indexed by the variant
// enumerations of LevelHandler.

#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

struct Loading_Objects {
    std::vector<engine::Ref<engine::SceneObject>> concreteLoadingObjects;  // by CONCRETE_OBJECTS
    std::vector<engine::Ref<engine::SceneObject>> oilLoadingObjects;       // by OIL_OBJECTS
    std::vector<engine::Ref<engine::SceneObject>> vehicleLoadingObjects;   // by VEHICLE_OBJECTS
};

}  // namespace game
