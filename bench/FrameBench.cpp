// The frame loop under load, each over a range of sizes so that growth shows in one run:
//   - a steady frame of N objects, each with an every-frame component and a routine waiting a
//     frame at a time;
//   - the first frame of N such objects, in which every one of them starts its routine;
//   - 1,000 live objects beside 9,000 switched off, or beside 9,000 whose components have no
//     per-frame hook, against the 1,000 alone.
// The complexity line at the end of each family is Google Benchmark's fit of time against N.

#include "engine/core/Log.h"
#include "engine/core/NumberedName.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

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
        auto& o = world.createObject(engine::numberedName("o", i));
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

namespace {

// A steady frame of 1,000 live objects, alone or beside 9,000 that are switched off (the way a
// level keeps its later route steps, pads and screens waiting). The switched-off ones should cost
// nothing: `vs_live_only` is the frame's time over the time of the 1,000 alone, measured in the
// Steps `mixed` and `alone` one frame each in turn, every iteration, so a change of load hits
// both; the time of `mixed`'s frames over `alone`'s.
double InterleavedFrameRatio(benchmark::State& state, engine::World& mixed, engine::World& alone) {
    mixed.step(kFrame);
    alone.step(kFrame);
    using Clock = std::chrono::steady_clock;
    Clock::duration mixedTime{}, aloneTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        mixed.step(kFrame);
        auto t1 = Clock::now();
        alone.step(kFrame);
        auto t2 = Clock::now();
        mixedTime += t1 - t0;
        aloneTime += t2 - t1;
    }
    return std::chrono::duration<double>(mixedTime).count() /
           std::max(1e-12, std::chrono::duration<double>(aloneTime).count());
}

// same run, interleaved; the target is at most 1.2.
void BM_FrameWithSwitchedOffObjects(benchmark::State& state) {
    engine::log::silence();
    const int live = 1000;
    const int off = static_cast<int>(state.range(0));
    engine::World mixed, alone;
    populate(alone, live);
    populate(mixed, live);
    // Switched off under a few parents, nested, as real scenes hold them.
    auto& holder = mixed.createObject("switched off");
    for (int i = 0; i < off; ++i) {
        auto& o = mixed.createObject(engine::numberedName("off", i), &holder);
        o.addComponent<Spinner>();
        o.addComponent<Ticker>();
    }
    holder.setActive(false);
    state.counters["vs_live_only"] = InterleavedFrameRatio(state, mixed, alone);
    state.counters["target"] = 1.2;
}
BENCHMARK(BM_FrameWithSwitchedOffObjects)->Arg(0)->Arg(9000)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Holds state for others and needs no per-frame call, as most of a level's components do (meshes,
// colliders, labels).
struct Holder : engine::Component {
    int value = 0;
    void onEnable() override { ++value; }
};

// A steady frame of 1,000 live objects, alone or beside 9,000 live ones whose components override
// no per-frame hook. Those are never called, so `vs_live_only` (the frame's time over that of the
// 1,000 alone, measured interleaved in the same run) should stay near 1; the target is 1.2.
void BM_FrameWithComponentsWithoutHooks(benchmark::State& state) {
    engine::log::silence();
    const int live = 1000;
    const int quiet = static_cast<int>(state.range(0));
    engine::World mixed, alone;
    populate(alone, live);
    populate(mixed, live);
    for (int i = 0; i < quiet; ++i) mixed.createObject(engine::numberedName("quiet", i)).addComponent<Holder>();
    state.counters["vs_live_only"] = InterleavedFrameRatio(state, mixed, alone);
    state.counters["target"] = 1.2;
    state.counters["called_per_update"] = static_cast<double>(mixed.componentsWith(engine::Hook::Update));
}
BENCHMARK(BM_FrameWithComponentsWithoutHooks)->Arg(0)->Arg(9000)->Unit(benchmark::kMicrosecond);

}  // namespace
