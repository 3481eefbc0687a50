// Unloading a scene: the load of an empty scene after one of N objects, timed alone (building the
// scene is not counted). Two kinds of scene, over the same range of sizes:
//   - objects with a component running a routine (every routine is stopped and freed);
//   - static colliders, each a piece of the physics world (every one leaves Bullet).

#include "engine/core/Log.h"
#include "engine/core/NumberedName.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Waiter : engine::Component {
    engine::Routine wait() {
        for (;;) co_await engine::WaitSeconds{1.0f};
    }
    void onStart() override { startRoutine(wait()); }
};

void buildRoutines(engine::World& w, int count) {
    for (int i = 0; i < count; ++i) w.createObject(engine::numberedName("o", i)).addComponent<Waiter>();
}

void buildColliders(engine::World& w, int count) {
    engine::PhysicsWorld::install(w);
    auto& props = w.createObject("Props");
    const int side = 200;
    for (int i = 0; i < count; ++i) {
        auto& o = w.createObject(engine::numberedName("Prop", i), &props);
        const int row = i / side;  // a grid, row by row
        o.transform().position = {static_cast<float>(i % side) * 3.0f, 0.5f, static_cast<float>(row) * 3.0f};
        o.addComponent<engine::Collider>(engine::ColliderShape::box({1, 1, 1}));
    }
}

template <void (*Build)(engine::World&, int)>
void BM_Unload(benchmark::State& state) {
    engine::log::silence();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        world->registerScene("Full", [count](engine::World& w) { Build(w, count); });
        world->registerScene("Empty", [](engine::World&) {});
        world->loadSceneNow("Full");
        world->step(kFrame);  // routines started, colliders in the physics world
        state.ResumeTiming();
        world->loadSceneNow("Empty");
        state.PauseTiming();
        if (!world->objects().empty()) state.SkipWithError("objects left after the unload");
        world.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_UnloadObjectsWithRoutines(benchmark::State& state) { BM_Unload<buildRoutines>(state); }
void BM_UnloadStaticColliders(benchmark::State& state) { BM_Unload<buildColliders>(state); }

BENCHMARK(BM_UnloadObjectsWithRoutines)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_UnloadStaticColliders)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
