// SIGTERM and SIGINT end a running game cleanly: the frame in progress finishes, the run ends
// with status 0 and says why, headless and in the window alike.

#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>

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

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct SignalCase {
    const char* name;
    int signal;
    bool window;
};

class QuitSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(QuitSignal, EndsTheRunCleanly) {
    const SignalCase& c = GetParam();
    if (c.window && !testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    testsupport::TempDir dir;
    const auto log = dir.file("game.log");
    const std::string dataDir = (dir.path() / "data").string();
    const std::string logArg = log;

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        // Software GL keeps allocations of its own until exit; leak reports about them are not ours.
        if (c.window) ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        if (c.window)
            ::execl(TANKER_BINARY, TANKER_BINARY, "--frames", "100000", "--data-dir", dataDir.c_str(), "--log",
                    logArg.c_str(), static_cast<char*>(nullptr));
        else
            ::execl(TANKER_BINARY, TANKER_BINARY, "--headless", "--frames", "10000000", "--data-dir", dataDir.c_str(),
                    "--log", logArg.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    // Wait until the game is playing frames (the menu has been built), then ask it to stop.
    for (int i = 0; i < 200 && readFile(log).find("AdMob sandbox started") == std::string::npos; ++i)
        std::this_thread::sleep_for(50ms);
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(::kill(child, c.signal), 0);

    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 200 && done == 0; ++i) {
        done = ::waitpid(child, &status, WNOHANG);
        if (done == 0) std::this_thread::sleep_for(50ms);
    }
    if (done == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the game did not end within ten seconds of the signal";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal instead of quitting";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string text = readFile(log);
    EXPECT_NE(text.find(c.signal == SIGINT ? "quitting on SIGINT" : "quitting on SIGTERM"), std::string::npos) << text;
    EXPECT_NE(text.find("ran "), std::string::npos) << "the run's last line is missing:\n" << text;
}

INSTANTIATE_TEST_SUITE_P(App, QuitSignal,
                         ::testing::Values(SignalCase{"HeadlessTerm", SIGTERM, false},
                                           SignalCase{"HeadlessInt", SIGINT, false},
                                           SignalCase{"WindowTerm", SIGTERM, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
