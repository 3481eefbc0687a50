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
    for (const char* args : {"--bogus", "--frames x", "--frames -3", "--seed nope", "--data-dir", "--window 12x", "--window 100x100",
                             "--window 1280x720x3", "--open-screen"}) {
        Result r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out.rfind("tanker-haul: ", 0), 0u) << args << "\n" << r.out;
        EXPECT_NE(r.out.find("Usage:"), std::string::npos) << args;
    }
}

TEST(CommandLine, TheDeveloperOptionAndAStartScreenRunHeadless) {
    testsupport::TempDir d;
    Result r = run("--headless --frames 20 --developer --open-screen Garage --data-dir " + d.path().string());
    EXPECT_EQ(r.status, 0) << r.out;
    Result unknown = run("--headless --frames 20 --open-screen NoSuchScreen --data-dir " + d.path().string());
    EXPECT_EQ(unknown.status, 0);
    EXPECT_NE(unknown.out.find("there is no screen named 'NoSuchScreen'"), std::string::npos) << unknown.out;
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
    const auto content = testsupport::playableContent(d.path());
    Result r = run("--headless --autopilot --data-dir " + d.path().string() + " --content-dir " + content.string());
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Autopilot: finished"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("levels won: 1"), std::string::npos);
}
