#include "game/scenes/GameApp.h"

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/OpenStore.h"
#include "engine/store/DataDir.h"
#include "game/data/GameContext.h"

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
    world_.setService<GameContext>(ctx);

    std::shared_ptr<engine::PreferenceStore> store;
    if (options_.dataDir.empty())
        store = std::make_shared<engine::MemoryStore>();
    else
        store = engine::openStoreOrMemory(options_.dataDir / engine::kPrefsFileName);
    world_.setService<engine::PreferenceStore>(store);
}

void GameApp::start() { world_.loadSceneNow("MainMenu"); }

long GameApp::runHeadless(long frames) {
    long ran = 0;
    while ((frames < 0 || ran < frames) && !world_.quitRequested()) {
        world_.step(1.0f / 60.0f);
        ++ran;
    }
    return ran;
}

}  // namespace game
