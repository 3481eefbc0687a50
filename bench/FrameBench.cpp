// One frame of the loop under load: 1,000 objects with an every-frame component and 1,000
// routines waiting a frame at a time.

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace {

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

void BM_FrameWith1000ObjectsAnd1000Routines(benchmark::State& state) {
    engine::log::silence();
    engine::World world;
    for (int i = 0; i < 1000; ++i) {
        // Appended, not "o" + ...: GCC 12 at -O3 warns falsely (-Wrestrict) inside operator+.
        std::string name = "o";
        name.append(std::to_string(i));
        auto& o = world.createObject(name);
        o.addComponent<Spinner>();
        o.addComponent<Ticker>();
    }
    world.step(1.0f / 60.0f);  // starts the routines
    for (auto _ : state) world.step(1.0f / 60.0f);
    state.counters["routines"] = static_cast<double>(world.routines().running());
}
BENCHMARK(BM_FrameWith1000ObjectsAnd1000Routines)->Unit(benchmark::kMicrosecond);

}  // namespace
