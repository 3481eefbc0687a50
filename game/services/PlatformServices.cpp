#include "game/services/PlatformServices.h"

#include "engine/core/World.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/UrlOpener.h"

#include <memory>

namespace game {
namespace {

// Hands message-box choices back to the game once per frame, on the main thread.
class MessageBoxPump : public engine::System {
public:
    void late(engine::World& world) override {
        if (auto* box = world.service<engine::MessageBoxService>()) box->poll();
    }
};

}  // namespace

void InstallPlatformServices(engine::World& world, bool headless) {
    if (headless) {
        world.setService<engine::MessageBoxService>(std::make_shared<engine::ScriptedMessageBox>());
        world.setService<engine::UrlOpener>(std::make_shared<engine::RecordingUrlOpener>());
    } else {
        // Drawn by the window over the game (see GameApp::runWindow), never a blocking native box.
        auto box = std::make_shared<engine::PendingMessageBox>();
        world.setService<engine::MessageBoxService>(box);
        world.setService<engine::PendingMessageBox>(box);
        world.setService<engine::UrlOpener>(std::make_shared<engine::SdlUrlOpener>());
    }
    auto pump = std::make_shared<MessageBoxPump>();
    world.setService<MessageBoxPump>(pump);
    world.addSystem(*pump);
}

}  // namespace game
