/*
 * Eases its object each frame toward a point behind and above the target and turns it to face the
 * target, while snap() makes the same move in one step.
 */
#include "game/scenes/ChaseCamera.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <cmath>

namespace game {

// Needs a target; both callers check first. Height is dropped from the direction so slopes do not
// tilt the offset, and a target pointing straight up or down falls back to +Z.
glm::vec3 ChaseCamera::wanted() const {
    const engine::SceneObject* t = target.get();
    glm::vec3 back = -t->forward();
    back.y = 0;
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : glm::vec3(0, 0, 1);
    return t->worldPosition() + back * distance + glm::vec3(0, height, 0);
}

void ChaseCamera::snap() {
    if (!target) return;
    object().setWorldPosition(wanted());
    glm::vec3 look = target->worldPosition() + glm::vec3(0, lookHeight, 0) - object().worldPosition();
    if (glm::length(look) > 1e-4f) object().setWorldRotation(glm::quatLookAt(glm::normalize(look), glm::vec3(0, 1, 0)));
}

void ChaseCamera::onLateUpdate() {
    engine::SceneObject* t = target.get();
    if (!t) return;
    // Real time, so the view still settles while the game is paused behind a screen.
    float k = 1.0f - std::exp(-stiffness * world().time().unscaledDeltaTime);
    // At 60 frames per second k is 1 - exp(-4/60), about 0.064. The exponential keeps the catch-up
    // speed the same at other frame rates.
    glm::vec3 p = glm::mix(object().worldPosition(), wanted(), k);
    object().setWorldPosition(p);
    glm::vec3 look = t->worldPosition() + glm::vec3(0, lookHeight, 0) - p;
    if (glm::length(look) > 1e-4f) object().setWorldRotation(glm::quatLookAt(glm::normalize(look), glm::vec3(0, 1, 0)));
}

}  // namespace game
