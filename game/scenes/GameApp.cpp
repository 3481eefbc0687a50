#include "game/scenes/GameApp.h"

#include "engine/core/Log.h"
#include "engine/platform/FrameWatchdog.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/ads/AdMobSandbox.h"
#include "engine/platform/ads/IronSourceSandbox.h"
#include "engine/render/AdOverlay.h"
#include "engine/render/MessageBoxOverlay.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Window.h"
#include "engine/store/DataDir.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/OpenStore.h"
#include "game/ads/ZQAdsManager.h"
#include "game/ads/ZQIronSourceImplementation.h"
#include "game/data/AppDataManager.h"
#include "game/data/ContentFolder.h"
#include "game/data/GameContext.h"
#include "game/data/Language.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/RunRecorder.h"
#include "game/services/ControlBindings.h"
#include "game/services/DeviceServices.h"
#include "game/services/GameSounds.h"
#include "game/services/InterfaceScaleSetting.h"
#include "game/services/PlatformServices.h"
#include "game/ui/framework/DesktopControls.h"
#include "game/ui/framework/GUIManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <thread>

namespace game {

GameApp::GameApp(LaunchOptions options) : options_(std::move(options)) {
    // A window run builds its first scene beside the window opening (startWithWindow), which
    // covers this; a headless run has nothing to wait for beside it.
    if (options_.headless) silentSounds_ = std::async(std::launch::async, [] { GameSounds::Silent(); });
    world_.random().seed(options_.seed);
    world_.setWatched(options_.watched || !options_.headless);
    // Only a run that can be heard makes sounds (once its device is open, see runWindow), and
    // keeps them with the other throw-away files, not with the player's progress.
    if (!options_.headless) GameSounds::UseCache(world_, engine::defaultCacheDir() / "sounds.cache");
    installServices();
    RegisterGameScenes(world_);
}

GameApp::~GameApp() {
    // A level under way when the game closes is kept as it stands.
    if (RunRecorder* recorder = RunRecorder::Of(world_)) recorder->close();
    startBatch_.reset();
    world_.clear();
    window_.reset();
}

void GameApp::installServices() {
    auto ctx = std::make_shared<GameContext>();
    ctx->contentDir = options_.contentDir.empty() ? FindBuiltInContent(ExecutableDir()) : options_.contentDir;
    if (ctx->contentDir.empty()) ctx->contentDir = std::filesystem::path(TANKER_SOURCE_DIR) / "content";
    contentDir_ = ctx->contentDir;
    ctx->dataDir = options_.dataDir;
    ctx->headless = options_.headless;
    ctx->seed = options_.seed;
    ctx->quality = options_.quality;
    ctx->developer = options_.developer;
    ctx->openScreen = options_.openScreen;
    world_.setService<GameContext>(ctx);

    std::shared_ptr<engine::PreferenceStore> store;
    if (options_.dataDir.empty())
        store = std::make_shared<engine::MemoryStore>();
    else
        store = engine::openStoreOrMemory(options_.dataDir / engine::kPrefsFileName);
    world_.setService<engine::PreferenceStore>(store);
    InstallLanguage(world_);
    // The player's keys, before any system that reads them joins the frame.
    LoadControlBindings(world_);
    ApplyInterfaceScale(world_);
    InstallPlatformServices(world_, options_.headless);
    InstallDeviceBackends(world_, options_.headless);
    RunRecorder::Install(world_);
}

bool GameApp::start() {
    const std::string scene = options_.scene.empty() ? std::string("MainMenu") : options_.scene;
    if (!startBatch_) {
        startBatch_ = std::make_unique<engine::PreferenceStore::Batch>(Prefs(world_));
        startBatchEnd_ = world_.frameEnded().subscribe([this] {
            world_.frameEnded().unsubscribe(startBatchEnd_);
            startBatch_.reset();
        });
    }
    world_.loadSceneNow(scene);
    // Started straight in a level (--scene) with none chosen: LaunchOptions::level (--level), or
    // else the player's next EASY level, as the menus would start it. The run reads the choice on
    // its first frame, still to come.
    auto* levels = LevelsManager::Instance(world());
    auto* app = AppDataManager::Instance(world());
    if (!levels || !app || scene != app->SCENE_GAMEPLAY || levels->currentSelectedLevel) return true;
    if (!options_.level) {
        app->currentGameMode = LevelType::EASY;
        levels->currentSelectedLevel = levels->GetNextLevel(LevelType::EASY);
        return true;
    }
    const auto [mode, index] = *options_.level;
    LevelsList& list = levels->ListOf(mode);
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        engine::log::error("App", "there is no level " + std::to_string(index) + " in " + LevelTypeName(mode));
        return false;
    }
    app->currentGameMode = mode;
    levels->currentSelectedLevel = &list[static_cast<std::size_t>(index)];
    return true;
}

bool GameApp::keepRunning(long frames, long ran, const std::function<bool()>& until) {
    if (engine::quitSignalled() && !world_.quitRequested()) {
        engine::log::info("App",
                          std::string("quitting on ") + (engine::quitSignalNumber() == SIGINT ? "SIGINT" : "SIGTERM"));
        world_.requestQuit();
    }
    return (frames < 0 || ran < frames) && !world_.quitRequested() && !(until && until());
}

long GameApp::runHeadless(long frames, const std::function<bool()>& until) {
    long ran = 0;
    while (keepRunning(frames, ran, until)) {
        world_.step(RunRecorder::Of(world_)->beforeFrame(1.0f / 60.0f));
        ++ran;
    }
    return ran;
}

}  // namespace game

namespace game {
namespace {

// Says every few seconds of wall time how far the window has got and how slow its slowest frame
// was since the last line, and once more when the run ends.
class FrameHeartbeat {
public:
    void frameShown(long frame, double seconds) {
        slowest_ = std::max(slowest_, seconds);
        slowestOfRun_ = std::max(slowestOfRun_, seconds);
        const auto now = std::chrono::steady_clock::now();
        if (now - lastLine_ < std::chrono::seconds(5)) return;
        lastLine_ = now;
        engine::log::info("Window", "frame " + std::to_string(frame) + "; slowest frame of the last 5 s: " +
                                        std::to_string(std::lround(slowest_ * 1000.0)) + " ms");
        slowest_ = 0.0;
    }
    void finish(long frames) const {
        engine::log::info("Window", std::to_string(frames) + " frames shown; slowest frame: " +
                                        std::to_string(std::lround(slowestOfRun_ * 1000.0)) + " ms");
    }

private:
    std::chrono::steady_clock::time_point lastLine_ = std::chrono::steady_clock::now();
    double slowest_ = 0.0;
    double slowestOfRun_ = 0.0;
};

}  // namespace

std::unique_ptr<engine::Window> GameApp::openWindow(std::function<void()> videoStarted) const {
    engine::WindowOptions wo;
    wo.videoStarted = std::move(videoStarted);
    // The renderer multisamples the world itself at the quality level's count, so a change of
    // level on the Settings screen applies at once; the window needs none of its own.
    wo.antiAliasingSamples = 0;
    wo.width = options_.windowWidth;
    wo.height = options_.windowHeight;
    // Tests of the watchdog make one frame hang, as a stuck driver would.
    if (const char* stall = std::getenv("TANKER_TEST_STALL_FRAME")) wo.stallAtFrame = std::strtol(stall, nullptr, 10);
    // Picture paths are content paths without their extension ("Avatars-assets/3").
    wo.pictures = [contentDir = contentDir_](const std::string& picture) { return PictureFile(contentDir, picture); };
    return engine::Window::open(wo);
}

bool GameApp::startWithWindow() {
    // The window touches nothing of the world, and the scene build nothing of the display or the
    // graphics driver, so the two run side by side; the frames begin once both are done.
    std::future<bool> started;
    window_ = openWindow([&] { started = std::async(std::launch::async, [this] { return start(); }); });
    windowTried_ = true;
    // Video did not start: the scene is built all the same, and runWindow says no window opened.
    if (!started.valid()) return start();
    return started.get();
}

long GameApp::runWindow(long frames, const std::filesystem::path& screenshot, const std::function<bool()>& until) {
    if (!windowTried_) window_ = openWindow();
    windowTried_ = false;  // the next run opens a window of its own
    if (!window_) return -1;
    // Closed when this run ends, as a run's window always was.
    const std::unique_ptr<engine::Window> owned = std::move(window_);
    engine::Window* window = owned.get();
    std::vector<engine::ads::AdSandbox*> kits;
    if (auto* k = world_.service<engine::ads::AdMobSandbox>()) kits.push_back(k);
    if (auto* k = world_.service<engine::ads::IronSourceSandbox>()) kits.push_back(k);
    auto adverts = std::make_shared<engine::AdOverlay>(kits);
    std::shared_ptr<engine::MessageBoxOverlay> popup;
    if (auto* box = world_.service<engine::PendingMessageBox>())
        popup = std::make_shared<engine::MessageBoxOverlay>(*box);
    engine::Window* win = window;
    auto size = [win] { return glm::vec2(static_cast<float>(win->width()), static_cast<float>(win->height())); };
    // The pop-up lies over the adverts and takes presses before them.
    window->overlay = [adverts, popup, size](engine::World& w) {
        adverts->paint(w, size());
        if (popup) popup->paint(size());
    };
    window->pointerFilter = [adverts, popup, size](glm::vec2 at) {
        if (popup && popup->takesPointer(at, size())) return true;
        return adverts->takesPointer(at, size());
    };
    InstallDesktopControls(world_);
    window->onApplicationPause = [this](bool paused) {
        if (auto* ads = ZQAdsManager::Instance(world()))
            if (auto* iron = ads->object().getComponent<ZQIronSourceImplementation>()) iron->OnApplicationPause(paused);
    };
    // The process's watchdog, or one of this run's own: a frame stuck in the driver is logged,
    // and a quit signal is honoured even then.
    std::unique_ptr<engine::FrameWatchdog> ownWatchdog;
    engine::FrameWatchdog* watchdog = engine::FrameWatchdog::active();
    if (!watchdog) {
        ownWatchdog = std::make_unique<engine::FrameWatchdog>();
        watchdog = ownWatchdog.get();
    }
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    long ran = 0;
    bool shot = false;
    // A line every few seconds says the frames keep coming (tests and the soak script read it).
    FrameHeartbeat heartbeat;
    while (keepRunning(frames, ran, until)) {
        watchdog->frameBegan();
        const auto frameStart = clock::now();
        engine::FrameStage::mark("events");
        window->pumpEvents(world_);
        auto now = clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (window->inBackground() && !world_.time().runInBackground) {
            // The game does not run while minimised; it only listens for the window coming back.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            last = clock::now();
            continue;
        }
        // A stall (a dragged window, a breakpoint) must not arrive as one huge step, and a slow
        // frame must not ask for so many physics steps that the next one is slower still: below
        // 20 frames per second the game runs slower instead of spiralling.
        engine::FrameStage::mark("world step");
        // Whole tenths of a millisecond, so that a recording of the run keeps each frame's time
        // in a few bits; a replay steps the recorded times instead.
        dt = std::round(std::min(dt, 0.05f) * 1e4f) / 1e4f;
        world_.step(RunRecorder::Of(world_)->beforeFrame(dt));
        ++ran;
        if (!screenshot.empty() && frames >= 0 && ran == frames) {
            window->requestScreenshot(screenshot);
            shot = true;
        }
        window->present(world_);
        // Finding the audio device is slow (the sound server, then the plain device layer, are
        // tried in turn), and so is looking for gamepads: both are left until the first frame is
        // on screen.
        if (ran == 1) {
            OpenAudioDevice(world_);
            window->openGamepads();
            OpenGamepadHaptics(world_);
        }
        int fps = engine::targetFrameRate(world_);
        if (fps > 0) {
            auto budget = std::chrono::duration<double>(1.0 / fps);
            auto spent = clock::now() - now;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
        watchdog->frameEnded();
        heartbeat.frameShown(ran, std::chrono::duration<double>(clock::now() - frameStart).count());
    }
    heartbeat.finish(ran);
    if (!screenshot.empty() && !shot) {
        // Ended before its frames (the autopilot done, a quit): the frame as it stands now.
        window->requestScreenshot(screenshot);
        watchdog->frameBegan();
        window->present(world_);
        watchdog->frameEnded();
    }
    return ran;
}

}  // namespace game
