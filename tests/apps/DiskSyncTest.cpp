// A level played again costs the disk only the syncs its own event needs: the values a run sets
// without changing them (the settings, the level's unlock, the next level) and a last good copy
// of a store that did not change are not written again. The real binary runs under strace, which
// counts every fsync and fdatasync of the game and of anything it starts.

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

using Ran = testsupport::CommandResult;

Ran shell(const std::string& cmd) { return testsupport::runShell(cmd + " 2>/dev/null"); }

std::string game(const std::filesystem::path& data, const std::string& what) {
    return std::string(TANKER_BINARY) + " --headless --seed 7 " + what + " --data-dir " + data.string();
}

struct Synced {
    Ran run;
    int syncs = 0;  // fsync and fdatasync calls, by every thread and child
};

Synced countSyncs(const std::filesystem::path& dir, const std::filesystem::path& data, const std::string& what) {
    const auto trace = dir / "syncs.txt";
    Synced s;
    // The leak checker of a sanitizer build cannot run under a tracer.
    s.run =
        shell("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -qq -e trace=fsync,fdatasync -o " +
              trace.string() + " " + game(data, what));
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (line.find("fsync(") != std::string::npos || line.find("fdatasync(") != std::string::npos) ++s.syncs;
    return s;
}

std::string coinsOf(const std::filesystem::path& data) {
    const Ran r = shell(std::string(TANKER_BINARY) + " --prefs --data-dir " + data.string());
    const auto at = r.out.find("COINS=");
    if (at == std::string::npos) return {};
    return r.out.substr(at + 6, r.out.find('\n', at) - at - 6);
}

class DiskSync : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::straceWorks()) GTEST_SKIP() << "strace cannot trace here";
    }
    testsupport::TempDir dir;
};

TEST_F(DiskSync, ALevelWonAgainSyncsAtMostFiveTimes) {
    const auto data = dir.path() / "data";
    const Ran first = shell(game(data, "--autoplay EASY:1"));
    ASSERT_NE(first.out.find(R"("result":"win")"), std::string::npos) << first.out;
    const std::string coinsBefore = coinsOf(data);

    const Synced again = countSyncs(dir.path(), data, "--autoplay EASY:1");
    ASSERT_NE(again.run.out.find(R"("result":"win")"), std::string::npos) << again.run.out;
    EXPECT_LE(again.syncs, 5);
    // Fewer syncs, and the win still kept: its coins are on disk.
    EXPECT_NE(coinsOf(data), coinsBefore);
}

TEST_F(DiskSync, AStartThatChangesNothingLeavesTheLastGoodCopyAlone) {
    const auto data = dir.path() / "data";
    ASSERT_EQ(shell(game(data, "--frames 3")).status, 0);
    ASSERT_EQ(shell(game(data, "--frames 3")).status, 0);  // the first start that copies a sound store
    const auto copy = data / "prefs.db.last-good";
    // A second name for the copy's file: a copy made again has a single name.
    std::filesystem::create_hard_link(copy, dir.path() / "seen");

    const Synced idle = countSyncs(dir.path(), data, "--frames 3");
    EXPECT_EQ(idle.run.status, 0);
    EXPECT_EQ(std::filesystem::hard_link_count(copy), 2u) << "the last good copy was made again";
    EXPECT_EQ(idle.syncs, 0);

    // A start after a change copies the store again.
    ASSERT_NE(shell(game(data, "--autoplay EASY:0")).out.find(R"("result":"win")"), std::string::npos);
    ASSERT_EQ(shell(game(data, "--frames 3")).status, 0);
    EXPECT_EQ(std::filesystem::hard_link_count(copy), 1u) << "the last good copy missed the win";
}

}  // namespace
