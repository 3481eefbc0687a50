/*
 * Checks how many particles an emitter makes and what becomes of them, by stepping a world in
 * fixed sixtieths of a second and reading the live list. The quality level belongs to the world,
 * so it is set before anything is emitted. Steady emission needs world steps, while a burst fills
 * the list at once.
 */
#include "engine/core/World.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/QualitySettings.h"

#include <gtest/gtest.h>

namespace {

// One second of a steady emitter and a burst, at a quality level.
std::pair<std::size_t, std::size_t> particlesAt(int level) {
    engine::World world;
    engine::qualitySettings(world).setLevel(level);
    auto& e = world.createObject("exhaust").addComponent<engine::ParticleEmitter>();
    e.rate = 40;
    e.lifetime = 5;
    // Sixty steps at 40 a second make about 40 particles, and the lifetime of 5 seconds keeps any
    // from expiring before the count.
    for (int i = 0; i < 60; ++i) world.step(1.0f / 60.0f);
    auto& b = world.createObject("confetti").addComponent<engine::ParticleEmitter>();
    b.emitting = false;
    // With steady emission off and no step afterwards, the count is the burst's alone.
    b.burst(100);
    return {e.particles().size(), b.particles().size()};
}

TEST(ParticleEmitter, DensityOfTheQualityLevelScalesWhatIsMade) {
    const auto low = particlesAt(1), medium = particlesAt(3), high = particlesAt(5);
    // The tolerance of one particle allows for rounding when sixtieths are added up.
    EXPECT_NEAR(static_cast<double>(high.first), 40.0, 1.0);
    EXPECT_EQ(high.second, 100u);
    EXPECT_EQ(medium, high);
    const float lowDensity = engine::QualitySettings::preset(1).particleDensity;
    ASSERT_LT(lowDensity, 1.0f);
    EXPECT_NEAR(static_cast<double>(low.first), 40.0 * lowDensity, 1.0);
    // A burst is scaled and then cut to a whole number: a density of 0.255 would give 25 of 100,
    // not 26.
    EXPECT_EQ(low.second, static_cast<std::size_t>(100 * lowDensity));
}

TEST(ParticleEmitter, ParticlesMoveGrowFadeAndExpire) {
    engine::World world;
    auto& o = world.createObject("dust");
    o.transform().position = {1, 2, 3};
    auto& e = o.addComponent<engine::ParticleEmitter>();
    e.emitting = false;
    e.spread = 0;
    e.velocity = {0, 2, 0};
    e.lifetime = 1;
    e.burst(3);
    ASSERT_EQ(e.particles().size(), 3u);
    EXPECT_EQ(e.particles()[0].position, glm::vec3(1, 2, 3));
    // Half a second at 2 units a second lifts y from 2 to 3, with half of the lifetime still left.
    for (int i = 0; i < 30; ++i) world.step(1.0f / 60.0f);
    ASSERT_EQ(e.particles().size(), 3u);
    EXPECT_NEAR(e.particles()[0].position.y, 3.0f, 1e-3f);
    EXPECT_GT(e.sizeAt(0.5f), e.sizeAt(0.0f));
    EXPECT_LT(e.colorAt(0.9f).a, e.colorAt(0.1f).a);
    // This makes 61 steps in all, one more than the lifetime needs, so rounding cannot keep a
    // particle alive.
    for (int i = 0; i < 31; ++i) world.step(1.0f / 60.0f);
    EXPECT_TRUE(e.particles().empty());
    e.maxParticles = 10;
    e.burst(50);
    EXPECT_EQ(e.particles().size(), 10u);  // capped
    o.setActive(false);
    // Deactivating the object empties the list immediately, without waiting for a step.
    EXPECT_TRUE(e.particles().empty());
}

}  // namespace
