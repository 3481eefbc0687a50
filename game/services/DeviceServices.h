#pragma once
// Scene setup for sound, music, haptics and graphics quality.
//
//   InstallDeviceBackends(world, headless)  at start-up, before the first scene: the audio and
//        haptics back ends. A window run gets the (not yet opened) audio device and gamepad
//        rumble; a headless run gets the silent audio recorder and the haptics recorder, never
//        opens a device and never makes a sound (GameSounds::Silent stands in).
//   OpenAudioDevice(world)   once the window's first frame is on screen, on the main thread:
//        opens the device, then starts making the sounds on workers (falling back to silence
//        and the log when there is no device). Later calls do nothing.
//   OpenGamepadHaptics(world)   at the same moment: starts the gamepad rumble's controller
//        support (a pattern played before then goes to the log), or puts the haptics recorder in
//        its place when that support cannot start. Later calls do nothing.
//   CreateSoundManagers(world)   ZQSoundManager with the game's ten effects on its effects source,
//        and ZQMusicManager with the music looping on its source (started as the source is
//        enabled), each on its own kept object named after the class. Sounds not made yet are
//        given to them at the end of the first frame that finds them made. Managers already alive are
//        not built again, so every scene's builder may call it.
//   CreateQualityLevelController(world)   the kept quality controller, which applies the stored
//        graphics quality as it is created; not built again while one is alive.
//   CreateVibrationsManager(world)   the scene's own ZQVibrationsManager on an object
//        "ZQVibrationsManager" of the scene; call it from each scene's builder (none is built
//        while one is alive).
//
// Called inside a scene builder the managers' onCreate runs when the builder's batch ends, so the
// returned pointers are to components not yet registered as Instance.

namespace engine {
class World;
}

namespace game {

class ZQMusicManager;
class ZQQualityLevelController;
class ZQSoundManager;
class ZQVibrationsManager;

void InstallDeviceBackends(engine::World& world, bool headless);
void OpenAudioDevice(engine::World& world);
void OpenGamepadHaptics(engine::World& world);

struct SoundManagers {
    ZQSoundManager* sound = nullptr;
    ZQMusicManager* music = nullptr;
};

SoundManagers CreateSoundManagers(engine::World& world);
ZQQualityLevelController* CreateQualityLevelController(engine::World& world);
ZQVibrationsManager* CreateVibrationsManager(engine::World& world);

}  // namespace game
