#include "game/services/DeviceServices.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/haptics/GamepadHaptics.h"
#include "game/services/GameSounds.h"
#include "game/services/ZQMusicManager.h"
#include "game/services/ZQQualityLevelController.h"
#include "game/services/ZQSoundManager.h"
#include "game/services/ZQVibrationsManager.h"

namespace game {

void InstallDeviceBackends(engine::World& world, bool headless) {
    engine::installAudio(world, engine::createAudioBackend(!headless));
    engine::installHaptics(world, engine::createHapticsBackend(!headless));
}

SoundManagers CreateSoundManagers(engine::World& world) {
    SoundManagers made{ZQSoundManager::Instance(world), ZQMusicManager::Instance(world)};
    if (made.sound && made.music) return made;
    const GameSounds& sounds = GameSounds::Shared(world);
    // One batch, so the records and the music source are set before the managers' onCreate.
    world.instantiate([&](engine::World& w) {
        if (!made.sound) {
            engine::SceneObject& o = w.createObject("ZQSoundManager");
            o.keepAcrossLoads();
            o.addComponent<engine::AudioSource>();
            made.sound = &o.addComponent<ZQSoundManager>();
            made.sound->sounds = sounds.records();
        }
        if (!made.music) {
            engine::SceneObject& o = w.createObject("ZQMusicManager");
            o.keepAcrossLoads();
            auto& source = o.addComponent<engine::AudioSource>();
            source.setClip(sounds.music);
            source.setLoop(true);
            source.setPlayOnEnable(true);
            made.music = &o.addComponent<ZQMusicManager>();
        }
    });
    return made;
}

ZQQualityLevelController* CreateQualityLevelController(engine::World& world) {
    if (auto* alive = ZQQualityLevelController::Instance(world)) return alive;
    engine::SceneObject& o = world.createObject("ZQQualityLevelController");
    o.keepAcrossLoads();
    return &o.addComponent<ZQQualityLevelController>();
}

ZQVibrationsManager* CreateVibrationsManager(engine::World& world) {
    if (auto* alive = ZQVibrationsManager::Instance(world)) return alive;
    return &world.createObject("ZQVibrationsManager").addComponent<ZQVibrationsManager>();
}

}  // namespace game
