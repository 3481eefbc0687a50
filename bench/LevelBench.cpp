// The game's levels: one frame of the heaviest level while the autopilot drives it (logic,
// physics and screen layout, no drawing) as a share of a 60 Hz frame; a whole level played by the
// autopilot headless, in simulated seconds per wall second; and reading, checking and building
// the heaviest level file.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/Autoplay.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelFile.h"
#include "game/scenes/GameApp.h"
#include "game/ui/framework/GUIManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>

namespace {

struct Heaviest {
    game::LevelType mode = game::LevelType::EASY;
    int index = 0;
    std::string file;
    std::size_t pieces = 0;
};

// The level with the most scenery, hazards and coins.
Heaviest FindHeaviest() {
    static const Heaviest cached = [] {
        engine::log::silence();
        game::GameApp app(game::LaunchOptions{});
        app.start();
        Heaviest best;
        auto* levels = game::LevelsManager::Instance(app.world());
        for (game::LevelType t : {game::LevelType::EASY, game::LevelType::HARD, game::LevelType::FREE}) {
            const auto& list = levels->ListOf(t);
            for (std::size_t i = 0; i < list.size(); ++i) {
                auto r = game::LoadLevelFile(game::Context(app.world()).contentDir, list[i].levelPrefab);
                if (!r.file) continue;
                const auto& f = *r.file;
                const std::size_t n = f.buildings.size() + f.trees.size() + f.props.size() + f.coins.size() +
                                      f.hurdles.size() + f.failVolumes.size() + f.roads.size();
                if (n > best.pieces) best = {t, static_cast<int>(i), list[i].levelPrefab, n};
            }
        }
        return best;
    }();
    return cached;
}

// Stands in for the physics world in the frame and times its fixed steps, so that a frame can be
// set beside the physics it runs.
class TimedPhysics : public engine::System {
public:
    explicit TimedPhysics(engine::PhysicsWorld& physics) : physics_(physics) {}
    void fixedStep(engine::World& w, float dt) override {
        const auto t0 = std::chrono::steady_clock::now();
        physics_.fixedStep(w, dt);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    void objectDestroyed(engine::World& w, engine::SceneObject& o) override { physics_.objectDestroyed(w, o); }
    void parentChanged(engine::World& w, engine::SceneObject& o) override { physics_.parentChanged(w, o); }
    double seconds = 0.0;

private:
    engine::PhysicsWorld& physics_;
};

void BM_HeaviestLevelFrameWhileDriving(benchmark::State& state) {
    engine::log::silence();
    const Heaviest h = FindHeaviest();
    // As the autopilot's headless plays run it: nobody sees the frames (LaunchOptions::watched).
    game::LaunchOptions options;
    options.watched = false;
    game::GameApp app(options);
    app.start();
    engine::World& w = app.world();
    engine::PhysicsWorld& physics = engine::PhysicsWorld::install(w);
    TimedPhysics timed(physics);
    w.removeSystem(physics);
    w.addSystem(timed);
    auto* levels = game::LevelsManager::Instance(app.world());
    game::AppDataManager::Instance(app.world())->currentGameMode = h.mode;
    levels->currentSelectedLevel = &levels->ListOf(h.mode)[static_cast<std::size_t>(h.index)];
    w.loadSceneNow("GamePlay");
    game::Autopilot& pilot = game::StartAutopilot(w, 1);
    pilot.singleLevel = true;
    // Through the intro, until the truck is on its way.
    for (int i = 0; i < 60 * 8; ++i) w.step(1.0f / 60.0f);
    double total = 0.0;
    long frames = 0;
    timed.seconds = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        w.step(1.0f / 60.0f);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    state.counters["share_of_16.7ms"] = total / static_cast<double>(frames) / (1.0 / 60.0);
    // The whole frame over the physics steps it ran (a 60 Hz frame runs 5/6 of a 50 Hz step on
    // average): everything else the frame does should cost at most half of what physics does.
    state.counters["vs_physics"] = timed.seconds > 0.0 ? total / timed.seconds : 0.0;
    state.counters["target"] = 1.5;
    w.removeSystem(timed);
    w.addSystem(physics);
    state.counters["objects"] = static_cast<double>(w.objects().size());
    state.SetLabel(h.file);
}
// 20 s of driving.
BENCHMARK(BM_HeaviestLevelFrameWhileDriving)->Unit(benchmark::kMicrosecond)->Iterations(1200);

void BM_WholeLevelByTheAutopilot(benchmark::State& state) {
    engine::log::silence();
    const Heaviest h = FindHeaviest();
    double sim = 0.0, wall = 0.0, cpu = 0.0;
    int won = 0;
    for (auto _ : state) {
        game::AutoplayLine line;
        const std::clock_t c0 = std::clock();
        won += game::Autoplay(game::LaunchOptions{}, {h.mode, h.index}, line) == 0 ? 1 : 0;
        cpu += static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
        sim += line.simSeconds;
        wall += line.wallSeconds;
    }
    state.counters["sim_seconds_per_wall_second"] = wall > 0.0 ? sim / wall : 0.0;
    // On a busy machine wall time is shared; the process's own time (start-up included) shows the cost.
    state.counters["sim_seconds_per_cpu_second"] = cpu > 0.0 ? sim / cpu : 0.0;
    state.counters["won"] = won;
    state.counters["target"] = 4000;
    state.SetLabel(h.file);
}
BENCHMARK(BM_WholeLevelByTheAutopilot)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadHeaviestLevelFile(benchmark::State& state) {
    engine::log::silence();
    const Heaviest h = FindHeaviest();
    const auto content = std::filesystem::path(TANKER_SOURCE_DIR) / "content";
    for (auto _ : state) {
        auto r = game::LoadLevelFile(content, h.file);
        benchmark::DoNotOptimize(r.file);
    }
    state.SetLabel(h.file);
}
BENCHMARK(BM_LoadHeaviestLevelFile)->Unit(benchmark::kMicrosecond);

void BM_BuildHeaviestLevel(benchmark::State& state) {
    engine::log::silence();
    const Heaviest h = FindHeaviest();
    const auto content = std::filesystem::path(TANKER_SOURCE_DIR) / "content";
    auto r = game::LoadLevelFile(content, h.file);
    for (auto _ : state) {
        engine::World w;
        engine::PhysicsWorld::install(w);
        game::BuildLevelContent(w, *r.file);
        w.step(1.0f / 60.0f);  // the pieces reach the physics world
        state.counters["objects"] = static_cast<double>(w.objects().size());
    }
    state.SetLabel(h.file);
}
BENCHMARK(BM_BuildHeaviestLevel)->Unit(benchmark::kMillisecond);

}  // namespace
