#pragma once
// A view into the world. The renderer draws through the active camera with the highest depth.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>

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

    Camera();

    // The camera the renderer uses: active, enabled, highest depth (the one made first on ties).
    // Looked for among the world's switched-on cameras only, which the world keeps as they switch.
    static Camera* current(class World& world);

    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderRegistry;
    std::size_t registryIndex_ = static_cast<std::size_t>(-1);
    std::uint64_t madeAt_ = 0;  // order of construction, for ties of depth
};

}  // namespace engine
