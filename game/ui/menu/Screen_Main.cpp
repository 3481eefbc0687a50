/*
 * Handles the main menu's buttons and puts the game back into a running state when the menu opens.
 * Enabling and disabling the screen hide and restore the top bar's back button as a pair. The
 * promotion buttons, including the separate Screen_CrossPromo component, end in OpenAddress with
 * an address built from the settings.
 */
#include "game/ui/menu/Screen_Main.h"

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/ZQAdsManager.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/services/AppSettings.h"
#include "game/ui/framework/FrameworkHooks.h"
#include "game/ui/framework/TopBar.h"

namespace game {

void Screen_Main::onEnable() {
    if (TopBar* bar = TopBar::Instance(world())) bar->HideButtonBack();
    PutTitleIntoTopBar();
    // A level left from its pause screen arrives with the game stopped and the sound paused.
    world().time().timeScale = 1.0f;
    engine::setAudioPaused(world(), false);
}

void Screen_Main::onDisable() {
    // Undoes the hiding in onEnable, so the screen that follows has its back button.
    if (TopBar* bar = TopBar::Instance(world())) bar->ShowButtonBack();
}

void Screen_Main::Show() {
    PutTitleIntoTopBar();  // again after a pop-up over the menu closes
    // Asked for each time the menu is shown, including after a pop-up closes.
    if (ZQAdsManager* ads = ZQAdsManager::Instance(world())) ads->ShowBanner();
}

void Screen_Main::Button_PlayClicked() {
    PlayButtonFeedback(world());
    OpenMenuScreen(world(), ZQScreenName::Garage);
}

void Screen_Main::ExitButtonClick() { world().requestQuit(); }

void Screen_Main::Button_CrossPromo1Clicked() {
    OpenAddress(world(), Settings(world()).crossPromo1Address, "the first promoted title");
}

void Screen_Main::Button_CrossPromo2Clicked() {
    OpenAddress(world(), Settings(world()).crossPromo2Address, "the second promoted title");
}

void Screen_Main::Button_CrossPromoClicked() {
    OpenAddress(world(), Settings(world()).crossPromoAppAddress, "the promoted title");
}

void Screen_Main::Button_DummyAddCoins() {
    // Checked at the press itself, so the handler pays nothing without the developer option even
    // if something else calls it.
    if (!Context(world()).developer) {
        engine::log::warn("Menu", "adding coins is a developer aid; run with --developer to use it");
        return;
    }
    // AddCoins stops at the integer limit instead of wrapping the balance negative.
    if (AppDataManager* app = AppDataManager::Instance(world())) app->AddCoins(kDummyCoins);
}

void Screen_CrossPromo::Button_CrossPromoClicked() {
    // The package name is appended to the store address, so an empty one would open an address
    // that names no title.
    if (android_PackageName.empty()) {
        engine::log::warn("Menu", "a promotion button names no package");
        return;
    }
    OpenAddress(world(), Settings(world()).storeAppDetailsAddress + android_PackageName, "the promoted title");
}

}  // namespace game
