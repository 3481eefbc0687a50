#pragma once
// A simple particle source (exhaust smoke, dust behind the wheels, a burst of confetti): points
// that rise, drift, grow and fade, drawn by the renderer as camera-facing quads. The quality
// level's particle density scales how many are made, so the cheaper levels draw fewer.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class ParticleEmitter : public Component {
public:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
    };

    float rate = 20.0f;                    // particles per second at full density
    float lifetime = 1.5f;                 // seconds
    glm::vec3 velocity{0.0f, 1.5f, 0.0f};  // world units per second at birth
    float spread = 0.5f;                   // random extra speed on each axis, up to this much either way
    glm::vec3 gravity{0.0f};
    float startSize = 0.3f, endSize = 1.0f;
    glm::vec4 startColor{0.6f, 0.6f, 0.6f, 0.7f};
    glm::vec4 endColor{0.8f, 0.8f, 0.8f, 0.0f};
    int maxParticles = 256;  // at full density
    bool emitting = true;

    // Makes `count` particles at once (scaled by the density), for a one-off celebration.
    void burst(int count);

    const std::vector<Particle>& particles() const { return particles_; }
    float sizeAt(float age) const;
    glm::vec4 colorAt(float age) const;

    void onUpdate() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderRegistry;
    float density() const;
    void emit(int count);
    float random();  // -1..1, its own sequence so effects never shift the game's random draws

    std::vector<Particle> particles_;
    float owed_ = 0.0f;
    std::uint32_t seed_ = 0x9e3779b9u;
    std::size_t registryIndex_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
