/*
 * Checks that opening a store always yields something usable: the file store when the path works,
 * otherwise one in memory that reports why saving is impossible. The concrete type is told apart
 * with a dynamic cast.
 */
#include "engine/store/OpenStore.h"

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(OpenStoreOrMemory, GivesTheFileStoreWhenItOpens) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "prefs.db";
    {
        auto store = engine::openStoreOrMemory(file);
        ASSERT_NE(dynamic_cast<engine::SqliteStore*>(store.get()), nullptr);
        ASSERT_TRUE(store->setInt("COINS", 800));
    }
    // The inner scope has closed the first store, so 800 can only come from the file; a memory
    // fallback would answer 0.
    EXPECT_EQ(engine::openStoreOrMemory(file)->getInt("COINS"), 800);
}

TEST(OpenStoreOrMemory, FallsBackToMemoryAndSaysSo) {
    testsupport::TempDir dir;
    // A plain file stands where the parent folder should be, so the folder cannot be created,
    // whatever the user's permissions.
    std::ofstream(dir.path() / "blocker") << "not a folder";
    engine::log::Capture capture;
    auto store = engine::openStoreOrMemory(dir.path() / "blocker" / "prefs.db");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(dynamic_cast<engine::SqliteStore*>(store.get()), nullptr);
    EXPECT_TRUE(capture.contains("in-memory store"));
    EXPECT_TRUE(capture.contains("blocker"));
    // The game can tell the player why nothing is kept.
    EXPECT_EQ(store->status().health, engine::StoreHealth::CannotSave);
    EXPECT_EQ(store->status().message,
              "Progress cannot be saved: " + (dir.path() / "blocker").string() + " is a file, not a folder.");
    // Reads and writes still succeed for this run, so callers need no special path for the
    // fallback.
    ASSERT_TRUE(store->setInt("COINS", 5));
    EXPECT_EQ(store->getInt("COINS"), 5);
}

}  // namespace
