#include "game/services/DeviceServices.h"

#include "DeviceFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/render/QualitySettings.h"
#include "game/services/ClickFeedback.h"
#include "game/services/GameSounds.h"
#include "game/services/ZQMusicManager.h"
#include "game/services/ZQQualityLevelController.h"
#include "game/services/ZQSoundManager.h"
#include "game/services/ZQVibrationsManager.h"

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
    EXPECT_GT(game::ZQVibrationsManager::Instance(world)->object().sceneGeneration(), firstScene);  // the new scene's own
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

TEST(DeviceBackends, AHeadlessRunGetsTheRecordersAndNoDevice) {
    engine::World world;
    game::InstallDeviceBackends(world, true);
    EXPECT_EQ(engine::audioBackend(world).name(), "silent");
    EXPECT_EQ(engine::hapticsBackend(world).name(), "headless");
}
