// The menu scene. It builds the app-wide managers (once per run; later loads find them alive),
// the scene's own managers, the yard with one display model per truck on a turntable, the menu
// background, the screen framework and the menu screens.
//
// On the first menu of a run the loader is laid over the main menu and waits for a tap. A run
// started with a screen to open (--open-screen) opens that one instead, for screenshots.

#include "game/scenes/MainMenuScene.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehiclePhysics.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/WidgetFactory.h"
#include "game/ads/CreateAdsManager.h"
#include "game/data/DataSetup.h"
#include "game/data/GameContext.h"
#include "game/data/VehiclesManager.h"
#include "game/gameplay/TruckTemplates.h"
#include "game/services/DeviceServices.h"
#include "game/services/PopupView.h"
#include "game/services/ZQRemoteConfiguration.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/framework/ScreenKit.h"
#include "game/ui/menu/MenuKit.h"
#include "game/ui/menu/MenuScreens.h"
#include "game/ui/menu/Screen_Main.h"
#include "game/ui/menu/ZQRateManager.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {
namespace {

// What a run remembers between its menu scenes.
struct MenuRun {
    bool loaderShown = false;
};

MenuRun& RunState(engine::World& w) {
    if (auto* r = w.service<MenuRun>()) return *r;
    auto r = std::make_shared<MenuRun>();
    w.setService<MenuRun>(r);
    return *r;
}

// Opens the loader (or the screen asked for at launch) once the screen manager has shown the
// main menu.
class MenuStarter : public engine::Component {
public:
    void onUpdate() override {
        if (done_) return;
        GUIManager* gui = GUIManager::Instance(world());
        if (!gui || gui->currentScreenName() == ZQScreenName::None) return;
        done_ = true;
        MenuRun& run = RunState(world());
        const std::string& wanted = Context(world()).openScreen;
        if (!run.loaderShown && !wanted.empty()) {
            run.loaderShown = true;
            OpenStartScreen(*gui, wanted);
            return;
        }
        if (run.loaderShown) return;
        run.loaderShown = true;
        gui->OpenScreenExplicitly(ZQScreenName::Loader);
    }

private:
    void OpenStartScreen(GUIManager& gui, const std::string& wanted) {
        const auto name = ScreenNameFromString(wanted);
        if (!name) {
            engine::log::error("Menu", "there is no screen named '" + wanted + "'; the main menu stays");
            return;
        }
        // The way a player gets there, so each screen shows what it shows in play.
        if (*name == ZQScreenName::LevelSelect) gui.OpenScreenExplicitly(ZQScreenName::ModeSelect);
        if (!gui.OpenScreenExplicitly(*name))
            engine::log::error("Menu", "the screen '" + wanted + "' is not part of the menu; the main menu stays");
    }

    bool done_ = false;
};

// Takes the physics off the display models on the first frame, before any of them is shown (they
// start switched off, so none has joined the physics world). Within a frame the components go at
// its end; taking them during the scene's build would free them under the build's feet.
class DisplayModelsStill : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> models;

    void onStart() override {
        for (auto& ref : models) {
            engine::SceneObject* truck = ref.get();
            if (!truck) continue;
            if (auto* vp = truck->getComponent<engine::VehiclePhysics>()) world().destroy(*vp);
            if (auto* body = truck->getComponent<engine::RigidBody>()) world().destroy(*body);
            for (auto* collider : truck->getComponentsInChildren<engine::Collider>(true)) world().destroy(*collider);
        }
    }
};

// Keeps the showcase the same size across the view on every window shape: a window narrower
// than 16:9 shows less to the sides at the same height, so the camera steps back along its line
// of sight until the truck fits as it does at 16:9.
class ShowcaseCamera : public engine::Component {
public:
    glm::vec3 lookAt{3.6f, 1.5f, 0.0f};
    glm::vec3 offset{0.8f, 1.7f, 11.0f};  // from lookAt at 16:9

    void onLateUpdate() override {
        const glm::vec2 size = world().input().screenSize();
        const float aspect = size.y > 0.0f ? size.x / size.y : 16.0f / 9.0f;
        const float back = std::max(1.0f, (16.0f / 9.0f) / aspect);
        engine::Transform& t = object().transform();
        t.position = lookAt + offset * back;
        t.rotation = glm::quatLookAt(glm::normalize(lookAt - t.position), glm::vec3(0, 1, 0));
    }
};

void BuildYard(engine::World& w) {
    auto env = std::make_shared<engine::Environment>();
    w.setService<engine::Environment>(env);
    auto& ground = w.createObject("Ground");
    ground.addComponent<engine::MeshRenderer>(engine::meshes::box({400, 0.2f, 400}), glm::vec4(0.36f, 0.4f, 0.44f, 1));
    ground.transform().position = {0, -0.1f, 0};
    // The showcase: a round platform that the garage turns, with the trucks on it.
    auto& plinth = w.createObject("ShowcasePlinth");
    plinth.addComponent<engine::MeshRenderer>(engine::meshes::cylinder(7.0f, 0.3f, 48),
                                              glm::vec4(0.2f, 0.22f, 0.26f, 1));
    plinth.transform().position = {0, 0.15f, 0};
}

// One display model per catalogue truck: the drivable template without its physics, standing on
// the showcase.
std::vector<engine::SceneObject*> BuildDisplayModels(engine::World& w, VehiclesManager* vehicles,
                                                     engine::SceneObject& showcase) {
    std::vector<engine::SceneObject*> models;
    if (!vehicles) return models;
    int i = 0;
    for (const Vehicle& v : vehicles->vehicleList) {
        if (i++ >= 19) break;
        engine::SceneObject& truck = BuildTruck(w, v.vehiclePrefab, {0, 0.3f, 0});
        truck.setName("GarageVehicle" + std::to_string(i - 1));
        truck.setTag("Untagged");
        truck.setParent(&showcase);
        truck.transform().position = {0, 0.3f, 0};
        truck.transform().rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
        truck.setActive(false);
        models.push_back(&truck);
    }
    auto& still = showcase.addComponent<DisplayModelsStill>();
    for (engine::SceneObject* m : models) still.models.emplace_back(m);
    return models;
}

}  // namespace

void BuildMainMenu(engine::World& w) {
    // Inside the builder the managers are not registered yet (that happens as the scene's batch
    // ends), so the catalogue is taken from what the call hands back.
    const DataManagers data = CreateDataManagers(w);
    CreateSoundManagers(w);
    CreateQualityLevelController(w);
    CreateAdsManager(w);
    CreateRateManager(w);
    CreateAvatarManager(w);
    CreateVibrationsManager(w);

    auto& remote = w.createObject("RemoteConfiguration");
    remote.addComponent<PopupView>();
    remote.addComponent<ZQRemoteConfiguration>();

    BuildYard(w);
    auto& showcase = w.createObject("Showcase");
    std::vector<engine::SceneObject*> models = BuildDisplayModels(w, data.vehicles, showcase);
    auto& cam = w.createObject("MenuCamera");
    cam.addComponent<engine::Camera>();
    // The showcase sits in the left part of the view, beside the garage's card.
    cam.addComponent<ShowcaseCamera>().onLateUpdate();

    // The menu background, drawn under the bars and the screens; the garage hides it.
    engine::SceneObject& backCanvas = engine::ui::makeCanvas(w, "BackgroundCanvas", kBarsCanvasOrder - 1);
    engine::ui::Image& background = engine::ui::makeBlocker(backCanvas, "Image_MenuBackground", menu::kBackdrop);
    background.raycastTarget = false;

    ScreenFramework ui = MakeScreenFramework(w);
    BuildMainScreen(*ui.screens, Context(w).developer);
    BuildGarageScreen(*ui.screens, models, &showcase, &background.object());
    BuildModeSelectScreen(*ui.screens);
    BuildLevelSelectScreen(*ui.screens);
    BuildAvatarScreen(*ui.screens);
    BuildSettingsScreen(*ui.screens);
    BuildLoaderScreen(*ui.screens);

    w.createObject("MenuStarter").addComponent<MenuStarter>();
}

void RegisterMainMenuScene(engine::World& world) { world.registerScene("MainMenu", BuildMainMenu); }

}  // namespace game
