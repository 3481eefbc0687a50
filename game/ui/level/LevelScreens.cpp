#include "game/ui/level/LevelScreens.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/ads/ZQAdsManager.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "game/ui/framework/FrameworkHooks.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/framework/PlaceholderScreen.h"
#include "game/ui/framework/ScreenKit.h"
#include "game/ui/framework/ZQSceneTransitioner.h"

#include <functional>
#include <string>

namespace game {
namespace {

// Runs `action` after the button's usual feedback, whenever the button is tapped.
void OnTap(engine::SceneObject& screenRoot, const std::string& button, std::function<void()> action) {
    engine::ui::Button* b = FindButton(screenRoot, button);
    if (!b) {
        engine::log::error("Scene", "no button '" + button + "' under '" + screenRoot.name() + "'");
        return;
    }
    b->onClick.subscribe([action = std::move(action)] {
        action();
        PlayButtonFeedback();
    });
}

void Open(ZQScreenName name) {
    if (auto* gui = GUIManager::Instance()) gui->OpenScreenExplicitly(name);
}

void Back() {
    if (auto* gui = GUIManager::Instance()) gui->Back();
}

void LoadThroughTransition(const std::string& scene) {
    if (auto* t = ZQSceneTransitioner::Instance()) t->LoadScene(scene);
}

std::string SceneName(bool gameplay) {
    auto* app = AppDataManager::Instance();
    if (!app) return gameplay ? "GamePlay" : "MainMenu";
    return gameplay ? app->SCENE_GAMEPLAY : app->SCENE_MAIN;
}

// Chooses the mode's next level (or a random free one) and starts it.
void PlayMode(LevelType mode) {
    // A second tap under the cover must not change the level that is about to load.
    if (auto* t = ZQSceneTransitioner::Instance(); t && t->loadPending()) return;
    auto* levels = LevelsManager::Instance();
    auto* app = AppDataManager::Instance();
    if (!levels || !app) return;
    app->currentGameMode = mode;
    Level* level = mode == LevelType::FREE ? levels->GetRandomFreeLevel() : levels->GetNextLevel(mode);
    if (!level) {
        engine::log::warn("Scene", "the mode has no level to play");
        return;
    }
    levels->currentSelectedLevel = level;
    LoadThroughTransition(SceneName(true));
    if (auto* ads = ZQAdsManager::Instance()) ads->ShowInterstitial();
}

}  // namespace

void BuildLevelScreens(engine::World&, const ScreenFramework& ui, GameManager*) {
    auto& intro = MakePlaceholderScreen(*ui.screens, "Screen_HudStart", ZQScreenName::HudStart, "Get Ready",
                                        {"Button_Start"}, {.firstScreen = true});
    auto& hud = MakePlaceholderScreen(*ui.screens, "Screen_GameplayHUD", ZQScreenName::Hud, "Level",
                                      {"Button_Pause", "Button_Finish", "Button_Fail"});
    auto& pause = MakePlaceholderScreen(*ui.screens, "Screen_Pause", ZQScreenName::Pause, "Paused",
                                        {"Button_Resume", "Button_Home"});
    auto& win = MakePlaceholderScreen(*ui.screens, "Screen_LevelWin", ZQScreenName::Win, "Level Complete",
                                      {"Button_NextLevel", "Button_Home"});
    auto& lose = MakePlaceholderScreen(*ui.screens, "Screen_LevelFail", ZQScreenName::Lose, "Level Failed",
                                       {"Button_Restart", "Button_Home"});
    MakePlaceholderScreen(*ui.screens, "Screen_Revive", ZQScreenName::Revive, "Revive", {});
    MakePlaceholderScreen(*ui.screens, "Screen_MidLevelWin", ZQScreenName::MidLevelWin, "Stage Complete", {});
    MakePlaceholderScreen(*ui.screens, "Screen_AdLoading", ZQScreenName::AdLoading, "Advert", {});
    MakePlaceholderScreen(*ui.screens, "Screen_RatingPopUp", ZQScreenName::RatingPopUp, "Rate Us", {},
                          {.fullScreen = false});
    MakePlaceholderScreen(*ui.screens, "Screen_Settings", ZQScreenName::Settings, "Settings", {});

    // The driving view stays clear: the HUD's buttons sit in a column at the right edge.
    float y = 120.0f;
    for (const char* name : {"Button_Pause", "Button_Finish", "Button_Fail"}) {
        if (engine::ui::Button* b = FindButton(hud.object(), name))
            if (auto* widget = b->object().getComponent<engine::ui::Widget>()) {
                widget->setAnchors({1, 0}, {1, 0});
                widget->pivot = {1, 0};
                widget->size = {300, 90};
                widget->setPosition({-30, y});
                if (auto* label = b->object().findChild("Label"))
                    if (auto* text = label->getComponent<engine::ui::Text>()) text->fontSize = 30.0f;
            }
        y += 110.0f;
    }

    OnTap(intro.object(), "Button_Start", [] { Open(ZQScreenName::Hud); });
    OnTap(hud.object(), "Button_Pause", [] { Open(ZQScreenName::Pause); });
    OnTap(hud.object(), "Button_Finish", [] {
        if (auto* levels = LevelsManager::Instance(); levels && levels->currentSelectedLevel) levels->LevelCompleted();
        Open(ZQScreenName::Win);
    });
    OnTap(hud.object(), "Button_Fail", [] { Open(ZQScreenName::Lose); });
    OnTap(pause.object(), "Button_Resume", [] { Back(); });
    OnTap(pause.object(), "Button_Home", [] { LoadThroughTransition(SceneName(false)); });
    OnTap(win.object(), "Button_NextLevel", [] {
        auto* app = AppDataManager::Instance();
        PlayMode(app ? app->currentGameMode : LevelType::EASY);
    });
    OnTap(win.object(), "Button_Home", [] { LoadThroughTransition(SceneName(false)); });
    OnTap(lose.object(), "Button_Restart", [] { LoadThroughTransition(SceneName(true)); });
    OnTap(lose.object(), "Button_Home", [] { LoadThroughTransition(SceneName(false)); });
}

}  // namespace game
