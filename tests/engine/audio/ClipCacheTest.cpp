// The clip cache: what it saves comes back sample for sample, and every kind of damage or a file
// of other recipes is refused with a reason instead of being played.

#include "engine/audio/ClipCache.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>

namespace {

// Builds three clips that differ in length, rate and content. The ramp climbs from -0.5 in steps
// of 0.001, so sample 250 is -0.25 and a shifted or swapped sample shows up in a comparison. The
// second clip has no samples at all, so a zero length must survive the round trip too.
std::vector<engine::ClipPtr> SomeClips() {
    std::vector<float> ramp(1000);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 1000.0f - 0.5f;
    return {engine::makeClip("ramp", 22050, ramp), engine::makeClip("empty", 44100, {}),
            engine::makeClip("click", 44100, std::vector<float>(7, 0.25f))};
}

// Reads in binary mode so that no byte is translated on the way in. A file that can't be opened
// gives an empty string, not an error.
std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary that closes at the end of the statement, so the bytes are on file
// before the caller loads it. Truncation matters for damage that shortens the file, since the old
// tail would otherwise remain.
void WriteAll(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(ClipCache, WhatIsSavedComesBackExactly) {
    testsupport::TempDir dir;
    // Neither folder exists in the fresh temporary directory, so the save has to create both.
    const auto file = dir.file("deep/folder/sounds.cache");
    const auto clips = SomeClips();
    ASSERT_TRUE(engine::saveClipCache(file, "v1", clips));
    std::string why;
    auto back = engine::loadClipCache(file, "v1", &why);
    ASSERT_TRUE(back) << why;
    ASSERT_EQ(back->size(), clips.size());
    for (std::size_t i = 0; i < clips.size(); ++i) {
        EXPECT_EQ((*back)[i]->name, clips[i]->name);
        EXPECT_EQ((*back)[i]->sampleRate, clips[i]->sampleRate);
        EXPECT_EQ((*back)[i]->samples, clips[i]->samples);
    }
    // The empty braces make a default directory iterator, which is the end, so the distance is the
    // number of entries. One entry means the cache file alone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "deep/folder"), {}), 1)
        << "no temporary file left";
}

// One way to spoil a saved cache. The function gets the whole file's bytes and returns what is
// written back; the reason is a fragment that the refusal text must contain, not the full text.
struct Damage {
    const char* name;
    std::function<std::string(std::string)> harm;
    const char* reason;
};

class ClipCacheDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(ClipCacheDamage, IsRefusedWithAReason) {
    testsupport::TempDir dir;
    const auto file = dir.file("sounds.cache");
    ASSERT_TRUE(engine::saveClipCache(file, "v1", SomeClips()));
    // The file is valid until this line, so a refusal can only come from the harm done here.
    WriteAll(file, GetParam().harm(ReadAll(file)));
    std::string why;
    EXPECT_FALSE(engine::loadClipCache(file, "v1", &why));
    EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Cache, ClipCacheDamage,
    ::testing::Values(Damage{"Empty", [](std::string) { return std::string(); }, "not a clip cache"},
                      Damage{"Foreign",
                             [](std::string s) {
                                 // Eight bytes replace eight, so the length stays the same and
                                 // only the start of the file is foreign.
                                 s.replace(0, 8, "SQLite f");
                                 return s;
                             },
                             "not a clip cache"},
                      Damage{"FlippedSample",
                             [](std::string s) {
                                 // A single bit in the middle changes while the length stays, so
                                 // neither the start nor the size gives the damage away.
                                 s[s.size() / 2] ^= 0x10;
                                 return s;
                             },
                             "checksum"},
                      Damage{"CutShort", [](std::string s) { return s.substr(0, s.size() - 13); }, "checksum"},
                      Damage{"Lengthened", [](std::string s) { return s + "more"; }, "checksum"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipCache, AnotherStampOrNoFileIsNotTakenForThese) {
    testsupport::TempDir dir;
    const auto file = dir.file("sounds.cache");
    std::string why;
    EXPECT_FALSE(engine::loadClipCache(file, "v1", &why));
    EXPECT_EQ(why, "there is none yet");
    ASSERT_TRUE(engine::saveClipCache(file, "v1", SomeClips()));
    EXPECT_FALSE(engine::loadClipCache(file, "v2", &why));
    // The reason quotes the stamp found in the file, v1, not the v2 that was asked for.
    EXPECT_NE(why.find("another version (v1)"), std::string::npos) << why;
    EXPECT_FALSE(engine::loadClipCache(dir.path(), "v1", &why)) << "a folder";
    EXPECT_EQ(why, "it is a folder, not a file");
}

// The cache is read at every start: a pipe or a device in its place must not hold the game up.
TEST(ClipCache, APipeOrDeviceInItsPlaceIsRefusedAtOnce) {
    testsupport::TempDir dir;
    // Nobody opens this pipe for writing, so an ordinary blocking open for reading would wait
    // forever and hang the test.
    ASSERT_EQ(::mkfifo(dir.file("pipe.cache").c_str(), 0600), 0);
    // Reading this device never reaches an end, so a loader that read the whole file would not
    // come back. The link means that the target's kind has to be judged, not the link's own.
    std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.cache");
    std::string why;
    EXPECT_FALSE(engine::loadClipCache(dir.path() / "pipe.cache", "v1", &why));
    EXPECT_EQ(why, "it is a named pipe, not a regular file");
    EXPECT_FALSE(engine::loadClipCache(dir.path() / "zero.cache", "v1", &why));
    EXPECT_EQ(why, "it is a device, not a regular file");
    // Saving must not write into the pipe, which would block without a reader. A regular file
    // takes its place, as the load after it proves.
    ASSERT_TRUE(engine::saveClipCache(dir.path() / "pipe.cache", "v1", SomeClips())) << "made again in its place";
    EXPECT_TRUE(engine::loadClipCache(dir.path() / "pipe.cache", "v1", &why)) << why;
}

TEST(ClipCache, AFolderInTheWayIsAFailureNotACrash) {
    testsupport::TempDir dir;
    // The inner folder keeps the one in the way from being empty, so it can neither be replaced by
    // a file nor removed by a plain delete.
    std::filesystem::create_directories(dir.path() / "sounds.cache" / "x");
    std::string why;
    EXPECT_FALSE(engine::saveClipCache(dir.file("sounds.cache"), "v1", SomeClips(), &why));
    EXPECT_FALSE(why.empty());
}

}  // namespace
