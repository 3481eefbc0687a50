#include "game/ui/level/Screen_Revive.h"

#include "engine/audio/AudioBackend.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Tweener.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/GameManager.h"
#include "game/ui/framework/FrameworkHooks.h"
#include "game/ui/framework/RefusalFeedback.h"
#include "game/ui/level/LevelStyle.h"

namespace game {

using namespace levelscreens;

namespace {
void DisableDriving() {
    if (GameManager* run = Run()) run->DisableMobileDrag();
}
void EnableDriving() {
    if (GameManager* run = Run()) run->EnableMobileDrag();
}
}  // namespace

// --- revive offer ---

void Screen_Revive::onEnable() {
    if (engine::SceneObject* b = button_noThanks.get()) {
        b->setActive(false);
        b->setActive(true);
    }
    const AppDataManager* app = AppDataManager::Instance();
    if (engine::ui::Text* t = text_reviveCurrencyCost.get(); t && app) t->text = engine::withThousands(app->reviveCurrencyCost);
    ShowBalance();
    TakeTopBar();
    // Nobody drives behind the offer, as behind the other screens over the game.
    DisableDriving();
}

void Screen_Revive::onDisable() { EnableDriving(); }

std::string Screen_Revive::BalanceText(long long coins) {
    return "You have " + engine::withThousands(coins) + (coins == 1 ? " coin" : " coins");
}

void Screen_Revive::ShowBalance() {
    const AppDataManager* app = AppDataManager::Instance();
    engine::ui::Text* t = text_balance.get();
    if (!t || !app) return;
    t->text = BalanceText(app->COINS());
    // Short of the price, the balance reads in the colour of the refusal it leads to.
    t->color = app->COINS() >= app->reviveCurrencyCost ? levelstyle::kSoftText : levelstyle::kTimerAlert;
}

void Screen_Revive::Button_ReviveFromCurrencyClicked() {
    AppDataManager* app = AppDataManager::Instance();
    if (app && app->COINS() >= app->reviveCurrencyCost) {
        SetTimeScale(world(), 1.0f);
        // Whatever the revive stores goes with its price in one commit.
        Prefs(world()).transaction([&] {
            app->AddCoins(-static_cast<std::int64_t>(app->reviveCurrencyCost));
            Back();
            if (GameManager* run = Run()) run->ReviveGame();
        });
    } else if (app && button_reviveFromCurrency) {
        RefuseTap(*button_reviveFromCurrency.get(),
                  "Not enough coins to revive: " + engine::withThousands(app->reviveCurrencyCost) + " needed");
        ShowBalance();
        return;
    }
    Feedback();
}

void Screen_Revive::Button_ReviveFromVideoAdClicked() {
    ShowRewardedAdvert([] {
        Back();
        if (GameManager* run = Run()) run->ReviveGame();
    });
    Feedback();
}

void Screen_Revive::Button_NoThanksClicked() {
    if (GameManager* run = Run()) run->isLevelFail = true;
    Open(ZQScreenName::Lose);
    Feedback();
}

void Screen_Revive::Button_RestartClicked() {
    SetTimeScale(world(), 1.0f);
    Feedback();
    LoadScene(SceneGameplay());
    ShowInterstitial();
}

// --- level failed ---

void Screen_LevelFailed::onEnable() {
    DisableDriving();
    LevelsManager* levels = LevelsManager::Instance();
    Level* level = SelectedLevel();
    if (engine::ui::Text* t = text_levelNumber.get()) t->text = std::to_string(std::max(0, SelectedLevelIndex()) + 1);
    if (engine::ui::Text* t = text_bestTime.get()) t->text = TimeText(levels && level ? levels->GetLevelTime(*level) : 0.0f);
    // Nothing is won by a failed run.
    if (engine::ui::Text* t = text_coinsGained.get()) t->text = std::to_string(0);
    if (engine::ui::Text* t = text_currentTime.get()) {
        GameManager* run = Run();
        t->text = TimeText(run ? run->timer : 0.0f);
    }
    PlaySound(SoundType::Fail);
    TakeTopBar();
    SetTimeScale(world(), 0.0f);
}

void Screen_LevelFailed::onDisable() { EnableDriving(); }

void Screen_LevelFailed::Button_HomeClicked() {
    SetTimeScale(world(), 1.0f);
    LoadScene(SceneMain());
    ShowInterstitial();
    Feedback();
}

void Screen_LevelFailed::Button_RestartClicked() {
    SetTimeScale(world(), 1.0f);
    ShowInterstitial();
    LoadScene(SceneGameplay());
    Feedback();
}

// --- pause ---

void Screen_Pause::onEnable() {
    DisableDriving();
    TakeTopBar();
    ShowInterstitial();
}

void Screen_Pause::onDisable() { EnableDriving(); }

void Screen_Pause::Button_ResumeClicked() {
    Back();
    if (GameManager* run = Run()) run->ResumeGame();
    SetTimeScale(world(), 1.0f);
    engine::setAudioPaused(world(), false);
    Feedback();
    SetTruckSounds(true);
    SetTruckKinematic(false);
}

void Screen_Pause::Button_RestartClicked() {
    LoadScene(SceneGameplay());
    Feedback();
}

void Screen_Pause::Button_HomeClicked() {
    Feedback();
    LoadScene(SceneMain());
    ShowInterstitial();
}

}  // namespace game
