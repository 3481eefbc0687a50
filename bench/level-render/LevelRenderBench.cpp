// Frames per second of HARD 9, the heaviest real level, in a 1280 x 720 window at the game's LOW,
// MEDIUM and HIGH quality: the whole frame as the game runs it (events, one world step of 1/60 s,
// the 3D world, the HUD and the adverts), with no frame-rate cap and no vsync. The level is first
// played up to its HUD without drawing.
//
// The same run measures how fast the same window is merely cleared and swapped, which is as fast
// as any frame can come on this machine at this moment: on its own first, and then in short runs
// between runs of the level's frames, timed apart. Each level's rate is printed as a share of the
// clear-and-swap frames between its own, beside the share it should reach, so figures from a
// loaded machine or a slower one still say whether drawing costs what it should.
//
// The same frames without the widgets (the HUD, the adverts, the pop-ups), in turns with those
// with them, tell what the widgets cost a frame: on the clock, and in processor time of the whole
// process (the software rasteriser's threads included), which a loaded machine blurs less.
//
// Every heap allocation of the main thread is counted (this program replaces operator new): a
// steady drawn frame should make none, and the count per frame is printed for the drawing and for
// the world's step apart.
//
// It needs a display. Without one it starts itself again under a virtual X server (xvfb-run),
// and where there is none of that either it says so and skips.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Window.h"
#include "engine/ui/UiTestDriver.h"
#include "game/data/AppDataManager.h"
#include "game/data/ContentFolder.h"
#include "game/data/GameContext.h"
#include "game/data/LevelsManager.h"
#include "game/scenes/GameApp.h"
// The heap allocations of this thread (only the main thread draws, so the driver's and the
// watchdog's threads do not blur the figure), counted as the steady-frame tests count them.
#include "tests/support/CountedAllocations.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// The level measured: HARD 9, or the largest level file of the catalogues when the content has
// no such level.
std::pair<game::LevelType, int> LevelToMeasure(const engine::World& world, const std::filesystem::path& content) {
    auto* levels = game::LevelsManager::Instance(world);
    if (levels->ListOf(game::LevelType::HARD).size() > 9) return {game::LevelType::HARD, 9};
    std::pair<game::LevelType, int> best{game::LevelType::EASY, 0};
    std::uintmax_t size = 0;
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

// The game in the level, and its window: made once and shared by every measurement, so each
// one differs from the others only in what it measures.
struct Rig {
    std::unique_ptr<game::GameApp> app;
    std::unique_ptr<engine::Window> window;
    std::string level;
};
std::unique_ptr<Rig> gRig;

Rig* rig() {
    if (gRig) return gRig->window ? gRig.get() : nullptr;
    gRig = std::make_unique<Rig>();
    game::LaunchOptions o;
    o.headless = false;
    gRig->app = std::make_unique<game::GameApp>(o);
    gRig->app->start();
    engine::World& world = gRig->app->world();
    auto* levels = game::LevelsManager::Instance(world);
    const auto content = game::Context(world).contentDir;
    const auto [mode, index] = LevelToMeasure(world, content);
    levels->currentSelectedLevel = &levels->ListOf(mode)[static_cast<std::size_t>(index)];
    game::AppDataManager::Instance(world)->currentGameMode = mode;
    world.loadSceneNow("GamePlay");
    gRig->app->runHeadless(1200, [&] { return engine::ui::wouldReach(world, "Button_Throttle"); });
    gRig->level = std::string(game::LevelTypeName(mode)) + ":" + std::to_string(index);

    engine::WindowOptions wo;
    wo.title = "Level render benchmark";
    wo.width = kWidth;
    wo.height = kHeight;
    wo.vsync = false;
    wo.pictures = [content](const std::string& picture) { return game::PictureFile(content, picture); };
    gRig->window = engine::Window::open(wo);
    return gRig->window ? gRig.get() : nullptr;
}

struct Figure {
    bool measured = false;
    double fps = 0.0;
    double clearFps = 0.0;         // of the clear-and-swap frames between this one's frames
    double bareFps = 0.0;          // of the same level's frames without the widgets, between its own
    double cpuMs = 0.0;            // the process's processor time per frame, every thread (the
    double bareCpuMs = 0.0;        // rasteriser's too), with the widgets and without
    double drawAllocations = 0.0;  // per frame, in the drawing
    double stepAllocations = 0.0;  // per frame, in the events and the world's step
};
Figure gClearAndSwap;
std::array<Figure, 4> gLevel;  // by QualityType: LOW 1, MEDIUM 2, HIGH 3

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Processor seconds the whole process has used: a software rasteriser's threads are part of it,
// so this counts what drawing costs even when other programs hold the machine's cores.
double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One frame of the level as the game runs it: events, a step of the world, the drawing.
void levelFrame(Rig& r) {
    engine::World& world = r.app->world();
    r.window->pumpEvents(world);
    world.step(1.0f / 60.0f);
    r.window->present(world);
    glFinish();
}

// The cheapest frame there is: the empty window cleared and shown.
void clearAndSwap(engine::Window& window) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window.width(), window.height());
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window.handle());
    glFinish();
}

void BM_ClearAndSwap(benchmark::State& state) {
    Rig* r = rig();
    if (!r) {
        state.SkipWithError("no window could be opened");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) clearAndSwap(*r->window);
    const double seconds = secondsSince(start);
    gClearAndSwap.measured = true;
    gClearAndSwap.fps = seconds > 0 ? static_cast<double>(state.iterations()) / seconds : 0.0;
    state.counters["fps"] = gClearAndSwap.fps;
    state.SetLabel(std::to_string(r->window->width()) + "x" + std::to_string(r->window->height()));
}
BENCHMARK(BM_ClearAndSwap)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// QualityType: LOW 1, MEDIUM 2, HIGH 3; the engine's levels 1, 3 and 5.
void BM_HeaviestLevel(benchmark::State& state) {
    const int quality = static_cast<int>(state.range(0));
    Rig* r = rig();
    if (!r) {
        state.SkipWithError("no window could be opened");
        return;
    }
    engine::World& world = r->app->world();
    engine::qualitySettings(world).setLevel(2 * quality - 1);
    for (int i = 0; i < 30; ++i) {  // meshes uploaded, targets made, every cache warm
        r->window->pumpEvents(world);
        world.step(1.0f / 60.0f);
        r->window->present(world);
    }
    glFinish();
    std::uint64_t stepAllocations = 0, drawAllocations = 0;
    // Every kBlock level frames come kBlock clear-and-swap frames and kBlock level frames without
    // the widgets, each timed apart: the three see the same load of the machine, so their ratios
    // hold even while the load changes. The first frames after each switch are not timed, so
    // none pays for another's leftovers (a swap the display server is still copying).
    constexpr int kBlock = 16, kSettle = 2;
    double levelSeconds = 0.0, clearSeconds = 0.0, bareSeconds = 0.0, levelCpu = 0.0, bareCpu = 0.0;
    long clearFrames = 0, bareFrames = 0, sinceSwitch = 0;
    for (auto _ : state) {
        if (sinceSwitch++ == kBlock) {
            sinceSwitch = 1;
            for (int i = 0; i < kSettle; ++i) clearAndSwap(*r->window);
            const auto c0 = std::chrono::steady_clock::now();
            for (int i = 0; i < kBlock; ++i) clearAndSwap(*r->window);
            clearSeconds += secondsSince(c0);
            clearFrames += kBlock;
            r->window->drawsWidgets = false;
            for (int i = 0; i < kSettle; ++i) levelFrame(*r);
            const auto b0 = std::chrono::steady_clock::now();
            const double bc0 = processSeconds();
            for (int i = 0; i < kBlock; ++i) levelFrame(*r);
            bareCpu += processSeconds() - bc0;
            bareSeconds += secondsSince(b0);
            bareFrames += kBlock;
            r->window->drawsWidgets = true;
            for (int i = 0; i < kSettle; ++i) levelFrame(*r);
        }
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = processSeconds();
        const std::uint64_t a0 = test::allocationsOfThisThread;
        r->window->pumpEvents(world);
        world.step(1.0f / 60.0f);
        const std::uint64_t a1 = test::allocationsOfThisThread;
        r->window->present(world);
        glFinish();
        drawAllocations += test::allocationsOfThisThread - a1;
        stepAllocations += a1 - a0;
        levelCpu += processSeconds() - c0;
        levelSeconds += secondsSince(t0);
    }
    const auto frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    Figure& f = gLevel[static_cast<std::size_t>(quality)];
    f.measured = true;
    f.fps = levelSeconds > 0 ? frames / levelSeconds : 0.0;
    f.clearFps = clearSeconds > 0 ? static_cast<double>(clearFrames) / clearSeconds : 0.0;
    f.bareFps = bareSeconds > 0 ? static_cast<double>(bareFrames) / bareSeconds : 0.0;
    f.cpuMs = 1000.0 * levelCpu / frames;
    f.bareCpuMs = bareFrames > 0 ? 1000.0 * bareCpu / static_cast<double>(bareFrames) : 0.0;
    f.drawAllocations = static_cast<double>(drawAllocations) / frames;
    f.stepAllocations = static_cast<double>(stepAllocations) / frames;
    state.counters["fps"] = f.fps;
    state.counters["clear_fps"] = f.clearFps;
    state.counters["bare_fps"] = f.bareFps;
    state.counters["draw_allocs"] = f.drawAllocations;
    state.counters["step_allocs"] = f.stepAllocations;
    state.SetLabel(r->level);
}
BENCHMARK(BM_HeaviestLevel)
    ->UseRealTime()
    ->DenseRange(1, 3)
    ->ArgName("quality")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// What the level's scene holds to draw: the triangles and parts of every renderer switched on,
// before any culling (a frame draws fewer), so a change of the scenery's models shows here.
void PrintSceneSize() {
    if (!gRig || !gRig->app) return;
    std::size_t triangles = 0, parts = 0;
    for (engine::SceneObject* o : gRig->app->world().objects()) {
        if (!o->activeInHierarchy()) continue;
        for (const auto* r : o->getComponents<engine::MeshRenderer>()) {
            if (!r->enabled() || !r->mesh) continue;
            triangles += r->mesh->triangleCount();
            ++parts;
        }
    }
    std::printf("the level's scene: %zu triangles in %zu drawn parts (before culling)\n", triangles, parts);
}

// Each level's rate as a share of clearing and swapping, beside the share it should reach.
void PrintShares() {
    PrintSceneSize();
    if (std::none_of(gLevel.begin(), gLevel.end(), [](const Figure& f) { return f.measured; })) return;
    struct Row {
        int quality;
        const char* name;
        double target;
    };
    const Row rows[] = {{1, "LOW", 0.4}, {2, "MEDIUM", 0.2}, {3, "HIGH", 0.12}};
    if (gClearAndSwap.measured)
        std::printf("\nclear and swap of the empty %dx%d window: %.0f fps on its own\n", kWidth, kHeight,
                    gClearAndSwap.fps);
    std::printf("(each share below is of the clear-and-swap frames timed between that quality's own frames)\n");
    std::printf("%-8s %-8s %8s %10s %8s %8s %6s %12s %12s\n", "level", "quality", "fps", "clear fps", "share", "target",
                "", "allocs/draw", "allocs/step");
    for (const Row& row : rows) {
        const Figure& f = gLevel[static_cast<std::size_t>(row.quality)];
        if (!f.measured) continue;
        const double share = f.clearFps > 0 ? f.fps / f.clearFps : 0.0;
        std::printf("%-8s %-8s %8.0f %10.0f %8.3f %8s %6s %12.2f %12.2f\n", gRig ? gRig->level.c_str() : "?", row.name,
                    f.fps, f.clearFps, share, (">= " + std::to_string(row.target).substr(0, 4)).c_str(),
                    share >= row.target ? "met" : "BELOW", f.drawAllocations, f.stepAllocations);
    }
    // What the widgets (the HUD, the adverts, the pop-ups) add to a frame: the same frames drawn
    // with them and without, in turns, as time on the clock and as processor time of the process.
    std::printf("\n%-8s %-8s %8s %10s %9s %9s %9s %9s\n", "level", "quality", "fps", "bare fps", "HUD ms", "cpu ms",
                "bare cpu", "HUD cpu");
    for (const Row& row : rows) {
        const Figure& f = gLevel[static_cast<std::size_t>(row.quality)];
        if (!f.measured || f.fps <= 0 || f.bareFps <= 0) continue;
        std::printf("%-8s %-8s %8.0f %10.0f %9.3f %9.3f %9.3f %9.3f\n", gRig ? gRig->level.c_str() : "?", row.name,
                    f.fps, f.bareFps, 1000.0 / f.fps - 1000.0 / f.bareFps, f.cpuMs, f.bareCpuMs, f.cpuMs - f.bareCpuMs);
    }
}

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
    PrintShares();
    std::fflush(stdout);
    if (gRig) {
        gRig->window.reset();
        gRig->app.reset();
        gRig.reset();
    }
    benchmark::Shutdown();
    return 0;
}
