#pragma once
// The places a level's route points are built as: a concrete plant, an oil loader or a car yard
// at the loader, a sand pit or a quay's edge at the load, the shop at the fuel station. Each stands
// beside its point's road, clear of every road's margin, turned so that its front faces the road.

#include "game/gameplay/LevelFile.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace game {

struct LoadingPlace {
    std::string name;   // the scene object's: "ConcretePlant", "OilLoader", "CarYard", "SandPit", "Quay", "FuelShop"
    std::string model;  // its file in content/models, without ".glb"
    glm::vec3 position{0.0f};  // the model's origin, on the ground
    float heading = 0.0f;
    glm::vec2 footprintCentre{0.0f};  // the ground it takes: a box turned by `heading`
    glm::vec2 footprintSize{0.0f};
    float height = 0.0f;
};

// Where a level's places go; a place that finds no room clear of the roads is left out.
std::vector<LoadingPlace> LoadingPlacesOf(const LevelFile& f);

// Whether something of `radius` at `at` stands on one of the places' ground.
bool OnPlaceGround(const std::vector<LoadingPlace>& places, glm::vec2 at, float radius);

// The fuel station's own ground (canopy and pump island), which the places keep clear of.
void FuelStationFootprint(const LevelPose& station, glm::vec2& centre, glm::vec2& size);

}  // namespace game
