#include "game/scenes/GamePlayScene.h"

#include "game/ui/menu/ZQRateManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/DrivingControls.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "game/ads/CreateAdsManager.h"
#include "game/data/AppDataManager.h"
#include "game/data/DataSetup.h"
#include "game/data/GameContext.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/SmallBehaviours.h"
#include "game/services/DeviceServices.h"
#include "game/services/GameSounds.h"
#include "game/ui/framework/ScreenKit.h"
#include "game/ui/level/LevelScreens.h"
#include "game/ui/level/Screen_HudStart.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

namespace {

// What the driver sees of the cab around the windscreen in the cab view: the dashboard with its
// gauges and wheel, the pillars and roof edge, and a mirror out of each side window. It hangs on
// the driving camera, so it holds still in view while the world moves past.
void BuildDashboard(engine::SceneObject& camera, CameraRig* rig) {
    engine::World& w = camera.world();
    engine::SceneObject& dash = w.createObject("Dashboard", &camera);
    struct Part {
        const char* name;
        glm::vec3 size, at;
        glm::vec4 colour;
    };
    const glm::vec4 trim{0.16f, 0.16f, 0.18f, 1}, dark{0.06f, 0.06f, 0.07f, 1}, mirror{0.72f, 0.76f, 0.8f, 1};
    const Part parts[] = {
        {"DashPanel", {2.8f, 0.3f, 0.8f}, {0.55f, -0.78f, -1.2f}, trim},
        {"Gauges", {0.5f, 0.14f, 0.04f}, {0.0f, -0.6f, -0.84f}, dark},
        {"Wheel", {0.46f, 0.05f, 0.05f}, {0.0f, -0.66f, -0.7f}, dark},
        {"WheelHub", {0.08f, 0.16f, 0.05f}, {0.0f, -0.72f, -0.7f}, dark},
        {"PillarLeft", {0.06f, 1.6f, 0.06f}, {-0.95f, 0.0f, -1.3f}, trim},
        {"PillarRight", {0.06f, 1.6f, 0.06f}, {2.05f, 0.0f, -1.3f}, trim},
        {"RoofEdge", {3.2f, 0.12f, 0.5f}, {0.55f, 0.72f, -1.2f}, trim},
        {"MirrorLeft", {0.16f, 0.26f, 0.03f}, {-1.2f, -0.2f, -1.6f}, mirror},
        {"MirrorRight", {0.16f, 0.26f, 0.03f}, {2.3f, -0.2f, -1.6f}, mirror},
    };
    for (const Part& part : parts) {
        engine::SceneObject& o = w.createObject(part.name, &dash);
        o.transform().position = part.at;
        auto& r = o.addComponent<engine::MeshRenderer>(engine::meshes::box(part.size), part.colour);
        r.castsShadow = false;
    }
    dash.setActive(false);
    if (rig) rig->dashboard.reset(&dash);
}

// Celebration: coloured sparks that spin over the truck, shown on a win.
engine::SceneObject& MakeWinParticles(engine::World& w, engine::SceneObject& parent) {
    engine::SceneObject& fx = w.createObject("WiningParticles", &parent);
    static const auto spark = engine::meshes::box({0.4f, 0.4f, 0.4f});
    const glm::vec4 colours[] = {{1, 0.8f, 0.1f, 1}, {0.2f, 0.8f, 1, 1}, {1, 0.3f, 0.5f, 1}, {0.5f, 1, 0.3f, 1}};
    for (int i = 0; i < 12; ++i) {
        engine::SceneObject& s = w.createObject("Spark" + std::to_string(i), &fx);
        const float a = static_cast<float>(i) * 0.5236f;
        s.transform().position = {std::cos(a) * 4.0f, 6.0f + static_cast<float>(i % 3), std::sin(a) * 4.0f};
        s.addComponent<engine::MeshRenderer>(spark, colours[i % 4]).unlit = true;
        auto& spin = s.addComponent<ObjectRotator>();
        spin.direction = {0.3f, 1.0f, 0.2f};
    }
    fx.setActive(false);
    return fx;
}

}  // namespace

void BuildGamePlayScene(engine::World& w) {
    CreateDataManagers(w);
    CreateSoundManagers(w);
    CreateQualityLevelController(w);
    CreateAdsManager(w);
    CreateRateManager(w);
    CreateAvatarManager(w);
    CreateVibrationsManager(w);

    w.setService<engine::Environment>(std::make_shared<engine::Environment>());

    engine::SceneObject& run = w.createObject("GameManager");
    auto& gm = run.addComponent<GameManager>();
    gm.currentPosition.reset(&w.createObject("CurrentPosition", &run));
    // The reversing beeper: beeps on while the truck is in reverse.
    auto& beeper = run.addComponent<engine::AudioSource>();
    beeper.setClip(GameSounds::For(w).reverseBeep);
    beeper.setLoop(true);
    gm.reverseSoundEffect.reset(&beeper);

    auto mode = engine::ControlMode::SteeringWheel;
    if (auto* app = AppDataManager::Instance(w))
        if (int c = static_cast<int>(app->CURRENT_CONTROLS()); c >= 1 && c <= 3)
            mode = static_cast<engine::ControlMode>(c);
    engine::SceneObject& controls = w.createObject("DrivingControls");
    controls.addComponent<engine::DrivingControls>(mode);
    gm.drivingControls.reset(&controls);

    // The driving view: the rig carries the camera behind the truck, the camera turns toward it.
    engine::SceneObject& rig = w.createObject("CameraRig");
    rig.transform().position = {0, 8, 16};
    rig.addComponent<CameraRig>();
    engine::SceneObject& cam = w.createObject("MainCamera", &rig);
    cam.addComponent<engine::Camera>();
    cam.addComponent<CameraFollow>();
    gm.drivingCamera.reset(&cam);
    BuildDashboard(cam, rig.getComponent<CameraRig>());
    rig.getComponent<CameraRig>()->setView(CameraViewFromStored(Prefs(w).getInt(kCameraViewKey, 0)));

    engine::SceneObject& finish = w.createObject("FinishCamera");
    finish.addComponent<engine::Camera>();
    finish.setActive(false);
    gm.finishCamera.reset(&finish);

    gm.winingParticles.reset(&MakeWinParticles(w, rig));

    // The intro's view: from in front of the truck, high up, until the count-down says "Go" and
    // hands over to the driving camera.
    engine::SceneObject& introRig = w.createObject("IntroCameraRig");
    auto& front = introRig.addComponent<CameraRig>();
    front.distance = -24.0f;
    front.height = 10.0f;
    engine::SceneObject& intro = w.createObject("IntroCamera", &introRig);
    intro.addComponent<engine::Camera>().depth = 1;
    intro.addComponent<CameraFollow>().speed = 3.0f;

    ScreenFramework ui = MakeScreenFramework(w);
    LevelScreens screens = BuildLevelScreens(w, ui, &gm);
    if (screens.intro) {
        screens.intro->mainCamera.reset(&cam);
        screens.intro->cinematicCamera.reset(&intro);
    }
    // The dashboard's gear lever the run presses after loading and after the cut scene.
    if (engine::ui::Button* gear = FindButton(*ui.screens, "Button_Gear")) gm.gearDownButton.reset(&gear->object());
}

}  // namespace game
