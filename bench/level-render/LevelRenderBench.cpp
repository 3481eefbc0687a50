// Frames per second of the heaviest real level (the largest level file of the catalogues) in a
// 1280 x 720 window at the game's LOW, MEDIUM and HIGH quality: the whole frame as the game runs
// it (events, one world step of 1/60 s, the 3D world, the HUD and the adverts), with no frame-rate
// cap and no vsync. The level is first played up to its HUD without drawing.
//
// It needs a display. Without one it starts itself again under a virtual X server (xvfb-run),
// and where there is none of that either it says so and skips.

#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Window.h"
#include "engine/ui/UiTestDriver.h"
#include "game/data/AppDataManager.h"
#include "game/data/ContentFolder.h"
#include "game/data/GameContext.h"
#include "game/data/LevelsManager.h"
#include "game/scenes/GameApp.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The level of the catalogues whose file is the largest.
std::pair<game::LevelType, int> HeaviestLevel(const engine::World& world, const std::filesystem::path& content) {
    std::pair<game::LevelType, int> best{game::LevelType::EASY, 0};
    std::uintmax_t size = 0;
    auto* levels = game::LevelsManager::Instance(world);
    for (game::LevelType mode : {game::LevelType::EASY, game::LevelType::HARD, game::LevelType::FREE}) {
        const game::LevelsList& list = levels->ListOf(mode);
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::error_code ec;
            const auto s = std::filesystem::file_size(content / list[i].levelPrefab, ec);
            if (!ec && s > size) size = s, best = {mode, static_cast<int>(i)};
        }
    }
    return best;
}

// QualityType: LOW 1, MEDIUM 2, HIGH 3; the engine's levels 1, 3 and 5.
void BM_HeaviestLevel(benchmark::State& state) {
    const int quality = static_cast<int>(state.range(0));
    game::LaunchOptions o;
    o.headless = false;
    game::GameApp app(o);
    app.start();
    engine::World& world = app.world();
    auto* levels = game::LevelsManager::Instance(app.world());
    const auto [mode, index] = HeaviestLevel(world, game::Context(world).contentDir);
    levels->currentSelectedLevel = &levels->ListOf(mode)[static_cast<std::size_t>(index)];
    game::AppDataManager::Instance(app.world())->currentGameMode = mode;
    world.loadSceneNow("GamePlay");
    app.runHeadless(1200, [&] { return engine::ui::wouldReach(world, "Button_Throttle"); });
    engine::qualitySettings(world).setLevel(2 * quality - 1);

    engine::WindowOptions wo;
    wo.title = "Level render benchmark";
    wo.vsync = false;
    const auto content = game::Context(world).contentDir;
    wo.pictures = [content](const std::string& picture) { return game::PictureFile(content, picture); };
    auto window = engine::Window::open(wo);
    if (!window) {
        state.SkipWithError("no window could be opened");
        return;
    }
    for (int i = 0; i < 3; ++i) window->present(world);  // meshes uploaded, targets made
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        window->pumpEvents(world);
        world.step(1.0f / 60.0f);
        window->present(world);
        glFinish();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["fps"] = seconds > 0 ? static_cast<double>(state.iterations()) / seconds : 0.0;
    state.SetLabel(std::string(game::LevelTypeName(mode)) + ":" + std::to_string(index));
}
BENCHMARK(BM_HeaviestLevel)
    ->UseRealTime()
    ->DenseRange(1, 3)
    ->ArgName("quality")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

bool onPath(const char* program) {
    const std::string cmd = std::string("command -v ") + program + " > /dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        if (std::getenv("TANKER_LEVEL_BENCH_XVFB") || !onPath("xvfb-run")) {
            std::puts("level render benchmark skipped: no display, and no xvfb-run to make one");
            return 0;
        }
        setenv("TANKER_LEVEL_BENCH_XVFB", "1", 1);
        std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                                const_cast<char*>("-screen 0 1280x720x24")};
        for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp("xvfb-run", args.data());
        std::perror("level render benchmark: cannot start xvfb-run");
        return 1;
    }
    engine::log::silence();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
