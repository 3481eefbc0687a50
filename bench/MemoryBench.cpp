// Memory over a long session: the game played headless from the menu into a level and back, a
// thousand times. What counts is the growth between the first hundred round trips (caches and
// pools filled) and the thousandth; it should stay flat.

#include "engine/core/Log.h"
#include "game/scenes/GameApp.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

double ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1024.0;
}

void RoundTrip(game::GameApp& game) {
    for (const char* scene : {"GamePlay", "MainMenu"}) {
        game.world().loadScene(scene);
        game.runHeadless(3);
    }
}

void BM_ThousandRoundTripsMenuLevelMenu(benchmark::State& state) {
    engine::log::silence();
    const auto dir = std::filesystem::temp_directory_path() / ("tanker-bench-memory-" + std::to_string(::getpid()));
    for (auto _ : state) {
        game::LaunchOptions options;
        options.headless = true;
        options.dataDir = dir;
        game::GameApp game(options);
        game.start();
        game.runHeadless(5);
        for (int i = 0; i < 100; ++i) RoundTrip(game);
        const double warm = ResidentKb();
        for (int i = 100; i < 1000; ++i) RoundTrip(game);
        const double after = ResidentKb();
        state.counters["resident_kb_after_100"] = warm;
        state.counters["resident_kb_after_1000"] = after;
        state.counters["growth_kb"] = after - warm;
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ThousandRoundTripsMenuLevelMenu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
