/*
 * Drives the mixer directly, with no audio device: a test creates channels, starts clips on them,
 * asks for a number of output frames and compares the samples that come back. Time passes only
 * through those mix calls, so the frame counts decide where a clip stands. Most mixers run at 1000
 * Hz with clips of the same rate, which makes one output frame one clip sample and one
 * millisecond. A channel carries one main clip plus a bounded set of one-shots, and the tests
 * check where the two share a fate and where they differ.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using engine::AudioMixer;
using engine::ClipPtr;
using engine::makeClip;

namespace {

ClipPtr constant(float value, int samples, int rate = 1000) {
    return makeClip("c", rate, std::vector<float>(static_cast<std::size_t>(samples), value));
}

// Sample i holds i / 100, so an output value tells which sample was read: 0.16 means sample 16.
// Past sample 100 the values leave the -1 to 1 range and clamping would hide the position.
ClipPtr ramp(int samples, int rate = 1000) {
    std::vector<float> s(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) s[static_cast<std::size_t>(i)] = static_cast<float>(i) / 100.0f;
    return makeClip("ramp", rate, std::move(s));
}

std::vector<float> mix(AudioMixer& m, int frames, int channels = 1) {
    // The filler lies outside full scale, so a sample the mixer leaves unwritten, or adds to
    // instead of overwriting, fails the comparison.
    std::vector<float> out(static_cast<std::size_t>(frames * channels), -7.0f);
    m.mix(out.data(), frames, channels);
    return out;
}

}  // namespace

TEST(AudioMixer, SumsChannelsAndOneShotsAtTheirVolumes) {
    AudioMixer m(1000);
    auto a = m.createChannel();
    auto b = m.createChannel();
    m.setVolume(a, 0.5f);
    m.play(a, constant(0.2f, 100), false);
    m.playOneShot(a, constant(0.4f, 100), 0.5f);  // 0.5 × 0.5 × 0.4
    m.play(b, constant(-0.05f, 100), false);
    auto out = mix(m, 10);
    for (float v : out) EXPECT_NEAR(v, 0.1f + 0.1f - 0.05f, 1e-6f);
}

TEST(AudioMixer, ClampsTheSumToFullScale) {
    AudioMixer m(1000);
    // The sum is 1.3, clamped once to 1.0. Clamping after each channel in this order would give
    // 1.0 - 0.1 = 0.9, so the negative clip comes last.
    for (float v : {0.7f, 0.7f, -0.1f}) m.play(m.createChannel(), constant(v, 50), false);
    auto loud = mix(m, 5);
    for (float v : loud) EXPECT_FLOAT_EQ(v, 1.0f);

    AudioMixer n(1000);
    for (int i = 0; i < 3; ++i) n.play(n.createChannel(), constant(-0.6f, 50), false);
    for (float v : mix(n, 5)) EXPECT_FLOAT_EQ(v, -1.0f);
}

TEST(AudioMixer, WritesMonoToEveryOutputChannel) {
    AudioMixer m(1000);
    m.play(m.createChannel(), constant(0.25f, 10), false);
    auto out = mix(m, 4, 2);
    ASSERT_EQ(out.size(), 8u);
    for (float v : out) EXPECT_FLOAT_EQ(v, 0.25f);
}

TEST(AudioMixer, AClipEndsAndALoopGoesRound) {
    AudioMixer m(1000);
    auto once = m.createChannel();
    auto looped = m.createChannel();
    m.play(once, constant(0.1f, 30), false);
    m.play(looped, ramp(30), true);
    // Fifty frames outlast both 30-sample clips: one ends, the other wraps and stands at 50 - 30 =
    // 20.
    auto out = mix(m, 50);
    EXPECT_FALSE(m.isPlaying(once));
    EXPECT_TRUE(m.isPlaying(looped));
    EXPECT_NEAR(out[10], 0.1f + 0.10f, 1e-6f);
    EXPECT_NEAR(out[40], 0.10f, 1e-6f);  // the one-shot is over; the loop is 10 samples into its second round
    EXPECT_NEAR(m.mainPosition(looped), 20.0 / 1000.0, 1e-9);
}

TEST(AudioMixer, OneShotLaysOverTheClipAndStopCutsBoth) {
    AudioMixer m(1000);
    auto ch = m.createChannel();
    m.play(ch, constant(0.1f, 1000), true);
    mix(m, 20);
    m.playOneShot(ch, constant(0.2f, 1000), 1.0f);
    EXPECT_TRUE(m.isPlayingMain(ch));
    EXPECT_EQ(m.oneShotCount(ch), 1);
    EXPECT_NEAR(mix(m, 1)[0], 0.3f, 1e-6f);

    m.stop(ch);
    EXPECT_FALSE(m.isPlaying(ch));
    EXPECT_EQ(m.oneShotCount(ch), 0);
    for (float v : mix(m, 10)) EXPECT_FLOAT_EQ(v, 0.0f);
}

TEST(AudioMixer, PlayRestartsTheClipButLeavesOneShots) {
    AudioMixer m(1000);
    auto ch = m.createChannel();
    m.play(ch, ramp(100), false);
    m.playOneShot(ch, constant(0.0f, 1000), 1.0f);
    // Moves the ramp to sample 40 first, so the zero position below can only come from the
    // restart.
    mix(m, 40);
    m.play(ch, ramp(100), false);
    EXPECT_DOUBLE_EQ(m.mainPosition(ch), 0.0);
    EXPECT_EQ(m.oneShotCount(ch), 1);
}

TEST(AudioMixer, GlobalPauseSilencesAndResumesWhereItStood) {
    AudioMixer m(1000);
    auto ch = m.createChannel();
    m.play(ch, ramp(100), false);
    mix(m, 10);
    m.setPaused(true);
    // A one-shot requested during the pause is kept, not dropped, and sounds from its first sample
    // on resuming.
    m.playOneShot(ch, constant(0.5f, 5), 1.0f);
    for (float v : mix(m, 30)) EXPECT_FLOAT_EQ(v, 0.0f);
    EXPECT_TRUE(m.isPlaying(ch));
    EXPECT_NEAR(m.mainPosition(ch), 10.0 / 1000.0, 1e-9);

    m.setPaused(false);
    auto out = mix(m, 10);
    EXPECT_NEAR(out[0], 0.10f + 0.5f, 1e-6f);  // the ramp goes on from sample 10, the one-shot starts
    EXPECT_NEAR(out[6], 0.16f, 1e-6f);         // the five-sample one-shot is over
}

TEST(AudioMixer, ResamplesByClipRateAndPitch) {
    AudioMixer m(1000);
    auto slow = m.createChannel();
    m.play(slow, ramp(100, 500), false);  // a 500 Hz clip moves half a sample per output frame
    auto out = mix(m, 4);
    // Output frame 1 falls at clip position 0.5, halfway between samples 0.00 and 0.01, so the
    // mixer has to interpolate to give 0.005.
    EXPECT_NEAR(out[1], 0.005f, 1e-6f);
    EXPECT_NEAR(out[2], 0.01f, 1e-6f);

    AudioMixer p(1000);
    auto fast = p.createChannel();
    // The pitch belongs to the channel and outlasts the later play; at double speed output frame 2
    // reads sample 4, which is 0.04.
    p.setPitch(fast, 2.0f);
    p.play(fast, ramp(100), false);
    EXPECT_NEAR(mix(p, 3)[2], 0.04f, 1e-6f);
}

TEST(AudioMixer, VolumeChangeReachesWhatIsSounding) {
    AudioMixer m(1000);
    auto ch = m.createChannel();
    m.play(ch, constant(0.5f, 100), true);
    m.playOneShot(ch, constant(0.5f, 100), 1.0f);
    // The channel volume is applied while mixing, not fixed when a sound starts, so it reaches the
    // clip and the one-shot already under way.
    m.setVolume(ch, 0.0f);
    EXPECT_FLOAT_EQ(mix(m, 1)[0], 0.0f);
    EXPECT_TRUE(m.isPlaying(ch));
    m.setVolume(ch, 2.0f);  // clamped to 1
    EXPECT_FLOAT_EQ(mix(m, 1)[0], 1.0f);
}

TEST(AudioMixer, OneShotsPerChannelAreBounded) {
    AudioMixer m(1000);
    auto ch = m.createChannel();
    // Requests beyond the limit leave the count at the limit instead of growing the list.
    for (int i = 0; i < AudioMixer::kMaxOneShotsPerChannel + 10; ++i) m.playOneShot(ch, constant(0.01f, 100), 1.0f);
    EXPECT_EQ(m.oneShotCount(ch), AudioMixer::kMaxOneShotsPerChannel);
}

TEST(AudioMixer, UnknownOrDestroyedChannelsAreIgnored) {
    AudioMixer m(1000);
    auto ch = m.createChannel();
    m.destroyChannel(ch);
    m.play(ch, constant(0.5f, 10), false);
    m.playOneShot(12345, constant(0.5f, 10), 1.0f);
    // A null clip leaves the new channel silent but existing, which is why one channel is counted
    // below.
    m.play(m.createChannel(), nullptr, false);
    EXPECT_FALSE(m.isPlaying(ch));
    EXPECT_EQ(m.channelCount(), 1);
    for (float v : mix(m, 5)) EXPECT_FLOAT_EQ(v, 0.0f);
}

TEST(AudioMixer, NotANumberNeverReachesTheOutput) {
    AudioMixer m(1000);
    auto ch = m.createChannel();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    m.play(ch, constant(0.5f, 100), false);
    m.playOneShot(ch, constant(0.5f, 100), nan);
    m.setPitch(ch, nan);
    auto out = mix(m, 3);
    EXPECT_FLOAT_EQ(out[2], 0.5f);  // the clip at pitch 1, the one-shot silent
    // A volume that is not a number counts as silence, whereas such a pitch falls back to normal
    // speed.
    m.setVolume(ch, nan);
    for (float v : mix(m, 3)) EXPECT_FLOAT_EQ(v, 0.0f);
}
