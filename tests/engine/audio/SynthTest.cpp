/*
 * Renders short notes and checks the resulting samples by measurement instead of against stored
 * waveforms. Pitch is judged by counting upward zero crossings and loudness by root mean square.
 * Most notes come from one helper that holds a constant level, so the envelope does not disturb
 * those measurements. The later tests pass buffers through the filters and mix them into a track,
 * whose length, peak and end are then checked.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine::synth;

namespace {

constexpr int kRate = 44100;

// Counts the steps from a negative sample to one at or above zero, which happens once a cycle, so
// over one second the count is close to the pitch in Hz. A wave that starts at zero loses its
// first rise, one reason the callers allow a tolerance.
int risingZeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++n;
    return n;
}

// Sums in double because a float total would lose small squares over 44100 samples. The range must
// not be empty, since its length is the divisor.
float rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

Note held(Wave wave, float hz, float seconds = 1.0f) {
    Note n;
    n.wave = wave;
    n.frequency = hz;
    n.seconds = seconds;
    n.amplitude = 0.5f;
    n.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    return n;
}

}  // namespace

TEST(Synth, MidiNotesFollowEqualTemperament) {
    EXPECT_FLOAT_EQ(midiHz(69), 440.0f);
    EXPECT_NEAR(midiHz(81), 880.0f, 1e-3f);
    EXPECT_NEAR(midiHz(60), 261.626f, 1e-2f);
}

TEST(Synth, EveryWaveSoundsAtItsFrequency) {
    for (Wave w : {Wave::Sine, Wave::Triangle, Wave::Square, Wave::Saw}) {
        auto s = render(held(w, 220.0f), kRate);
        ASSERT_EQ(s.size(), static_cast<std::size_t>(kRate));
        EXPECT_NEAR(risingZeroCrossings(s, 0, s.size()), 220, 2) << static_cast<int>(w);
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        EXPECT_LT(peak, 0.5f * 1.15f) << static_cast<int>(w);  // band-limiting rings a little, no more
    }
}

TEST(Synth, AGlideEndsAtItsTargetPitch) {
    Note n = held(Wave::Sine, 200.0f);
    n.endFrequency = 800.0f;
    auto s = render(n, kRate);
    // A steady 800 Hz would give 80 crossings in a tenth of a second and a steady 200 Hz 20. The
    // pitch is still moving inside both windows, hence 78 and 21.
    EXPECT_NEAR(risingZeroCrossings(s, s.size() - kRate / 10, s.size()), 78, 4);  // ~800 Hz over the last tenth
    EXPECT_NEAR(risingZeroCrossings(s, 0, kRate / 10), 21, 3);
}

TEST(Synth, EnvelopeRisesHoldsAndReleases) {
    Envelope e{0.1f, 0.1f, 0.5f, 0.2f};
    EXPECT_FLOAT_EQ(e.at(0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(e.at(0.05f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(e.at(0.1f, 1.0f), 1.0f);
    // Halfway through the decay from 1 to 0.5 gives 0.75. At 1.1, halfway through the 0.2 s
    // release, half of the sustained 0.5 is left.
    EXPECT_FLOAT_EQ(e.at(0.15f, 1.0f), 0.75f);
    EXPECT_FLOAT_EQ(e.at(0.5f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(e.at(1.1f, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(e.at(1.2f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(e.at(-1.0f, 1.0f), 0.0f);
    // Let go during the attack, the release starts from where the level had reached.
    EXPECT_FLOAT_EQ(e.at(0.15f, 0.05f), 0.25f);
}

TEST(Synth, NoiseRepeatsByItsSeed) {
    Note n = held(Wave::Noise, 1.0f, 0.1f);
    n.seed = 7;
    auto a = render(n, kRate);
    auto b = render(n, kRate);
    n.seed = 8;
    auto c = render(n, kRate);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_GT(rms(a, 0, a.size()), 0.2f);
}

TEST(Synth, FiltersPassTheirBandAndCutTheRest) {
    auto high = render(held(Wave::Sine, 8000.0f), kRate);
    auto low = render(held(Wave::Sine, 100.0f), kRate);
    const Filter lowPass{Filter::Kind::LowPass, 1000.0f};
    const Filter highPass{Filter::Kind::HighPass, 1000.0f};
    // Filtering works in place, so each filter gets its own copy.
    auto h1 = high, l1 = low, h2 = high, l2 = low;
    Biquad(lowPass, kRate).apply(h1);
    Biquad(lowPass, kRate).apply(l1);
    Biquad(highPass, kRate).apply(h2);
    Biquad(highPass, kRate).apply(l2);
    // Leaves out the first 4410 samples, where the filters are still settling.
    const auto from = static_cast<std::size_t>(kRate / 10), to = high.size();
    const float full = rms(high, from, to);
    EXPECT_LT(rms(h1, from, to), full * 0.05f);
    EXPECT_GT(rms(l1, from, to), full * 0.95f);
    EXPECT_GT(rms(h2, from, to), full * 0.95f);
    EXPECT_LT(rms(l2, from, to), full * 0.05f);
}

TEST(Synth, TrackCutsOrWrapsWhatRunsPastTheEnd) {
    Track cut(1000, 1.0f), wrapped(1000, 1.0f);
    // At 1000 Hz the blip covers samples 900 to 1099, so its last 100 are either dropped or land
    // on 0 to 99.
    const std::vector<float> blip(200, 0.5f);
    cut.add(blip, 0.9f);
    wrapped.add(blip, 0.9f, 1.0f, true);
    EXPECT_FLOAT_EQ(cut.samples()[950], 0.5f);
    EXPECT_FLOAT_EQ(cut.samples()[50], 0.0f);
    EXPECT_FLOAT_EQ(wrapped.samples()[50], 0.5f);
    EXPECT_FLOAT_EQ(wrapped.samples()[150], 0.0f);
}

TEST(Synth, NormalizeAndFadeOut) {
    Track t(1000, 1.0f);
    t.add(std::vector<float>(1000, 0.2f), 0.0f);
    t.samples()[10] = -0.4f;
    // The peak is 0.4, taken by magnitude from the negative sample, so the gain is 2.
    t.normalize(0.8f);
    EXPECT_FLOAT_EQ(t.samples()[10], -0.8f);
    EXPECT_FLOAT_EQ(t.samples()[0], 0.4f);
    t.fadeOut(0.1f);
    EXPECT_FLOAT_EQ(t.samples().back(), 0.0f);
    // The fade covers the last 100 samples, and 949 lies halfway: 0.4 * 0.5.
    EXPECT_NEAR(t.samples()[949], 0.2f, 0.01f);

    Track silent(1000, 0.5f);
    // A zero peak gives no usable gain, so silence has to stay exactly zero.
    silent.normalize(0.9f);
    for (float v : silent.samples()) EXPECT_EQ(v, 0.0f);
    auto clip = t.toClip("made");
    EXPECT_EQ(clip->name, "made");
    EXPECT_EQ(clip->sampleRate, 1000);
    EXPECT_DOUBLE_EQ(clip->seconds(), 1.0);
}
