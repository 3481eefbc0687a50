/*
 * Checks the figures measured from a clip on eight hand-picked samples and on none at all.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(AudioClip, MeasuresLengthPeakAndLoudness) {
    auto clip = engine::makeClip("c", 4, {0.5f, -0.5f, 0.5f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    // Eight samples at 4 per second last 2 s; the peak is the magnitude of -1.0.
    auto s = engine::measure(*clip);
    EXPECT_DOUBLE_EQ(s.seconds, 2.0);
    EXPECT_FLOAT_EQ(s.peak, 1.0f);
    EXPECT_NEAR(s.rms, std::sqrt((0.25f * 3 + 1.0f) / 8.0f), 1e-6f);

    auto empty = engine::measure(*engine::makeClip("e", 44100, {}));
    EXPECT_DOUBLE_EQ(empty.seconds, 0.0);
    EXPECT_FLOAT_EQ(empty.rms, 0.0f);
}
