/*
 * Runs the offer, failure and pause screens from the moment each is shown to the button that ends
 * it. Showing one turns mobile dragging off in the shared GameManager and hiding it turns dragging
 * on again, so the screens hand the controls over without calling each other. From the offer, a
 * coin payment or a finished advert goes back and revives the run, while declining marks the run
 * failed and opens the Lose screen. That screen stops game time, so its own buttons start it again
 * before they load a scene.
 */
#include "game/ui/level/Screen_Revive.h"

#include "engine/audio/AudioBackend.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Tweener.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/data/Language.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/GameManager.h"
#include "game/ui/framework/FrameworkHooks.h"
#include "game/ui/framework/RefusalFeedback.h"
#include "game/ui/level/LevelStyle.h"

namespace game {

using namespace levelscreens;

namespace {
void DisableDriving(const engine::World& world) {
    if (GameManager* run = Run(world)) run->DisableMobileDrag();
}
void EnableDriving(const engine::World& world) {
    if (GameManager* run = Run(world)) run->EnableMobileDrag();
}
}  // namespace

// --- revive offer ---

void Screen_Revive::onEnable() {
    // Switching the button off first makes it go through activation again on each showing, and it
    // ends active whatever state it was left in.
    if (engine::SceneObject* b = button_noThanks.get()) {
        b->setActive(false);
        b->setActive(true);
    }
    const AppDataManager* app = AppDataManager::Instance(world());
    if (engine::ui::Text* t = text_reviveCurrencyCost.get(); t && app)
        t->text = engine::withThousands(app->reviveCurrencyCost);
    ShowBalance();
    TakeTopBar();
    // Nobody drives behind the offer, as behind the other screens over the game.
    DisableDriving(world());
}

void Screen_Revive::onDisable() { EnableDriving(world()); }

std::string Screen_Revive::BalanceText(long long coins, const engine::World* world) {
    // Only exactly one coin takes the singular, so an empty purse reads "You have 0 coins".
    const char* format = coins == 1 ? N_("You have %s coin") : N_("You have %s coins");
    const std::string amount = engine::withThousands(coins);
    if (world) return Fill(*world, format, {amount});
    std::string text = format;
    // Both formats must keep their "%s": without it find returns npos and replace throws
    // std::out_of_range.
    return text.replace(text.find("%s"), 2, amount);
}

void Screen_Revive::ShowBalance() {
    const AppDataManager* app = AppDataManager::Instance(world());
    engine::ui::Text* t = text_balance.get();
    if (!t || !app) return;
    // Uses the same test as the coin button, so colour and outcome agree: at a price of 300, a
    // balance of 300 is soft and 299 is in the alert colour.
    t->text = BalanceText(app->COINS(), &world());
    // Short of the price, the balance reads in the colour of the refusal it leads to.
    t->color = app->COINS() >= app->reviveCurrencyCost ? levelstyle::kSoftText : levelstyle::kTimerAlert;
}

void Screen_Revive::Button_ReviveFromCurrencyClicked() {
    AppDataManager* app = AppDataManager::Instance(world());
    if (app && app->COINS() >= app->reviveCurrencyCost) {
        SetTimeScale(world(), 1.0f);
        // Whatever the revive stores goes with its price in one commit.
        Prefs(world()).transaction([&] {
            // The price is widened before the minus sign, so the negation is done in signed 64
            // bits: 300 becomes -300.
            app->AddCoins(-static_cast<std::int64_t>(app->reviveCurrencyCost));
            Back(world());
            if (GameManager* run = Run(world())) run->ReviveGame();
        });
    } else if (app && button_reviveFromCurrency) {
        // A refused tap leaves the screen open and returns before the ordinary Feedback. The
        // balance is written again because its text otherwise dates from when the screen was
        // shown.
        RefuseTap(*button_reviveFromCurrency.get(), Fill(world(), N_("Not enough coins to revive: %s needed"),
                                                         {engine::withThousands(app->reviveCurrencyCost)}));
        ShowBalance();
        return;
    }
    Feedback(world());
}

void Screen_Revive::Button_ReviveFromVideoAdClicked() {
    // The callback holds the world and not this screen, so it uses no member of a screen that may
    // have gone before the reward arrives. The world itself must outlive the advert.
    ShowRewardedAdvert(world(), [&w = world()] {
        Back(w);
        if (GameManager* run = Run(w)) run->ReviveGame();
    });
    Feedback(world());
}

void Screen_Revive::Button_NoThanksClicked() {
    // Set before Lose opens, so whatever that opening runs already finds the run failed.
    if (GameManager* run = Run(world())) run->isLevelFail = true;
    Open(world(), ZQScreenName::Lose);
    Feedback(world());
}

void Screen_Revive::Button_RestartClicked() {
    SetTimeScale(world(), 1.0f);
    Feedback(world());
    LoadScene(world(), SceneGameplay(world()));
    ShowInterstitial(world());
}

// --- level failed ---

void Screen_LevelFailed::onEnable() {
    DisableDriving(world());
    LevelsManager* levels = LevelsManager::Instance(world());
    Level* level = SelectedLevel(world());
    // The index counts from 0 and the label from 1: index 4 shows "5", and a negative index is
    // raised to 0 and shows "1".
    if (engine::ui::Text* t = text_levelNumber.get())
        t->text = std::to_string(std::max(0, SelectedLevelIndex(world())) + 1);
    if (engine::ui::Text* t = text_bestTime.get())
        t->text = TimeText(levels && level ? levels->GetLevelTime(*level) : 0.0f);
    // Nothing is won by a failed run.
    if (engine::ui::Text* t = text_coinsGained.get()) t->text = std::to_string(0);
    if (engine::ui::Text* t = text_currentTime.get()) {
        GameManager* run = Run(world());
        t->text = TimeText(run ? run->timer : 0.0f);
    }
    PlaySound(world(), SoundType::Fail);
    TakeTopBar();
    // Game time stays at zero until Home or Restart sets it back to 1.
    SetTimeScale(world(), 0.0f);
}

void Screen_LevelFailed::onDisable() { EnableDriving(world()); }

void Screen_LevelFailed::Button_HomeClicked() {
    SetTimeScale(world(), 1.0f);
    LoadScene(world(), SceneMain(world()));
    ShowInterstitial(world());
    Feedback(world());
}

void Screen_LevelFailed::Button_RestartClicked() {
    SetTimeScale(world(), 1.0f);
    ShowInterstitial(world());
    LoadScene(world(), SceneGameplay(world()));
    Feedback(world());
}

// --- pause ---

void Screen_Pause::onEnable() {
    DisableDriving(world());
    TakeTopBar();
    ShowInterstitial(world());
}

void Screen_Pause::onDisable() { EnableDriving(world()); }

void Screen_Pause::Button_ResumeClicked() {
    // Closing the screen gives back only the dragging, so the time scale, the paused audio, the
    // truck's sounds and its kinematic state are each released here.
    Back(world());
    if (GameManager* run = Run(world())) run->ResumeGame();
    SetTimeScale(world(), 1.0f);
    engine::setAudioPaused(world(), false);
    Feedback(world());
    SetTruckSounds(world(), true);
    SetTruckKinematic(world(), false);
}

void Screen_Pause::Button_RestartClicked() {
    LoadScene(world(), SceneGameplay(world()));
    Feedback(world());
}

void Screen_Pause::Button_HomeClicked() {
    Feedback(world());
    LoadScene(world(), SceneMain(world()));
    ShowInterstitial(world());
}

}  // namespace game
