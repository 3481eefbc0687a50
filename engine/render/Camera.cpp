/*
 * Supplies the view and projection matrices and picks the camera to draw with. Cameras join the
 * world's registry when enabled and leave it when disabled, and current() searches that list.
 */
#include "engine/render/Camera.h"

#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 Camera::view() const { return glm::inverse(object().worldMatrix()); }

glm::mat4 Camera::projection(float aspect) const {
    // An aspect of 0 or less becomes 1, since the projection divides by it.
    return glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
}

Camera::Camera() {
    static std::uint64_t made = 0;  // scene objects live on the main thread only
    madeAt_ = ++made;
}

// Returns null when no camera is active. Equal depths go to the lower madeAt_, so the list's order
// does not matter.
Camera* Camera::current(World& world) {
    Camera* best = nullptr;
    for (Camera* c : RenderRegistry::of(world).cameras())
        if (c->isActiveAndEnabled() &&
            (!best || c->depth > best->depth || (c->depth == best->depth && c->madeAt_ < best->madeAt_)))
            best = c;
    return best;
}

void Camera::onEnable() { RenderRegistry::of(world()).add(*this); }
void Camera::onDisable() { RenderRegistry::of(world()).remove(*this); }

}  // namespace engine
