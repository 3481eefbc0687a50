#include "game/ui/framework/TopBar.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/AppDataManager.h"
#include "game/data/AvatarManager.h"
#include "game/data/GameContext.h"
#include "game/ui/framework/FrameworkHooks.h"
#include "game/ui/framework/GUIManager.h"

#include <cmath>
#include <string>

namespace game {

void TopBar::onCreate() {
    if (instance_.registerOrDestroy(this)) listenForCoins();
}

void TopBar::onDestroy() {
    instance_.release(this);
    if (AppDataManager* app = coinsSource_.get()) app->coinsChanged.unsubscribe(coinsListener_);
    coinsSource_.reset();
}

void TopBar::listenForCoins() {
    if (coinsSource_) return;
    AppDataManager* app = AppDataManager::Instance(world());
    if (!app) return;
    coinsSource_.reset(app);
    engine::Ref<TopBar> bar(this);
    coinsListener_ = app->coinsChanged.subscribe([bar](int previous, int) {
        TopBar* b = bar.get();
        const AppDataManager* source = b ? b->coinsSource_.get() : nullptr;
        if (b && source && !source->countsLater() && TopBar::Instance(b->world()) == b) b->UpdateUI(previous);
    });
}

void TopBar::onStart() {
    listenForCoins();
    // The counter starts at the balance as it stands.
    if (held_) {
        HoldCoins(*held_);
        return;
    }
    const AppDataManager* app = AppDataManager::Instance(world());
    UpdateUI(app ? app->COINS() : AppDataManager::kDefaultCoins);
}

void TopBar::HoldCoins(int balance) {
    if (!exists()) return;
    held_ = balance;
    writeAvatar();
    writeFreeReward();
    if (engine::ui::Text* coins = text_coins.get()) {
        world().tweens().killTweensOf(coins);
        coins->text = engine::withThousands(balance);
    }
}

void TopBar::writeAvatar() {
    if (engine::ui::Image* avatar = Image_AvatarButton.get())
        avatar->picture = kAvatarPictureFolder + std::to_string(CurrentAvatarID());
}

bool TopBar::exists() const { return !object().destroyed(); }

void TopBar::writeFreeReward() {
    const AppDataManager* app = AppDataManager::Instance(world());
    if (engine::ui::Text* t = text_freeCurrencyReward.get(); t && app)
        t->text = std::to_string(app->freeCurrencyReward);
}

void TopBar::UpdateUI(int previousCoinsValue) {
    if (!exists()) return;
    held_.reset();
    writeAvatar();
    writeFreeReward();
    if (engine::ui::Text* coins = text_coins.get()) {
        const AppDataManager* app = AppDataManager::Instance(world());
        const int now = app ? app->COINS() : previousCoinsValue;
        engine::Ref<engine::ui::Text> text(coins);
        // The count runs over a fraction and adds it to the start in whole numbers, so a large
        // balance (up to the coin limit) ends on its exact value; counting the balance itself in
        // single precision would round it, and at the limit wrap it negative.
        const long long from = previousCoinsValue;
        const long long span = static_cast<long long>(now) - from;
        // An earlier count still running is left alone: both write until they end, and this one,
        // ending last, leaves the final balance.
        world()
            .tweens()
            .value(0.0f, 1.0f, kCoinCountSeconds,
                   [text, from, span](float k) {
                       const long long value = from + std::llround(static_cast<double>(span) * static_cast<double>(k));
                       if (engine::ui::Text* t = text.get()) t->text = engine::withThousands(value);
                   })
            .target(coins)
            .realTime();
    }
    writeFreeReward();
}

int TopBar::CurrentAvatarID() const {
    if (const AvatarManager* avatars = AvatarManager::Instance(world())) return avatars->GetCurrentAvatarID();
    // A scene without an avatar manager still shows the player's own picture, read where the
    // avatar manager keeps it.
    return Prefs(world()).getInt(AvatarManager::kCurrentAvatarKey, 0);
}

void TopBar::HideButtonBack() {
    if (!exists()) return;
    if (engine::SceneObject* b = buttonBack.get()) b->setActive(false);
    GiveMediumHaptic(world());
}

void TopBar::ShowButtonBack() {
    if (!exists()) return;
    if (engine::SceneObject* b = buttonBack.get()) b->setActive(true);
    GiveMediumHaptic(world());
}

void TopBar::Show() {
    if (exists()) object().setActive(true);
}

void TopBar::Hide() {
    if (exists()) object().setActive(false);
}

void TopBar::Button_SettingsClicked() {
    if (!exists()) return;
    if (GUIManager* gui = GUIManager::Instance(world())) gui->OpenScreenExplicitly(ZQScreenName::Settings);
    PlayButtonFeedback(world());
}

void TopBar::Button_BackClicked() {
    if (!exists()) return;
    if (GUIManager* gui = GUIManager::Instance(world())) gui->Back();
    PlayButtonFeedback(world());
}

void TopBar::Button_AvatarClicked() {
    if (!exists()) return;
    if (GUIManager* gui = GUIManager::Instance(world())) gui->OpenScreenExplicitly(ZQScreenName::Avatar);
    PlayButtonFeedback(world());
}

void TopBar::Button_AddFreeCoinsClicked() {
    // The reward is paid through the coin setter, which brings the new balance to whichever top
    // bar is alive then; it does not depend on this bar still existing.
    if (!exists()) return;
    ShowRewardedAdvert(world(), [&w = world()] {
        if (AppDataManager* app = AppDataManager::Instance(w)) app->AddCoins(app->freeCurrencyReward);
    });
}

}  // namespace game
