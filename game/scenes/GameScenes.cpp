// The two scenes of the game. Each builder lays out what its scene holds: the app-wide managers
// (built once, kept; a later scene's copies are not made again), the scene's own managers, its
// screen framework and its screens. Screens that later parts of the game replace are
// placeholders with the buttons the flow needs, so menu to level and back can be driven today.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DrivingControls.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/ads/CreateAdsManager.h"
#include "game/ads/ZQAdsManager.h"
#include "game/data/AppDataManager.h"
#include "game/data/DataSetup.h"
#include "game/data/LevelsManager.h"
#include "game/data/VehiclesManager.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/TruckTemplates.h"
#include "game/scenes/GameApp.h"
#include "game/services/DeviceServices.h"
#include "game/services/PopupView.h"
#include "game/services/ZQRemoteConfiguration.h"
#include "game/ui/framework/FrameworkHooks.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/framework/PlaceholderScreen.h"
#include "game/ui/framework/ScreenKit.h"
#include "game/ui/framework/ZQSceneTransitioner.h"
#include "game/ui/level/LevelScreens.h"

namespace game {
namespace {

void BuildAppWideManagers(engine::World& w) {
    CreateDataManagers(w);
    CreateSoundManagers(w);
    CreateQualityLevelController(w);
    CreateAdsManager(w);
}

void BuildSceneManagers(engine::World& w) {
    CreateAvatarManager(w);
    CreateVibrationsManager(w);
}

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

void BuildGround(engine::World& w, glm::vec4 colour) {
    auto env = std::make_shared<engine::Environment>();
    w.setService<engine::Environment>(env);
    auto& ground = w.createObject("Ground");
    ground.addComponent<engine::MeshRenderer>(engine::meshes::box({400, 0.2f, 400}), colour);
    ground.addComponent<engine::Collider>(engine::ColliderShape::box({400, 0.2f, 400}));
    ground.transform().position = {0, -0.1f, 0};
    auto& road = w.createObject("Road");
    auto& r = road.addComponent<engine::MeshRenderer>(engine::meshes::strip(10, 400, 6), glm::vec4(0.22f, 0.23f, 0.25f, 1));
    r.pattern = engine::SurfacePattern::Road;
    r.patternColor = {0.95f, 0.9f, 0.6f, 1};
    road.transform().position = {0, 0.01f, 0};
}

void BuildMainMenu(engine::World& w) {
    BuildAppWideManagers(w);
    BuildSceneManagers(w);

    auto& remote = w.createObject("RemoteConfiguration");
    remote.addComponent<PopupView>();
    remote.addComponent<ZQRemoteConfiguration>();

    BuildGround(w, {0.42f, 0.62f, 0.35f, 1});
    auto& cam = w.createObject("MenuCamera");
    cam.addComponent<engine::Camera>();
    cam.transform().position = {6, 4, 12};
    cam.transform().rotation = glm::quatLookAt(glm::normalize(glm::vec3(-6, -3, -12)), glm::vec3(0, 1, 0));

    ScreenFramework ui = MakeScreenFramework(w);
    auto& main = MakePlaceholderScreen(*ui.screens, "Screen_Main", ZQScreenName::Main, "Tanker Haul", {"Button_Play"},
                                       {.firstScreen = true});
    auto& garage = MakePlaceholderScreen(*ui.screens, "Screen_Garage", ZQScreenName::Garage, "Garage", {"Button_Select"});
    // A full screen: a pop-up here would leave the garage showing under the level select that
    // replaces it.
    auto& modes = MakePlaceholderScreen(*ui.screens, "Screen_ModeSelect", ZQScreenName::ModeSelect, "Select Mode",
                                        {"Button_Easy", "Button_Hard", "Button_Free"});
    auto& levels = MakePlaceholderScreen(*ui.screens, "Screen_LevelSelect", ZQScreenName::LevelSelect, "Select Level",
                                         {"Button_PlayNextLevel"});
    MakePlaceholderScreen(*ui.screens, "Screen_Settings", ZQScreenName::Settings, "Settings", {});
    MakePlaceholderScreen(*ui.screens, "Screen_Avatar", ZQScreenName::Avatar, "Avatars", {});

    OnTap(main.object(), "Button_Play", [] { Open(ZQScreenName::Garage); });
    OnTap(garage.object(), "Button_Select", [] { Open(ZQScreenName::ModeSelect); });
    OnTap(modes.object(), "Button_Easy", [] {
        if (auto* app = AppDataManager::Instance()) app->currentGameMode = LevelType::EASY;
        Open(ZQScreenName::LevelSelect);
    });
    OnTap(modes.object(), "Button_Hard", [] {
        if (auto* app = AppDataManager::Instance()) app->currentGameMode = LevelType::HARD;
        Open(ZQScreenName::LevelSelect);
    });
    OnTap(modes.object(), "Button_Free", [] { PlayMode(LevelType::FREE); });
    OnTap(levels.object(), "Button_PlayNextLevel", [] {
        auto* app = AppDataManager::Instance();
        PlayMode(app ? app->currentGameMode : LevelType::EASY);
    });
}

}  // namespace

void RegisterGameScenes(engine::World& world) {
    world.registerScene("MainMenu", BuildMainMenu);
    world.registerScene("GamePlay", BuildGamePlayScene);
}

}  // namespace game
