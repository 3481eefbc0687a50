#include "game/services/DeviceServices.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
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
    // A window run's device is opened later, once its first frame is on screen (OpenAudioDevice).
    if (headless)
        engine::installAudio(world, std::make_shared<engine::SilentAudioBackend>());
    else
        engine::installAudio(world, std::make_shared<engine::SdlAudioBackend>());
    // The gamepad's rumble starts with the first frame on screen (OpenGamepadHaptics): finding
    // pads reads the device folders, which the first frame does not need.
    if (headless)
        engine::installHaptics(world, engine::createHapticsBackend(false));
    else
        engine::installHaptics(world, std::make_shared<engine::GamepadHaptics>());
}

void OpenGamepadHaptics(engine::World& world) {
    auto* pad = dynamic_cast<engine::GamepadHaptics*>(&engine::hapticsBackend(world));
    if (!pad || pad->open()) return;
    engine::installHaptics(world, engine::createHapticsBackend(false));
}

void OpenAudioDevice(engine::World& world) {
    auto* sdl = dynamic_cast<engine::SdlAudioBackend*>(world.service<engine::AudioBackend>());
    // Once is enough: a device that did not open is not looked for again by the next window.
    if (!sdl || sdl->isOpen() || !sdl->playsSound()) return;
    // On this thread, between frames: SDL's parts must not start while another thread starts or
    // stops one of them (the gamepad's, the window's), which leaves SDL's books wrong and the
    // driver modules it loaded with memory nobody frees.
    if (!sdl->open()) return;  // no device: nothing is made at all
    // The sounds are made (or read from the cache) only now: opening the device may fork a helper
    // process (the desktop bus's autolaunch, where no session bus runs), and a fork while the
    // sound workers hold an allocator lock leaves the child hung before it can start the helper,
    // and this process waiting on it.
    GameSounds::Prepare(world);
}

namespace {

// The managers made before the sounds were ready play the silent stand-ins until here, the end of
// the first frame that finds the sounds made; what was asked for before then was not heard.
void BindSoundsWhenReady(engine::World& world) {
    auto id = std::make_shared<engine::Event<>::Id>(0);
    *id = world.frameEnded().subscribe([&world, id] {
        const GameSounds* sounds = nullptr;
        if (engine::audioBackend(world).playsSound()) {
            sounds = GameSounds::IfReady(world);
            if (!sounds) return;
        } else {
            sounds = &GameSounds::Silent();  // the device did not open: nobody will hear them
        }
        world.frameEnded().unsubscribe(*id);
        if (sounds == &GameSounds::Silent()) return;
        const GameSounds& standIns = GameSounds::Silent();
        if (auto* sound = ZQSoundManager::Instance(world);
            sound && !sound->sounds.empty() && !sound->sounds.front().clips.empty() &&
            sound->sounds.front().clips.front() == standIns.effect(SoundType::BUTTON).front())
            sound->sounds = sounds->records();
        if (auto* music = ZQMusicManager::Instance(world)) {
            if (auto* source = music->object().getComponent<engine::AudioSource>();
                source && source->clip() == standIns.music) {
                const bool wasPlaying = source->isPlaying();
                source->setClip(sounds->music);
                if (wasPlaying || (source->playOnEnable() && source->isActiveAndEnabled())) source->play();
            }
        }
    });
}

}  // namespace

SoundManagers CreateSoundManagers(engine::World& world) {
    SoundManagers made{ZQSoundManager::Instance(world), ZQMusicManager::Instance(world)};
    if (made.sound && made.music) return made;
    // Never waits for the sounds: a window run's first frame comes before they are made. Until
    // then the silent stand-ins play (every effect keeps its clips, the music its place).
    const GameSounds* ready =
        engine::audioBackend(world).playsSound() ? GameSounds::IfReady(world) : &GameSounds::Silent();
    if (!ready) BindSoundsWhenReady(world);
    const GameSounds& sounds = ready ? *ready : GameSounds::Silent();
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
