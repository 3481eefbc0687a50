/*
 * Tests the audio source component through a world whose back end records requests and plays
 * nothing aloud. A call on the source travels to the back end, which notes an event and passes the
 * sound to its mixer; the tests read both the events and the mixer's state. Stepping the world
 * moves playback on, so a clip ends only after enough stepped time. The source also follows its
 * scene object: switching that off or destroying it reaches the channel.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using engine::AudioEvent;
using engine::AudioSource;
using engine::makeClip;

namespace {

struct AudioSourceTest : ::testing::Test {
    engine::World world;
    // At 1000 Hz a step of 0.05 s is 50 samples, which keeps the clip lengths and step times easy
    // to compare.
    std::shared_ptr<engine::SilentAudioBackend> audio = std::make_shared<engine::SilentAudioBackend>(1000);
    engine::ClipPtr tenth = makeClip("tenth", 1000, std::vector<float>(100, 0.25f));  // 0.1 s
    engine::ClipPtr second = makeClip("second", 1000, std::vector<float>(1000, 0.25f));

    // Installed before a test creates any source, so that events and channels land in the back end
    // the test inspects.
    AudioSourceTest() { engine::installAudio(world, audio); }

    // The world owns the object and its component; the reference is good until that object is
    // destroyed.
    AudioSource& source(const char* name = "speaker") { return world.createObject(name).addComponent<AudioSource>(); }
};

}  // namespace

TEST_F(AudioSourceTest, PlayRecordsTheClipAtTheSourceVolume) {
    auto& s = source();
    s.setClip(second);
    s.setVolume(0.4f);
    s.setLoop(true);
    s.play();
    ASSERT_EQ(audio->events().size(), 1u);
    const AudioEvent& e = audio->events()[0];
    EXPECT_EQ(e.kind, AudioEvent::Kind::Play);
    EXPECT_EQ(e.source, "speaker");
    EXPECT_EQ(e.clip, "second");
    EXPECT_FLOAT_EQ(e.volume, 0.4f);
    EXPECT_TRUE(e.loop);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, OneShotIsHeardAtSourceVolumeTimesScaleAndKeepsTheClip) {
    auto& s = source();
    s.setClip(second);
    s.setVolume(0.5f);
    s.play();
    s.playOneShot(tenth, 0.6f);
    const AudioEvent* shot = audio->last(AudioEvent::Kind::OneShot);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->clip, "tenth");
    // The recorded volume is the product 0.5 × 0.6, while the scale is recorded separately as it
    // was passed.
    EXPECT_FLOAT_EQ(shot->volume, 0.3f);
    EXPECT_FLOAT_EQ(shot->scale, 0.6f);
    EXPECT_EQ(audio->count(AudioEvent::Kind::Stop), 0);
    // The fixture's first source has channel 1 in the mixer; a test with more sources cannot
    // assume that number for the others.
    EXPECT_TRUE(audio->mixer().isPlaying(1));
    EXPECT_EQ(audio->mixer().oneShotCount(1), 1);
}

TEST_F(AudioSourceTest, StopCutsOneShotsToo) {
    auto& s = source();
    s.playOneShot(second);
    s.playOneShot(second);
    ASSERT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio->count(AudioEvent::Kind::Stop), 1);
}

TEST_F(AudioSourceTest, PlayingEndsWithTheClipAsFramesRun) {
    auto& s = source();
    s.playOneShot(tenth);
    world.step(0.05f);
    EXPECT_TRUE(s.isPlaying());
    // The steps total 0.11 s, just past the 0.1 s clip.
    world.step(0.06f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, SwitchedOffSourceStopsAndIgnoresPlays) {
    auto& s = source();
    s.setClip(second);
    s.play();
    s.object().setActive(false);
    EXPECT_FALSE(s.isPlaying());
    // Drops the records made so far, so that an empty list proves the next two calls reached
    // nothing.
    audio->clearEvents();
    s.play();
    s.playOneShot(tenth);
    EXPECT_TRUE(audio->events().empty());
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnEnableStartsTheClipEachTimeItIsSwitchedOn) {
    auto& obj = world.createObject("music");
    // The object is off while the source is set up, so the clip and loop flag are in place when it
    // is first switched on.
    obj.setActive(false);
    auto& s = obj.addComponent<AudioSource>();
    s.setClip(second);
    s.setLoop(true);
    s.setPlayOnEnable(true);
    EXPECT_EQ(audio->countClip("second"), 0);
    obj.setActive(true);
    EXPECT_EQ(audio->countClip("second"), 1);
    EXPECT_TRUE(s.isPlaying());
    obj.setActive(false);
    obj.setActive(true);
    EXPECT_EQ(audio->countClip("second"), 2);
}

TEST_F(AudioSourceTest, VolumeAtZeroKeepsPlayingAndRisesWithoutRestart) {
    auto& s = source();
    s.setClip(second);
    s.setLoop(true);
    s.play();
    s.setVolume(0.0f);
    world.step(0.3f);
    EXPECT_TRUE(s.isPlaying());
    s.setVolume(1.0f);
    EXPECT_EQ(audio->count(AudioEvent::Kind::Play), 1);
    // The position kept moving through the 0.3 s at zero volume; a restart would have put it back
    // to 0.
    EXPECT_NEAR(audio->mixer().mainPosition(1), 0.3, 0.002);
}

TEST_F(AudioSourceTest, GlobalPauseHoldsEverySourceAndResumes) {
    // The peak is gathered only while measuring is on, so the peak checks below depend on this.
    audio->measureOutput(true);
    auto& s = source();
    s.playOneShot(tenth);
    world.step(0.04f);
    engine::setAudioPaused(world, true);
    EXPECT_TRUE(engine::audioPaused(world));
    // Forgets the 0.04 s already heard; otherwise their 0.25 peak would fail the silence check.
    audio->resetPeak();
    world.step(1.0f);
    EXPECT_FLOAT_EQ(audio->peakSinceReset(), 0.0f);
    EXPECT_TRUE(s.isPlaying());
    engine::setAudioPaused(world, false);
    // Only unpaused time counts: 0.04 + 0.03 = 0.07 s leaves the 0.1 s clip sounding, and the next
    // 0.04 s ends it.
    world.step(0.03f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_GT(audio->peakSinceReset(), 0.2f);
    world.step(0.04f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio->count(AudioEvent::Kind::Pause), 1);
    EXPECT_EQ(audio->count(AudioEvent::Kind::Resume), 1);
}

TEST_F(AudioSourceTest, DestroyedSourceGivesBackItsChannel) {
    auto& s = source();
    s.playOneShot(second);
    EXPECT_EQ(audio->mixer().channelCount(), 1);
    // The channel is returned during this call, with no world step needed.
    world.destroy(s.object());
    EXPECT_EQ(audio->mixer().channelCount(), 0);
}

TEST_F(AudioSourceTest, SettingsAreClamped) {
    auto& s = source();
    s.setVolume(1.7f);
    EXPECT_FLOAT_EQ(s.volume(), 1.0f);
    s.setVolume(-1.0f);
    EXPECT_FLOAT_EQ(s.volume(), 0.0f);
    s.setPitch(9.0f);
    EXPECT_FLOAT_EQ(s.pitch(), 3.0f);
}
