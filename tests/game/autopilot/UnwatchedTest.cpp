// A headless run that nobody watches (the autopilot's plays) leaves the picture's and the sound's
// work undone: no camera placement, no particles, no spinning faces, no HUD pointer, no truck
// sounds, no model files read. It must play exactly as a watched run does.

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/StateHash.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelFile.h"
#include "engine/render/ParticleEmitter.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/Autoplay.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/TruckSounds.h"
#include "game/scenes/GameApp.h"
#include "game/ui/level/PadPointer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace game;

namespace {

// A level of the catalogue played by the autopilot, watched or not, frame by frame.
struct PlayedLevel {
    std::unique_ptr<GameApp> app;

    PlayedLevel(bool watched, LevelType mode, int index) {
        LaunchOptions o;
        o.seed = 7;
        o.watched = watched;
        app = std::make_unique<GameApp>(o);
        app->start();
        engine::World& w = app->world();
        auto* levels = LevelsManager::Instance(w);
        AppDataManager::Instance(w)->currentGameMode = mode;
        levels->currentSelectedLevel = &levels->ListOf(mode)[static_cast<std::size_t>(index)];
        w.loadSceneNow("GamePlay");
        StartAutopilot(w, 1).singleLevel = true;
    }
    engine::World& world() { return app->world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world().step(1.0f / 60.0f);
    }
    engine::SceneObject* rig() { return world().find("CameraRig"); }
    engine::SceneObject* truck() { return GameManager::Instance(world())->vehicle.get(); }
};

std::size_t RenderersBelow(engine::SceneObject& o) {
    return o.getComponentsInChildren<engine::MeshRenderer>(true).size();
}

bool EngineHeard(engine::SceneObject& truck) {
    const auto* sounds = truck.getComponentInChildren<TruckSounds>();
    const engine::AudioSource* engine = sounds ? sounds->engineSource.get() : nullptr;
    return engine && engine->isPlaying();
}

std::size_t Particles(engine::World& w) {
    std::size_t n = 0;
    for (engine::ParticleEmitter* e : w.findComponents<engine::ParticleEmitter>()) n += e->particles().size();
    return n;
}

TEST(Unwatched, ALevelPlaysFrameForFrameAsWhenWatched) {
    engine::log::Capture quiet;
    PlayedLevel seen(true, LevelType::EASY, 1), unseen(false, LevelType::EASY, 1);
    ASSERT_TRUE(seen.world().watched());
    ASSERT_FALSE(unseen.world().watched());
    // Through the intro and well down the road: the truck, the props it knocks over, the coins.
    for (int second = 0; second < 30; ++second) {
        seen.frames(60);
        unseen.frames(60);
        ASSERT_EQ(engine::physicsHash(seen.world()), engine::physicsHash(unseen.world()))
            << "after " << second + 1 << " s";
    }
    const GameManager& a = *GameManager::Instance(seen.world());
    const GameManager& b = *GameManager::Instance(unseen.world());
    EXPECT_EQ(a.timer, b.timer);
    EXPECT_EQ(a.isLevelComplete, b.isLevelComplete);
    ASSERT_NE(seen.truck(), nullptr);
    EXPECT_GT(glm::length(seen.truck()->worldPosition() - glm::vec3(0.0f)), 0.0f);
}

TEST(Unwatched, TheCameraParticlesSoundsAndModelsAreLeftUndone) {
    engine::log::Capture quiet;
    PlayedLevel seen(true, LevelType::EASY, 1), unseen(false, LevelType::EASY, 1);
    const glm::vec3 built = unseen.rig()->worldPosition();
    seen.frames(60 * 12);
    unseen.frames(60 * 12);
    ASSERT_NE(seen.truck(), nullptr);
    ASSERT_NE(unseen.truck(), nullptr);
    // Watched, the rig follows the truck, the exhaust smokes and the truck wears its model.
    EXPECT_GT(glm::length(seen.rig()->worldPosition() - built), 1.0f);
    EXPECT_GT(Particles(seen.world()), 0u);
    EXPECT_TRUE(EngineHeard(*seen.truck()));
    // Unwatched, none of it (the truck keeps only the few meshes its equipment builds in code).
    EXPECT_EQ(unseen.rig()->worldPosition(), built);
    EXPECT_EQ(Particles(unseen.world()), 0u);
    EXPECT_FALSE(EngineHeard(*unseen.truck()));
    EXPECT_LT(RenderersBelow(*unseen.truck()) + 20, RenderersBelow(*seen.truck()));
    for (PadPointer* p : unseen.world().findComponents<PadPointer>()) EXPECT_EQ(p->way(), PadPointer::Way::None);
}

TEST(Unwatched, AHeadlessAutoplayReadsNoModelFile) {
    // Without their models a watched run names each missing file; the autoplay reads none.
    testsupport::TempDir dir, content;
    std::filesystem::copy(testsupport::sourceDir() / "content", content.path(),
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(content.path() / "models");
    engine::ForgetModels();
    engine::log::Capture log;
    LaunchOptions o;
    o.dataDir = dir.path();
    o.contentDir = content.path();
    AutoplayLine line;
    EXPECT_EQ(Autoplay(o, {LevelType::EASY, 0}, line), 0) << line.json();
    EXPECT_EQ(log.count("magenta stand-in"), 0) << "a model file was read";
    // The same content, watched: the check above would see the reads.
    o.headless = true;
    o.scene = "GamePlay";
    o.level = {{LevelType::EASY, 0}};
    GameApp watched(o);
    ASSERT_TRUE(watched.start());
    watched.runHeadless(2);
    EXPECT_GT(log.count("magenta stand-in"), 0);
    engine::ForgetModels();
}

}  // namespace
