// The store on a disk that is full or read-only (a small memory disk of the test's own, which
// stops the administrator too): the stored values stay in play, nothing intact is set aside,
// and status() tells the player, in words they can act on, that progress is not being saved.

#include "engine/core/Log.h"
#include "engine/store/OpenStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreFiles.h"
#include "tests/support/ScratchDisk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

namespace {

namespace fs = std::filesystem;
using engine::SqliteStore;
using engine::StoreHealth;

// A sorted set, so two listings compare equal whatever order the directory hands its entries out
// in.
std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
}

// Runs f with stderr captured and returns what was printed. googletest allows one stderr capture
// at a time, so calls must not be nested, and an ASSERT that fails inside f leaves f only, not the
// test.
std::string quietly(const std::function<void()>& f) {
    ::testing::internal::CaptureStderr();
    f();
    return ::testing::internal::GetCapturedStderr();
}

// Each test gets a fixture, and so a disk, of its own. The stores are locals of the test bodies,
// so they are closed before the disk member is destroyed.
class StoreDisk : public ::testing::Test {
public:
    void SetUp() override {
        // Skipping in SetUp returns at once and keeps the test body from running, so nothing is
        // created when the disk could not be set up.
        if (!disk.ok()) GTEST_SKIP() << disk.why();
        fs::create_directory(folder());
    }
    fs::path folder() const { return disk.path() / "data"; }
    fs::path file() const { return folder() / "prefs.db"; }
    fs::path lastGood() const { return engine::storefiles::lastGoodPath(file()); }

    // Two clean sessions, so the last good copy holds the values too.
    void saveTwoSessions() {
        {
            // The inner scope closes this store before the second session opens the same file. A
            // failed ASSERT in here returns from the helper only, and the calling test carries on.
            auto store = SqliteStore::open(file());
            ASSERT_NE(store, nullptr);
            ASSERT_TRUE(store->setInt("COINS", 1234));
            ASSERT_TRUE(store->setInt("EASYLevel2Unlocked", 1));
        }
        ASSERT_NE(SqliteStore::open(file()), nullptr);
    }

    testsupport::ScratchDisk disk{256 * 1024};
};

TEST_F(StoreDisk, AReadOnlyFolderIsPlayedWithItsStoredValuesAndSaysSo) {
    saveTwoSessions();
    // The sound pass has to come first, since the damaged one cuts the stored file short for good.
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged store: its last good copy is read" : "sound store");
        if (damaged) {
            // The first pass left the disk read-only, and the file cannot be shortened until that
            // is lifted.
            ASSERT_TRUE(disk.setReadOnly(false));
            fs::resize_file(file(), fs::file_size(file()) - 1);
        }
        ASSERT_TRUE(disk.setReadOnly(true));
        // Compared with the listing after the store is closed: on a read-only disk no file may be
        // set aside, added or lost, even when the store is damaged.
        const auto before = namesIn(folder());
        std::unique_ptr<SqliteStore> store;
        const std::string err = quietly([&] { store = SqliteStore::open(file()); });
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->status().health, StoreHealth::ReadOnly);
        EXPECT_EQ(store->status().message,
                  "Progress will not be saved: no permission to write in " + folder().string() + ".");
        EXPECT_NE(err.find("Progress will not be saved"), std::string::npos);
        EXPECT_EQ(store->getInt("COINS"), 1234);
        EXPECT_EQ(store->getInt("EASYLevel2Unlocked"), 1);
        // The game plays on with what it writes this session.
        EXPECT_TRUE(store->setInt("COINS", 1500));
        // The 1500 lasts for this session only. The next pass opens the store again and expects
        // the stored 1234.
        EXPECT_EQ(store->getInt("COINS"), 1500);
        store.reset();
        EXPECT_EQ(namesIn(folder()), before);
    }
}

// The main file is ruined and there is no room to put the copy back, so the copy is the one place
// the values still exist. It must stay under its own name until a later start can restore it.
TEST_F(StoreDisk, ADamagedStoreOnAFullDiskNeverSetsTheLastGoodCopyAside) {
    saveTwoSessions();
    const std::string goodCopy = [&] {
        std::ifstream in(lastGood(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // Replaces the whole file with bytes that are no database. The temporary stream closes at the
    // end of the statement, so they are written before fill() takes the remaining room.
    std::ofstream(file(), std::ios::binary | std::ios::trunc) << std::string(4096, 'Z');
    disk.fill();

    std::unique_ptr<SqliteStore> store;
    const std::string err = quietly([&] { store = SqliteStore::open(file()); });
    ASSERT_NE(store, nullptr);
    // Only the last good copy can supply this value, as the main file holds nothing but the letter
    // Z.
    EXPECT_EQ(store->getInt("COINS"), 1234);
    EXPECT_EQ(store->status().health, StoreHealth::CannotSave);
    EXPECT_EQ(store->status().message, "Progress cannot be saved: the disk is full.");
    EXPECT_NE(err.find("could not be put back (the disk is full)"), std::string::npos) << err;
    EXPECT_TRUE(fs::exists(lastGood()));
    // Set aside, the copy would carry the damaged suffix after its own name, as in
    // prefs.db.last-good.damaged-20261223-101500, so this part of the name finds it whatever the
    // time stamp. A default directory_iterator is the end of the range.
    EXPECT_EQ(std::count_if(fs::directory_iterator(folder()), fs::directory_iterator(),
                            [](const auto& e) {
                                return e.path().filename().string().find("last-good.damaged") != std::string::npos;
                            }),
              0);
    store.reset();

    // With room again, the next start restores the copy, which held all along.
    disk.free();
    quietly([&] { store = SqliteStore::open(file()); });
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->status().saving());
    EXPECT_EQ(store->getInt("COINS"), 1234);
    EXPECT_TRUE(store->setInt("COINS", 1300));
}

// A write that finds no room still succeeds for the player: setInt returns true, the value reads
// back, and only status() changes. The kept values go to disk with a later write.
TEST_F(StoreDisk, AWriteThatMeetsAFullDiskIsKeptAndWrittenWhenThereIsRoomAgain) {
    auto store = SqliteStore::open(file());
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->setInt("COINS", 1));
    disk.fill();
    engine::log::Capture capture;
    // The loop step also runs after the write that failed, so written includes it. If i = 3 is the
    // first to fail, written ends at 4 and written - 1 names the key that met the full disk.
    int written = 0;
    bool failed = false;
    // Each committed write grows the log by a page, so the full disk shows within a few.
    for (int i = 0; i < 200 && !failed; ++i, ++written) {
        EXPECT_TRUE(store->setInt("Level" + std::to_string(i) + std::string(200, 'x'), i));
        failed = !store->status().saving();
    }
    // If no write had failed within 200 tries, the checks below would prove nothing, so the test
    // stops here.
    ASSERT_TRUE(failed);
    EXPECT_EQ(store->status().health, StoreHealth::CannotSave);
    EXPECT_EQ(store->status().message, "Progress cannot be saved: the disk is full.");
    EXPECT_EQ(capture.count("Progress cannot be saved"), 1);  // one notice, not one a write
    // Changes a key whose older value, 1, is already on the disk. After the reopening below, 2
    // must have won.
    EXPECT_TRUE(store->setInt("COINS", 2));
    EXPECT_EQ(store->getInt("COINS"), 2);

    disk.free();
    // Nothing asks for a retry: an ordinary write to an unrelated key is expected to carry the
    // kept ones along and bring saving() back.
    EXPECT_TRUE(store->setInt("LEVEL_SESSIONS", 1));
    EXPECT_TRUE(store->status().saving());
    store.reset();
    auto reopened = SqliteStore::open(file());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->getInt("COINS"), 2);
    // The fallback of -1 is never a written value, so a lost key cannot pass for a stored one.
    EXPECT_EQ(reopened->getInt("Level" + std::to_string(written - 1) + std::string(200, 'x'), -1), written - 1);
}

// Same course as the single write, but with transactions: in memory the failed group counts in
// full, on disk it must be wholly absent until it can be written whole.
TEST_F(StoreDisk, AGroupThatMeetsAFullDiskIsKeptWholeAndLandsWholeWhenThereIsRoom) {
    auto store = SqliteStore::open(file());
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->setInt("COINS", 1));
    disk.fill();
    engine::log::Capture capture;
    auto key = [](int group, int i) {
        return "G" + std::to_string(group) + "V" + std::to_string(i) + std::string(200, 'x');
    };
    int group = 0;
    // The step runs before saving() is asked again, so group ends as the number of transactions
    // run, the failed one included. If the one numbered 3 fails, group is 4 and failed is 3.
    for (; group < 100 && store->status().saving(); ++group)
        EXPECT_TRUE(store->transaction([&] {
            for (int i = 0; i < 8; ++i) store->setInt(key(group, i), i);
            store->addInt("COINS", 1);
        }));
    ASSERT_FALSE(store->status().saving());
    EXPECT_EQ(store->status().message, "Progress cannot be saved: the disk is full.");
    const int failed = group - 1;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(store->getInt(key(failed, i), -1), i);
    // COINS began at 1 and each group added 1, so with group at 4 the session sees 5.
    EXPECT_EQ(store->getInt("COINS"), 1 + group);

    // What another reader finds on disk meanwhile: the groups before, and nothing of this one.
    {
        auto reader = SqliteStore::open(file(), engine::StoreAccess::Inspect);
        ASSERT_NE(reader, nullptr);
        // The disk lacks the failed group's coin: with group at 4, three groups landed and 1 + 3
        // gives 4, which is group itself.
        EXPECT_EQ(reader->getInt("COINS"), group);
        for (int i = 0; i < 8; ++i) EXPECT_FALSE(reader->hasKey(key(failed, i))) << i;
        // When the very first group fails there is no earlier one to look for, hence the test on
        // failed.
        for (int i = 0; i < 8 && failed > 0; ++i) EXPECT_TRUE(reader->hasKey(key(failed - 1, i))) << i;
    }

    disk.free();
    EXPECT_TRUE(store->setInt("LEVEL_SESSIONS", 1));
    EXPECT_TRUE(store->status().saving());
    store.reset();
    auto reopened = SqliteStore::open(file());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->getInt("COINS"), 1 + group);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(reopened->getInt(key(failed, i), -1), i);
}

// Why progress is not saved, in words the player can act on.
TEST_F(StoreDisk, MessagesNameTheCause) {
    // The expected text is a function because it contains paths that are known only once the
    // fixture's disk exists.
    struct Case {
        const char* name;
        std::function<void(StoreDisk&)> setup;
        std::function<std::string(StoreDisk&)> expected;
    };
    const Case cases[] = {
        {"the store path is a folder", [](StoreDisk& t) { fs::create_directory(t.file()); },
         [](StoreDisk& t) { return "Progress cannot be saved: " + t.file().string() + " is a folder, not a file."; }},
        {"a read-only disk", [](StoreDisk& t) { ASSERT_TRUE(t.disk.setReadOnly(true)); },
         [](StoreDisk& t) {
             // No store file exists yet in this case, so there is nothing to read and the wording
             // is "cannot be saved". The read-only test above has stored values and gets "will not
             // be saved".
             return "Progress cannot be saved: no permission to write in " + t.folder().string() + ".";
         }},
        {"a full disk", [](StoreDisk& t) { t.disk.fill(); },
         [](StoreDisk&) { return std::string("Progress cannot be saved: the disk is full."); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setup(*this);
        std::unique_ptr<engine::PreferenceStore> store;
        // Even with an unusable path the caller gets a store to play with, and its status carries
        // the reason.
        const std::string err = quietly([&] { store = engine::openStoreOrMemory(file()); });
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->status().saving());
        EXPECT_EQ(store->status().message, c.expected(*this));
        // These two are SQLite's own error texts, which tell a player nothing they could act on.
        EXPECT_EQ(err.find("disk I/O error"), std::string::npos) << err;
        EXPECT_EQ(err.find("unable to open database file"), std::string::npos) << err;
        // The order matters: close the store, make the disk writable, give back the room, and only
        // then empty the folder, so the next case starts without a store file.
        store.reset();
        ASSERT_TRUE(disk.setReadOnly(false));
        disk.free();
        fs::remove_all(folder());
        fs::create_directory(folder());
    }
}

}  // namespace
