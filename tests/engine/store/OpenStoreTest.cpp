/*
 * Checks what the game gets when its store file can and cannot be opened: the SQLite store in the
 * first case, and in the second a store that still takes and answers values but reports that it
 * cannot save. The tests prepare a temporary folder, open the store there and look at its type,
 * status, values and the captured log. Where a last good copy is needed, earlier opens build it,
 * and those stores are closed before the files are changed.
 */
#include "engine/store/OpenStore.h"

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

TEST(OpenStoreOrMemory, GivesTheFileStoreWhenItOpens) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "prefs.db";
    {
        auto store = engine::openStoreOrMemory(file);
        ASSERT_NE(dynamic_cast<engine::SqliteStore*>(store.get()), nullptr);
        ASSERT_TRUE(store->setInt("COINS", 800));
    }
    // The store above is closed by now, so 800 has to come from the file.
    EXPECT_EQ(engine::openStoreOrMemory(file)->getInt("COINS"), 800);
}

TEST(OpenStoreOrMemory, FallsBackToMemoryAndSaysSo) {
    testsupport::TempDir dir;
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the open below meets it where a folder is needed.
    std::ofstream(dir.path() / "blocker") << "not a folder";
    engine::log::Capture capture;
    auto store = engine::openStoreOrMemory(dir.path() / "blocker" / "prefs.db");
    // Checked first, because the cast below gives null for a missing store too and would then pass
    // for the wrong reason.
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(dynamic_cast<engine::SqliteStore*>(store.get()), nullptr);
    EXPECT_TRUE(capture.contains("in-memory store"));
    EXPECT_TRUE(capture.contains("blocker"));
    // The game can tell the player why nothing is kept.
    EXPECT_EQ(store->status().health, engine::StoreHealth::CannotSave);
    EXPECT_EQ(store->status().message,
              "Progress cannot be saved: " + (dir.path() / "blocker").string() + " is a file, not a folder.");
    ASSERT_TRUE(store->setInt("COINS", 5));
    EXPECT_EQ(store->getInt("COINS"), 5);
}

}  // namespace

// Something other than a regular file in the store's place (or its last good copy's, or its log's)
// is named and left alone: SQLite would wait on a pipe for ever, and the game with it.
namespace special {

void makePipe(const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }
// The entry itself is a link, and only its target is a device, so naming it as one takes a look
// through the link.
void makeDevice(const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }

struct Kind {
    const char* name;
    void (*make)(const std::filesystem::path&);
    const char* problem;
};
const Kind kKinds[] = {
    {"pipe", makePipe, "is a named pipe, not a regular file"},
    {"device", makeDevice, "is a device, not a regular file"},
};

TEST(OpenStoreOrMemory, APipeOrDeviceAsTheStoreIsNamedAndTheGamePlaysOnTheLastGoodValues) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        testsupport::TempDir dir;
        const auto file = dir.path() / "prefs.db";
        {
            auto store = engine::openStoreOrMemory(file);
            ASSERT_TRUE(store->setInt("COINS", 800));
        }
        {
            // A second clean start refreshes the last good copy from the store.
            auto store = engine::openStoreOrMemory(file);
            ASSERT_EQ(store->getInt("COINS"), 800);
        }
        // The name must be free first: mkfifo and create_symlink both fail on an existing entry.
        std::filesystem::remove(file);
        k.make(file);
        engine::log::Capture capture;
        auto store = engine::openStoreOrMemory(file);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->status().health, engine::StoreHealth::CannotSave);
        EXPECT_NE(store->status().message.find(file.string() + " " + k.problem), std::string::npos)
            << store->status().message;
        EXPECT_EQ(store->getInt("COINS"), 800) << "the last good copy's values";
        // symlink_status does not follow links, so this looks at the entry itself; a regular file
        // here would mean the pipe or link had been replaced.
        EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file))) << "left where it is";

        std::string why;
        EXPECT_EQ(engine::openStoreForListing(file, why), nullptr);
        EXPECT_EQ(why, file.string() + " " + k.problem);
    }
}

TEST(OpenStoreOrMemory, APipeOrDeviceAsTheLastGoodCopyOrTheLogIsNamedAndTheStoreStillOpens) {
    for (const Kind& k : kKinds) {
        for (const char* suffix : {".last-good", "-wal"}) {
            SCOPED_TRACE(std::string(k.name) + " as " + suffix);
            testsupport::TempDir dir;
            const auto file = dir.path() / "prefs.db";
            {
                auto store = engine::openStoreOrMemory(file);
                ASSERT_TRUE(store->setInt("COINS", 800));
            }
            auto other = file;
            other += suffix;
            // Removing a file that does not exist is no error, which matters for the log: a clean
            // close may have removed it already.
            std::filesystem::remove(other);
            k.make(other);
            engine::log::Capture capture;
            auto store = engine::openStoreOrMemory(file);
            ASSERT_NE(store, nullptr);
            EXPECT_TRUE(capture.contains(other.string() + " " + k.problem));
            if (std::string(suffix) == ".last-good") {
                EXPECT_TRUE(store->status().saving());
                EXPECT_EQ(store->getInt("COINS"), 800);
            }
        }
    }
}

}  // namespace special
