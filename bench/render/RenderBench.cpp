// Frames per second of a level-sized scene in a 1280 x 720 window (a big ground, a grid of roads
// and 0 to 10,000 props of a few shared meshes) at the game's LOW, MEDIUM and HIGH levels, and
// the time from starting the real game to its first drawn main-menu frame, beside a bare SDL2 +
// OpenGL program's first frame (and the ratio of the two), and a headless one-frame run's wall
// time.
//
// It needs a display. Without one it starts itself again under a virtual X server (xvfb-run),
// and where there is none of that either it says so and skips.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Window.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr float kLevelSize = 800.0f;  // metres across, about a long level's extent

engine::Window* window() {
    static std::unique_ptr<engine::Window> w = [] {
        engine::WindowOptions o;
        o.title = "Render benchmark";
        o.vsync = false;
        return engine::Window::open(o);
    }();
    return w.get();
}

std::shared_ptr<const engine::MeshData> treeMesh(int trunkSides, int crownSides) {
    auto m = std::make_shared<engine::MeshData>();
    m->name = "tree";
    m->append(*engine::meshes::cylinder(0.25f, 3.0f, trunkSides), glm::translate(glm::mat4(1.0f), {0, 1.5f, 0}));
    m->append(*engine::meshes::cylinder(1.6f, 3.5f, crownSides), glm::translate(glm::mat4(1.0f), {0, 4.5f, 0}));
    return m;
}

// Ground, roads every 100 m both ways, and `props` buildings, trees and crates placed off the
// roads with a fixed seed; the camera stands on a road near the middle, looking along it.
void buildLevel(engine::World& world, int props) {
    world.setService<engine::Environment>(std::make_shared<engine::Environment>());
    auto& cam = world.createObject("Camera");
    cam.transform().position = {5.0f, 6.0f, 60.0f};
    cam.transform().rotation = glm::angleAxis(glm::radians(-8.0f), glm::vec3(1, 0, 0));
    cam.addComponent<engine::Camera>();

    auto& ground = world.createObject("Ground");
    ground.transform().position = {0, -0.1f, 0};
    // The ground only receives shadows: nothing stands below it.
    ground
        .addComponent<engine::MeshRenderer>(engine::meshes::box({kLevelSize + 400, 0.2f, kLevelSize + 400}),
                                            glm::vec4(0.42f, 0.6f, 0.33f, 1))
        .castsShadow = false;

    const auto road = engine::meshes::strip(10.0f, kLevelSize, 8.0f);
    for (int i = 0; i < 9; ++i) {
        const float at = -kLevelSize / 2 + 100.0f * static_cast<float>(i);
        for (int dir = 0; dir < 2; ++dir) {
            auto& o = world.createObject("Road");
            o.transform().position =
                dir == 0 ? glm::vec3(at, 0.01f, kLevelSize / 2) : glm::vec3(-kLevelSize / 2, 0.02f, at);
            if (dir == 1) o.transform().rotation = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0));
            auto& r = o.addComponent<engine::MeshRenderer>(road, glm::vec4(0.22f, 0.22f, 0.24f, 1));
            r.pattern = engine::SurfacePattern::Road;
            r.patternColor = {0.95f, 0.85f, 0.45f, 1};
            r.castsShadow = false;
        }
    }

    const std::shared_ptr<const engine::MeshData> kinds[3] = {engine::meshes::box({10, 12, 10}), treeMesh(8, 10),
                                                              engine::meshes::box({1.2f, 1.2f, 1.2f})};
    const auto farTree = treeMesh(4, 6);  // what a tree is from beyond 60 m
    const glm::vec4 colours[3][2] = {{{0.75f, 0.7f, 0.62f, 1}, {0.6f, 0.62f, 0.7f, 1}},
                                     {{0.25f, 0.5f, 0.22f, 1}, {0.3f, 0.55f, 0.2f, 1}},
                                     {{0.62f, 0.45f, 0.25f, 1}, {0.7f, 0.3f, 0.2f, 1}}};
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-kLevelSize / 2, kLevelSize / 2), unit(0.0f, 1.0f);
    for (int i = 0; i < props; ++i) {
        glm::vec3 p{pos(rng), 0.0f, pos(rng)};
        // Keep off the roads (every 100 m, 10 m wide, plus a kerb).
        auto offRoad = [](float v) {
            const float m = std::fmod(v + kLevelSize / 2 + 1000.0f, 100.0f);
            return m < 8.0f ? v + 8.0f - m : (m > 92.0f ? v - (m - 92.0f) : v);
        };
        p.x = offRoad(p.x);
        p.z = offRoad(p.z);
        const int kind = i % 10 == 0 ? 0 : (i % 10 < 6 ? 1 : 2);  // a tenth buildings, half trees, the rest crates
        const float size = 0.7f + 0.6f * unit(rng);
        auto& o = world.createObject("Prop");
        o.transform().position = p + glm::vec3(0, kind == 0 ? 6.0f * size : (kind == 2 ? 0.6f * size : 0.0f), 0);
        o.transform().rotation = glm::angleAxis(unit(rng) * 6.283f, glm::vec3(0, 1, 0));
        o.transform().scale = glm::vec3(kind == 0 ? 1.0f : size, size, kind == 0 ? 1.0f : size);
        auto& r = o.addComponent<engine::MeshRenderer>(kinds[kind], colours[kind][i % 2]);
        if (kind == 1) {
            r.farMesh = farTree;
            r.farDistance = 60.0f;
        }
    }
}

const char* levelName(int level) { return level == 1 ? "LOW" : level == 3 ? "MEDIUM" : "HIGH"; }

void BM_RenderLevel(benchmark::State& state) {
    const int props = static_cast<int>(state.range(0));
    const int level = static_cast<int>(state.range(1));
    state.SetLabel(std::string(levelName(level)) + ", " + std::to_string(props) + " props");
    engine::World world;
    buildLevel(world, props);
    engine::qualitySettings(world).setLevel(level);
    engine::Window& w = *window();
    for (int i = 0; i < 2; ++i) w.present(world);  // meshes uploaded, targets made
    glFinish();
    // The GPU here is a pool of CPU threads, so frames are counted against the wall clock.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        w.pumpEvents(world);
        w.present(world);
        glFinish();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const engine::RenderStats& s = w.renderer().stats();
    state.counters["fps"] = seconds > 0 ? static_cast<double>(state.iterations()) / seconds : 0.0;
    state.counters["drawn"] = static_cast<double>(s.mainInstances);
    state.counters["calls"] = static_cast<double>(s.mainDrawCalls + s.shadowDrawCalls);
    state.counters["shadowed"] = static_cast<double>(s.shadowInstances);
}
BENCHMARK(BM_RenderLevel)
    ->UseRealTime()
    ->ArgsProduct({{0, 1000, 3000, 10000}, {1, 3, 5}})
    ->ArgNames({"props", "level"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// Wall times of each start-up figure's iterations, for the summary after the benchmarks.
std::vector<double>& samples(const std::string& figure) {
    static std::map<std::string, std::vector<double>> all;
    return all[figure];
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
}

// Runs the command once: the time from starting it to the line `marker` (or to its end when there
// is none); nothing when it drew no frame or failed.
std::optional<double> timeOnce(const std::string& cmd, const char* marker) {
    const auto start = std::chrono::steady_clock::now();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return std::nullopt;
    char line[1024];
    std::optional<double> seconds;
    while (std::fgets(line, sizeof line, p)) {
        if (marker && !seconds && std::string(line).find(marker) != std::string::npos)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const int status = pclose(p);
    if (!marker && status == 0)
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return seconds;
}

// Runs the command for each iteration and times it as timeOnce does.
void timeCommand(benchmark::State& state, const std::string& figure, const std::string& cmd, const char* marker) {
    for (auto _ : state) {
        const std::optional<double> seconds = timeOnce(cmd, marker);
        if (!seconds) {
            state.SkipWithError("the program drew no frame or failed");
            break;
        }
        state.SetIterationTime(*seconds);
        samples(figure).push_back(*seconds);
    }
}

std::filesystem::path benchDir() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tanker-render-bench-" + std::to_string(getpid()));
    return dir;
}

// Where the game's runs keep their store and cache: the first run makes them, the later ones
// are a returning player's. The bare program shares the cache folder (the GL driver keeps its
// compiled shaders there), so both are timed alike.
std::string cacheEnv() { return "XDG_CACHE_HOME=" + (benchDir() / "cache").string() + " "; }
std::string gameEnv() { return cacheEnv(); }

// The yardstick alone: a bare SDL2 + OpenGL program from its start to its first frame on screen.
void BM_BareFirstFrame(benchmark::State& state) {
    std::filesystem::create_directories(benchDir());
    timeCommand(state, "bare alone", cacheEnv() + BARE_FIRST_FRAME_BINARY + " 2>&1", "first frame shown");
}
BENCHMARK(BM_BareFirstFrame)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

// Start to the first main-menu frame on screen, as the game itself reports it, for a returning
// player (the store already exists after the first run). Each iteration also runs the bare
// program, taking turns to go first, so a change of machine load meets both alike: the ratio
// is of these pairs.
void BM_StartToFirstMenuFrame(benchmark::State& state) {
    std::filesystem::create_directories(benchDir());
    const std::string cmd = gameEnv() + TANKER_BINARY + " --frames 1 --data-dir " + (benchDir() / "data").string();
    const std::string bareCmd = cacheEnv() + BARE_FIRST_FRAME_BINARY + " 2>&1";
    // One run first, untimed: it makes the store and the driver's shader cache a returning player has.
    if (std::system((cmd + " > /dev/null 2>&1").c_str()) != 0) {
        state.SkipWithError("the game did not start");
        return;
    }
    bool gameFirst = false;
    for (auto _ : state) {
        std::optional<double> game, bare;
        if (gameFirst) {
            game = timeOnce(cmd + " 2>&1", "first frame shown");
            bare = timeOnce(bareCmd, "first frame shown");
        } else {
            bare = timeOnce(bareCmd, "first frame shown");
            game = timeOnce(cmd + " 2>&1", "first frame shown");
        }
        gameFirst = !gameFirst;
        if (!game || !bare) {
            state.SkipWithError("a program drew no frame or failed");
            break;
        }
        state.SetIterationTime(*game);
        samples("game").push_back(*game);
        samples("bare").push_back(*bare);
    }
    state.counters["bare_ms"] = median(samples("bare")) * 1000.0;
}
BENCHMARK(BM_StartToFirstMenuFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// A whole headless run of one frame, start to exit (what every scripted run pays at least).
void BM_HeadlessOneFrame(benchmark::State& state) {
    std::filesystem::create_directories(benchDir());
    timeCommand(state, "headless",
                gameEnv() + TANKER_BINARY + " --headless --frames 1 --data-dir " + (benchDir() / "data").string() +
                    " > /dev/null 2>&1",
                nullptr);
}
BENCHMARK(BM_HeadlessOneFrame)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

void printStartUpSummary() {
    const double bare = median(samples("bare")) * 1000.0;
    const double game = median(samples("game")) * 1000.0;
    const double headless = median(samples("headless")) * 1000.0;
    if (bare > 0 && game > 0)
        std::printf(
            "start to first frame (median of runs taking turns): game %.0f ms, bare SDL2 + OpenGL %.0f ms, "
            "ratio %.2fx (target 1.5x)\n",
            game, bare, game / bare);
    if (headless > 0)
        std::printf("--headless --frames 1, start to exit (median): %.0f ms (target <= 50 ms)\n", headless);
    std::error_code ec;
    std::filesystem::remove_all(benchDir(), ec);
}

bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string all(path);
    for (std::size_t from = 0; from <= all.size();) {
        std::size_t to = all.find(':', from);
        if (to == std::string::npos) to = all.size();
        if (access((all.substr(from, to - from) + "/" + program).c_str(), X_OK) == 0) return true;
        from = to + 1;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        if (std::getenv("TANKER_RENDER_BENCH_XVFB") || !onPath("xvfb-run")) {
            std::puts("render benchmark skipped: no display, and no xvfb-run to make one");
            return 0;
        }
        setenv("TANKER_RENDER_BENCH_XVFB", "1", 1);
        std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                                const_cast<char*>("-screen 0 1280x720x24")};
        for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp("xvfb-run", args.data());
        std::perror("render benchmark: cannot start xvfb-run");
        return 1;
    }
    engine::log::silence();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!window()) {
        std::puts("render benchmark skipped: no window could be opened on this display");
        return 0;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printStartUpSummary();
    return 0;
}
