/*
 * Exercises the back end that plays nothing audible but keeps time and a record of requests. Some
 * tests drive it directly through its channels and advance it by hand; others install it in a
 * world, where audio sources make the requests and world steps move the clips on. The checks then
 * read the mixer for positions and channels, and the event record for what was asked. Small sample
 * rates such as 1000 Hz keep the arithmetic simple.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <gtest/gtest.h>

using engine::AudioEvent;

TEST(SilentAudioBackend, AWorldWithoutABackEndGetsTheSilentOneOnce) {
    engine::log::Capture log;
    engine::World world;
    engine::AudioBackend& first = engine::audioBackend(world);
    EXPECT_EQ(first.name(), "silent");
    // Comparing addresses shows that the second call returned the same back end instead of making
    // another, and the single log line agrees.
    EXPECT_EQ(&engine::audioBackend(world), &first);
    EXPECT_EQ(log.count("playing silently"), 1);
}

TEST(SilentAudioBackend, AdvancesPlaybackWithRealTimeOnly) {
    engine::World world;
    auto audio = std::make_shared<engine::SilentAudioBackend>(1000);
    engine::installAudio(world, audio);
    auto& s = world.createObject("s").addComponent<engine::AudioSource>();
    s.setClip(engine::makeClip("c", 1000, std::vector<float>(500, 0.1f)));
    s.play();
    world.time().timeScale = 0.0f;  // the game's pause stops scaled time, not sound
    // Ten steps of 0.02 s are 0.2 s of real time, well inside the 0.5 s clip. If the zero time
    // scale reached the audio, the position would still be 0.
    for (int i = 0; i < 10; ++i) world.step(0.02f);
    // Channel 1 is the first one handed out by this fresh back end, taken by the only source.
    EXPECT_NEAR(audio->mixer().mainPosition(1), 0.2, 1e-6);
}

TEST(SilentAudioBackend, KeepsFractionsOfFramesAcrossSteps) {
    engine::SilentAudioBackend audio(44100);
    auto ch = audio.createChannel();
    audio.play(ch, "s", engine::makeClip("c", 44100, std::vector<float>(882000, 0.1f)), false, 1.0f);
    // 600 steps of 1/60 s make 10 s, half of the 20 s clip (882000 / 44100), so the end is never
    // reached. The tolerance is one frame over the whole run, so losing even a part of a frame at
    // each step would add up and fail.
    for (int i = 0; i < 600; ++i) audio.advance(1.0 / 60.0);
    EXPECT_NEAR(audio.mixer().mainPosition(ch), 10.0, 1.0 / 44100.0);
}

TEST(SilentAudioBackend, RecordsKindsClipsAndSources) {
    engine::SilentAudioBackend audio;
    auto ch = audio.createChannel();
    auto clip = engine::makeClip("horn", 44100, std::vector<float>(10, 0.1f));
    audio.play(ch, "hud", clip, false, 0.8f);
    // The two factors are recorded as one volume: 0.8 * 0.5 = 0.4.
    audio.playOneShot(ch, "hud", clip, 0.8f, 0.5f);
    audio.stop(ch, "hud");
    audio.setPaused(true);
    audio.setPaused(true);  // no change, no record
    // Five requests leave four events, because the second pause changes nothing. The size is
    // asserted first since the checks below index into the list.
    ASSERT_EQ(audio.events().size(), 4u);
    EXPECT_EQ(audio.countClip("horn"), 2);
    EXPECT_EQ(audio.events()[1].kind, AudioEvent::Kind::OneShot);
    EXPECT_FLOAT_EQ(audio.events()[1].volume, 0.4f);
    EXPECT_EQ(audio.events()[2].kind, AudioEvent::Kind::Stop);
    EXPECT_EQ(audio.events()[3].kind, AudioEvent::Kind::Pause);
}

TEST(SilentAudioBackend, ReplacingTheBackEndKeepsOldSourcesSafe) {
    engine::log::Capture log;
    engine::World world;
    auto old = std::make_shared<engine::SilentAudioBackend>();
    engine::installAudio(world, old);
    auto& s = world.createObject("early").addComponent<engine::AudioSource>();
    // Playing before the swap gives the source a channel on the old back end, which is what ties
    // it there.
    s.playOneShot(engine::makeClip("c", 1000, std::vector<float>(100, 0.1f)));
    ASSERT_EQ(old->mixer().channelCount(), 1);
    auto replacement = std::make_shared<engine::SilentAudioBackend>();
    engine::installAudio(world, replacement);
    EXPECT_TRUE(log.contains("replacing the audio back end"));
    world.step(0.01f);
    s.stop();
    EXPECT_EQ(old->count(AudioEvent::Kind::Stop), 1) << "the early source still talks to the back end it began with";
    EXPECT_EQ(replacement->count(AudioEvent::Kind::Stop), 0);
    world.destroy(s.object());
    world.step(0.01f);
    // Its channel goes back to the old back end, kept alive for it; the new one never had it.
    EXPECT_EQ(old->mixer().channelCount(), 0);
    EXPECT_EQ(replacement->mixer().channelCount(), 0);
}

TEST(SilentAudioBackend, AHeadlessRunKeepsTheLatestRequestsButCountsThemAll) {
    engine::SilentAudioBackend audio;
    auto ch = audio.createChannel();
    auto clip = engine::makeClip("coin", 44100, std::vector<float>(10, 0.1f));
    // Five times what the record keeps, so most of the one-shots must have dropped out of the list
    // by the end.
    const int plays = static_cast<int>(engine::SilentAudioBackend::kKeptEvents) * 5;
    for (int i = 0; i < plays; ++i) audio.playOneShot(ch, "coins", clip, 1.0f, 1.0f);
    audio.stop(ch, "coins");
    // The list is capped and its newest entry is at the back, so the stop is still there. The
    // counts cannot come from the list: they include the one-shots that it no longer holds.
    EXPECT_EQ(audio.events().size(), engine::SilentAudioBackend::kKeptEvents);
    EXPECT_EQ(audio.events().back().kind, AudioEvent::Kind::Stop);
    EXPECT_EQ(audio.countClip("coin"), plays);
    EXPECT_EQ(audio.count(AudioEvent::Kind::OneShot), plays);
    // Clears the totals along with the list, so counting starts again from zero.
    audio.clearEvents();
    EXPECT_EQ(audio.countClip("coin"), 0);
    EXPECT_TRUE(audio.events().empty());
}

// Unmeasured, the back end only moves the clips on: they end on time, exactly as when mixed.
TEST(SilentAudioBackend, MovesClipsOnWithoutMixingUnlessMeasuring) {
    for (bool measuring : {false, true}) {
        SCOPED_TRACE(measuring ? "measuring" : "not measuring");
        engine::SilentAudioBackend audio(1000);
        audio.measureOutput(measuring);
        auto ch = audio.createChannel();
        // The main clip lasts 300 / 1000 = 0.3 s and the one-shot 100 / 500 = 0.2 s. The three
        // advances reach 0.15 s with both playing, 0.25 s with only the main clip left, and 0.35 s
        // with neither.
        audio.play(ch, "s", engine::makeClip("c", 1000, std::vector<float>(300, 0.5f)), false, 1.0f);
        audio.playOneShot(ch, "s", engine::makeClip("o", 500, std::vector<float>(100, 0.5f)), 1.0f, 1.0f);
        audio.advance(0.15);
        EXPECT_TRUE(audio.mixer().isPlayingMain(ch));
        EXPECT_EQ(audio.mixer().oneShotCount(ch), 1);
        audio.advance(0.1);
        EXPECT_EQ(audio.mixer().oneShotCount(ch), 0) << "the one-shot lasts 0.2 s";
        EXPECT_NEAR(audio.mixer().mainPosition(ch), 0.25, 1e-6);
        audio.advance(0.1);
        EXPECT_FALSE(audio.mixer().isPlaying(ch));
        // Both clips hold samples of 0.5 at full volume, so the peak passes 0.4 when the output is
        // measured. Without measuring nothing is mixed, and the peak must not pass it.
        EXPECT_EQ(audio.peakSinceReset() > 0.4f, measuring);
    }
}

// A looping source changes its volume and pitch every frame without a request; the record tells
// what it sounds like at any moment, and each request carries the pitch it was made at.
TEST(SilentAudioBackend, TellsWhatASourceSoundsLikeNowAndThePitchOfEachRequest) {
    engine::World world;
    auto audio = std::make_shared<engine::SilentAudioBackend>(1000);
    engine::installAudio(world, audio);
    // A name that has made no request gives an empty optional, unlike a stopped source, which is
    // still known at the end of this test.
    EXPECT_FALSE(audio->sounding("engine").has_value());
    auto& s = world.createObject("engine").addComponent<engine::AudioSource>();
    s.setClip(engine::makeClip("hum", 1000, std::vector<float>(100, 0.1f)));
    s.setLoop(true);
    s.setPitch(1.5f);
    s.play();
    // The pointer is null when no such event is on record, so it is asserted before it is read.
    ASSERT_NE(audio->last(AudioEvent::Kind::Play), nullptr);
    EXPECT_FLOAT_EQ(audio->last(AudioEvent::Kind::Play)->pitch, 1.5f);
    s.setVolume(0.25f);
    s.setPitch(2.0f);
    // The new volume and pitch are read back only after a step. The hum is 0.1 s long, so it is
    // the loop that keeps it playing across this one.
    world.step(0.5f);
    auto now = audio->sounding("engine");
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(now->clip, "hum");
    EXPECT_TRUE(now->playing);
    EXPECT_FLOAT_EQ(now->volume, 0.25f);
    EXPECT_FLOAT_EQ(now->pitch, 2.0f);
    s.playOneShot(engine::makeClip("bang", 1000, std::vector<float>(10, 0.1f)), 0.5f);
    EXPECT_FLOAT_EQ(audio->last(AudioEvent::Kind::OneShot)->pitch, 2.0f);
    s.stop();
    now = audio->sounding("engine");
    ASSERT_TRUE(now.has_value());
    // Stopping leaves an entry with an empty clip name and playing set to false, so callers must
    // look at the fields and not only at whether there is a value.
    EXPECT_EQ(now->clip, "");
    EXPECT_FALSE(now->playing);
}
