// The frame loop under load, each over a range of sizes so that growth shows in one run:
//   - a steady frame of N objects, each with an every-frame component and a routine waiting a
//     frame at a time;
//   - the first frame of N such objects, in which every one of them starts its routine.
// The complexity line at the end of each family is Google Benchmark's fit of time against N.

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// "name" followed by the number; appended, since GCC 12 at -O3 reports a false overlap in the
// concatenation of a literal and a temporary string.
std::string numbered(const char* name, int i) {
    std::string s(name);
    s.append(std::to_string(i));
    return s;
}

struct Spinner : engine::Component {
    float angle = 0;
    void onUpdate() override { angle += world().time().deltaTime; }
};

struct Ticker : engine::Component {
    long ticks = 0;
    engine::Routine loop() {
        for (;;) {
            co_await engine::NextFrame{};
            ++ticks;
        }
    }
    void onStart() override { startRoutine(loop()); }
};

void populate(engine::World& world, int count) {
    for (int i = 0; i < count; ++i) {
        auto& o = world.createObject(numbered("o", i));
        o.addComponent<Spinner>();
        o.addComponent<Ticker>();
    }
}

void BM_Frame(benchmark::State& state) {
    engine::log::silence();
    engine::World world;
    populate(world, static_cast<int>(state.range(0)));
    world.step(kFrame);  // starts the routines
    for (auto _ : state) world.step(kFrame);
    state.counters["routines"] = static_cast<double>(world.routines().running());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Frame)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMicrosecond)->Complexity();

void BM_FirstFrameStartingRoutines(benchmark::State& state) {
    engine::log::silence();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        populate(*world, count);
        state.ResumeTiming();
        world->step(kFrame);
        state.PauseTiming();
        if (world->routines().running() != static_cast<std::size_t>(count)) state.SkipWithError("routines missing");
        world.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FirstFrameStartingRoutines)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
