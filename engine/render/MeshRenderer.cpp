#include "engine/render/MeshRenderer.h"

#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

#include <cmath>

namespace engine {

void MeshRenderer::onUpdate() {
    if (textureScrollSpeed == glm::vec2(0.0f)) return;
    textureOffset += textureScrollSpeed * world().time().deltaTime;
    // Keep the offset small so it never loses precision over a long run.
    textureOffset = glm::vec2(std::fmod(textureOffset.x, 1024.0f), std::fmod(textureOffset.y, 1024.0f));
}

void MeshRenderer::onEnable() { RenderRegistry::of(world()).add(*this); }
void MeshRenderer::onDisable() { RenderRegistry::of(world()).remove(*this); }

}  // namespace engine
