// The real binary plays a whole level in a window at each graphics quality, as a player meets it:
// the autopilot drives the first EASY level to its win while the window keeps drawing. The window
// says every few seconds which frame it has reached; a run whose frames stop coming fails at once,
// naming the last frame and what the watchdog saw it doing, instead of waiting out the limit.
//
// And a frame that never returns (stalled on purpose, as a stuck driver would) is logged once with
// what it was doing, and SIGTERM still ends the run within two seconds, with status 0.

#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The last "Window: frame N" the log holds, or 0.
long lastFrame(const std::string& log) {
    long last = 0;
    const std::string key = "Window: frame ";
    for (std::size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1))
        last = std::strtol(log.c_str() + at + key.size(), nullptr, 10);
    return last;
}

pid_t startGame(const std::vector<std::string>& args, const std::string& out, const char* stallFrame = nullptr) {
    pid_t child = ::fork();
    if (child != 0) return child;
    std::freopen(out.c_str(), "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    // Software GL keeps allocations of its own until exit; leak reports about them are not ours.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    if (stallFrame) ::setenv("TANKER_TEST_STALL_FRAME", stallFrame, 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(TANKER_BINARY));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(TANKER_BINARY, argv.data());
    std::_Exit(127);
}

// Waits for the child to end; false when it has not within the time given.
bool waitFor(pid_t child, std::chrono::milliseconds limit, int& status) {
    const auto until = Clock::now() + limit;
    while (Clock::now() < until) {
        if (::waitpid(child, &status, WNOHANG) == child) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

void killChild(pid_t child) {
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

class WindowLevel : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowLevel, TheFirstEasyLevelIsWonWhileFramesKeepComing) {
    if (!testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    testsupport::TempDir dir;
    const std::string log = dir.file("game.log"), out = dir.file("out.txt");
    // A smaller window than the default keeps a slow machine's frames coming at a pace that plays
    // the level in a few minutes; the driver freeze this guards against showed at every size.
    const pid_t child = startGame({"--quality", GetParam(), "--window", "800x450", "--autoplay", "EASY:0", "--data-dir",
                                   (dir.path() / "data").string(), "--log", log},
                                  out);
    ASSERT_GT(child, 0);
    // A slow machine draws fewer frames, and the game then runs slower than real time; what must
    // never happen is a minute without a single frame.
    const auto overall = Clock::now() + 15min;
    long frame = 0;
    auto lastProgress = Clock::now();
    int status = 0;
    bool ended = false;
    while (!ended) {
        ended = ::waitpid(child, &status, WNOHANG) == child;
        if (ended) break;
        const long now = lastFrame(readFile(log));
        if (now > frame) {
            frame = now;
            lastProgress = Clock::now();
        }
        if (Clock::now() - lastProgress > 60s || Clock::now() > overall) {
            killChild(child);
            const std::string text = readFile(log);
            FAIL() << "frames stopped coming after frame " << frame << " at " << GetParam() << "; the log ends:\n"
                   << text.substr(text.size() > 3000 ? text.size() - 3000 : 0);
        }
        std::this_thread::sleep_for(200ms);
    }
    ASSERT_TRUE(WIFEXITED(status)) << readFile(log);
    const std::string line = readFile(out);
    EXPECT_EQ(WEXITSTATUS(status), 0) << line;
    EXPECT_NE(line.find("\"result\":\"win\""), std::string::npos) << line;
    EXPECT_GT(frame, 0) << "the window never said which frame it had reached";
    EXPECT_NE(readFile(log).find("frames shown; slowest frame"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(App, WindowLevel, ::testing::Values("LOW", "MEDIUM", "HIGH"),
                         [](const auto& info) { return std::string(info.param); });

TEST(WindowWatchdog, AHangingFrameIsLoggedAndSigtermStillEndsTheRunWithinTwoSeconds) {
    if (!testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    testsupport::TempDir dir;
    const std::string log = dir.file("game.log");
    const pid_t child = startGame({"--frames", "100000", "--data-dir", (dir.path() / "data").string(), "--log", log},
                                  dir.file("out.txt"), "30");
    ASSERT_GT(child, 0);
    const auto until = Clock::now() + 120s;
    while (readFile(log).find("has taken more than 2.0 s") == std::string::npos && Clock::now() < until)
        std::this_thread::sleep_for(100ms);
    const std::string seen = readFile(log);
    ASSERT_NE(seen.find("frame 30 has taken more than 2.0 s; it is at: buffer swap (stalled on purpose)"),
              std::string::npos)
        << seen;

    ASSERT_EQ(::kill(child, SIGTERM), 0);
    int status = 0;
    const auto sent = Clock::now();
    if (!waitFor(child, 2000ms, status)) {
        killChild(child);
        FAIL() << "the game did not end within 2 s of SIGTERM while a frame hung";
    }
    EXPECT_LT(Clock::now() - sent, 2000ms);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal instead of quitting";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string text = readFile(log);
    // Logged once, however long the frame hangs.
    std::size_t reports = 0;
    for (std::size_t at = text.find("has taken more than"); at != std::string::npos;
         at = text.find("has taken more than", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << text;
    EXPECT_NE(text.find("did not end within 1.2 s of SIGTERM"), std::string::npos) << text;
}

}  // namespace

namespace {

// Whether the process has a handler for SIGTERM, read from the caught-signals mask in /proc.
bool catchesSigterm(pid_t pid, std::chrono::milliseconds patience) {
    const auto until = std::chrono::steady_clock::now() + patience;
    do {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigCgt:", 0) == 0 && (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1) & 1u))
                return true;
        }
        std::this_thread::sleep_for(5ms);
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

// SIGTERM at any moment of a windowed level, from start-up to the drive, ends the run within 2 s.
class WindowQuit : public ::testing::TestWithParam<int> {};

TEST_P(WindowQuit, SigtermEndsAHeavyLevelWithinTwoSeconds) {
    if (!testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    testsupport::TempDir dir;
    const std::string log = dir.file("game.log");
    const pid_t child = startGame(
        {"--quality", "HIGH", "--autoplay", "HARD:9", "--data-dir", (dir.path() / "data").string(), "--log", log},
        dir.file("out.txt"));
    ASSERT_GT(child, 0);
    // Count from the moment the game listens for the signal: on a loaded machine loading the
    // binary's libraries alone can take longer than the shortest wait, and a SIGTERM before main
    // ends the process the default way, which says nothing about the game.
    ASSERT_TRUE(catchesSigterm(child, 20s)) << "the game never installed its SIGTERM handler";
    std::this_thread::sleep_for(std::chrono::milliseconds(GetParam()));
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    int status = 0;
    if (!waitFor(child, 2000ms, status)) {
        killChild(child);
        FAIL() << "the game did not end within 2 s of SIGTERM, " << GetParam() << " ms after it started:\n"
               << readFile(log);
    }
    EXPECT_TRUE(WIFEXITED(status)) << "ended by the signal instead of quitting";
}

INSTANTIATE_TEST_SUITE_P(App, WindowQuit, ::testing::Values(200, 1500, 6000),
                         [](const auto& info) { return "After" + std::to_string(info.param) + "ms"; });

}  // namespace
