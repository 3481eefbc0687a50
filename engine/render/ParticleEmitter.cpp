/*
 * Makes, moves and ages particles in particles_, and is listed in RenderRegistry while enabled.
 * Each update moves and retires the old particles before adding new ones, so newcomers start at
 * the origin with age 0. Both onUpdate() and burst() scale their counts by density() and go
 * through emit(), which applies the cap.
 */
#include "engine/render/ParticleEmitter.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

float ParticleEmitter::density() const {
    return std::clamp(qualitySettings(world()).preset().particleDensity, 0.0f, 1.0f);
}

// The generator's top 24 bits divided by 2^23 give 0 to just under 2, so the result includes -1
// but not 1.
float ParticleEmitter::random() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

void ParticleEmitter::emit(int count) {
    if (!world().watched()) return;
    // At density 0.25 a limit of 256 becomes 64; requests beyond the cap are dropped, not
    // postponed.
    const int cap = static_cast<int>(std::ceil(static_cast<float>(maxParticles) * density()));
    const glm::vec3 origin = object().worldPosition();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < cap; ++i) {
        glm::vec3 jitter{random(), random(), random()};
        particles_.push_back({origin, velocity + jitter * spread, 0.0f});
    }
}

void ParticleEmitter::burst(int count) { emit(static_cast<int>(std::lround(static_cast<float>(count) * density()))); }

void ParticleEmitter::onEnable() { RenderRegistry::of(world()).add(*this); }

void ParticleEmitter::onDisable() {
    particles_.clear();
    RenderRegistry::of(world()).remove(*this);
}

void ParticleEmitter::onUpdate() {
    if (!world().watched()) return;  // particles are only ever drawn
    const float dt = world().time().deltaTime;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
    if (!emitting) return;
    // Carries the fraction over: 20 a second at 60 frames owes a third per frame, which truncation
    // alone would always turn into none.
    owed_ += rate * density() * dt;
    const int now = static_cast<int>(owed_);
    owed_ -= static_cast<float>(now);
    emit(now);
}

// A lifetime of 0 goes straight to the end size, avoiding a division by zero.
float ParticleEmitter::sizeAt(float age) const {
    const float t = lifetime > 0.0f ? std::clamp(age / lifetime, 0.0f, 1.0f) : 1.0f;
    return startSize + (endSize - startSize) * t;
}

glm::vec4 ParticleEmitter::colorAt(float age) const {
    const float t = lifetime > 0.0f ? std::clamp(age / lifetime, 0.0f, 1.0f) : 1.0f;
    return glm::mix(startColor, endColor, t);
}

}  // namespace engine
