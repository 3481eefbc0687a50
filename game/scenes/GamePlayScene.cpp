#include "game/scenes/GamePlayScene.h"

#include "game/ui/menu/ZQRateManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/DrivingControls.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelFile.h"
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

// What the driver sees of the cab around the windscreen in the cab view (cab_interior.glb): the
// dashboard with its gauges, the steering wheel, the pillars and frames of the windows and a
// mirror out of each side. It hangs on the driving camera, so it holds still in view while the
// world moves past; the model is drawn level with the truck, so its holder undoes the camera's
// look down the road. The wheel and the speedometer's needle are parts of their own that
// CabInstruments turns.
constexpr float kCabLookDown = 7.0f;                         // degrees, as CameraFollow looks from the seat
constexpr glm::vec3 kSteeringWheelAt{0.0f, -0.54f, -0.65f};  // the wheel's centre, on its column
constexpr float kSteeringColumnTilt = -35.0f;                // degrees about x: the wheel faces up and back
constexpr glm::vec3 kSpeedNeedleAt{-0.1f, -0.33f, -0.875f};  // the speedometer's pivot

void BuildDashboard(engine::SceneObject& camera, CameraRig* rig) {
    engine::World& w = camera.world();
    engine::SceneObject& dash = w.createObject("Dashboard", &camera);
    dash.transform().rotation = glm::angleAxis(glm::radians(kCabLookDown), glm::vec3(1, 0, 0));
    // An unwatched run reads no model: the dashboard keeps its parts, with nothing to draw.
    const auto model = w.watched() ? engine::LoadModel(Context(w).contentDir / "models" / "cab_interior.glb",
                                                       {{0.5f, -0.6f, -1.0f}, {2.4f, 0.6f, 0.6f}, "Dash"})
                                   : nullptr;
    auto hang = [&](engine::SceneObject& on, const std::string& group) {
        if (!model) return;
        for (const engine::ModelPart* p : model->group(group)) {
            auto& r = on.addComponent<engine::MeshRenderer>(p->mesh, p->color);
            r.unlit = p->unlit;
            r.castsShadow = false;
        }
    };
    engine::SceneObject& cab = w.createObject("CabInterior", &dash);
    hang(cab, "Dash");
    hang(cab, "Frame");
    engine::SceneObject& wheel = w.createObject("SteeringWheel", &dash);
    wheel.transform().position = kSteeringWheelAt;
    hang(wheel, "Wheel");
    engine::SceneObject& needle = w.createObject("SpeedNeedle", &dash);
    needle.transform().position = kSpeedNeedleAt;
    hang(needle, "Needle");
    auto& instruments = dash.addComponent<CabInstruments>();
    instruments.steeringWheel.reset(&wheel);
    instruments.speedNeedle.reset(&needle);
    instruments.wheelTilt = glm::angleAxis(glm::radians(kSteeringColumnTilt), glm::vec3(1, 0, 0));
    wheel.transform().rotation = instruments.wheelTilt;
    dash.setActive(false);
    if (rig) rig->dashboard.reset(&dash);
}

// Celebration: coloured sparks that spin over the truck, shown on a win.
engine::SceneObject& MakeWinParticles(engine::World& w, engine::SceneObject& parent) {
    engine::SceneObject& fx = w.createObject("WiningParticles", &parent);
    // Static, so the sparks share one mesh, also when the scene is built again.
    static const auto spark = engine::meshes::box({0.4f, 0.4f, 0.4f});
    const glm::vec4 colours[] = {{1, 0.8f, 0.1f, 1}, {0.2f, 0.8f, 1, 1}, {1, 0.3f, 0.5f, 1}, {0.5f, 1, 0.3f, 1}};
    for (int i = 0; i < 12; ++i) {
        engine::SceneObject& s = w.createObject("Spark" + std::to_string(i), &fx);
        // 0.5236 radians is 30 degrees, so twelve sparks close a full circle of radius 4. Heights
        // cycle through 6, 7 and 8: spark 3 sits at 90 degrees, at about (0, 6, 4).
        const float a = static_cast<float>(i) * 0.5236f;
        s.transform().position = {std::cos(a) * 4.0f, 6.0f + static_cast<float>(i % 3), std::sin(a) * 4.0f};
        s.addComponent<engine::MeshRenderer>(spark, colours[i % 4]).unlit = true;
        auto& spin = s.addComponent<ObjectRotator>();
        spin.direction = {0.3f, 1.0f, 0.2f};
    }
    // Switching off the parent hides the whole ring, so a win needs to activate just this one
    // object.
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
