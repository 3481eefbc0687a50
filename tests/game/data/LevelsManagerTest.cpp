/*
 * Pins down how LevelsManager names its store keys, unlocks levels, moves the next level on after
 * a win and chooses levels to play. The LevelsTest fixture makes a manager from lists of given
 * lengths in a world with an in-memory store, and tests read the raw keys back. Easy and hard
 * levels are found by the address of their record in the list, so tests pass references into the
 * lists. The make method must run before levels is used, as the pointer is null until then. The
 * first unlocks need a world step as well.
 */
#include "game/data/LevelsManager.h"

#include "tests/game/data/DataTestWorld.h"

#include <gtest/gtest.h>

#include <set>

using game::Level;
using game::LevelsList;
using game::LevelsManager;
using game::LevelType;

namespace {

// Gives each level its own value, 100 for the first, 101 for the second and so on, which lets a
// later test build a look-alike of the second one.
LevelsList makeList(LevelType type, int count) {
    LevelsList list;
    for (int i = 0; i < count; ++i) list.add(Level(type, 100.0f + static_cast<float>(i)));
    return list;
}

// GoogleTest builds a new fixture for each test, so no stored key or manager carries over from one
// test to the next.
struct LevelsTest : ::testing::Test {
    datatest::DataTestWorld t;
    LevelsManager* levels = nullptr;

    // The lists and testing fields are filled in before onCreate runs. This matters because the
    // starting level for testing is chosen at creation, without waiting for a frame.
    void make(int easy, int hard, int free, bool testing = false, int testLevel = 0) {
        levels = t.add<LevelsManager>("LevelsManager", [&](LevelsManager& m) {
            m.easyLevels = makeList(LevelType::EASY, easy);
            m.hardLevels = makeList(LevelType::HARD, hard);
            m.freeLevels = makeList(LevelType::FREE, free);
            m.isTesting = testing;
            m.currentLevelNumber = testLevel;
        });
    }
    // Answers -99 for an absent key, so an expected 0 cannot pass merely because nothing was
    // stored.
    int stored(const std::string& key) { return t.store->getInt(key, -99); }
    // Stands in for playing: LevelCompleted works on the selected level, so that must be set
    // first. The reference must be to the list's own record, as its address is what gets selected.
    void win(Level& level) {
        levels->currentSelectedLevel = &level;
        levels->LevelCompleted();
    }
    bool anyKeyContains(const std::string& fragment) {
        for (const auto& [key, value] : t.store->entries())
            if (key.find(fragment) != std::string::npos) return true;
        return false;
    }
};

// Indices count from 0 and are not padded. Saved progress is found by these exact strings, so
// changing the pattern would cut players off from what they have stored.
TEST(LevelKeys, AreBuiltByPlainConcatenation) {
    EXPECT_EQ(LevelsManager::UnlockedKey(LevelType::EASY, 0), "EASYLevel0Unlocked");
    EXPECT_EQ(LevelsManager::StarsAchievedKey(LevelType::HARD, 4), "HARDLevel4StarsAchieved");
    EXPECT_EQ(LevelsManager::TimeCompletedKey(LevelType::EASY, 2), "EASYLevel2TimeCompleted");
    EXPECT_EQ(LevelsManager::UnlockedKey(LevelType::FREE, 12), "FREELevel12Unlocked");
    EXPECT_EQ(LevelsManager::NextLevelKey(LevelType::EASY), "NextEASYLevel");
    EXPECT_EQ(LevelsManager::NextLevelKey(LevelType::HARD), "NextHARDLevel");
}

TEST_F(LevelsTest, FirstFrameUnlocksTheFirstEasyAndHardLevelsEveryLaunch) {
    make(5, 5, 3);
    EXPECT_FALSE(t.store->hasKey("EASYLevel0Unlocked")) << "not before its first frame";
    t.world.step(0.02f);
    EXPECT_EQ(stored("EASYLevel0Unlocked"), 1);
    EXPECT_EQ(stored("HARDLevel0Unlocked"), 1);
    EXPECT_FALSE(t.store->hasKey("FREELevel0Unlocked"));
    EXPECT_FALSE(t.store->hasKey("EASYLevel1Unlocked"));
    EXPECT_TRUE(levels->IsLevelUnlocked(levels->easyLevels[0]));
    EXPECT_FALSE(levels->IsLevelUnlocked(levels->easyLevels[1]));
}

// There is no level 0 to unlock in either list, so not even a key for it may be written.
TEST_F(LevelsTest, FirstFrameWithEmptyListsStoresNothing) {
    make(0, 0, 0);
    t.world.step(0.02f);
    EXPECT_TRUE(t.store->entries().empty());
}

// A win at index i unlocks i + 1 and makes it the next level, wrapping to 0 after the last. For
// the wins 3, 4, 3 on five levels, next goes to 4, then to 0, then back to 4, and both unlocks
// stay stored.
TEST_F(LevelsTest, WinningMovesNextToTheLevelAfterTheOneWon) {
    struct Case {
        std::vector<int> wins;  // easy indices, in order
        std::vector<std::pair<std::string, int>> expected;
        int nextOffered;
    };
    const Case cases[] = {
        {{0}, {{"EASYLevel1Unlocked", 1}, {"NextEASYLevel", 1}}, 1},
        // After the last level the key names index 5, which no level has; next wraps to the first.
        {{4}, {{"EASYLevel5Unlocked", 1}, {"NextEASYLevel", 0}}, 0},
        // Replaying an earlier level moves next back to the one after it.
        {{3, 4, 3}, {{"EASYLevel5Unlocked", 1}, {"EASYLevel4Unlocked", 1}, {"NextEASYLevel", 4}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.wins));
        // Each case gets an empty store, so keys from an earlier case cannot satisfy a later one.
        t.store = std::make_shared<engine::MemoryStore>();
        t.world.setService<engine::PreferenceStore>(t.store);
        // The old manager has to go before a new one is made, since a second manager beside a
        // living first is removed as a copy. On the first case there is none yet.
        if (levels) t.world.destroy(levels->object());
        make(5, 5, 1);
        for (int i : c.wins) win(levels->easyLevels[static_cast<std::size_t>(i)]);
        for (const auto& [key, value] : c.expected) EXPECT_EQ(stored(key), value) << key;
        EXPECT_EQ(levels->GetNextLevel(LevelType::EASY), &levels->easyLevels[static_cast<std::size_t>(c.nextOffered)]);
    }
}

TEST_F(LevelsTest, HardWinsWrapOnTheHardListAndFreeWinsOnTheEasyList) {
    make(5, 3, 2);
    // Index 2 is the last of three hard levels, so next wraps to 0. Counted against the five easy
    // levels it would have been 3.
    win(levels->hardLevels[2]);
    EXPECT_EQ(stored("HARDLevel3Unlocked"), 1);
    EXPECT_EQ(stored("NextHARDLevel"), 0);
    // Every free level has index 0, so a free win writes FREELevel1Unlocked and a next index
    // counted against the easy list's five; nothing reads either key.
    win(levels->freeLevels[1]);
    EXPECT_EQ(levels->GetLevelIndex(levels->freeLevels[1]), 0);
    EXPECT_EQ(stored("FREELevel1Unlocked"), 1);
    EXPECT_EQ(stored("NextFREELevel"), 1);
}

TEST_F(LevelsTest, FreeModeOffersNoNextLevel) {
    make(5, 5, 3);
    EXPECT_EQ(levels->GetNextLevel(LevelType::FREE), nullptr);
    // A value outside the enum gets the same answer as free mode, with no list picked by accident.
    EXPECT_EQ(levels->GetNextLevel(static_cast<LevelType>(9)), nullptr);
}

// A stored index is used only if it fits the current list. Anything outside, such as 7 with two
// levels or -2, gives the first level and is not moved to the nearest valid one.
TEST_F(LevelsTest, NextLevelIsTheFirstWhenNothingIsStoredOrTheListHasShrunk) {
    make(5, 2, 1);
    EXPECT_EQ(levels->GetNextLevel(LevelType::EASY), &levels->easyLevels[0]);
    t.store->setInt("NextHARDLevel", 7);  // stored when the list was longer
    EXPECT_EQ(levels->GetNextLevel(LevelType::HARD), &levels->hardLevels[0]);
    t.store->setInt("NextHARDLevel", -2);
    EXPECT_EQ(levels->GetNextLevel(LevelType::HARD), &levels->hardLevels[0]);
}

TEST_F(LevelsTest, NextLevelOfAnEmptyListIsNone) {
    make(0, 0, 0);
    EXPECT_EQ(levels->GetNextLevel(LevelType::EASY), nullptr);
}

TEST_F(LevelsTest, OnlyAStoredOneCountsAsUnlocked) {
    make(3, 1, 1);
    const Level& level = levels->easyLevels[2];
    // Exactly 1 means unlocked. Other non-zero numbers do not count, so a plain test for non-zero
    // would fail on 2 and -1.
    const std::pair<int, bool> cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
    EXPECT_FALSE(levels->IsLevelUnlocked(level));  // absent
    for (const auto& [value, unlocked] : cases) {
        t.store->setInt("EASYLevel2Unlocked", value);
        EXPECT_EQ(levels->IsLevelUnlocked(level), unlocked) << value;
    }
}

TEST_F(LevelsTest, StarsAndTimesReplaceEarlierValuesAndKeepTheirType) {
    make(3, 3, 1);
    Level& level = levels->hardLevels[1];
    EXPECT_EQ(levels->GetLevelStarsAchieved(level), 0);
    EXPECT_EQ(levels->GetLevelTime(level), 0.0f);
    // The setters write the value as given and keep no best result, so a caller wanting the best
    // must compare first.
    levels->SetLevelStarsAchieved(level, 3);
    levels->SetLevelStarsAchieved(level, 1);  // a later, poorer win lowers it
    EXPECT_EQ(levels->GetLevelStarsAchieved(level), 1);
    EXPECT_EQ(stored("HARDLevel1StarsAchieved"), 1);
    // Exact comparison is intended: the float must come back unchanged, neither rounded nor cut to
    // a whole number.
    levels->SetLevelTime(level, 83.4567f);
    EXPECT_EQ(levels->GetLevelTime(level), 83.4567f);
    EXPECT_EQ(t.store->getFloat("HARDLevel1TimeCompleted", -1.0f), 83.4567f);
    // All free levels share index 0 and so one set of keys.
    levels->SetLevelStarsAchieved(levels->freeLevels[0], 2);
    EXPECT_EQ(stored("FREELevel0StarsAchieved"), 2);
}

TEST_F(LevelsTest, LevelsAreMatchedByIdentityNotByLikeness) {
    make(4, 4, 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(levels->GetLevelIndex(levels->easyLevels[static_cast<std::size_t>(i)]), i);
        EXPECT_EQ(levels->GetLevelIndex(levels->hardLevels[static_cast<std::size_t>(i)]), i);
    }
    // The same values as easyLevels[1], but not the record in the list.
    Level lookAlike(LevelType::EASY, 101.0f);
    // A record that is not in the list has index -1. The setters and LevelCompleted must then
    // write nothing, which the empty store below confirms.
    EXPECT_EQ(levels->GetLevelIndex(lookAlike), -1);
    EXPECT_FALSE(levels->IsLevelUnlocked(lookAlike));
    levels->SetLevelStarsAchieved(lookAlike, 3);
    levels->SetLevelTime(lookAlike, 10.0f);
    win(lookAlike);
    EXPECT_FALSE(anyKeyContains("-1")) << "no key is built from index -1";
    EXPECT_TRUE(t.store->entries().empty());
    // A free level is index 0 wherever it comes from.
    Level freeElsewhere(LevelType::FREE, 50.0f);
    // The type alone decides here, without a search of the free list, so even a record outside it
    // gets 0.
    EXPECT_EQ(levels->GetLevelIndex(freeElsewhere), 0);
}

TEST_F(LevelsTest, TheSelectedLevelIsTheRecordInTheListAndOutlivesSceneLoads) {
    t.world.registerScene("Menu", [](engine::World&) {});
    t.world.loadSceneNow("Menu");
    // The manager is made after the first load, so the load that follows is the one it has to
    // survive.
    make(3, 3, 1);
    levels->currentSelectedLevel = &levels->easyLevels[2];
    Level* chosen = levels->currentSelectedLevel;
    t.world.loadSceneNow("Menu");
    ASSERT_EQ(LevelsManager::Instance(t.world), levels);
    EXPECT_EQ(levels->currentSelectedLevel, chosen);
    EXPECT_EQ(levels->GetLevelIndex(*levels->currentSelectedLevel), 2);
    // Adding records does not move the ones already held.
    levels->easyLevels.add(Level(LevelType::EASY, 1.0f));
    // The selected pointer stays good only while the list leaves its records in place as it grows.
    // A container that moves its elements, such as a plain vector, would leave the pointer
    // dangling.
    EXPECT_EQ(levels->currentSelectedLevel, &levels->easyLevels[2]);
}

TEST_F(LevelsTest, LevelCompletedWithNothingSelectedStoresNothing) {
    make(3, 3, 1);
    levels->LevelCompleted();
    EXPECT_TRUE(t.store->entries().empty());
}

// No frame is stepped here, so the selection must already be made when the manager is created.
TEST_F(LevelsTest, TestingStartsOnTheChosenEasyLevel) {
    make(5, 1, 1, true, 3);
    EXPECT_EQ(levels->currentSelectedLevel, &levels->easyLevels[3]);
}

TEST_F(LevelsTest, TestingWithAnIndexOutsideTheListSelectsNothing) {
    // Index 5 lies beyond the two easy levels, and the selection stays null instead of pointing
    // past the end.
    make(2, 1, 1, true, 5);
    EXPECT_EQ(levels->currentSelectedLevel, nullptr);
}

TEST_F(LevelsTest, NoLevelIsSelectedOnLaunchWithoutTesting) {
    // Index 1 would be valid here, so only the testing flag being off keeps it from being
    // selected.
    make(2, 1, 1, false, 1);
    EXPECT_EQ(levels->currentSelectedLevel, nullptr);
}

TEST_F(LevelsTest, RandomFreeLevelsAreRecordsOfTheFreeListAndReachEveryOne) {
    make(1, 1, 4);
    // A fixed seed makes the draws repeatable. With four levels and 200 draws, missing one by
    // chance is next to impossible if the choice is even.
    t.world.random().seed(7);
    std::set<const Level*> seen;
    for (int i = 0; i < 200; ++i) {
        const Level* l = levels->GetRandomFreeLevel();
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(levels->freeLevels.holds(*l));
        seen.insert(l);
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(LevelsTest, RandomFreeLevelOfAnEmptyListIsNone) {
    make(1, 1, 0);
    EXPECT_EQ(levels->GetRandomFreeLevel(), nullptr);
}

// The first manager to be created stays. The lists differ in length, 3 against 9, so the count
// shows that the copy neither replaced the first nor passed its levels on.
TEST(LevelsSingleton, ACopyGoesAndTheFirstKeepsItsLists) {
    datatest::DataTestWorld t;
    auto* first = t.add<LevelsManager>("First", [](LevelsManager& m) { m.easyLevels = makeList(LevelType::EASY, 3); });
    // The returned pointer is left unused because the copy does not survive its own creation.
    t.add<LevelsManager>("Copy", [](LevelsManager& m) { m.easyLevels = makeList(LevelType::EASY, 9); });
    EXPECT_EQ(LevelsManager::Instance(t.world), first);
    EXPECT_EQ(first->easyLevels.count(), 3);
    EXPECT_EQ(t.world.find("Copy"), nullptr);
    EXPECT_TRUE(first->object().keptAcrossLoads());
    // Destroying the manager must also clear the instance, otherwise Instance would hand out a
    // dead pointer and a new manager could not take its place.
    t.world.destroy(first->object());
    EXPECT_EQ(LevelsManager::Instance(t.world), nullptr);
}

}  // namespace
