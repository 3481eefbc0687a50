/*
 * Writes clips to a temporary directory and loads them again, comparing name, rate and samples.
 * The failure cases expect a null clip or false, plus a log entry naming the file, so callers can
 * tell which sound is at fault without an exception.
 */
#include "engine/audio/Wav.h"

#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

TEST(Wav, WrittenClipReadsBackAsTheSameSound) {
    testsupport::TempDir dir;
    std::vector<float> s(2205);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.8f * std::sin(static_cast<float>(i) * 0.05f);
    auto clip = engine::makeClip("tone", 22050, s);
    ASSERT_TRUE(engine::writeWav(dir.path() / "tone.wav", *clip));

    auto back = engine::loadWav(dir.path() / "tone.wav");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->name, "tone");
    EXPECT_EQ(back->sampleRate, 22050);
    ASSERT_EQ(back->samples.size(), s.size());
    // Storing a sample may round it, so equality is only expected to within 1/16000.
    for (std::size_t i = 0; i < s.size(); i += 97) EXPECT_NEAR(back->samples[i], s[i], 1.0f / 16000.0f);
}

TEST(Wav, LoudSamplesAreClampedOnWriting) {
    testsupport::TempDir dir;
    auto clip = engine::makeClip("loud", 8000, {1.5f, -2.0f, 0.0f});
    ASSERT_TRUE(engine::writeWav(dir.path() / "loud.wav", *clip));
    auto back = engine::loadWav(dir.path() / "loud.wav");
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(back->samples[0], 1.0f, 1e-3f);
    EXPECT_NEAR(back->samples[1], -1.0f, 1e-3f);
}

TEST(Wav, MissingOrBadFilesGiveNothingAndNameTheFile) {
    testsupport::TempDir dir;
    // Has to exist before the calls whose messages it collects.
    engine::log::Capture log;
    EXPECT_EQ(engine::loadWav(dir.path() / "absent.wav"), nullptr);
    EXPECT_TRUE(log.contains("absent.wav"));

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load.
    std::ofstream(dir.path() / "junk.wav") << "this is not a sound";
    EXPECT_EQ(engine::loadWav(dir.path() / "junk.wav"), nullptr);
    EXPECT_TRUE(log.contains("junk.wav"));

    // The parent directories do not exist, and writing does not create them.
    EXPECT_FALSE(engine::writeWav(dir.path() / "no" / "such" / "dir.wav", *engine::makeClip("x", 8000, {0.0f})));
    EXPECT_TRUE(log.contains("dir.wav"));
}
