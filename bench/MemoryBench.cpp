// Memory over a long session: the game played headless from the menu into a level and back, a
// thousand times, each time a real level of the game's catalogue (every level in turn, read from
// its file and built by the game as a player's run builds it, with the truck). What counts is the
// growth between the first hundred round trips (caches and pools filled, every level seen) and
// the thousandth; it should stay flat.

#include "engine/core/Log.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/GameManager.h"
#include "game/scenes/GameApp.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace {

double ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1024.0;
}

// Every level of the catalogue, in the order the menus list them.
std::vector<std::pair<game::LevelType, game::Level*>> Catalogue(const engine::World& world) {
    std::vector<std::pair<game::LevelType, game::Level*>> all;
    if (auto* levels = game::LevelsManager::Instance(world))
        for (game::LevelType mode : {game::LevelType::EASY, game::LevelType::HARD, game::LevelType::FREE})
            for (game::Level& level : levels->ListOf(mode)) all.emplace_back(mode, &level);
    return all;
}

// Into the level chosen as the level select chooses it, a few frames, and back to the menu.
// False when the level was not built.
bool RoundTrip(game::GameApp& game, const std::pair<game::LevelType, game::Level*>& level) {
    game::AppDataManager::Instance(game.world())->currentGameMode = level.first;
    game::LevelsManager::Instance(game.world())->currentSelectedLevel = level.second;
    game.world().loadScene("GamePlay");
    game.runHeadless(3);
    const auto* manager = game::GameManager::Instance(game.world());
    const bool built = manager && manager->levelContent() && manager->vehicle.get();
    game.world().loadScene("MainMenu");
    game.runHeadless(3);
    return built;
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
        const auto levels = Catalogue(game.world());
        if (levels.empty() || !game::AppDataManager::Instance(game.world())) {
            state.SkipWithError("the game has no levels");
            break;
        }
        int failed = 0;
        for (int i = 0; i < 100; ++i)
            failed += RoundTrip(game, levels[static_cast<std::size_t>(i) % levels.size()]) ? 0 : 1;
        const double warm = ResidentKb();
        for (int i = 100; i < 1000; ++i)
            failed += RoundTrip(game, levels[static_cast<std::size_t>(i) % levels.size()]) ? 0 : 1;
        const double after = ResidentKb();
        if (failed > 0) {
            state.SkipWithError("a level was not built");
            break;
        }
        state.counters["levels"] = static_cast<double>(levels.size());
        state.counters["resident_kb_after_100"] = warm;
        state.counters["resident_kb_after_1000"] = after;
        state.counters["growth_kb"] = after - warm;
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ThousandRoundTripsMenuLevelMenu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
