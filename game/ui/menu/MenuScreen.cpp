/*
 * Puts a screen's title and back button into the top bar, and gives the menu screens shared
 * helpers. The helpers look up the bar, screen manager or transitioner in the world at each call
 * and skip the work when there is none. OpenAddress is the one that logs when it cannot do its
 * job.
 */
#include "game/ui/menu/MenuScreen.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/framework/TopBar.h"
#include "game/ui/framework/ZQSceneTransitioner.h"

namespace game {

void MenuScreen::PutTitleIntoTopBar() const {
    // An empty title leaves the bar's present text alone.
    if (!text_Title.empty()) SetTopBarTitle(world(), text_Title);
}

void MenuScreen::Show() {
    // Also after a pop-up over this screen closes, which wrote its own title.
    PutTitleIntoTopBar();
    // False does not hide the button; it stays as the last screen left it.
    if (!showsBackButton) return;
    if (TopBar* bar = TopBar::Instance(world())) bar->ShowButtonBack();
}

void SetTopBarTitle(const engine::World& world, const std::string& title) {
    if (TopBar* bar = TopBar::Instance(world))
        if (engine::ui::Text* t = bar->text_topBarTitle.get()) t->text = title;
}

void OpenMenuScreen(const engine::World& world, ZQScreenName name) {
    if (GUIManager* gui = GUIManager::Instance(world)) gui->OpenScreenExplicitly(name);
}

bool SceneChangeUnderWay(const engine::World& world) {
    ZQSceneTransitioner* t = ZQSceneTransitioner::Instance(world);
    return t && t->loadPending();
}

void OpenAddress(engine::World& world, const std::string& address, const std::string& what) {
    engine::UrlOpener* opener = world.service<engine::UrlOpener>();
    if (address.empty() || !opener) {
        engine::log::warn("Menu", what + " cannot be opened: no address in the settings or no opener");
        return;
    }
    if (!opener->open(address)) engine::log::warn("Menu", what + " could not be opened: " + address);
}

}  // namespace game
