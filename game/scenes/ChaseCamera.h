#pragma once
// Keeps the camera behind and above a target and eases after it, so the truck stays in view
// while the player drives. A stand-in until the level's own cameras exist.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace game {

class ChaseCamera : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;
    float distance = 13.0f;
    float height = 5.5f;
    float lookHeight = 2.0f;
    float stiffness = 4.0f;  // how quickly it catches up, per second

    void onLateUpdate() override;
    // Jumps straight to its place behind the target.
    void snap();

private:
    glm::vec3 wanted() const;
};

}  // namespace game
