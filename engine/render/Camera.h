#pragma once
// A view into the world. The renderer draws through the active camera with the highest depth.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 600.0f;
    int depth = 0;
    glm::vec4 clearColor{0.55f, 0.72f, 0.9f, 1.0f};

    glm::mat4 view() const;
    glm::mat4 projection(float aspect) const;

    // The camera the renderer uses: active, enabled, highest depth (first found on ties).
    static Camera* current(class World& world);
};

}  // namespace engine
