#include "game/services/ZQQualityLevelController.h"

#include "DeviceFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/QualitySettings.h"

#include <optional>

using game::ZQQualityLevelController;

namespace {

struct QualityTest : servicetest::DeviceFixture {
    ZQQualityLevelController& make() { return world.createObject("Quality").addComponent<ZQQualityLevelController>(); }
    int level() { return engine::qualitySettings(world).level(); }
};

}  // namespace

// The game used to start every run at MEDIUM's level whatever was stored; the stored choice is
// what the Settings screen shows as picked, so that is what is drawn.
TEST_F(QualityTest, StartsAtTheLevelOfTheStoredChoice) {
    const struct {
        std::optional<int> stored;
        int level;
    } cases[] = {{std::nullopt, 3}, {1, 1}, {2, 3}, {3, 5}, {0, 3}, {4, 3}, {-7, 3}};
    for (const auto& c : cases) {
        engine::World w;
        auto prefs = std::make_shared<engine::MemoryStore>();
        if (c.stored) prefs->setInt("GRAPHICS_QUALITY", *c.stored);
        w.setService<engine::PreferenceStore>(prefs);
        engine::qualitySettings(w).setLevel(0);
        w.createObject("Quality").addComponent<ZQQualityLevelController>();
        EXPECT_EQ(engine::qualitySettings(w).level(), c.level) << (c.stored ? *c.stored : -100);
    }
}

TEST_F(QualityTest, AnUnknownStoredValueIsLoggedAndLeftStored) {
    engine::log::Capture log;
    store->setInt("GRAPHICS_QUALITY", 9);
    make();
    EXPECT_TRUE(log.contains("graphics quality 9 names no quality"));
    EXPECT_EQ(store->getInt("GRAPHICS_QUALITY", 0), 9);
    EXPECT_EQ(level(), 3);
}

TEST_F(QualityTest, StartLevelFollowsTheSettingsScreensRule) {
    for (int quality = 1; quality <= 3; ++quality)
        EXPECT_EQ(ZQQualityLevelController::StartLevelFor(quality), 2 * quality - 1);
}

TEST_F(QualityTest, OneControllerIsKeptAndACopyChangesNothing) {
    world.registerScene("A", [](engine::World&) {});
    store->setInt("GRAPHICS_QUALITY", 3);
    auto& first = make();
    engine::qualitySettings(world).setLevel(1);  // the player picks LOW in the settings
    store->setInt("GRAPHICS_QUALITY", 1);
    store->setInt("GRAPHICS_QUALITY", 3);
    make();
    EXPECT_EQ(level(), 1);  // the copy removed itself before applying anything
    world.loadSceneNow("A");
    EXPECT_EQ(ZQQualityLevelController::Instance(world), &first);
    EXPECT_TRUE(first.object().keptAcrossLoads());
}

TEST_F(QualityTest, EngineLevelsAreClampedAndRicherUpTheScale) {
    auto& q = engine::qualitySettings(world);
    EXPECT_EQ(q.level(), engine::QualitySettings::kDefaultLevel);
    const auto before = q.revision();
    q.setLevel(9);
    EXPECT_EQ(q.level(), 5);
    q.setLevel(-2);
    EXPECT_EQ(q.level(), 0);
    q.setLevel(0);
    EXPECT_EQ(q.revision(), before + 2);  // only changes count
    // Edges are smoothed one way or the other from some level up, and never lose it above.
    auto smoothed = [](const engine::QualityPreset& q) { return q.antiAliasingSamples > 0 || q.edgeSmoothing; };
    for (int l = 1; l < engine::QualitySettings::kLevelCount; ++l) {
        const auto& lower = engine::QualitySettings::preset(l - 1);
        const auto& higher = engine::QualitySettings::preset(l);
        EXPECT_GE(higher.shadowMapSize, lower.shadowMapSize) << l;
        EXPECT_GE(smoothed(higher), smoothed(lower)) << l;
        EXPECT_GT(higher.drawDistance, lower.drawDistance) << l;
        EXPECT_GE(higher.particleDensity, lower.particleDensity) << l;
    }
    EXPECT_EQ(engine::QualitySettings::preset(0).shadowMapSize, 0);
    EXPECT_TRUE(smoothed(engine::QualitySettings::preset(5)));
    EXPECT_FALSE(smoothed(engine::QualitySettings::preset(3)));  // MEDIUM has to hold 60 frames a second
}

TEST_F(QualityTest, FrameRateTargetIsTheFrameLoopsOwn) {
    engine::setTargetFrameRate(world, 60);
    EXPECT_EQ(world.time().targetFrameRate, 60);
    engine::setTargetFrameRate(world, 0);
    EXPECT_EQ(engine::targetFrameRate(world), -1);
}
