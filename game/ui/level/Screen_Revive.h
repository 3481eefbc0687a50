#pragma once
// The screens that interrupt a drive: the revive offer after a failure, the level-failed screen
// once the offer is declined, and the pause screen. Each hides the top bar's back button, writes
// its title into the top bar and switches the driving controls off while it is shown.

#include "engine/core/Ref.h"
#include "game/ui/level/LevelScreenKit.h"

#include <string>

namespace engine {
class SceneObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

class Screen_Revive : public InstantScreen {
public:
    // Back declines the offer.
    Screen_Revive() {
        backKey = BackKey::Button;
        backButton = "Button_NoThanks";
    }

    engine::Ref<engine::SceneObject> button_noThanks;
    engine::Ref<engine::SceneObject> button_reviveFromCurrency;  // shakes when the coins fall short
    engine::Ref<engine::ui::Text> text_reviveCurrencyCost;
    // What the player holds, beside the price, so a refused revive is no surprise.
    engine::Ref<engine::ui::Text> text_balance;

    // "You have 1,234 coins" ("1 coin" for one).
    // In the world's language when a world is given.
    static std::string BalanceText(long long coins, const engine::World* world = nullptr);

    void Button_ReviveFromCurrencyClicked();
    void Button_ReviveFromVideoAdClicked();
    void Button_NoThanksClicked();
    void Button_RestartClicked();

    void onEnable() override;
    void onDisable() override;

private:
    void ShowBalance();
};

class Screen_LevelFailed : public InstantScreen {
public:
    // Back leaves for the main menu; the failed run is over and its HUD never comes back.
    Screen_LevelFailed() {
        backKey = BackKey::Button;
        backButton = "Button_Home";
    }

    engine::Ref<engine::ui::Text> text_levelNumber;
    engine::Ref<engine::ui::Text> text_bestTime;
    engine::Ref<engine::ui::Text> text_currentTime;
    engine::Ref<engine::ui::Text> text_coinsGained;

    void Button_HomeClicked();
    void Button_RestartClicked();

    void onEnable() override;
    void onDisable() override;
};

class Screen_Pause : public InstantScreen {
public:
    // Back resumes the drive.
    Screen_Pause() {
        backKey = BackKey::Button;
        backButton = "Button_Resume";
    }

    void Button_ResumeClicked();
    void Button_RestartClicked();
    void Button_HomeClicked();

    void onEnable() override;
    void onDisable() override;
};

}  // namespace game
