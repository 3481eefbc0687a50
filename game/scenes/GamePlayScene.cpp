#include "game/scenes/GamePlayScene.h"

#include "game/ui/menu/ZQRateManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/DrivingControls.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "game/ads/CreateAdsManager.h"
#include "game/data/AppDataManager.h"
#include "game/data/DataSetup.h"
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
        if (int c = static_cast<int>(app->CURRENT_CONTROLS()); c >= 1 && c <= 3) mode = static_cast<engine::ControlMode>(c);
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
