// The game binary as a player or a script runs it.

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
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

TEST(CommandLine, AutoplayPlaysOneLevelAndEndsWithAJsonLine) {
    testsupport::TempDir d;
    const std::string dir = " --data-dir " + d.path().string() + " --log " + (d.path() / "log.txt").string();
    Result r = run("--headless --autoplay EASY:0" + dir);
    EXPECT_EQ(r.status, 0) << r.out;
    const auto last = r.out.find_last_of('{');
    ASSERT_NE(last, std::string::npos) << r.out;
    const std::string line = r.out.substr(last);
    for (const char* field : {"\"mode\":\"EASY\"", "\"level\":0", "\"result\":\"win\"", "\"stars\":", "\"coins\":",
                              "\"time_left\":", "\"sim_seconds\":", "\"wall_seconds\":"})
        EXPECT_NE(line.find(field), std::string::npos) << field << " in " << line;
    Result prefs = run("--headless --prefs --data-dir " + d.path().string());
    EXPECT_NE(prefs.out.find("EASYLevel1Unlocked=1"), std::string::npos) << "the win is stored";

    for (const char* bad : {"--autoplay EASY", "--autoplay MEDIUM:1", "--autoplay EASY:99", "--autoplay EASY:0 --autoplay-all"}) {
        Result b = run(std::string("--headless ") + bad + dir);
        EXPECT_EQ(b.status, 2) << bad << "\n" << b.out;
        EXPECT_NE(b.out.find("tanker-haul: "), std::string::npos) << bad;
    }
}
