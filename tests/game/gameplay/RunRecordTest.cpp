// The replay file: what is written reads back the same, and a file that is cut short, from
// another version of the game or damaged anywhere is refused with what is wrong.

#include "game/gameplay/RunRecord.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace game;

namespace {

// Builds one fixed record in memory and checks the replay codec against it. The record goes
// through encoding and decoding in memory, through deliberate damage to the encoded bytes, and
// through a real file on disk. Decoding and reading fill the record passed in and return the
// problem as text, empty on success. Sample gives equal values on each call, so a test may call it
// again instead of keeping a copy.
RunRecord Sample() {
    RunRecord r;
    r.gameVersion = TANKER_VERSION;
    r.mode = LevelType::HARD;
    r.levelIndex = 4;
    r.truck = 2;
    // Wider than 32 bits, so a seed cut to a smaller integer would not compare equal.
    r.seed = 0x1234567890abcdefull;
    r.settings.push_back({"COINS", false, 2500, 0.0f});
    r.settings.push_back({"Volume", true, 0, 0.25f});
    r.unscaledTime = 12.345;
    r.accumulator = 0.0125;
    r.frameCount = 777;
    for (int i = 0; i < 600; ++i) {
        RunRecord::Frame f;
        // Frames 0, 7, 14 and so on last slightly longer, so frame times cannot pass as one
        // constant.
        f.seconds = i % 7 == 0 ? 0.0168f : 1.0f / 60.0f;
        f.screen = {1280, 720};
        // A key of the first word and one past the 64th (a pad trigger), which the second word carries.
        f.keys.held = {i > 100 && i < 200 ? 1u : 0u, i > 150 && i < 160 ? 16u : 0u};
        if (i == 50) f.pointers.push_back({1, engine::PointerPhase::Down, {100.5f, 200.25f}});
        f.axes[5] = i > 300 ? 0.5f : 0.0f;
        // Held on frames 401 to 419; the close below falls on 419, the last held frame.
        f.held = i > 400 && i < 420;
        f.closes = i == 419 ? RunRecord::kCloseFirstBefore : 0;
        r.frames.push_back(f);
    }
    for (int i = 0; i < 500; ++i)
        r.steps.push_back(engine::DrivingInput{std::sin(static_cast<float>(i) * 0.05f), 1.0f, 0.0f, i > 450});
    for (int i = 0; i < 50; ++i)
        r.poses.push_back({{static_cast<float>(i), 0.5f, -2.0f * static_cast<float>(i)}, {1, 0, 0, 0}});
    r.result = "win";
    r.stars = 3;
    r.coins = 241;
    r.timeLeft = 61.5f;
    r.simSeconds = 52.183;
    // Above the largest signed 64-bit value, so all 64 bits have to survive.
    r.hash = 16569665101946405033ull;
    return r;
}

}  // namespace

TEST(RunRecord, WhatIsWrittenReadsBackTheSame) {
    const RunRecord r = Sample();
    RunRecord back;
    ASSERT_EQ(DecodeRunRecord(EncodeRunRecord(r), back), "");
    EXPECT_EQ(back.mode, r.mode);
    EXPECT_EQ(back.levelIndex, r.levelIndex);
    EXPECT_EQ(back.seed, r.seed);
    // A wrong count ends the test here, before the settings are indexed.
    ASSERT_EQ(back.settings.size(), 2u);
    EXPECT_EQ(back.settings[0].whole, 2500);
    EXPECT_EQ(back.settings[1].real, 0.25f);
    EXPECT_EQ(back.unscaledTime, r.unscaledTime);
    EXPECT_EQ(back.accumulator, r.accumulator);
    ASSERT_EQ(back.frames.size(), r.frames.size());
    for (std::size_t i = 0; i < r.frames.size(); ++i) {
        EXPECT_EQ(back.frames[i].seconds, r.frames[i].seconds) << i;
        EXPECT_EQ(back.frames[i].keys, r.frames[i].keys) << i;
        EXPECT_EQ(back.frames[i].held, r.frames[i].held) << i;
        EXPECT_EQ(back.frames[i].closes, r.frames[i].closes) << i;
        EXPECT_EQ(back.frames[i].axes, r.frames[i].axes) << i;
        EXPECT_EQ(back.frames[i].pointers.size(), r.frames[i].pointers.size()) << i;
    }
    EXPECT_EQ(back.frames[50].pointers[0].position, glm::vec2(100.5f, 200.25f));
    EXPECT_EQ(back.steps, r.steps) << "steps come back bit for bit";
    ASSERT_EQ(back.poses.size(), r.poses.size());
    // Sample puts pose 49 at z = -2 * 49 = -98. Poses need only come back within a thousandth,
    // unlike the steps, which must compare equal.
    EXPECT_NEAR(back.poses[49].position.z, -98.0f, 1e-3f);
    EXPECT_EQ(back.result, "win");
    EXPECT_EQ(back.timeLeft, 61.5f);
    EXPECT_EQ(back.simSeconds, 52.183);
    EXPECT_EQ(back.hash, r.hash);
}

TEST(RunRecord, ADamagedFileIsRefusedWithWhatIsWrong) {
    const std::vector<std::uint8_t> good = EncodeRunRecord(Sample());
    // Encoded whole with only the version changed, so the version is the one reason to refuse it.
    RunRecord other = Sample();
    other.gameVersion = "0.0.1";
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* says;
    };
    // Copies the first n bytes; n must not exceed the size of good.
    auto cut = [&good](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + n); };
    // XOR with a nonzero value changes the byte whatever it held, and works on a copy, so good
    // stays intact for the other cases.
    auto flipped = [&good](std::size_t at) {
        auto b = good;
        b[at] ^= 0x5a;
        return b;
    };
    // The checksum case adds the length of the version text to its offset, because that text lies
    // ahead of the checksum and its length can change between versions.
    const Case cases[] = {
        {"empty", {}, "is cut short"},
        {"the head only", cut(10), "is cut short"},
        {"half", cut(good.size() / 2), "is cut short"},
        {"one byte short", cut(good.size() - 1), "is cut short"},
        {"another version", EncodeRunRecord(other), "was recorded by version 0.0.1 of the game"},
        {"not a replay", flipped(0), "is not a replay of this game"},
        {"a flipped byte in the data", flipped(good.size() - 20), "is damaged"},
        {"a flipped byte in the middle", flipped(good.size() / 2), "is damaged"},
        {"a flipped byte in the checksum", flipped(8 + 2 + 1 + std::string(TANKER_VERSION).size() + 8), "is damaged"},
    };
    for (const Case& c : cases) {
        RunRecord r;
        const std::string problem = DecodeRunRecord(c.bytes, r);
        // rfind from position 0 matches only at the start, so the message must begin with the
        // expected words but may go on after them.
        EXPECT_EQ(problem.rfind(c.says, 0), 0u) << c.what << ": " << problem;
    }
    // Here only refusal is required; the wording is left open.
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    RunRecord r;
    EXPECT_NE(DecodeRunRecord(longer, r), "") << "bytes after the end";
}

TEST(RunRecord, IsWrittenWholeThroughATemporaryFile) {
    testsupport::TempDir dir;
    // The replays folder is not created here, so the write has to make it.
    const auto file = dir.path() / "replays" / "EASY-0-last.replay";
    ASSERT_EQ(WriteRunRecord(file, Sample()), "");
    RunRecord back;
    EXPECT_EQ(ReadRunRecord(file, back), "");
    EXPECT_EQ(back.hash, Sample().hash);
    // Any other name left beside the replay fails the check, whatever the temporary file was
    // called.
    for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
        EXPECT_EQ(e.path().filename(), "EASY-0-last.replay") << "no temporary file is left";
    EXPECT_EQ(ReadRunRecord(dir.path() / "missing.replay", back).empty(), false);
}
