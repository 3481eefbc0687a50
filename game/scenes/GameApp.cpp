#include "game/scenes/GameApp.h"

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/OpenStore.h"
#include "engine/store/DataDir.h"
#include "engine/platform/ads/AdMobSandbox.h"
#include "engine/platform/ads/IronSourceSandbox.h"
#include "engine/render/AdOverlay.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Window.h"
#include "game/ads/ZQAdsManager.h"
#include "game/ads/ZQIronSourceImplementation.h"
#include "game/data/GameContext.h"
#include "game/ui/framework/GUIManager.h"
#include "game/services/DeviceServices.h"
#include "game/services/PlatformServices.h"

#include <chrono>
#include <thread>

namespace game {

GameApp::GameApp(LaunchOptions options) : options_(std::move(options)) {
    world_.random().seed(options_.seed);
    installServices();
    RegisterGameScenes(world_);
}

GameApp::~GameApp() { world_.clear(); }

void GameApp::installServices() {
    auto ctx = std::make_shared<GameContext>();
    ctx->contentDir = options_.contentDir.empty() ? std::filesystem::path(TANKER_SOURCE_DIR) / "content" : options_.contentDir;
    ctx->dataDir = options_.dataDir;
    ctx->headless = options_.headless;
    ctx->seed = options_.seed;
    ctx->developer = options_.developer;
    ctx->openScreen = options_.openScreen;
    world_.setService<GameContext>(ctx);

    std::shared_ptr<engine::PreferenceStore> store;
    if (options_.dataDir.empty())
        store = std::make_shared<engine::MemoryStore>();
    else
        store = engine::openStoreOrMemory(options_.dataDir / engine::kPrefsFileName);
    world_.setService<engine::PreferenceStore>(store);
    InstallPlatformServices(world_, options_.headless);
    InstallDeviceBackends(world_, options_.headless);
}

void GameApp::start() { world_.loadSceneNow("MainMenu"); }

long GameApp::runHeadless(long frames, const std::function<bool()>& until) {
    long ran = 0;
    while ((frames < 0 || ran < frames) && !world_.quitRequested() && !(until && until())) {
        world_.step(1.0f / 60.0f);
        ++ran;
    }
    return ran;
}

}  // namespace game

namespace game {
namespace {

// Escape is the desktop's back button: it goes back one screen, and on a scene's first screen
// it quits, as the back button does.
class DesktopBackKey : public engine::Component {
public:
    void onUpdate() override {
        if (!world().input().keyPressed(engine::Key::Escape)) return;
        if (auto* gui = GUIManager::Instance()) gui->Back();
    }
};

}  // namespace

long GameApp::runWindow(long frames, const std::filesystem::path& screenshot, const std::function<bool()>& until) {
    engine::WindowOptions wo;
    wo.width = options_.windowWidth;
    wo.height = options_.windowHeight;
    wo.antiAliasingSamples = engine::qualitySettings(world_).preset().antiAliasingSamples;
    const auto contentDir = Context(world_).contentDir;
    // Picture paths are content paths without their extension ("Avatars-assets/3").
    wo.pictures = [contentDir](const std::string& picture) -> std::filesystem::path {
        for (const char* ext : {".png", ".jpg", ""}) {
            auto file = contentDir / (picture + ext);
            if (std::filesystem::is_regular_file(file)) return file;
        }
        return {};
    };
    auto window = engine::Window::open(wo);
    if (!window) return -1;
    std::vector<engine::ads::AdSandbox*> kits;
    if (auto* k = world_.service<engine::ads::AdMobSandbox>()) kits.push_back(k);
    if (auto* k = world_.service<engine::ads::IronSourceSandbox>()) kits.push_back(k);
    auto adverts = std::make_shared<engine::AdOverlay>(kits);
    engine::Window* win = window.get();
    window->overlay = [adverts, win](engine::World& w) {
        adverts->paint(w, {static_cast<float>(win->width()), static_cast<float>(win->height())});
    };
    window->pointerFilter = [adverts, win](glm::vec2 at) {
        return adverts->takesPointer(at, {static_cast<float>(win->width()), static_cast<float>(win->height())});
    };
    auto& keys = world_.createObject("DesktopKeys");
    keys.keepAcrossLoads();
    keys.addComponent<DesktopBackKey>();
    window->onApplicationPause = [this](bool paused) {
        if (auto* ads = ZQAdsManager::Instance())
            if (auto* iron = ads->object().getComponent<ZQIronSourceImplementation>()) iron->OnApplicationPause(paused);
    };
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    long ran = 0;
    while ((frames < 0 || ran < frames) && !world_.quitRequested() && !(until && until())) {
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
        // A stall (a dragged window, a breakpoint) must not arrive as one huge step.
        world_.step(std::min(dt, 0.1f));
        ++ran;
        if (!screenshot.empty() && frames >= 0 && ran == frames) window->requestScreenshot(screenshot);
        window->present(world_);
        int fps = engine::targetFrameRate(world_);
        if (fps > 0) {
            auto budget = std::chrono::duration<double>(1.0 / fps);
            auto spent = clock::now() - now;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    return ran;
}

}  // namespace game
