// Damage of every kind a store file meets on a player's machine, each through the real files:
// the file set aside, the last good copy put back with its values, a message saying so, and the
// last good copy never overwritten by what is left.

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::SqliteStore;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on its own connection, as another program would; returns the first column of the
// first row.
std::string sql(const fs::path& file, const std::string& statements) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    std::string answer;
    const char* rest = statements.c_str();
    // Each prepare compiles one statement and moves rest to the text behind it, so "A; B" takes
    // two rounds. A statement that does not compile ends the loop without a report, and the later
    // ones do not run.
    while (rest && *rest) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, rest, -1, &stmt, &rest) != SQLITE_OK) break;
        // Blank text or a comment at the end compiles to no statement at all, which is success
        // with a null pointer.
        if (!stmt) break;
        // A single step completes an INSERT or UPDATE and fetches the first row of a query. Once
        // an answer is found, later statements run but do not replace it.
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0) && answer.empty())
            answer = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return answer;
}

// Changes one byte: the first one after `marker` in the file (offset 0: the marker's own first
// byte), as a failing disk or a stray write would.
void flipByteAt(const fs::path& file, const std::string& marker, std::size_t offset) {
    // The marker is looked for in the database file only, so the store must be closed first;
    // otherwise its latest values might still be in the write-ahead log.
    std::string bytes = readAll(file);
    const auto at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos) << marker;
    // Flipping the lowest bit gives a neighbouring character and keeps the length. At offset 9 of
    // "EASYLevel3Unlocked" the '3' (0x33) becomes '2' (0x32), so the row turns into a believable
    // EASYLevel2Unlocked.
    bytes[at + offset] = static_cast<char>(bytes[at + offset] ^ 0x01);
    writeAll(file, bytes);
}

int countWithPrefix(const fs::path& dir, const std::string& prefix) {
    int n = 0;
    // Searching backwards from position 0 can match only at the start of the name. The result
    // counts as 0 or 1, and side files with the same prefix are counted too.
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().rfind(prefix, 0) == 0;
    return n;
}

// Another program's database with a write-ahead log still beside it (pages of 1024 bytes).
void foreignLogInto(const fs::path& wal, int pageSize) {
    testsupport::TempDir other;
    const fs::path db = other.path() / "other.db";
    sqlite3* c = nullptr;
    sqlite3_open(db.c_str(), &c);
    // The page size comes first because it cannot change once the database is in write-ahead mode.
    // Automatic checkpoints are off, so the table and its row stay in the log.
    const std::string setup = "PRAGMA page_size=" + std::to_string(pageSize) +
                              "; PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                              " CREATE TABLE scores (name TEXT, points INTEGER);"
                              " INSERT INTO scores VALUES ('someone', 99);";
    sqlite3_exec(c, setup.c_str(), nullptr, nullptr, nullptr);
    // The copy is made while the connection is still open, since closing the last connection
    // normally folds the log into the database and deletes it.
    fs::copy_file(db.string() + "-wal", wal, fs::copy_options::overwrite_existing);
    sqlite3_close(c);
}

struct DamageCase {
    const char* name;
    // Called with the store closed. It may edit, replace or remove the file at this path.
    std::function<void(const fs::path& file)> damage;
    const char* said;         // part of the message
    bool leavesAFile = true;  // something is set aside
};

class StoreDamage : public ::testing::TestWithParam<DamageCase> {
protected:
    fs::path file() const { return dir.path() / "prefs.db"; }
    fs::path lastGood() const { return engine::storefiles::lastGoodPath(file()); }
    testsupport::TempDir dir;
};

TEST_P(StoreDamage, TheLastGoodCopyIsRestoredAndKept) {
    {
        auto store = SqliteStore::open(file());
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->setInt("COINS", 1234));
        ASSERT_TRUE(store->setFloat("SOUND_VOLUME", 0.1f));
        ASSERT_TRUE(store->setInt("EASYLevel3Unlocked", 1));
    }
    ASSERT_NE(SqliteStore::open(file()), nullptr);  // the last good copy now holds every value
    // Taken before the damage, for the byte comparison near the end: a copy refreshed from the
    // damaged file, or rewritten after the restore, would differ or lose values.
    const std::string goodCopy = readAll(lastGood());
    GetParam().damage(file());

    engine::log::Capture capture;
    ::testing::internal::CaptureStderr();
    auto store = SqliteStore::open(file());
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("COINS"), 1234);
    EXPECT_EQ(store->getFloat("SOUND_VOLUME"), 0.1f);
    EXPECT_EQ(store->getInt("EASYLevel3Unlocked"), 1);
    // Exactly three entries: no key is lost, and no row of another database has been taken in.
    EXPECT_EQ(store->entries().size(), 3u);
    EXPECT_TRUE(store->status().saving());
    // The player hears of it once, on screen.
    EXPECT_EQ(store->takeNotice(), "The saved progress was damaged; it was restored from the last good copy.");
    // Taking the notice also clears it, so a second call has nothing to show.
    EXPECT_EQ(store->takeNotice(), "");
    EXPECT_NE(err.find(GetParam().said), std::string::npos) << err;
    EXPECT_NE(err.find("The last good copy " + lastGood().string() + " was restored"), std::string::npos) << err;
    EXPECT_TRUE(capture.contains(GetParam().said));
    // Tested as more than zero and not as one, because a log moved along with the file has the
    // same prefix.
    EXPECT_EQ(countWithPrefix(dir.path(), "prefs.db.damaged-") > 0, GetParam().leavesAFile);
    EXPECT_EQ(readAll(lastGood()), goodCopy);
    ASSERT_TRUE(store->setInt("COINS", 1300));
    // Closing first makes the next open read from disk. Finding 1300 shows the restored file takes
    // new values and is not put back to 1234 at the following start.
    store.reset();
    EXPECT_EQ(SqliteStore::open(file())->getInt("COINS"), 1300);
}

// Each case names the text of the check that should catch it, so being caught for another reason
// fails. The later cases leave a database that SQLite itself accepts: a value changed by SQL shows
// only in its checksum, and a deleted row only in the count, 2 left against 3 in the copy. Missing
// is the one case with nothing to set aside.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreDamage,
    ::testing::Values(
        DamageCase{"Missing", [](const fs::path& f) { fs::remove(f); }, "is missing", false},
        DamageCase{"Empty", [](const fs::path& f) { writeAll(f, ""); }, "it is empty"},
        DamageCase{"CutByAFewBytes", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 3); },
                   "is not a whole number of"},
        DamageCase{"GrownByAFewBytes",
                   [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::app) << "xyz"; },
                   "is not a whole number of"},
        DamageCase{"AnotherProgramsDatabase",
                   [](const fs::path& f) {
                       // Without the removal the new table would be added to the store's own
                       // database, which is the separate case ATableOfAnotherProgram.
                       fs::remove(f);
                       sql(f, "CREATE TABLE users (name TEXT); INSERT INTO users VALUES ('x')");
                   },
                   "belongs to another program"},
        DamageCase{"AnotherProgramsMark", [](const fs::path& f) { sql(f, "PRAGMA application_id = 1234"); },
                   "belongs to another program (application id 1234)"},
        DamageCase{"ATableOfAnotherProgram", [](const fs::path& f) { sql(f, "CREATE TABLE scores (points INTEGER)"); },
                   "which belongs to another program"},
        DamageCase{"TheLogOfAnotherDatabase", [](const fs::path& f) { foreignLogInto(f.string() + "-wal", 1024); },
                   "belongs to another database"},
        DamageCase{"TheLogOfAnotherProgramWithPagesOfOurSize",
                   [](const fs::path& f) { foreignLogInto(f.string() + "-wal", 4096); }, "damaged"},
        DamageCase{"AFlippedByteRenamesAKey", [](const fs::path& f) { flipByteAt(f, "EASYLevel3Unlocked", 9); },
                   "does not match its checksum"},
        DamageCase{"AFlippedByteChangesAValue", [](const fs::path& f) { flipByteAt(f, "COINS", 5); },
                   "does not match its checksum"},
        DamageCase{"AValueChangedByHand",
                   [](const fs::path& f) { sql(f, "UPDATE prefs SET value = 99999 WHERE key = 'COINS'"); },
                   "\"COINS\" does not match its checksum"},
        DamageCase{"AKeyDropped",
                   [](const fs::path& f) { sql(f, "DELETE FROM prefs WHERE key = 'EASYLevel3Unlocked'"); },
                   "fewer than the 3 of its last good copy"},
        DamageCase{"EmptiedOfItsValues", [](const fs::path& f) { sql(f, "DELETE FROM prefs"); },
                   "fewer than the 3 of its last good copy"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// Several games starting at once each refresh the last good copy: it is always whole.
TEST(StoreLastGood, CopiesMadeAtOnceByFourProcessesNeverLeaveAnEmptyOrHalfCopy) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    {
        auto store = SqliteStore::open(file);
        ASSERT_NE(store, nullptr);
        // Keys of over 60 characters spread 300 rows over several pages, so a copy cut short would
        // lack rows or fail the integrity check.
        for (int i = 0; i < 300; ++i) ASSERT_TRUE(store->setInt("Key" + std::to_string(i) + std::string(60, 'k'), i));
    }
    // This open puts all 300 values into the copy before the processes start to compete.
    ASSERT_NE(SqliteStore::open(file), nullptr);
    const fs::path lastGood = engine::storefiles::lastGoodPath(file);
    for (int round = 0; round < 10; ++round) {
        std::vector<pid_t> kids;
        for (int k = 0; k < 4; ++k) {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                engine::log::silence();
                ::close(2);
                // The returned store is destroyed at the end of the statement, so each turn is a
                // full open and close. Four children with five turns make 20 per round and 200 in
                // all.
                for (int i = 0; i < 5; ++i) SqliteStore::open(file);
                ::_exit(0);
            }
            kids.push_back(pid);
        }
        // All children must have ended before the folder is examined, or a temporary copy still
        // being written would be counted as a leftover.
        for (pid_t pid : kids) ::waitpid(pid, nullptr, 0);
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(sql(lastGood, "SELECT count(*) FROM prefs"), "300");
        EXPECT_EQ(sql(lastGood, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(countWithPrefix(dir.path(), "prefs.db.last-good.tmp-"), 0);
        // No process may take another's work in progress for damage and move the shared file
        // aside.
        EXPECT_EQ(countWithPrefix(dir.path(), "prefs.db.damaged-"), 0);
    }
}

// A store written before rows carried checksums keeps every value and is brought up to date.
TEST(StoreMigration, AnOldStoreKeepsItsValuesAndGainsChecksums) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    // The older layout is built by hand: no sum column, and an application id left at SQLite's
    // default of 0.
    sql(file,
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
        "INSERT INTO prefs VALUES ('COINS', 777), ('SOUND_VOLUME', 0.25), ('HARDLevel0Unlocked', 1)");
    {
        std::string why;
        // Inspect access must read the old layout as it is. The inner scope closes this store
        // before the normal open that upgrades the file.
        auto listed = SqliteStore::open(file, engine::StoreAccess::Inspect, &why);
        ASSERT_NE(listed, nullptr) << why;
        EXPECT_EQ(listed->getInt("COINS"), 777);
        EXPECT_EQ(sql(file, "PRAGMA application_id"), "0");  // reading changes nothing
    }
    engine::log::Capture capture;
    auto store = SqliteStore::open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(capture.contains("damaged"));
    EXPECT_EQ(store->getInt("COINS"), 777);
    EXPECT_EQ(store->getFloat("SOUND_VOLUME"), 0.25f);
    EXPECT_EQ(store->getInt("HARDLevel0Unlocked"), 1);
    EXPECT_EQ(sql(file, "PRAGMA application_id"), std::to_string(0x54484c31));
    EXPECT_EQ(sql(file, "SELECT count(*) FROM prefs WHERE sum = 0"), "0");
    store.reset();
    // Checked like any store from now on.
    sql(file, "UPDATE prefs SET value = 5 WHERE key = 'COINS'");
    ::testing::internal::CaptureStderr();
    auto reopened = SqliteStore::open(file);
    ::testing::internal::GetCapturedStderr();
    ASSERT_NE(reopened, nullptr);
    // The file itself now says 5, so 777 can only come from the last good copy. The open that
    // upgraded the store must therefore have left a usable one.
    EXPECT_EQ(reopened->getInt("COINS"), 777);
}

}  // namespace
