#include "game/services/DeviceServices.h"

#include "DeviceFixture.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/SceneObject.h"
#include "engine/haptics/HapticsBackend.h"
#include "engine/render/QualitySettings.h"
#include "game/services/ClickFeedback.h"
#include "game/services/GameSounds.h"
#include "game/services/ZQMusicManager.h"
#include "game/services/ZQQualityLevelController.h"
#include "game/services/ZQSoundManager.h"
#include "game/services/ZQVibrationsManager.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

using engine::AudioEvent;
using game::SoundType;

namespace {

struct SetupTest : servicetest::DeviceFixture {
    SetupTest() {
        world.registerScene("Menu", [](engine::World& w) {
            game::CreateSoundManagers(w);
            game::CreateQualityLevelController(w);
            game::CreateVibrationsManager(w);
        });
    }
};

}  // namespace

TEST_F(SetupTest, TheFirstSceneGetsManagersWithTheGamesSoundsAndMusicStarts) {
    world.loadSceneNow("Menu");
    auto* sound = game::ZQSoundManager::Instance(world);
    auto* music = game::ZQMusicManager::Instance(world);
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(game::ZQQualityLevelController::Instance(world), nullptr);
    ASSERT_NE(game::ZQVibrationsManager::Instance(world), nullptr);
    EXPECT_EQ(sound->sounds.size(), 10u);

    const AudioEvent* started = audio->last(AudioEvent::Kind::Play);
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->clip, "Music");
    EXPECT_TRUE(started->loop);
    EXPECT_TRUE(music->audioSource->isPlaying());

    sound->Play(SoundType::GameStart);
    EXPECT_EQ(audio->last(AudioEvent::Kind::OneShot)->clip, "GameStart");
    EXPECT_EQ(engine::qualitySettings(world).level(), 3);
}

TEST_F(SetupTest, ReloadingKeepsOneOfEachAndTheMusicPlaysOn) {
    world.loadSceneNow("Menu");
    auto* sound = game::ZQSoundManager::Instance(world);
    const int firstScene = game::ZQVibrationsManager::Instance(world)->object().sceneGeneration();
    world.step(0.5f);
    world.loadSceneNow("Menu");
    EXPECT_EQ(game::ZQSoundManager::Instance(world), sound);
    ASSERT_NE(game::ZQVibrationsManager::Instance(world), nullptr);
    EXPECT_GT(game::ZQVibrationsManager::Instance(world)->object().sceneGeneration(),
              firstScene);  // the new scene's own
    EXPECT_EQ(world.findComponents<game::ZQSoundManager>().size(), 1u);
    EXPECT_EQ(world.findComponents<game::ZQMusicManager>().size(), 1u);
    EXPECT_EQ(world.findComponents<game::ZQVibrationsManager>().size(), 1u);
    EXPECT_EQ(audio->count(AudioEvent::Kind::Play), 1);  // the track was not restarted
}

TEST_F(SetupTest, ClickFeedbackIsTheButtonSoundThenAMediumImpact) {
    game::ClickFeedback(world);  // nothing set up yet: nothing happens, nothing breaks
    EXPECT_TRUE(haptics->played().empty());
    world.loadSceneNow("Menu");
    audio->clearEvents();
    game::ClickFeedback(world);
    ASSERT_EQ(audio->count(AudioEvent::Kind::OneShot), 1);
    EXPECT_EQ(audio->last(AudioEvent::Kind::OneShot)->clip, "BUTTON");
    EXPECT_EQ(haptics->played(), std::vector<engine::HapticPattern>{engine::HapticPattern::MediumImpact});
}

// Uses a bare world, not the fixture, because the fixture installs back ends of its own.
TEST(DeviceBackends, AHeadlessRunGetsTheRecordersAndNoDevice) {
    engine::World world;
    game::InstallDeviceBackends(world, true);
    EXPECT_EQ(engine::audioBackend(world).name(), "silent");
    EXPECT_EQ(engine::hapticsBackend(world).name(), "headless");
}

// A window run's gamepad rumble starts only once its first frame is on screen: looking for pads
// reads the device folders, which the first frame does not need.
TEST(DeviceBackends, AWindowRunsGamepadSupportStartsOnlyWhenItsFirstFrameIsShown) {
    engine::World world;
    game::InstallDeviceBackends(world, false);
    EXPECT_EQ(engine::hapticsBackend(world).name(), "gamepad");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "no device is looked for at start";
    engine::hapticsBackend(world).play(engine::HapticPattern::MediumImpact);  // logged, as without a pad

    game::OpenGamepadHaptics(world);
    const std::string_view name = engine::hapticsBackend(world).name();
    if (name == "gamepad") {
        EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    } else {
        EXPECT_EQ(name, "headless") << "where SDL's controller support cannot start, the recorder";
    }
    game::OpenGamepadHaptics(world);  // once is enough
    EXPECT_EQ(engine::hapticsBackend(world).name(), name);
}

namespace {

// A recording back end that counts as heard, as the device does once it is open.
class HeardBackend : public engine::SilentAudioBackend {
public:
    bool playsSound() const override { return true; }
};

float LoudestOf(const std::vector<game::ZQSound>& records) {
    float peak = 0.0f;
    for (const auto& r : records)
        for (const auto& c : r.clips) peak = std::max(peak, engine::measure(*c).peak);
    return peak;
}

}  // namespace

// Nobody hears a headless run: its managers play the silent stand-ins under the real names, so
// what was played still reads the same, and no sound is ever made for it.
TEST_F(SetupTest, AWorldNobodyHearsGetsTheSilentStandIns) {
    world.loadSceneNow("Menu");
    auto* sound = game::ZQSoundManager::Instance(world);
    auto* music = game::ZQMusicManager::Instance(world);
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(music, nullptr);
    ASSERT_EQ(sound->sounds.size(), 10u);
    EXPECT_EQ(sound->sounds.front().clips.front(), game::GameSounds::Silent().effect(SoundType::BUTTON).front());
    EXPECT_EQ(LoudestOf(sound->sounds), 0.0f);
    EXPECT_EQ(music->audioSource->clip(), game::GameSounds::Silent().music);
    EXPECT_EQ(&game::GameSounds::For(world), &game::GameSounds::Silent());
    world.step(1.0f / 60.0f);
    EXPECT_EQ(game::GameSounds::IfReady(world), nullptr) << "a headless world made the real sounds";
}

// A heard world's first scene does not wait for the sounds: its managers start without them and
// get them at the end of the first frame after they are made; the music then starts.
TEST_F(SetupTest, AHeardWorldsManagersGetTheSoundsOnceTheyAreMade) {
    auto heard = std::make_shared<HeardBackend>();
    engine::installAudio(world, heard);
    world.loadSceneNow("Menu");
    auto* sound = game::ZQSoundManager::Instance(world);
    auto* music = game::ZQMusicManager::Instance(world);
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(music, nullptr);
    ASSERT_EQ(sound->sounds.size(), 10u);
    EXPECT_EQ(LoudestOf(sound->sounds), 0.0f) << "the stand-ins play until the sounds are made";
    EXPECT_EQ(music->audioSource->clip(), game::GameSounds::Silent().music);
    sound->Play(SoundType::BUTTON);  // heard by nobody, and no harm done
    world.step(1.0f / 60.0f);
    EXPECT_EQ(game::GameSounds::IfReady(world), nullptr);
    game::GameSounds::Prepare(world);
    game::GameSounds::Shared(world);  // waits for them
    world.step(1.0f / 60.0f);
    EXPECT_GT(LoudestOf(sound->sounds), 0.3f);
    EXPECT_EQ(music->audioSource->clip(), game::GameSounds::Shared(world).music);
    EXPECT_TRUE(music->audioSource->isPlaying());
    EXPECT_EQ(heard->last(AudioEvent::Kind::Play)->clip, "Music");
    heard->measureOutput(true);
    world.step(0.25f);
    EXPECT_GT(heard->peakSinceReset(), 0.0f) << "the real music is what sounds now";
    sound->Play(SoundType::BUTTON);
    EXPECT_EQ(heard->last(AudioEvent::Kind::OneShot)->clip, "BUTTON");
}

namespace {

// SDL's stand-in audio driver, which opens everywhere, or one that cannot exist.
struct AudioDriver {
    explicit AudioDriver(const char* name) { ::setenv("SDL_AUDIODRIVER", name, 1); }
    ~AudioDriver() { ::unsetenv("SDL_AUDIODRIVER"); }
};

}  // namespace

// The window opens the device between frames on its own thread: when the call returns the device
// runs (or is known to be missing), and no other thread is left starting SDL's parts while the
// game starts or stops others.
TEST(DeviceBackends, TheAudioDeviceIsOpenWhenTheCallReturnsAndAMissingOneIsNotLookedForAgain) {
    {
        AudioDriver dummy("dummy");
        engine::World world;
        game::InstallDeviceBackends(world, false);
        auto* sdl = dynamic_cast<engine::SdlAudioBackend*>(&engine::audioBackend(world));
        ASSERT_NE(sdl, nullptr);
        EXPECT_FALSE(sdl->isOpen()) << "opened before the window's first frame";
        game::OpenAudioDevice(world);
        EXPECT_TRUE(sdl->isOpen());
        EXPECT_TRUE(sdl->playsSound());
        game::OpenAudioDevice(world);  // a second window of the same run
        EXPECT_TRUE(sdl->isOpen());
        world.clear();
    }
    {
        AudioDriver none("no-such-driver");
        engine::World world;
        game::InstallDeviceBackends(world, false);
        auto* sdl = dynamic_cast<engine::SdlAudioBackend*>(&engine::audioBackend(world));
        ASSERT_NE(sdl, nullptr);
        game::OpenAudioDevice(world);
        EXPECT_FALSE(sdl->isOpen());
        EXPECT_FALSE(sdl->playsSound()) << "the run should know at once that nobody hears it";
        world.clear();
    }
}
