// The behaviour every PreferenceStore back end owes the game, run against each of them.

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SqliteStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::PreferenceStore;

// One store implementation to test: a name for the test's label and a function that builds the
// store in a given folder.
struct Backend {
    const char* name;
    std::function<std::unique_ptr<PreferenceStore>(const std::filesystem::path& dir)> make;
};

class PreferenceStoreContract : public ::testing::TestWithParam<Backend> {
protected:
    // Runs before each test, so each starts from a newly made store in its own folder. A fatal
    // failure here keeps the test body from running, so no body uses a null store.
    void SetUp() override {
        store = GetParam().make(dir.path());
        ASSERT_NE(store, nullptr);
    }
    testsupport::TempDir dir;
    // Declared after dir and therefore destroyed before it: the store closes its file while the
    // folder is still there.
    std::unique_ptr<PreferenceStore> store;
};

TEST_P(PreferenceStoreContract, AbsentKeysAnswerTheDefault) {
    EXPECT_EQ(store->getInt("COINS"), 0);
    EXPECT_EQ(store->getInt("COINS", 500), 500);
    EXPECT_EQ(store->getFloat("SOUND_VOLUME"), 0.0f);
    EXPECT_EQ(store->getFloat("SOUND_VOLUME", 0.75f), 0.75f);
    // Asked after the reads above, so this also shows that a default is only answered and not
    // stored.
    EXPECT_FALSE(store->hasKey("COINS"));
    EXPECT_TRUE(store->entries().empty());
}

TEST_P(PreferenceStoreContract, KeysAreCaseSensitive) {
    ASSERT_TRUE(store->setInt("COINS", 1));
    EXPECT_FALSE(store->hasKey("coins"));
    EXPECT_FALSE(store->hasKey("Coins"));
    EXPECT_EQ(store->getInt("coins", -1), -1);
    ASSERT_TRUE(store->setInt("coins", 2));
    EXPECT_EQ(store->getInt("COINS"), 1);
    EXPECT_EQ(store->getInt("coins"), 2);
}

TEST_P(PreferenceStoreContract, IntsComeBackUnchanged) {
    const int values[] = {0, 1, -1, 500, 2000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    for (int v : values) {
        SCOPED_TRACE(v);
        ASSERT_TRUE(store->setInt("VALUE", v));
        // The default 12345 is not among the values, so a lost key cannot pass for a stored one.
        EXPECT_EQ(store->getInt("VALUE", 12345), v);
    }
}

TEST_P(PreferenceStoreContract, FloatsComeBackBitForBit) {
    const float values[] = {0.1f,
                            12.345678f,
                            1.0f,
                            0.0f,
                            -0.0f,
                            1.3f,
                            -2.5e-7f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (float v : values) {
        SCOPED_TRACE(v);
        ASSERT_TRUE(store->setFloat("VALUE", v));
        // Compared as bits because == takes 0.0f and -0.0f for equal, although their bits differ
        // (0x00000000 and 0x80000000). The default 99.0f is not in the list, so a missing value
        // would show.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store->getFloat("VALUE", 99.0f)), std::bit_cast<std::uint32_t>(v));
    }
}

TEST_P(PreferenceStoreContract, ReadingTheOtherTypeAnswersTheDefault) {
    ASSERT_TRUE(store->setInt("COINS", 700));
    ASSERT_TRUE(store->setFloat("Drag", 0.5f));
    EXPECT_EQ(store->getFloat("COINS", 3.0f), 3.0f);
    EXPECT_EQ(store->getInt("Drag", 9), 9);
    EXPECT_TRUE(store->hasKey("COINS"));
    EXPECT_TRUE(store->hasKey("Drag"));
    // A whole-number float must not pass for an int either.
    ASSERT_TRUE(store->setFloat("WHOLE", 4.0f));
    // 4.0f equals 4 exactly, so a back end that kept the number but lost its type would answer 4
    // here instead of -1.
    EXPECT_EQ(store->getInt("WHOLE", -1), -1);
}

TEST_P(PreferenceStoreContract, WritingTheOtherTypeReplacesTheValue) {
    ASSERT_TRUE(store->setInt("KEY", 5));
    ASSERT_TRUE(store->setFloat("KEY", 2.25f));
    EXPECT_EQ(store->getInt("KEY", -1), -1);
    EXPECT_EQ(store->getFloat("KEY"), 2.25f);
    ASSERT_TRUE(store->setInt("KEY", 6));
    EXPECT_EQ(store->getInt("KEY"), 6);
    EXPECT_EQ(store->getFloat("KEY", -1.0f), -1.0f);
    // A key has one entry whatever was written to it: the int and the float are not held side by
    // side.
    EXPECT_EQ(store->entries().size(), 1u);
}

// A value set again as it is changes nothing; the same number as the other type is a change.
TEST_P(PreferenceStoreContract, TheSameNumberAsTheOtherTypeStillReplacesTheValue) {
    ASSERT_TRUE(store->setInt("KEY", 1));
    ASSERT_TRUE(store->setInt("KEY", 1));
    EXPECT_EQ(store->getInt("KEY"), 1);
    // 1 and 1.0f compare equal as numbers, so a check for unchanged values that ignored the type
    // would skip this write and leave the int in place.
    ASSERT_TRUE(store->setFloat("KEY", 1.0f));
    EXPECT_EQ(store->getInt("KEY", -1), -1);
    EXPECT_EQ(store->getFloat("KEY"), 1.0f);
    // The same change of type, this time from float to int and through a group's commit, which
    // must not drop it as unchanged either.
    ASSERT_TRUE(store->transaction([&] { store->setInt("KEY", 1); }));
    EXPECT_EQ(store->getInt("KEY", -1), 1);
    EXPECT_EQ(store->getFloat("KEY", -1.0f), -1.0f);
}

TEST_P(PreferenceStoreContract, NotANumberIsRefusedAndLogged) {
    ASSERT_TRUE(store->setFloat("MUSIC_VOLUME", 0.25f));
    engine::log::Capture capture;
    EXPECT_FALSE(store->setFloat("MUSIC_VOLUME", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(capture.contains("MUSIC_VOLUME"));
    // The refused write leaves the earlier value as it was, rather than clearing it or putting the
    // default in its place.
    EXPECT_EQ(store->getFloat("MUSIC_VOLUME"), 0.25f);
}

TEST_P(PreferenceStoreContract, EntriesAreSortedByKeyWithValuesAsText) {
    ASSERT_TRUE(store->setInt("LEVEL_SESSIONS", 3));
    ASSERT_TRUE(store->setFloat("SOUND_VOLUME", 0.1f));
    ASSERT_TRUE(store->setInt("COINS", -250));
    ASSERT_TRUE(store->setFloat("Drag", 1.0f));
    ASSERT_TRUE(store->setFloat("B", 12.345678f));
    ASSERT_TRUE(store->setInt("EASYLevel3Unlocked", 1));
    // The text keeps the types apart: the float 1.0f reads "1.0" while the int 1 reads "1". 0.1f
    // is given as the short "0.1", not with the extra digits of its exact binary value.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"B", "12.345678"},          {"COINS", "-250"},       {"Drag", "1.0"},
        {"EASYLevel3Unlocked", "1"}, {"LEVEL_SESSIONS", "3"}, {"SOUND_VOLUME", "0.1"},
    };
    EXPECT_EQ(store->entries(), expected);
}

TEST_P(PreferenceStoreContract, KeysThatLookLikeSqlArePlainKeys) {
    // The key with a NUL inside needs its explicit length of 10 (3 + 1 + 6 characters); without it
    // the string would end at the NUL and be plain "nul".
    const std::vector<std::string> keys = {
        "x'); DROP TABLE prefs;--",
        "it's",
        "say \"hi\"",
        "a;b;c",
        "%_*?",
        "prefs",
        "",
        "  spaced  ",
        "caf\xc3\xa9",
        std::string("nul\0inside", 10),
        "SELECT value FROM prefs WHERE key = 'COINS'",
    };
    // Each key gets its own number, so two keys taken for one another show up as a wrong value:
    // the empty key, at index 6, must answer 106.
    for (std::size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(store->setInt(keys[i], static_cast<int>(i) + 100));
    ASSERT_TRUE(store->setInt("COINS", 42));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(store->hasKey(keys[i]));
        EXPECT_EQ(store->getInt(keys[i]), static_cast<int>(i) + 100);
    }
    EXPECT_EQ(store->getInt("COINS"), 42);
    // A back end that cut keys at the first NUL would find this one.
    EXPECT_FALSE(store->hasKey("nul"));
    auto entries = store->entries();
    // The 11 keys of the list and COINS make 12 entries, so no key has overwritten another.
    ASSERT_EQ(entries.size(), keys.size() + 1);
    for (const auto& key : keys)
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; }));
}

TEST_P(PreferenceStoreContract, ATransactionKeepsEveryValueAndReadsThemBackInside) {
    ASSERT_TRUE(store->setInt("COINS", 500));
    const bool kept = store->transaction([&] {
        EXPECT_TRUE(store->inTransaction());
        EXPECT_TRUE(store->setInt("EASYLevel0StarsAchieved", 3));
        EXPECT_TRUE(store->setFloat("EASYLevel0TimeCompleted", 84.0f));
        // A read inside sees what was set so far, so read-add-write steps work inside.
        EXPECT_TRUE(store->addInt("COINS", 208, 500));
        EXPECT_EQ(store->getInt("COINS"), 708);
        EXPECT_TRUE(store->hasKey("EASYLevel0StarsAchieved"));
        EXPECT_EQ(store->getFloat("EASYLevel0StarsAchieved", -1.0f), -1.0f);  // an int stays an int
        // One begun inside joins this one.
        EXPECT_TRUE(store->transaction([&] { store->setInt("EASYLevel1Unlocked", 1); }));
        // The end of the joined transaction must not close the outer one, or the rest of this body
        // would run outside any group.
        EXPECT_TRUE(store->inTransaction());
        EXPECT_EQ(store->entries().size(), 4u);
        // A refused value does not undo its group: the transaction still answers true below, the
        // four other keys are kept and this one stays absent.
        EXPECT_FALSE(store->setFloat("SOUND_VOLUME", std::numeric_limits<float>::quiet_NaN()));
    });
    EXPECT_TRUE(kept);
    EXPECT_FALSE(store->inTransaction());
    EXPECT_EQ(store->getInt("COINS"), 708);
    EXPECT_EQ(store->getInt("EASYLevel0StarsAchieved"), 3);
    EXPECT_EQ(store->getFloat("EASYLevel0TimeCompleted"), 84.0f);
    EXPECT_EQ(store->getInt("EASYLevel1Unlocked"), 1);
    EXPECT_FALSE(store->hasKey("SOUND_VOLUME"));
    const std::vector<std::pair<std::string, std::string>> expected = {{"COINS", "708"},
                                                                       {"EASYLevel0StarsAchieved", "3"},
                                                                       {"EASYLevel0TimeCompleted", "84.0"},
                                                                       {"EASYLevel1Unlocked", "1"}};
    EXPECT_EQ(store->entries(), expected);
    EXPECT_TRUE(store->transaction([] {}));  // nothing set: nothing to commit
}

TEST_P(PreferenceStoreContract, ABatchHoldsItsValuesUntilItsLastHolderCloses) {
    // Held by pointer so the test can destroy it at a chosen point, after its explicit commit, and
    // then see that the values are still there.
    auto outer = std::make_unique<PreferenceStore::Batch>(*store);
    store->setInt("Vehicle0Unlocked", 1);
    {
        PreferenceStore::Batch inner(*store);
        store->setInt("EASYLevel0Unlocked", 1);
        EXPECT_TRUE(inner.commit());
        EXPECT_TRUE(inner.commit());  // closed already: nothing more happens
    }
    // The inner batch has been committed twice and destroyed by now, and all of that counts as one
    // closing. Were each counted, the outer batch would have lost its hold here.
    EXPECT_TRUE(store->inTransaction());
    EXPECT_EQ(store->getInt("EASYLevel0Unlocked"), 1);
    EXPECT_TRUE(outer->commit());
    EXPECT_FALSE(store->inTransaction());
    // The destructor runs on a batch that is already committed and must leave the values alone.
    outer.reset();
    EXPECT_EQ(store->getInt("Vehicle0Unlocked"), 1);
    EXPECT_EQ(store->getInt("EASYLevel0Unlocked"), 1);
}

TEST_P(PreferenceStoreContract, TheRevisionMovesWithEveryWriteAndNeverWithARead) {
    // Compares for a difference only, so a store is free to choose how far its revision moves and
    // in which direction.
    auto moves = [&](const std::function<void()>& fn) {
        const std::uint64_t before = store->revision();
        fn();
        return store->revision() != before;
    };
    EXPECT_TRUE(moves([&] { store->setInt("COINS", 5); }));
    EXPECT_TRUE(moves([&] { store->setFloat("SOUND_VOLUME", 0.5f); }));
    EXPECT_TRUE(moves([&] { store->addInt("COINS", 2); }));
    EXPECT_TRUE(moves([&] { store->transaction([&] { store->setInt("Stars", 3); }); }));
    EXPECT_FALSE(moves([&] {
        (void)store->getInt("COINS");
        (void)store->getFloat("SOUND_VOLUME");
        (void)store->hasKey("Stars");
        (void)store->entries();
    }));
    // Held in an open batch is readable at once, so it moves the revision at once too.
    PreferenceStore::Batch batch(*store);
    EXPECT_TRUE(moves([&] { store->setFloat("MUSIC_VOLUME", 0.1f); }));
    // The commit moves the revision although the value was readable before it, so whatever goes by
    // the revision reads again after a commit too.
    EXPECT_TRUE(moves([&] { batch.commit(); }));
    // Another store never shares a revision with this one.
    std::filesystem::create_directories(dir.path() / "other");
    // The SQLite back end uses a fixed file name inside the folder it is given, so the second
    // store needs a folder of its own; otherwise both would open the same file.
    const auto other = GetParam().make(dir.path() / "other");
    ASSERT_NE(other, nullptr);
    // If two stores could share a revision, a value remembered by revision alone might be answered
    // for the wrong store.
    EXPECT_NE(other->revision(), store->revision());
}

// A kept value answers as a read of the store would, after any write to it or with another store.
TEST_P(PreferenceStoreContract, AKeptValueAnswersAsAReadWouldAfterEveryWrite) {
    // Each of these is used with a single key and type throughout, while the store and the key are
    // passed again with every read.
    engine::KeptValue hint, volume;
    EXPECT_EQ(hint.getInt(*store, "ParkHint"), 0);
    EXPECT_FLOAT_EQ(volume.getFloat(*store, "SOUND_VOLUME", 1.0f), 1.0f);
    store->setInt("ParkHint", 1);
    EXPECT_EQ(hint.getInt(*store, "ParkHint"), 1);
    // Read once inside the group and once after it: the value must be seen while it is still held,
    // and the commit must not bring back the 1.0f answered earlier.
    store->transaction([&] {
        store->setFloat("SOUND_VOLUME", 0.25f);
        EXPECT_FLOAT_EQ(volume.getFloat(*store, "SOUND_VOLUME", 1.0f), 0.25f);
    });
    EXPECT_FLOAT_EQ(volume.getFloat(*store, "SOUND_VOLUME", 1.0f), 0.25f);
    store->setInt("ParkHint", 0);
    EXPECT_EQ(hint.getInt(*store, "ParkHint"), 0);
    engine::MemoryStore other;
    other.setInt("ParkHint", 7);
    // The store is switched and then switched back, so a value kept from one must not be answered
    // for the other: 7 from the second store, then 0 from the first.
    EXPECT_EQ(hint.getInt(other, "ParkHint"), 7);
    EXPECT_EQ(hint.getInt(*store, "ParkHint"), 0);
}

TEST_P(PreferenceStoreContract, AddingToACounterStopsAtTheIntLimits) {
    constexpr int hi = std::numeric_limits<int>::max();
    constexpr int lo = std::numeric_limits<int>::min();
    constexpr std::int64_t huge = std::numeric_limits<std::int64_t>::max();
    struct Case {
        int start;
        std::int64_t delta;
        int expected;
    };
    // The delta is 64 bits wide and the result must fit an int: hi - 1 + 5 would be 2147483651,
    // past the limit of 2147483647, so it stops there. -huge - 1 is the smallest 64-bit value,
    // written this way because its positive counterpart does not fit the type.
    for (const Case& c : {Case{hi, 1, hi}, Case{hi - 1, 5, hi}, Case{lo, -1, lo}, Case{lo + 3, -2000, lo},
                          Case{0, huge, hi}, Case{0, -huge - 1, lo}, Case{hi, -huge - 1, lo}, Case{lo, huge, hi},
                          Case{500, 208, 708}, Case{2000, -2000, 0}}) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.delta));
        ASSERT_TRUE(store->setInt("COINS", c.start));
        EXPECT_TRUE(store->addInt("COINS", c.delta));
        EXPECT_EQ(store->getInt("COINS"), c.expected);
        // The free function must agree with the store's own counter, so the same rows run against
        // both.
        EXPECT_EQ(engine::addSaturated(c.start, c.delta), c.expected);
    }
    store->addInt("LEVEL_SESSIONS", 1);  // an absent counter starts from its default
    EXPECT_EQ(store->getInt("LEVEL_SESSIONS"), 1);
}

// Runs every contract test once for each back end. The last argument turns the back end's name
// into the test's suffix, which GoogleTest requires to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Backends, PreferenceStoreContract,
    ::testing::Values(Backend{"Memory",
                              [](const std::filesystem::path&) -> std::unique_ptr<PreferenceStore> {
                                  return std::make_unique<engine::MemoryStore>();
                              }},
                      Backend{"Sqlite",
                              [](const std::filesystem::path& dir) -> std::unique_ptr<PreferenceStore> {
                                  // open can give null, which the fixture's set-up turns into a
                                  // failure before the test body starts.
                                  return engine::SqliteStore::open(dir / "prefs.db");
                              }}),
    [](const ::testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

// Whole numbers keep a ".0", so -3.0f reads "-3.0" and cannot be mistaken for an int, while a
// number in exponent form such as "1e+30" goes without it.
TEST(FormatStoredFloat, IsShortAndReadsBackExactly) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.1f, "0.1"}, {12.345678f, "12.345678"}, {1.0f, "1.0"}, {-3.0f, "-3.0"},
        {0.0f, "0.0"}, {1e30f, "1e+30"},          {1.3f, "1.3"}, {std::numeric_limits<float>::infinity(), "inf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::formatStoredFloat(c.value), c.text);
        // Reading the text back must give the very same float, so the short form may drop only
        // digits that make no difference. Infinity passes as well, since stof understands "inf".
        EXPECT_EQ(std::stof(engine::formatStoredFloat(c.value)), c.value);
    }
}

}  // namespace
