// The game binary as a player or a script runs it.

#include "engine/store/FolderLock.h"
#include "engine/store/SqliteStore.h"
#include "tests/support/ScratchDisk.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <sys/wait.h>

namespace {

struct Result {
    int status = -1;
    std::string out;  // stdout and stderr together
};

Result run(const std::string& args) {
    Result r;
    std::string cmd = std::string(TANKER_BINARY) + " " + args + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), p)) r.out += buf.data();
    int raw = ::pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

}  // namespace

TEST(CommandLine, BadFlagsAndValuesGiveOneLineAndTheUsageWithStatusTwo) {
    for (const char* args : {"--bogus", "--frames x", "--frames -3", "--seed nope", "--data-dir"}) {
        Result r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out.rfind("tanker-haul: ", 0), 0u) << args << "\n" << r.out;
        EXPECT_NE(r.out.find("Usage:"), std::string::npos) << args;
    }
}

TEST(CommandLine, VersionAndHelp) {
    Result v = run("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out.rfind("tanker-haul ", 0), 0u);
    Result h = run("--help");
    EXPECT_EQ(h.status, 0);
    for (const char* flag : {"--headless", "--data-dir", "--frames", "--prefs", "--seed", "--log", "--version"})
        EXPECT_NE(h.out.find(flag), std::string::npos) << flag;
}

TEST(CommandLine, AFirstLaunchStoresTheStartingUnlocksThatPrefsLists) {
    testsupport::TempDir d;
    Result play = run("--headless --frames 30 --data-dir " + d.path().string());
    ASSERT_EQ(play.status, 0) << play.out;
    Result prefs = run("--headless --prefs --data-dir " + d.path().string());
    ASSERT_EQ(prefs.status, 0);
    for (const char* line : {"EASYLevel0Unlocked=1\n", "HARDLevel0Unlocked=1\n", "Vehicle0Unlocked=1\n"})
        EXPECT_NE(prefs.out.find(line), std::string::npos) << prefs.out;
}

TEST(CommandLine, HeadlessRunLogsTheAdvertRequestsAndTheLogFlagWritesAFile) {
    testsupport::TempDir d;
    std::string logFile = d.file("run.log");
    Result r = run("--headless --frames 200 --seed 3 --data-dir " + d.path().string() + " --log " + logFile);
    ASSERT_EQ(r.status, 0) << r.out;
    std::ifstream in(logFile);
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* line : {"AdMob sandbox started", "ZQ LOG - Admob - Request Rectangle", "ZQ LOG - Requesting Banner0",
                             "ZQ LOG - Requesting Interstitial0", "ZQ LOG - Requesting Rewarded0"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST(CommandLine, ADamagedStoreIsSetAsideAndTheGameStarts) {
    testsupport::TempDir d;
    {
        std::ofstream bad(d.file("prefs.db"), std::ios::binary);
        bad << std::string(4096, '\x5a');
    }
    Result r = run("--headless --frames 30 --data-dir " + d.path().string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("damaged"), std::string::npos) << r.out;
    bool setAside = false;
    for (const auto& e : std::filesystem::directory_iterator(d.path()))
        setAside = setAside || e.path().filename().string().find("prefs.db.damaged-") == 0;
    EXPECT_TRUE(setAside);
    Result prefs = run("--headless --prefs --data-dir " + d.path().string());
    EXPECT_NE(prefs.out.find("EASYLevel0Unlocked=1"), std::string::npos);
}

TEST(CommandLine, HeadlessAutopilotPrintsWhatHappened) {
    testsupport::TempDir d;
    Result r = run("--headless --autopilot --data-dir " + d.path().string());
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Autopilot: finished"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("levels won: 1"), std::string::npos);
}

namespace {

std::set<std::string> namesIn(const std::filesystem::path& dir) {
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) out.insert(e.path().filename().string());
    return out;
}

}  // namespace

TEST(CommandLine, ASecondGameOnTheSameFolderSaysSoAndExitsWithStatusThree) {
    testsupport::TempDir d;
    ASSERT_EQ(run("--headless --frames 5 --data-dir " + d.path().string()).status, 0);
    // Held here just as a running game holds it.
    engine::FolderLock running = engine::FolderLock::acquire(d.path());
    ASSERT_EQ(running.outcome(), engine::FolderLock::Outcome::Held);
    Result second = run("--headless --frames 5 --data-dir " + d.path().string());
    EXPECT_EQ(second.status, 3) << second.out;
    EXPECT_EQ(second.out, "tanker-haul: a game is already running with the data folder " + d.path().string() +
                              "; close it first\n");
    // The running game's latest write is still in its write-ahead log; the listing sees it.
    auto store = engine::SqliteStore::open(d.path() / "prefs.db");
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->setInt("COINS", 4242));
    Result prefs = run("--prefs --data-dir " + d.path().string());
    EXPECT_EQ(prefs.status, 0) << prefs.out;
    EXPECT_NE(prefs.out.find("EASYLevel0Unlocked=1"), std::string::npos);
    EXPECT_NE(prefs.out.find("COINS=4242"), std::string::npos) << prefs.out;
}

TEST(CommandLine, FourGamesStartedAtOnceOnAFreshFolderNeverPlayFromMemory) {
    for (int round = 0; round < 3; ++round) {
        testsupport::TempDir d;
        const std::string dir = (d.path() / "data").string();
        std::string cmd;
        for (int i = 0; i < 4; ++i)
            cmd += std::string(TANKER_BINARY) + " --headless --frames 5 --data-dir " + dir + " > " + d.file("out" + std::to_string(i)) +
                   " 2>&1; echo $? > " + d.file("rc" + std::to_string(i)) + " & ";
        ASSERT_EQ(std::system((cmd + "wait").c_str()), 0);
        int played = 0;
        for (int i = 0; i < 4; ++i) {
            std::ifstream rcIn(d.file("rc" + std::to_string(i)));
            int rc = -1;
            rcIn >> rc;
            std::ifstream outIn(d.file("out" + std::to_string(i)));
            const std::string out((std::istreambuf_iterator<char>(outIn)), std::istreambuf_iterator<char>());
            EXPECT_TRUE(rc == 0 || rc == 3) << rc << "\n" << out;
            EXPECT_EQ(out.find("in-memory"), std::string::npos) << out;
            EXPECT_EQ(out.find("cannot be saved"), std::string::npos) << out;
            played += rc == 0;
        }
        EXPECT_GE(played, 1);
        Result prefs = run("--prefs --data-dir " + dir);
        EXPECT_NE(prefs.out.find("Vehicle0Unlocked=1"), std::string::npos) << prefs.out;
    }
}

TEST(CommandLine, PrefsOnlyReadsAndFailsClearlyWithoutAReadableStore) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> setup;
        int status;
        const char* said;
    };
    const Case cases[] = {
        {"no folder", [](const std::filesystem::path&) {}, 1, "prefs.db does not exist"},
        {"a folder without a store", [](const std::filesystem::path& dir) { std::filesystem::create_directory(dir); }, 1,
         "prefs.db does not exist"},
        {"a damaged store",
         [](const std::filesystem::path& dir) {
             run("--headless --frames 5 --data-dir " + dir.string());
             std::filesystem::resize_file(dir / "prefs.db", std::filesystem::file_size(dir / "prefs.db") - 10);
         },
         1, "prefs.db is damaged (its size of"},
        {"a store whose last good copy is older",
         [](const std::filesystem::path& dir) {
             run("--headless --frames 5 --data-dir " + dir.string());
             run("--headless --frames 5 --data-dir " + dir.string());
             std::ofstream(dir / "prefs.db.last-good", std::ios::app) << "kept as it is";
         },
         0, "EASYLevel0Unlocked=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir d;
        const auto dir = d.path() / "data";
        c.setup(dir);
        const auto before = namesIn(dir);
        std::string lastGood;
        if (std::ifstream in{dir / "prefs.db.last-good", std::ios::binary}) {
            lastGood.assign(std::istreambuf_iterator<char>(in), {});
        }
        Result r = run("--prefs --data-dir " + dir.string());
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
        if (c.status != 0) {
            EXPECT_EQ(r.out.rfind("tanker-haul: cannot list the saved progress: ", 0), 0u) << r.out;
        }
        EXPECT_EQ(namesIn(dir), before);
        EXPECT_EQ(std::filesystem::exists(dir), !before.empty() || std::string(c.name) != "no folder");
        if (std::ifstream in{dir / "prefs.db.last-good", std::ios::binary}) {
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), lastGood);
        }
    }
}

TEST(CommandLine, AGameOnAReadOnlyOrFullDiskPlaysAndSaysProgressIsNotSaved) {
    struct Case {
        const char* name;
        std::function<void(testsupport::ScratchDisk&)> setup;
        const char* said;
    };
    const Case cases[] = {
        {"read-only", [](testsupport::ScratchDisk& disk) { ASSERT_TRUE(disk.setReadOnly(true)); },
         "Progress will not be saved: no permission to write in "},
        {"full", [](testsupport::ScratchDisk& disk) { disk.fill(); }, "Progress cannot be saved: the disk is full."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDisk disk(512 * 1024);
        if (!disk.ok()) GTEST_SKIP() << disk.why();
        const std::string dir = (disk.path() / "data").string();
        ASSERT_EQ(run("--headless --frames 5 --data-dir " + dir).status, 0);
        ASSERT_EQ(run("--headless --frames 5 --data-dir " + dir).status, 0);
        c.setup(disk);
        Result r = run("--headless --frames 5 --data-dir " + dir);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
        Result prefs = run("--prefs --data-dir " + dir);
        EXPECT_EQ(prefs.status, 0) << prefs.out;
        EXPECT_NE(prefs.out.find("EASYLevel0Unlocked=1"), std::string::npos) << prefs.out;
    }
}
