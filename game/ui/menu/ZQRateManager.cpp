#include "game/ui/menu/ZQRateManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/data/AppDataManager.h"
#include "game/services/AppSettings.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/menu/Screen_RatingPopUp.h"

namespace game {

void ZQRateManager::onCreate() { instance_.registerAppWide(this); }

void ZQRateManager::onDestroy() { instance_.release(this); }

void ZQRateManager::RateGame() {
    GUIManager* gui = GUIManager::Instance(world());
    if (!gui) return;
    gui->OpenScreenExplicitly(ZQScreenName::RatingPopUp);
    // The prompt is current as soon as the call returns (it is laid over the current screen);
    // a scene without one leaves the current screen empty, and nothing is shown.
    engine::SceneObject* current = gui->currentScreenObject();
    Screen_RatingPopUp* prompt = current ? current->getComponent<Screen_RatingPopUp>() : nullptr;
    if (!prompt) {
        engine::log::warn("Menu", "this scene has no rating prompt to show");
        return;
    }
    prompt->Show(Settings(world()).identifier);
}

ZQRateManager* CreateRateManager(engine::World& world) {
    if (ZQRateManager* alive = ZQRateManager::Instance(world)) return alive;
    engine::SceneObject& o = world.createObject("ZQRateManager");
    return &o.addComponent<ZQRateManager>();
}

bool CountWinAndAskForRating(const engine::World& world) {
    AppDataManager* app = AppDataManager::Instance(world);
    if (!app) return false;
    const int sessions = app->AddLevelSession();
    if (sessions != 1) return false;
    ZQRateManager* rate = ZQRateManager::Instance(world);
    if (!rate) return false;
    rate->RateGame();
    return true;
}

}  // namespace game
