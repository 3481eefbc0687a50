/*
 * Lays out a test track from the numbers in ProvingGroundLayout, one box collider per feature and
 * nothing that draws. It can be built straight into the current scene or registered and loaded by
 * name; both ways go through BuildProvingGround. SlopeRotation tilts the slope itself and also
 * gives the pose of a truck on it, so the two stay in step.
 */
#include "game/scenes/ProvingGround.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

namespace {

using L = ProvingGroundLayout;

engine::SceneObject& piece(engine::World& w, const char* name, const char* tag, glm::vec3 centre, glm::vec3 size,
                           bool trigger) {
    engine::SceneObject& o = w.createObject(name);
    o.setTag(tag);
    o.transform().position = centre;
    o.addComponent<engine::Collider>(engine::ColliderShape::box(size), trigger);
    return o;
}

}  // namespace

// The yaw is applied first, in the slope's own frame, and the tilt after it; the other order would
// swing the direction of the climb away from -Z.
glm::quat SlopeRotation(float yawDegrees) {
    return glm::angleAxis(glm::radians(L::kSlopeAngle), glm::vec3(1, 0, 0)) *
           glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
}

// Goes half the slab's thickness along its tilted normal, which gives about (120, 5.47, -59.83).
glm::vec3 SlopeSurfaceCentre() {
    return L::kSlopeCentre + SlopeRotation() * glm::vec3(0.0f, L::kSlopeSize.y * 0.5f, 0.0f);
}

void BuildProvingGround(engine::World& world) {
    world.instantiate([](engine::World& w) {
        // The ground reaches well behind the spawn point and to the end of the straight.
        piece(w, L::kGroundName, L::kGroundTag, {0.0f, -0.5f, -L::kGroundSize * 0.5f + 500.0f},
              {L::kGroundSize, 1.0f, L::kGroundSize}, false);
        piece(w, L::kPadName, L::kPadTag, L::kPadCentre, L::kPadSize, true);
        piece(w, L::kMarkerName, L::kMarkerTag, L::kMarkerCentre, L::kMarkerSize, true);
        piece(w, L::kWallName, L::kWallTag, L::kWallCentre, L::kWallSize, false);
        // The near end's top edge lies about 0.11 below the ground (2 - 15 sin 10° + 0.5 cos 10°),
        // so a truck rolls onto the ramp without a step.
        engine::SceneObject& ramp = piece(w, L::kRampName, L::kGroundTag, L::kRampCentre, L::kRampSize, false);
        ramp.transform().rotation = glm::angleAxis(glm::radians(L::kRampAngle), glm::vec3(1, 0, 0));
        engine::SceneObject& slope = piece(w, L::kSlopeName, L::kGroundTag, L::kSlopeCentre, L::kSlopeSize, false);
        slope.transform().rotation = SlopeRotation();
        piece(w, L::kKerbName, L::kGroundTag, L::kKerbCentre, L::kKerbSize, false);
        w.createObject("SpawnPoint").transform().position = L::kSpawn;
    });
}

void RegisterProvingGround(engine::World& world) {
    world.registerScene(L::kSceneName, [](engine::World& w) { BuildProvingGround(w); });
}

}  // namespace game
