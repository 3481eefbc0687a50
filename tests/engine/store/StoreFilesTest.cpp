/*
 * Checks how the store's files are named and moved: the last good copy beside the main file, a
 * time-stamped name for a damaged one, and the move to such a name. The naming checks compare
 * paths, creating files only to make a name taken. The move checks use real files in a temporary
 * folder and follow the -wal and -shm side files, which SQLite finds by the database's name and
 * which must therefore move with it.
 */
#include "engine/store/StoreFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using namespace engine::storefiles;

// name == prefix + "YYYYMMDD-HHMMSS"
bool isStampedName(const std::string& name, const std::string& prefix) {
    // The stamp is 15 characters: 8 digits, a dash at index 8, then 6 digits. Checking the length
    // first keeps the indexing below in range.
    if (name.size() != prefix.size() + 15 || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = 0; i < 15; ++i) {
        char c = name[prefix.size() + i];
        // isdigit is undefined for negative values, which a plain char can hold, hence the cast.
        if (i == 8 ? c != '-' : !std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

void touch(const fs::path& p, const std::string& text = "x") { std::ofstream(p) << text; }

std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StoreFiles, LastGoodCopySitsBesideTheFile) {
    EXPECT_EQ(lastGoodPath("/data/tanker-haul/prefs.db"), fs::path("/data/tanker-haul/prefs.db.last-good"));
}

TEST(StoreFiles, DamagedNameCarriesTheTimeAndNeverReusesAName) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    // One fixed time serves all three calls. Reading the clock each time could give a new stamp,
    // and the names would then never collide.
    const auto when = std::chrono::system_clock::now();
    const fs::path first = damagedPath(file, when);
    EXPECT_EQ(first.parent_path(), dir.path());
    EXPECT_TRUE(isStampedName(first.filename().string(), "prefs.db.damaged-"));

    touch(first);
    const fs::path second = damagedPath(file, when);
    EXPECT_EQ(second.string(), first.string() + "-2");
    // A name whose side file alone is left over is taken as well.
    touch(second.string() + "-wal");
    // The -2 file itself was never created, but a database moved to that name would be paired with
    // the stray -wal.
    EXPECT_EQ(damagedPath(file, when).string(), first.string() + "-3");
}

TEST(StoreFiles, MoveAsideTakesTheSideFilesAlong) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    const fs::path target = dir.path() / "prefs.db.damaged-20261223-101500";
    // Each file gets different text, so a mix-up between the three would show in the contents.
    touch(file, "main");
    touch(dir.path() / "prefs.db-wal", "wal");
    touch(dir.path() / "prefs.db-shm", "shm");
    std::string error;
    ASSERT_TRUE(moveAside(file, target, error)) << error;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.db-wal"));
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.db-shm"));
    EXPECT_EQ(readAll(target), "main");
    EXPECT_EQ(readAll(target.string() + "-wal"), "wal");
    EXPECT_EQ(readAll(target.string() + "-shm"), "shm");
}

TEST(StoreFiles, MoveAsideOfAMissingFileFailsWithAReason) {
    testsupport::TempDir dir;
    std::string error;
    EXPECT_FALSE(moveAside(dir.path() / "absent.db", dir.path() / "elsewhere", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
