#include "game/services/GameSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/Wav.h"
#include "engine/core/World.h"
#include "game/services/DeviceServices.h"
#include "game/services/ZQMusicManager.h"
#include "game/services/ZQSoundManager.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

using engine::ClipPtr;
using game::GameSounds;
using game::SoundType;

namespace {

// The allowed length of one effect in seconds, both ends included. The length test walks this
// table, so a new sound type is checked there only once it has a row.
struct Expect {
    SoundType type;
    double minSeconds, maxSeconds;
};

// Clicks are short, the count-down spans its four counts, the rest sit in between.
constexpr Expect kLengths[] = {
    {SoundType::BUTTON, 0.03, 0.2},       {SoundType::Coins, 0.2, 0.8},
    {SoundType::GameStart, 3.2, 4.0},     {SoundType::Fail, 1.0, 3.0},
    {SoundType::Win, 1.0, 3.0},           {SoundType::LetsGo, 0.8, 2.5},
    {SoundType::Star, 0.3, 1.2},          {SoundType::WinFire, 0.5, 1.5},
    {SoundType::PressureBrake, 0.5, 1.5}, {SoundType::MessageNotification, 0.3, 1.0},
};

// Returns void because the ASSERT macros need that. The peak must lie between 0.3 and 0.95, and
// the rms floor of 0.02 turns away a clip that is silent but for a single spike.
void expectSounds(const ClipPtr& clip) {
    ASSERT_NE(clip, nullptr);
    const auto s = engine::measure(*clip);
    EXPECT_EQ(clip->sampleRate, GameSounds::kSampleRate) << clip->name;
    EXPECT_GT(s.peak, 0.3f) << clip->name;
    EXPECT_LT(s.peak, 0.95f) << clip->name;  // headroom: never at full scale
    EXPECT_GT(s.rms, 0.02f) << clip->name;
    for (float v : clip->samples) ASSERT_TRUE(std::isfinite(v)) << clip->name;
}

// Largest jump between neighbouring samples: what a seam has to stay under.
float largestStep(const std::vector<float>& s) {
    float step = 0;
    // For samples 0, 0.3 and 0.1 the jumps are 0.3 and 0.2, so the result is 0.3. With fewer than
    // two samples the loop does not run and the result is 0.
    for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    return step;
}

// Average jump between neighbours: samples 0, 0.3 and 0.1 give (0.3 + 0.2) / 2 = 0.25. It needs at
// least two samples, since the divisor is the number of gaps. The sum is a double so that many
// tiny steps are not lost to rounding in a long clip.
float meanStep(const std::vector<float>& s) {
    double sum = 0;
    for (std::size_t i = 1; i < s.size(); ++i) sum += std::fabs(s[i] - s[i - 1]);
    return static_cast<float>(sum / static_cast<double>(s.size() - 1));
}

}  // namespace

TEST(GameSounds, EveryEffectHasSoundingClipsOfASensibleLength) {
    const GameSounds& sounds = GameSounds::Shared();
    for (const Expect& e : kLengths) {
        const auto& clips = sounds.effect(e.type);
        ASSERT_FALSE(clips.empty()) << game::SoundTypeName(e.type);
        for (const ClipPtr& c : clips) {
            expectSounds(c);
            EXPECT_GE(c->seconds(), e.minSeconds) << c->name;
            EXPECT_LE(c->seconds(), e.maxSeconds) << c->name;
            // Effects end in silence, so a one-shot never stops with a click.
            EXPECT_LT(std::fabs(c->samples.back()), 1e-3f) << c->name;
        }
    }
}

TEST(GameSounds, VariantsDifferFromEachOther) {
    const GameSounds& sounds = GameSounds::Shared();
    for (SoundType t : {SoundType::Coins, SoundType::WinFire}) {
        const auto& clips = sounds.effect(t);
        // An assertion, because the lines below index up to clips[2].
        ASSERT_EQ(clips.size(), 3u);
        EXPECT_NE(clips[0]->samples, clips[1]->samples);
        EXPECT_NE(clips[1]->samples, clips[2]->samples);
        EXPECT_NE(clips[0]->name, clips[1]->name);
    }
}

TEST(GameSounds, CountdownBeepsOnEachCount) {
    // Loud at 0, 1, 2 and 3 s (the intro's "3", "2", "1", "Go"), quiet half-way between.
    const ClipPtr& c = GameSounds::Shared().effect(SoundType::GameStart).front();
    auto loudness = [&](double at) {
        const auto from = static_cast<std::size_t>(at * c->sampleRate);
        float peak = 0;
        for (std::size_t i = from; i < from + 2000 && i < c->samples.size(); ++i)
            peak = std::max(peak, std::fabs(c->samples[i]));
        return peak;
    };
    for (double beat : {0.02, 1.02, 2.02, 3.02}) EXPECT_GT(loudness(beat), 0.2f) << beat;
    for (double gap : {0.5, 1.5, 2.5}) EXPECT_LT(loudness(gap), 0.01f) << gap;
}

TEST(GameSounds, RecordsServeEveryTypeOnceInOrder) {
    const auto records = GameSounds::Shared().records();
    ASSERT_EQ(records.size(), 10u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Sound types are numbered from 1 while the list starts at 0, so entry 0 must hold type 1
        // and entry 9 type 10. A reordered or doubled entry breaks this match.
        EXPECT_EQ(static_cast<int>(records[i].type), static_cast<int>(i) + 1);
        EXPECT_FALSE(records[i].clips.empty());
        EXPECT_GT(records[i].volume, 0.0f);
        EXPECT_LE(records[i].volume, 1.0f);
        EXPECT_FLOAT_EQ(records[i].pitch, 1.0f);
    }
}

TEST(GameSounds, MusicAndTheLoopsRunRoundWithoutASeam) {
    const GameSounds& sounds = GameSounds::Shared();
    for (const ClipPtr& loop : {sounds.music, sounds.engineHum, sounds.reverseBeep, sounds.tyreSqueal}) {
        expectSounds(loop);
        const auto& s = loop->samples;
        // Across the seam the wave moves no more than it does from one sample to the next inside.
        const float seam = std::fabs(s.front() - s.back());
        EXPECT_LE(seam, largestStep(s)) << loop->name;
        EXPECT_LT(seam, std::max(0.02f, 4.0f * meanStep(s))) << loop->name;
    }
    EXPECT_NEAR(sounds.music->seconds(), 16.0, 1e-6);  // eight bars at 120 beats a minute
    EXPECT_GE(sounds.music->seconds(), 8.0);
    expectSounds(sounds.horn);
    expectSounds(sounds.crash);
    EXPECT_LT(sounds.crash->seconds(), 1.5);  // a hit, not a loop
}

// Made once, and what the managers play is that one set: the music source holds the shared track
// and every effect record the shared clips of its type, in order.
TEST(GameSounds, SharedSoundsAreMadeOnceAndAreWhatTheManagersPlay) {
    EXPECT_EQ(&GameSounds::Shared(), &GameSounds::Shared());
    engine::World world;
    engine::installAudio(world, std::make_shared<engine::SilentAudioBackend>());
    game::SoundManagers made = game::CreateSoundManagers(world);
    ASSERT_TRUE(made.sound && made.music);
    // The sounds of this world: the silent stand-ins, as nobody hears a silent back end.
    const GameSounds& shared = GameSounds::For(world);
    EXPECT_EQ(&shared, &GameSounds::Silent());
    ASSERT_TRUE(made.music->audioSource);
    EXPECT_EQ(made.music->audioSource->clip(), shared.music);
    EXPECT_EQ(made.music->audioSource->clip()->name, "Music");
    ASSERT_EQ(made.sound->sounds.size(), std::size(kLengths));
    for (const game::ZQSound& record : made.sound->sounds) {
        SCOPED_TRACE(static_cast<int>(record.type));
        EXPECT_EQ(record.clips, shared.effect(record.type));
    }
    std::set<SoundType> types;
    for (const game::ZQSound& record : made.sound->sounds) types.insert(record.type);
    EXPECT_EQ(types.size(), std::size(kLengths)) << "each effect has its own record";
}

TEST(GameSounds, WrittenAsWavTheySurviveTheRoundTrip) {
    testsupport::TempDir dir;
    const ClipPtr& click = GameSounds::Shared().effect(SoundType::BUTTON).front();
    ASSERT_TRUE(engine::writeWav(dir.path() / "BUTTON.wav", *click));
    auto back = engine::loadWav(dir.path() / "BUTTON.wav");
    ASSERT_NE(back, nullptr);
    // The sample count must match exactly, but the level only to within 0.001, which leaves room
    // for rounding in the stored samples.
    EXPECT_EQ(back->samples.size(), click->samples.size());
    EXPECT_NEAR(engine::measure(*back).rms, engine::measure(*click).rms, 1e-3f);
}

namespace {

// Compares samples for exact equality, with no tolerance, so a cache has to give back the very
// values that were made. Sizes are compared before the inner loop, which keeps the index valid for
// both lists.
bool SameSounds(const GameSounds& a, const GameSounds& b) {
    if (a.music->samples != b.music->samples || a.horn->samples != b.horn->samples) return false;
    for (SoundType type : game::kAllSoundTypes) {
        const auto &x = a.effect(type), &y = b.effect(type);
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (x[i]->name != y[i]->name || x[i]->samples != y[i]->samples) return false;
    }
    return true;
}

}  // namespace

// A later launch reads what the first one made; a damaged cache is made again, says so once and
// is rewritten, so the launch after that reads it quietly.
TEST(GameSounds, TheCacheServesLaterLaunchesAndADamagedOneIsRemade) {
    testsupport::TempDir dir;
    const auto cache = dir.path() / "sounds.cache";
    std::vector<std::string> notes;
    GameSounds first = GameSounds::Build(cache, &notes);
    EXPECT_TRUE(notes.empty()) << notes.front();
    ASSERT_TRUE(std::filesystem::exists(cache));
    EXPECT_TRUE(SameSounds(first, GameSounds::Shared())) << "the cache holds the same sounds the recipes make";

    GameSounds second = GameSounds::Build(cache, &notes);
    EXPECT_TRUE(notes.empty());
    EXPECT_TRUE(SameSounds(first, second));

    {
        std::fstream f(cache, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(std::filesystem::file_size(cache) / 2));
        f.put('\x7f');
    }
    GameSounds remade = GameSounds::Build(cache, &notes);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("cannot be used (its checksum does not match (damaged)); making the sounds again"),
              std::string::npos)
        << notes[0];
    EXPECT_TRUE(SameSounds(first, remade));
    notes.clear();
    GameSounds::Build(cache, &notes);
    EXPECT_TRUE(notes.empty()) << "the remade cache was not written back";
}

namespace {

std::vector<ClipPtr> EveryClip(const GameSounds& s) {
    std::vector<ClipPtr> all;
    for (SoundType type : game::kAllSoundTypes)
        for (const ClipPtr& c : s.effect(type)) all.push_back(c);
    for (const ClipPtr& c : {s.music, s.horn, s.engineHum, s.reverseBeep, s.tyreSqueal, s.crash}) all.push_back(c);
    return all;
}

}  // namespace

// A run nobody hears plays stand-ins: the same names and lengths, so sources start, loop and end
// as with the real sounds, but silent.
TEST(GameSounds, SilentStandInsMatchTheRealClipsInNameAndLengthAndAreSilent) {
    const auto real = EveryClip(GameSounds::Shared());
    const auto silent = EveryClip(GameSounds::Silent());
    ASSERT_EQ(real.size(), silent.size());
    for (std::size_t i = 0; i < real.size(); ++i) {
        ASSERT_NE(silent[i], nullptr);
        EXPECT_EQ(silent[i]->name, real[i]->name);
        EXPECT_EQ(silent[i]->samples.size(), real[i]->samples.size()) << real[i]->name;
        EXPECT_EQ(silent[i]->sampleRate, real[i]->sampleRate) << real[i]->name;
        EXPECT_EQ(engine::measure(*silent[i]).peak, 0.0f) << real[i]->name;
    }
    EXPECT_EQ(&GameSounds::Silent(), &GameSounds::Silent());
}
