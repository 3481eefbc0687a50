/*
 * Shows and hides the bar by switching its whole object, and sends its two buttons to a screen
 * through GUIManager or to a page through UrlOpener. Press feedback is given even when the target
 * cannot be reached.
 */
#include "game/ui/framework/BottomBar.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/UrlOpener.h"
#include "game/services/AppSettings.h"
#include "game/ui/framework/FrameworkHooks.h"
#include "game/ui/framework/GUIManager.h"

namespace game {

void BottomBar::onCreate() { instance_.registerOrDestroy(this); }

void BottomBar::onDestroy() { instance_.release(this); }

void BottomBar::Show() {
    if (!object().destroyed()) object().setActive(true);
}

void BottomBar::Hide() {
    // The instance slot is released in onDestroy, not here, so hiding does not unregister the bar.
    if (!object().destroyed()) object().setActive(false);
}

void BottomBar::Button_SettingsClicked() {
    if (GUIManager* gui = GUIManager::Instance(world())) gui->OpenScreenExplicitly(ZQScreenName::Settings);
    PlayButtonFeedback(world());
}

void BottomBar::Button_MoreGameClicked() {
    PlayButtonFeedback(world());
    const std::string& address = Settings(world()).moreGamesAddress;
    engine::UrlOpener* opener = world().service<engine::UrlOpener>();
    if (address.empty() || !opener) {
        engine::log::warn("Screens", "the more-games page cannot be opened: no address in the settings or no opener");
        return;
    }
    opener->open(address);
}

}  // namespace game
