/*
 * Turns a camera object's placement and lens fields into view and projection matrices, and picks
 * the camera to draw through.
 */
#include "engine/render/Camera.h"

#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 Camera::view() const { return glm::inverse(object().worldMatrix()); }

glm::mat4 Camera::projection(float aspect) const {
    // An aspect that is not positive becomes 1, since the projection divides by it.
    return glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
}

Camera* Camera::current(World& world) {
    Camera* best = nullptr;
    for (Camera* c : world.findComponents<Camera>())
        if (c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}

}  // namespace engine
