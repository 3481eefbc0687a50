#pragma once
// "ProvingGround": a small test track for tests and benchmarks. Flat ground, and beside the long
// straight from the spawn point, four lanes that each hold one thing to drive at:
//
//   x =   0  the straight: 1.5 km of open road along -Z from the spawn point
//   x = -40  a trigger pad (a volume across the lane)
//   x = -80  a flat tagged marker on the road, as the parking gauge's ray sees it
//   x = +40  a thin wall across the lane
//   x = +80  a ramp rising along -Z
//   x = +120 a steep slope, 20 degrees, rising along -Z, to park on
//   x = -120 a kerb: a slab 10 cm high across the lane, to drive up onto and off again
//
// Each lane starts at z = 0 (spawn there facing -Z, rotation identity) and has its feature ahead.
// There is no truck in the scene; tests and benchmarks place the one they need.

#include "engine/core/World.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

struct ProvingGroundLayout {
    static constexpr const char* kSceneName = "ProvingGround";

    static constexpr glm::vec3 kSpawn{0.0f, 0.0f, 0.0f};

    static constexpr const char* kPadName = "TriggerPad";
    static constexpr const char* kPadTag = "TriggerPad";
    static constexpr glm::vec3 kPadCentre{-40.0f, 1.5f, -60.0f};
    static constexpr glm::vec3 kPadSize{8.0f, 3.0f, 8.0f};

    static constexpr const char* kMarkerName = "Marker";
    static constexpr const char* kMarkerTag = "Marker";
    static constexpr glm::vec3 kMarkerCentre{-80.0f, 0.1f, -40.0f};
    static constexpr glm::vec3 kMarkerSize{4.0f, 0.2f, 6.0f};

    static constexpr const char* kWallName = "Wall";
    static constexpr const char* kWallTag = "Wall";
    static constexpr glm::vec3 kWallCentre{40.0f, 2.0f, -120.0f};
    static constexpr glm::vec3 kWallSize{12.0f, 4.0f, 0.3f};

    static constexpr const char* kRampName = "Ramp";
    static constexpr glm::vec3 kRampCentre{80.0f, 2.0f, -80.0f};
    static constexpr glm::vec3 kRampSize{8.0f, 1.0f, 30.0f};
    static constexpr float kRampAngle = 10.0f;  // degrees, rising toward -Z

    static constexpr const char* kSlopeName = "Slope";
    static constexpr glm::vec3 kSlopeCentre{120.0f, 5.0f, -60.0f};
    static constexpr glm::vec3 kSlopeSize{30.0f, 1.0f, 60.0f};
    static constexpr float kSlopeAngle = 20.0f;  // degrees, rising toward -Z

    static constexpr const char* kKerbName = "Kerb";
    static constexpr glm::vec3 kKerbCentre{-120.0f, 0.05f, -60.0f};
    static constexpr glm::vec3 kKerbSize{12.0f, 0.1f, 20.0f};

    static constexpr const char* kGroundName = "Ground";
    static constexpr const char* kGroundTag = "Road";
    static constexpr float kGroundSize = 3000.0f;
};

// The point on the slope's surface at its centre, and the rotation that stands a truck on it
// facing up the slope (turned by `yawDegrees` about the slope's normal: 90 faces across it).
glm::vec3 SlopeSurfaceCentre();
glm::quat SlopeRotation(float yawDegrees = 0.0f);

// Builds the proving ground into the world's current scene.
void BuildProvingGround(engine::World& world);
// Registers it as the scene "ProvingGround".
void RegisterProvingGround(engine::World& world);

}  // namespace game
