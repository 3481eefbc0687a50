#pragma once
// Draws a mesh at its object's world transform with a plain coloured material. A TextureScroll
// beside it moves the material's stripe pattern over the surface (conveyor belts, flowing fuel,
// road markings), as the game's scrolling textures ask.

#include "engine/core/Component.h"
#include "engine/render/MeshData.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <memory>

namespace engine {

// Puff: a soft round spot fading to nothing at its rim, which the particles are drawn with.
enum class SurfacePattern { Plain, Stripes, Checker, Road, Puff };

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const MeshData> m, glm::vec4 c) : mesh(std::move(m)), color(c) {}

    std::shared_ptr<const MeshData> mesh;
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
    glm::vec4 patternColor{0.2f, 0.2f, 0.2f, 1.0f};
    SurfacePattern pattern = SurfacePattern::Plain;
    glm::vec2 textureOffset{0.0f};
    // A simpler mesh drawn instead beyond `farDistance` metres from the camera (none: always
    // `mesh`). Far props cover a few pixels, and a software renderer pays for every triangle.
    std::shared_ptr<const MeshData> farMesh;
    float farDistance = 0.0f;
    bool castsShadow = true;
    bool unlit = false;  // markers and arrows glow at night too

    // No per-frame hook: a level has hundreds of renderers and nearly none of them scroll.
    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderRegistry;
    std::size_t registryIndex_ = static_cast<std::size_t>(-1);
};

// Scrolls the pattern of the mesh renderer on its object at a steady speed every frame.
class TextureScroll : public Component {
public:
    glm::vec2 speed{0.0f};  // UV units per second of scaled time

    void onUpdate() override;
};

}  // namespace engine
