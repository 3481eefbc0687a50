// The game's scenes (the menu scene is built in MainMenuScene.cpp). Each builder lays out what its scene holds: the app-wide managers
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
#include "game/ads/demo/AdsDemoScenes.h"
#include "game/scenes/ChaseCamera.h"
#include "game/scenes/MainMenuScene.h"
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

void BuildGamePlay(engine::World& w) {
    BuildAppWideManagers(w);
    BuildSceneManagers(w);

    BuildGround(w, {0.55f, 0.5f, 0.38f, 1});
    // The chosen truck on the road, driven with the stored control scheme. The level's own
    // content (route, pads, finish) replaces this open road later.
    std::string prefab = "Truck0";
    if (auto* vehicles = VehiclesManager::Instance())
        if (Vehicle* v = vehicles->GetCurrentSelectedVehicle()) prefab = v->vehiclePrefab;
    engine::SceneObject& truck = BuildTruck(w, prefab, {0, 0, 150});
    auto mode = engine::ControlMode::SteeringWheel;
    if (auto* app = AppDataManager::Instance())
        if (int c = static_cast<int>(app->CURRENT_CONTROLS()); c >= 1 && c <= 3) mode = static_cast<engine::ControlMode>(c);
    truck.addComponent<engine::DrivingControls>(mode);
    auto& cam = w.createObject("MainCamera");
    cam.addComponent<engine::Camera>();
    auto& chase = cam.addComponent<ChaseCamera>();
    chase.target.reset(&truck);
    chase.snap();

    ScreenFramework ui = MakeScreenFramework(w);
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

}  // namespace

void RegisterGameScenes(engine::World& world) {
    RegisterMainMenuScene(world);
    world.registerScene("GamePlay", BuildGamePlay);
    RegisterAdsDemoScenes(world);
}

}  // namespace game
