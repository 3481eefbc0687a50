/*
 * Checks how the music manager carries its volume between the preference store and the looping
 * source, using an in-memory store and a silent back end that records plays and stops. The volume
 * doubles as the on/off switch: zero means music is off, yet the track keeps running unheard. Most
 * tests build the source through make() and then compare store, source and recorded events.
 */
#include "game/services/ZQMusicManager.h"

#include "DeviceFixture.h"
#include "engine/core/SceneObject.h"

#include <cmath>

using engine::AudioEvent;
using game::ZQMusicManager;

namespace {

struct MusicManagerTest : servicetest::DeviceFixture {
    // The music source as a scene sets it up: looping, started when enabled.
    ZQMusicManager& make() {
        // Source and manager are built in one instantiate call, so the stored volume is in place
        // before the track starts. The lambda spells out its return type because a deduced one
        // would drop the reference.
        return world.instantiate([&](engine::World& w) -> ZQMusicManager& {
            auto& o = w.createObject("Music");
            auto& s = o.addComponent<engine::AudioSource>();
            s.setClip(clip("track", 2.0f));
            s.setLoop(true);
            s.setPlayOnEnable(true);
            return o.addComponent<ZQMusicManager>();
        });
    }
};

}  // namespace

TEST_F(MusicManagerTest, AbsentVolumeReadsOneAndMusicIsOn) {
    auto& m = make();
    EXPECT_FLOAT_EQ(m.MUSIC_VOLUME(), 1.0f);
    EXPECT_TRUE(m.IsMusicEnabled());
    EXPECT_FLOAT_EQ(m.audioSource->volume(), 1.0f);
}

TEST_F(MusicManagerTest, VolumeSetterClampsStoresAndReachesTheSource) {
    auto& m = make();
    // Values are held to 0..1, and NaN, which compares false with both bounds, has to end up as 0.
    const struct {
        float written, stored;
    } cases[] = {{1.3f, 1.0f}, {-0.2f, 0.0f}, {0.6f, 0.6f}, {std::nanf(""), 0.0f}};
    for (const auto& c : cases) {
        m.MUSIC_VOLUME(c.written);
        // The fallback of -1 lies outside the range, so a value that was never stored cannot pass.
        EXPECT_FLOAT_EQ(store->getFloat("MUSIC_VOLUME", -1.0f), c.stored) << c.written;
        EXPECT_FLOAT_EQ(m.audioSource->volume(), c.stored);
        EXPECT_EQ(m.IsMusicEnabled(), c.stored > 0.0f);
    }
    m.SetMusic(false);
    EXPECT_FALSE(m.IsMusicEnabled());
    // Switching on gives full volume; the 0.6 written earlier does not come back.
    m.SetMusic(true);
    EXPECT_FLOAT_EQ(m.MUSIC_VOLUME(), 1.0f);
}

TEST_F(MusicManagerTest, StoredVolumeIsAppliedAtCreation) {
    store->setFloat("MUSIC_VOLUME", 0.3f);
    auto& m = make();
    EXPECT_FLOAT_EQ(m.audioSource->volume(), 0.3f);
    EXPECT_FLOAT_EQ(audio->last(AudioEvent::Kind::Play)->volume, 0.3f);  // set before the track starts
}

TEST_F(MusicManagerTest, AtVolumeZeroTheTrackPlaysOnAndComesBackWithoutRestarting) {
    auto& m = make();
    ASSERT_EQ(audio->count(AudioEvent::Kind::Play), 1);
    m.MUSIC_VOLUME(0.0f);
    for (int i = 0; i < 30; ++i) world.step(0.1f);  // once round the two-second loop and then some
    EXPECT_TRUE(m.audioSource->isPlaying());
    m.MUSIC_VOLUME(0.7f);
    EXPECT_EQ(audio->count(AudioEvent::Kind::Play), 1);
    EXPECT_EQ(audio->count(AudioEvent::Kind::Stop), 0);
    // 30 steps of 0.1 s make 3 s, which is 1 s into the second round of the two-second loop. A
    // restart would have put it back near 0.
    EXPECT_NEAR(audio->mixer().mainPosition(1), 1.0, 0.01);
}

TEST_F(MusicManagerTest, OneManagerSurvivesSceneLoads) {
    world.registerScene("A", [](engine::World&) {});
    auto& first = make();
    // A second manager in the same world has to give way to the first, and the load of an empty
    // scene must then leave that first one playing.
    make();
    world.step(0.02f);
    world.loadSceneNow("A");
    EXPECT_EQ(ZQMusicManager::Instance(world), &first);
    EXPECT_EQ(world.findComponents<ZQMusicManager>().size(), 1u);
    EXPECT_TRUE(first.audioSource->isPlaying());
}
