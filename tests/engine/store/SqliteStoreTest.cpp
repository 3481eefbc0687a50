// The SQLite store on disk: values kept across restarts and a hard kill, damaged files set aside
// with the last good copy put back, and failures reported rather than hidden.

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::SqliteStore;

// name == prefix + "YYYYMMDD-HHMMSS"
bool isStampedName(const std::string& name, const std::string& prefix) {
    // The length is checked first, which keeps every index in the loop below inside the name: 8
    // digits, a dash and 6 digits make the 15 characters after the prefix.
    if (name.size() != prefix.size() + 15 || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = 0; i < 15; ++i) {
        char c = name[prefix.size() + i];
        // Position 8 must be the dash and the other 14 must be digits. The cast is needed because
        // isdigit is undefined for a negative char.
        if (i == 8 ? c != '-' : !std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// A file that is missing or cannot be opened reads as an empty string, so a comparison with
// expected bytes fails instead of throwing.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncation drops the tail of a longer old file. The stream closes on return, so the bytes are in
// the file before a store opens it.
void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Opening for both reading and writing keeps the rest of the file, where writing alone would empty
// it. This mode does not create a file, so it must already exist.
void overwrite(const fs::path& p, std::size_t offset, const std::string& bytes) {
    std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(offset));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The bytes follow from the index alone, so every run gets the same ones: 7, then 138, then 269 %
// 251 = 18. They do not begin with the text that opens a SQLite database. Two calls with the same
// size return equal strings.
std::string garbage(std::size_t size) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 131 + 7) % 251);
    return s;
}

// Directory order is unspecified, so the result is sorted. A damaged database then comes before
// its own "-wal" file, whose name is the same with a suffix, and callers can take element 0 as the
// database.
std::vector<fs::path> filesContaining(const fs::path& dir, const std::string& fragment) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(fragment) != std::string::npos) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Runs one statement on its own connection, as a hand edit or another tool would.
std::string rawQuery(const fs::path& file, const char* sql) {
    // Only the first statement in the text is compiled. An error, no row and a NULL first column
    // all give an empty string, so a statement that fails goes unnoticed here. One step is enough
    // to carry out a CREATE or DROP, which return no row.
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    std::string answer;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW &&
        sqlite3_column_text(stmt, 0))
        answer = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // The statement goes before the connection, because sqlite3_close refuses to close while a
    // statement is still open. Finalizing a null statement does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return answer;
}

// Long keys, so a modest number of values spreads over many pages.
std::string longKey(int i) { return "EASYLevel" + std::to_string(i) + "Unlocked" + std::string(100, 'k'); }

// GoogleTest builds a new fixture object for each test, so each has its own folder member and no
// store file is shared between tests.
class SqliteStoreTest : public ::testing::Test {
protected:
    fs::path file() const { return dir.path() / "prefs.db"; }
    fs::path lastGood() const { return engine::storefiles::lastGoodPath(file()); }

    // Two clean sessions, so the last good copy holds the values.
    void saveTwoSessions() {
        {
            // The inner braces destroy this store before the next open. That second open meets a
            // cleanly closed file holding both values, and refreshes the last good copy from it.
            auto store = SqliteStore::open(file());
            ASSERT_NE(store, nullptr);
            ASSERT_TRUE(store->setInt("COINS", 1234));
            ASSERT_TRUE(store->setFloat("SOUND_VOLUME", 0.1f));
        }
        ASSERT_NE(SqliteStore::open(file()), nullptr);
        // Existence alone does not show that the values are in the copy, since a first open
        // already makes one. LastGoodCopyIsRefreshedAtEachCleanOpen reads the value itself.
        ASSERT_TRUE(fs::exists(lastGood()));
    }

    testsupport::TempDir dir;
};

TEST_F(SqliteStoreTest, ValuesSurviveCloseAndReopen) {
    {
        auto store = SqliteStore::open(file());
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->setInt("COINS", 1500));
        ASSERT_TRUE(store->setFloat("SOUND_VOLUME", 12.345678f));
        // Pasted into a statement, this key would end the quoted string and drop the table. It has
        // to be stored and found again like any other key.
        ASSERT_TRUE(store->setInt("x'); DROP TABLE prefs;--", 7));
    }
    auto store = SqliteStore::open(file());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("COINS"), 1500);
    EXPECT_EQ(store->getFloat("SOUND_VOLUME"), 12.345678f);
    // COINS was stored as an integer, so asking for a float gives the fallback -1 and not 1500
    // converted.
    EXPECT_EQ(store->getFloat("COINS", -1.0f), -1.0f);
    EXPECT_EQ(store->getInt("x'); DROP TABLE prefs;--"), 7);
    // Two ordinary keys and the one that looks like SQL make three rows, counted through a second
    // connection while the store is still open.
    EXPECT_EQ(rawQuery(file(), "SELECT count(*) FROM prefs"), "3");
}

TEST_F(SqliteStoreTest, CreatesItsFolderAndUsesAWriteAheadLog) {
    // Neither "a" nor "b" exists yet, so the store has to create more than one level of folders.
    const fs::path nested = dir.path() / "a" / "b" / "prefs.db";
    auto store = SqliteStore::open(nested);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->setInt("COINS", 1));
    // Write-ahead mode is recorded in the database file, so a second connection reports it too. A
    // mode that belonged to the store's connection alone would not show here.
    EXPECT_EQ(rawQuery(nested, "PRAGMA journal_mode"), "wal");
    EXPECT_TRUE(fs::exists(engine::storefiles::lastGoodPath(nested)));
}

TEST_F(SqliteStoreTest, ValueWrittenJustBeforeAHardKillSurvives) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // No store is open at the fork. The child opens its own, because a SQLite connection must not
    // be carried across a fork.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        engine::log::silence();
        auto store = SqliteStore::open(file());
        // Each exit code names the step that failed and shows up in the status printed by the
        // parent. _exit runs no destructors, so the child leaves the fixture's folder alone.
        if (!store) ::_exit(2);
        // Bounded, so a parent that failed to kill it still sees it end.
        for (int i = 1; i <= 200000; ++i) {
            if (!store->setInt("COUNTER", i)) ::_exit(3);
            // A number is sent only after setInt has returned true, so whatever the parent reads
            // is a value the store has already reported as kept.
            if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(4);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent has closed its own write end above. Without that, the second read loop would wait
    // forever, as the pipe would never report its end after the child died.
    int last = 0;
    int value = 0;
    while (last < 30 && ::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) last = value;
    ::kill(pid, SIGKILL);
    // The child is reaped before the pipe is drained, so nothing more can arrive. If 30 was read
    // live and 31 to 48 were still in the pipe, last becomes 48.
    int status = 0;
    ::waitpid(pid, &status, 0);
    while (::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) last = value;
    ::close(fds[0]);
    // A child that finished or failed by itself would leave the hard kill untested, so only death
    // by SIGKILL counts.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own: " << status;
    ASSERT_GE(last, 30);

    auto store = SqliteStore::open(file());
    ASSERT_NE(store, nullptr);
    const int stored = store->getInt("COUNTER");
    // With last at 48 the file may hold 48 or 49: the kill can fall between the commit of 49 and
    // its report. Less than 48 would mean a reported write was lost.
    EXPECT_GE(stored, last);
    EXPECT_LE(stored, last + 1);  // at most the one write committed but not yet reported
}

TEST_F(SqliteStoreTest, LastGoodCopyIsRefreshedAtEachCleanOpen) {
    saveTwoSessions();
    EXPECT_EQ(rawQuery(lastGood(), "SELECT value FROM prefs WHERE key = 'COINS'"), "1234");
}

// The copy is made again only from a store that holds something else: a start that changed
// nothing leaves the same file (and the disk's syncs) alone.
TEST_F(SqliteStoreTest, LastGoodCopyIsMadeAgainOnlyWhenTheStoreDiffersFromIt) {
    saveTwoSessions();
    // A second name for the copy's file: a copy made again replaces the file under the name, and
    // the new one has a single name.
    fs::create_hard_link(lastGood(), dir.path() / "seen");
    {
        auto store = SqliteStore::open(file());
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->setInt("COINS", 1234));  // the same value: nothing changes
    }
    ASSERT_NE(SqliteStore::open(file()), nullptr);
    EXPECT_EQ(fs::hard_link_count(lastGood()), 2u) << "the copy was made again from an unchanged store";

    {
        auto store = SqliteStore::open(file());
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->setFloat("SOUND_VOLUME", 0.2f));
    }
    ASSERT_NE(SqliteStore::open(file()), nullptr);
    EXPECT_EQ(fs::hard_link_count(lastGood()), 1u) << "the copy missed a change";
    EXPECT_EQ(rawQuery(lastGood(), "SELECT value FROM prefs WHERE key = 'SOUND_VOLUME'"),
              rawQuery(file(), "SELECT value FROM prefs WHERE key = 'SOUND_VOLUME'"));
}

// A value set again as it is stored costs no commit at all: it goes through even while another
// program holds the file's write lock, which any commit would have to wait for.
TEST_F(SqliteStoreTest, AnUnchangedValueIsNotWrittenAgain) {
    auto store = SqliteStore::open(file());
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->setInt("COINS", 5));
    ASSERT_TRUE(store->setFloat("SOUND_VOLUME", 0.5f));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::log::Capture capture;
    ASSERT_TRUE(store->setInt("COINS", 5));
    ASSERT_TRUE(store->setFloat("SOUND_VOLUME", 0.5f));
    ASSERT_TRUE(store->transaction([&] {
        store->setInt("COINS", 9);  // set and set back inside: no change in the end
        store->setInt("COINS", 5);
        store->setFloat("SOUND_VOLUME", 0.5f);
    }));
    EXPECT_TRUE(store->status().saving()) << store->status().message;
    // A change does need the lock (the control that the lock is held).
    ASSERT_TRUE(store->setInt("COINS", 6));
    EXPECT_FALSE(store->status().saving());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

// The close copies the log into the file (with the one sync of its own) and removes it: what
// the session set is in the file alone, for any program that reads it.
TEST_F(SqliteStoreTest, TheCloseLeavesEveryValueInTheFileItself) {
    {
        auto store = SqliteStore::open(file());
        ASSERT_NE(store, nullptr);
        for (int i = 0; i < 50; ++i) ASSERT_TRUE(store->setInt("COUNTER", i));
        ASSERT_TRUE(store->setInt("COINS", 77));
    }
    EXPECT_FALSE(fs::exists(file().string() + "-wal"));
    EXPECT_EQ(rawQuery(file(), "SELECT value FROM prefs WHERE key = 'COUNTER'"), "49");
    EXPECT_EQ(rawQuery(file(), "SELECT value FROM prefs WHERE key = 'COINS'"), "77");
}

TEST_F(SqliteStoreTest, GarbageFileIsSetAsideAndTheLastGoodCopyRestored) {
    saveTwoSessions();
    const std::string junk = garbage(3000);
    writeAll(file(), junk);

    engine::log::Capture capture;
    ::testing::internal::CaptureStderr();
    auto store = SqliteStore::open(file());
    // The capture ends before the first ASSERT, so a failure that leaves the test early cannot
    // leave stderr redirected.
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(store, nullptr);

    EXPECT_EQ(store->getInt("COINS"), 1234);
    EXPECT_EQ(store->getFloat("SOUND_VOLUME"), 0.1f);
    const auto damaged = filesContaining(dir.path(), "prefs.db.damaged-");
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(readAll(damaged[0]), junk);
    // The same message must reach both stderr and the log. With no log line the empty string
    // stands in, which fails the searches below instead of indexing an empty list.
    for (const std::string& said : {err, capture.lines().empty() ? std::string() : capture.lines()[0].text}) {
        EXPECT_NE(said.find(file().string() + " is damaged"), std::string::npos) << said;
        EXPECT_NE(said.find("moved to " + damaged[0].string()), std::string::npos) << said;
        EXPECT_NE(said.find("last good copy " + lastGood().string() + " was restored"), std::string::npos) << said;
    }
    // Fatal, because the two checks after it index the first log line.
    ASSERT_FALSE(capture.lines().empty());
    EXPECT_EQ(capture.lines()[0].level, engine::log::Level::Error);
    EXPECT_EQ(capture.lines()[0].area, "Store");
    // The damaged name carries the time it was found.
    EXPECT_TRUE(isStampedName(damaged[0].filename().string(), "prefs.db.damaged-"));
}

TEST_F(SqliteStoreTest, GarbageWithoutALastGoodCopyStartsAFreshStore) {
    writeAll(file(), garbage(5000));
    engine::log::Capture capture;
    ::testing::internal::CaptureStderr();
    auto store = SqliteStore::open(file());
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->entries().empty());
    ASSERT_TRUE(store->setInt("COINS", 9));
    EXPECT_EQ(store->getInt("COINS"), 9);
    EXPECT_EQ(filesContaining(dir.path(), "prefs.db.damaged-").size(), 1u);
    EXPECT_TRUE(capture.contains("No last good copy was found, so a fresh store was started"));
    EXPECT_NE(err.find("No last good copy was found"), std::string::npos);
}

TEST_F(SqliteStoreTest, DamagedPagesInsideAValidFileAreFound) {
    {
        auto store = SqliteStore::open(file());
        ASSERT_NE(store, nullptr);
        for (int i = 0; i < 1000; ++i) ASSERT_TRUE(store->setInt(longKey(i), i));
    }
    ASSERT_NE(SqliteStore::open(file()), nullptr);  // the last good copy now holds every value
    const auto size = fs::file_size(file());
    ASSERT_GT(size, 16u * 4096u);
    overwrite(file(), 4 * 4096, garbage(6 * 4096));

    engine::log::Capture capture;
    ::testing::internal::CaptureStderr();
    auto store = SqliteStore::open(file());
    ::testing::internal::GetCapturedStderr();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(capture.contains("is damaged"));
    EXPECT_TRUE(capture.contains("was restored"));
    EXPECT_EQ(store->getInt(longKey(999)), 999);
    EXPECT_EQ(store->entries().size(), 1000u);
}

TEST_F(SqliteStoreTest, ADamagedLastGoodCopyIsKeptAsideToo) {
    saveTwoSessions();
    writeAll(file(), garbage(4096));
    // A size other than the main file's 4096 gives different contents, so the comparison at the
    // end can tell the two damaged files apart.
    const std::string badCopy = garbage(2048);
    writeAll(lastGood(), badCopy);

    engine::log::Capture capture;
    ::testing::internal::CaptureStderr();
    auto store = SqliteStore::open(file());
    ::testing::internal::GetCapturedStderr();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->entries().empty());
    EXPECT_TRUE(capture.contains("could not be restored either"));
    const auto keptCopies = filesContaining(dir.path(), "prefs.db.last-good.damaged-");
    ASSERT_EQ(keptCopies.size(), 1u);
    EXPECT_EQ(readAll(keptCopies[0]), badCopy);
}

TEST_F(SqliteStoreTest, SideFilesMoveWithTheDamagedFile) {
    writeAll(file(), garbage(4096));
    fs::path wal = file();
    wal += "-wal";
    writeAll(wal, "stale log");
    ::testing::internal::CaptureStderr();
    auto store = SqliteStore::open(file());
    ::testing::internal::GetCapturedStderr();
    ASSERT_NE(store, nullptr);
    const auto damaged = filesContaining(dir.path(), "prefs.db.damaged-");
    // More than one match is expected, since the moved log shares the prefix. Sorting puts the
    // database itself first.
    ASSERT_FALSE(damaged.empty());
    EXPECT_EQ(readAll(damaged[0].string() + "-wal"), "stale log");
    // The fresh store is open and may have made a log of its own under this name, so only the old
    // contents are ruled out, not the file.
    EXPECT_FALSE(fs::exists(wal) && readAll(wal) == "stale log");
}

TEST_F(SqliteStoreTest, ATableOfAnotherLayoutIsSetAside) {
    const char* layouts[] = {
        "CREATE TABLE prefs (key TEXT PRIMARY KEY, value REAL)",   // would turn ints into floats
        "CREATE TABLE prefs (name TEXT, number INTEGER)",          // not ours at all
        "CREATE TABLE prefs (key TEXT, value)",                    // no unique key
        "CREATE VIEW prefs AS SELECT 'COINS' AS key, 1 AS value",  // not a table
    };
    for (const char* layout : layouts) {
        SCOPED_TRACE(layout);
        testsupport::TempDir here;
        const fs::path f = here.path() / "prefs.db";
        rawQuery(f, layout);
        engine::log::Capture capture;
        ::testing::internal::CaptureStderr();
        auto store = SqliteStore::open(f);
        ::testing::internal::GetCapturedStderr();
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(capture.contains("is damaged"));
        EXPECT_EQ(filesContaining(here.path(), "prefs.db.damaged-").size(), 1u);
        ASSERT_TRUE(store->setInt("COINS", 3));
        EXPECT_EQ(store->getInt("COINS"), 3);
    }
}

TEST_F(SqliteStoreTest, AnEmptyFileIsAFreshStoreNotADamagedOne) {
    // There is no last good copy beside this file, so being empty means nothing was lost. With a
    // copy present, the Empty case of StoreDamage expects the same file to be reported as damaged.
    writeAll(file(), "");
    engine::log::Capture capture;
    auto store = SqliteStore::open(file());
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(capture.contains("damaged"));
    EXPECT_TRUE(filesContaining(dir.path(), ".damaged-").empty());
    EXPECT_TRUE(store->setInt("COINS", 5));
}

TEST_F(SqliteStoreTest, AFailedWriteIsKeptInMemoryAndWrittenWhenWritingWorksAgain) {
    // The values reach the disk with the next write that works, or when the store closes.
    for (bool atClose : {false, true}) {
        SCOPED_TRACE(atClose ? "at close" : "with the next write");
        testsupport::TempDir here;
        const fs::path f = here.path() / "prefs.db";
        {
            auto store = SqliteStore::open(f);
            ASSERT_NE(store, nullptr);
            ASSERT_TRUE(store->setInt("COINS", 10));
            // Another hand on the file makes every write fail.
            rawQuery(f,
                     "CREATE TRIGGER refuse_insert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END");
            rawQuery(f,
                     "CREATE TRIGGER refuse_update BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END");

            engine::log::Capture capture;
            // Kept, so a purchase paid with these coins stands.
            EXPECT_TRUE(store->setInt("COINS", 20));
            EXPECT_TRUE(store->setFloat("SOUND_VOLUME", 0.5f));
            EXPECT_TRUE(capture.contains("could not save \"COINS\""));
            // Nothing the player did is lost, and they are told it is not on disk.
            EXPECT_EQ(store->getInt("COINS"), 20);
            EXPECT_EQ(store->getFloat("SOUND_VOLUME"), 0.5f);
            EXPECT_TRUE(store->hasKey("SOUND_VOLUME"));
            EXPECT_EQ(store->entries().size(), 2u);
            EXPECT_EQ(store->status().health, engine::StoreHealth::CannotSave);
            EXPECT_NE(store->status().message.find("Progress cannot be saved"), std::string::npos);
            EXPECT_EQ(rawQuery(f, "SELECT value FROM prefs WHERE key = 'COINS'"), "10");

            rawQuery(f, "DROP TRIGGER refuse_insert");
            rawQuery(f, "DROP TRIGGER refuse_update");
            if (!atClose) {
                EXPECT_TRUE(store->setInt("LEVEL_SESSIONS", 1));
                EXPECT_TRUE(store->status().saving());
            }
        }
        auto store = SqliteStore::open(f);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->getInt("COINS"), 20);
        EXPECT_EQ(store->getFloat("SOUND_VOLUME"), 0.5f);
    }
}

TEST_F(SqliteStoreTest, ATransactionReachesTheFileInOneCommitOrNotAtAll) {
    auto store = SqliteStore::open(file());
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->setInt("COINS", 500));
    store->transaction([&] {
        store->setInt("EASYLevel0StarsAchieved", 3);
        store->setFloat("EASYLevel0TimeCompleted", 84.0f);
        store->setInt("COINS", 708);
        // Nothing of the group is on disk before the group is complete.
        EXPECT_EQ(rawQuery(file(), "SELECT count(*) FROM prefs"), "1");
        EXPECT_EQ(rawQuery(file(), "SELECT value FROM prefs WHERE key = 'COINS'"), "500");
    });
    EXPECT_EQ(rawQuery(file(), "SELECT count(*) FROM prefs"), "3");
    EXPECT_EQ(rawQuery(file(), "SELECT value FROM prefs WHERE key = 'COINS'"), "708");

    // A commit that fails part way (here on the group's last row, after the others were
    // written inside it) leaves none of the group on disk, and all of it in the game's hands.
    rawQuery(file(),
             "CREATE TRIGGER refuse_next BEFORE INSERT ON prefs WHEN NEW.key = 'NextHARDLevel' "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    {
        engine::log::Capture capture;
        EXPECT_TRUE(store->transaction([&] {
            store->addInt("COINS", 300);
            store->setInt("HARDLevel0StarsAchieved", 2);
            store->setFloat("HARDLevel0TimeCompleted", 30.0f);
            store->setInt("HARDLevel1Unlocked", 1);
            store->setInt("NextHARDLevel", 1);
        }));
        EXPECT_TRUE(capture.contains("could not save \"NextHARDLevel\""));
    }
    EXPECT_EQ(store->status().health, engine::StoreHealth::CannotSave);
    EXPECT_EQ(rawQuery(file(), "SELECT count(*) FROM prefs"), "3");
    EXPECT_EQ(rawQuery(file(), "SELECT value FROM prefs WHERE key = 'COINS'"), "708");
    EXPECT_EQ(store->getInt("COINS"), 1008);
    EXPECT_EQ(store->getInt("NextHARDLevel"), 1);
    EXPECT_EQ(store->getFloat("HARDLevel0TimeCompleted"), 30.0f);

    // Tried again as one with the next write once writing works: the whole group lands.
    rawQuery(file(), "DROP TRIGGER refuse_next");
    EXPECT_TRUE(store->setFloat("SOUND_VOLUME", 0.5f));
    EXPECT_TRUE(store->status().saving());
    EXPECT_EQ(rawQuery(file(), "SELECT count(*) FROM prefs"), "8");
    EXPECT_EQ(rawQuery(file(), "SELECT value FROM prefs WHERE key = 'COINS'"), "1008");
    EXPECT_EQ(rawQuery(file(), "SELECT value FROM prefs WHERE key = 'NextHARDLevel'"), "1");
}

TEST_F(SqliteStoreTest, AnUnusablePathGivesNoStoreAndSaysWhy) {
    writeAll(dir.path() / "plainfile", "x");
    fs::create_directory(dir.path() / "adir");
    // The first path needs a folder where a plain file stands, the second needs a file where a
    // folder stands.
    const fs::path paths[] = {dir.path() / "plainfile" / "prefs.db", dir.path() / "adir"};
    for (const fs::path& p : paths) {
        SCOPED_TRACE(p.string());
        engine::log::Capture capture;
        EXPECT_EQ(SqliteStore::open(p), nullptr);
        EXPECT_TRUE(capture.contains("cannot"));
        // An unusable path is not damage: nothing may be moved aside, and the checks after the
        // loop find both the folder and the plain file as they were.
        EXPECT_FALSE(capture.contains("damaged"));
    }
    EXPECT_TRUE(fs::is_directory(dir.path() / "adir"));
    EXPECT_EQ(readAll(dir.path() / "plainfile"), "x");
}

}  // namespace
