// A won level is stored whole or not at all, whatever ends the game while it is being stored: a
// kill at any disk write of the level's end, or a quit (SIGTERM, Ctrl+C). The real binary runs
// under strace, which stops it at an exact system call of SQLite's (pwrite64 writes the pages,
// fdatasync makes them durable), counted the same way in every run of the same seed.

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Ran = testsupport::CommandResult;

Ran shell(const std::string& cmd) { return testsupport::runShell(cmd + " 2>/dev/null"); }

// The leak checker of a sanitizer build cannot run under a tracer and would fail the exit; leaks
// are looked for by the runs that are not traced.
const char* const kNoLeakCheck = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 ";

std::string game(const std::filesystem::path& data, const std::string& what = "--autoplay EASY:0") {
    return std::string(TANKER_BINARY) + " --headless --seed 7 " + what + " --data-dir " + data.string();
}

std::map<std::string, std::string> prefs(const std::filesystem::path& data) {
    std::map<std::string, std::string> out;
    std::istringstream lines(shell(std::string(TANKER_BINARY) + " --prefs --data-dir " + data.string()).out);
    for (std::string line; std::getline(lines, line);)
        if (auto eq = line.find('='); eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
    return out;
}

// Everything a win of EASY level 0 stores.
const char* const kWinKeys[] = {
    "COINS",        "LEVEL_SESSIONS", "EASYLevel0StarsAchieved", "EASYLevel0TimeCompleted", "EASYLevel1Unlocked",
    "NextEASYLevel"};

// Where the level's end falls among the game's disk calls, from a run traced to the end.
struct Trace {
    int pwritesBeforeWin = 0;                   // pwrite64 calls before the win was logged (its commit among them)
    int pwrites = 0;                            // in the whole run
    int syncsBeforeWin = 0;                     // fdatasync calls before the win was logged (the win's is the last)
    int syncsBeforeDrive = 0;                   // fdatasync calls before the first drive of the level was logged
    std::map<std::string, std::string> stored;  // what the finished run left
    std::string line;                           // what it printed
};

Trace traceOneWin(const std::filesystem::path& dir) {
    Trace t;
    const auto data = dir / "reference";
    const auto file = dir / "trace.txt";
    const Ran r = shell(std::string(kNoLeakCheck) + "strace -qq -s 300 -e trace=pwrite64,fdatasync,write -o " +
                        file.string() + " " + game(data) + " --log " + (dir / "reference.log").string());
    t.line = r.out;
    std::ifstream in(file);
    int pw = 0, fs = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find("pwrite64(") != std::string::npos) ++pw;
        if (line.find("fdatasync(") != std::string::npos) ++fs;
        if (line.find("level won with") != std::string::npos) {
            t.pwritesBeforeWin = pw;
            t.syncsBeforeWin = fs;
        }
        if (t.syncsBeforeDrive == 0 && line.find("Autopilot: drives to") != std::string::npos) t.syncsBeforeDrive = fs;
    }
    t.pwrites = pw;
    t.stored = prefs(data);
    return t;
}

std::string killAt(const std::string& call, int n, const std::string& signal) {
    return std::string(kNoLeakCheck) + "strace -qq -o /dev/null -e trace=" + call + " -e inject=" + call +
           ":signal=" + signal + ":when=" + std::to_string(n) + " ";
}

class WinCommit : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::straceWorks()) GTEST_SKIP() << "strace cannot trace here";
        ref = traceOneWin(dir.path());
        ASSERT_NE(ref.line.find(R"("result":"win")"), std::string::npos) << ref.line;
        ASSERT_GT(ref.pwritesBeforeWin, 2);
        ASSERT_GT(ref.syncsBeforeWin, ref.syncsBeforeDrive);
        for (const char* key : kWinKeys) ASSERT_TRUE(ref.stored.count(key)) << key;
    }
    testsupport::TempDir dir;
    Trace ref;
};

TEST_F(WinCommit, AKillAtAnyWriteOfTheLevelsEndLeavesAllOfTheWinOrNoneOfIt) {
    struct Kill {
        std::string call;
        int n;
    };
    std::vector<Kill> kills;
    // The last writes before the win was logged (the win's own commit, and what came just
    // before it), every write after it (the close), and the win's own sync.
    for (int n = ref.pwritesBeforeWin - 2; n <= ref.pwrites; ++n) kills.push_back({"pwrite64", n});
    kills.push_back({"fdatasync", ref.syncsBeforeWin});
    std::vector<std::future<std::map<std::string, std::string>>> runs;
    for (std::size_t i = 0; i < kills.size(); ++i)
        runs.push_back(std::async(std::launch::async, [&, i] {
            const auto data = dir.path() / ("killed" + std::to_string(i));
            shell(killAt(kills[i].call, kills[i].n, "KILL") + game(data));
            return prefs(data);
        }));
    int whole = 0, none = 0;
    for (std::size_t i = 0; i < kills.size(); ++i) {
        SCOPED_TRACE(kills[i].call + " " + std::to_string(kills[i].n));
        const auto stored = runs[i].get();
        int same = 0, absent = 0;
        std::string seen;
        for (const char* key : kWinKeys) {
            auto it = stored.find(key);
            same += it != stored.end() && it->second == ref.stored.at(key) ? 1 : 0;
            absent += it == stored.end() ? 1 : 0;
            seen += std::string(key) + "=" + (it == stored.end() ? "(none)" : it->second) + " ";
        }
        const int all = static_cast<int>(std::size(kWinKeys));
        EXPECT_TRUE(same == all || absent == all) << "half a win was stored: " << seen;
        whole += same == all ? 1 : 0;
        none += absent == all ? 1 : 0;
    }
    // The kills fell on both sides of the win's commit.
    EXPECT_GT(whole, 0);
    EXPECT_GT(none, 0);
}

TEST_F(WinCommit, AQuitWhileTheWinIsPaidOutKeepsTheCoinsItPrinted) {
    for (const char* signal : {"TERM", "INT"}) {
        SCOPED_TRACE(signal);
        const auto data = dir.path() / (std::string("quit-") + signal);
        const Ran r = shell(killAt("fdatasync", ref.syncsBeforeWin, signal) + game(data));
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(R"("result":"win")"), std::string::npos) << r.out;
        const auto at = r.out.find(R"("coins":)");
        ASSERT_NE(at, std::string::npos) << r.out;
        const int coins = std::stoi(r.out.substr(at + 8));
        const auto stored = prefs(data);
        ASSERT_TRUE(stored.count("COINS"));
        EXPECT_EQ(std::stoi(stored.at("COINS")), 500 + coins);
        EXPECT_EQ(stored.count("NextEASYLevel"), 1u);
    }
}

TEST_F(WinCommit, AQuitDuringTheLevelStopsItAsAQuitNotAFail) {
    for (const char* signal : {"TERM", "INT"}) {
        SCOPED_TRACE(signal);
        const auto data = dir.path() / (std::string("stop-") + signal);
        const Ran r = shell(killAt("fdatasync", ref.syncsBeforeDrive, signal) + game(data));
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(R"("result":"stopped")"), std::string::npos) << r.out;
        EXPECT_EQ(prefs(data).count("EASYLevel0StarsAchieved"), 0u);
    }
}

// A quit during --autoplay-all ends the whole run where it is: no more levels, none of the rest
// counted as lost, a summary that says it stopped, and status 0.
TEST(AutoplayAllQuit, StopsTheWholeRunAndSaysSo) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        testsupport::TempDir dir;
        const std::string data = (dir.path() / "data").string();
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            std::freopen("/dev/null", "w", stderr);
            ::execl(TANKER_BINARY, TANKER_BINARY, "--headless", "--autoplay-all", "--data-dir", data.c_str(),
                    static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        ::close(out[1]);
        FILE* in = ::fdopen(out[0], "r");
        ASSERT_NE(in, nullptr);
        std::vector<std::string> lines;
        std::array<char, 4096> buf{};
        // The quit comes as soon as the first level's line is out, while the next one plays.
        while (std::fgets(buf.data(), static_cast<int>(buf.size()), in)) {
            lines.emplace_back(buf.data());
            if (lines.size() == 1) ::kill(child, signal);
        }
        std::fclose(in);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal instead of stopping";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        ASSERT_GE(lines.size(), 2u);
        const std::string& summary = lines.back();
        EXPECT_NE(summary.find(R"("summary":true)"), std::string::npos) << summary;
        EXPECT_NE(summary.find(R"("stopped":true)"), std::string::npos) << summary;
        EXPECT_NE(summary.find(R"("failed":0,)"), std::string::npos) << summary;
        // The level under way when the quit came, at most, after the first: not the 29 others.
        EXPECT_LE(lines.size(), 3u);
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            EXPECT_EQ(lines[i].find(R"("result":"fail")"), std::string::npos) << lines[i];
    }
}

}  // namespace
