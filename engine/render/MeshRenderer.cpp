#include "engine/render/MeshRenderer.h"

#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

#include <cmath>

namespace engine {

void TextureScroll::onUpdate() {
    if (speed == glm::vec2(0.0f)) return;
    MeshRenderer* r = object().getComponent<MeshRenderer>();
    if (!r) return;
    r->textureOffset += speed * world().time().deltaTime;
    // Keep the offset small so it never loses precision over a long run.
    r->textureOffset = glm::vec2(std::fmod(r->textureOffset.x, 1024.0f), std::fmod(r->textureOffset.y, 1024.0f));
}

void MeshRenderer::onEnable() { RenderRegistry::of(world()).add(*this); }
void MeshRenderer::onDisable() { RenderRegistry::of(world()).remove(*this); }

}  // namespace engine
