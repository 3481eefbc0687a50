// --replay as a player runs it: a recorded autoplay run played again by the real binary prints
// the same line, and a file that cannot be played is one line naming it, status 2.

#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// The shell's timeout stops a hung game after 120 seconds and kills it five seconds later if it is
// still there, so a hang comes back as a non-zero status instead of blocking the suite. With
// withErrors false, stderr is dropped and the output holds stdout alone.
testsupport::CommandResult run(const std::string& args, bool withErrors = true) {
    return testsupport::runShell("timeout --kill-after=5 120 " + std::string(TANKER_BINARY) + " " + args +
                                 (withErrors ? " 2>&1" : " 2>/dev/null"));
}

// Parses from the last opening brace to the end of the output, so the object must be flat and
// nothing but whitespace may follow it. Without a brace the result is null, and bad JSON gives a
// discarded value instead of throwing. wall_seconds is taken out because it differs between runs
// of the same drive.
nlohmann::json LastLine(const std::string& out) {
    const auto at = out.find_last_of('{');
    if (at == std::string::npos) return {};
    auto j = nlohmann::json::parse(out.substr(at), nullptr, false);
    if (j.is_object()) j.erase("wall_seconds");
    return j;
}

}  // namespace

TEST(ReplayCommand, ARecordedAutoplayRunPlaysAgainToTheSameLine) {
    testsupport::TempDir d;
    const std::string data = d.path().string();
    const auto played = run("--headless --seed 5 --autoplay EASY:1 --data-dir " + data, false);
    ASSERT_EQ(played.status, 0) << played.out;
    const std::string file = data + "/replays/EASY-1-last.replay";
    ASSERT_TRUE(std::filesystem::exists(file));
    // Played in another folder: the replay needs nothing of the player's.
    testsupport::TempDir elsewhere;
    const auto again = run("--headless --replay " + file + " --data-dir " + elsewhere.path().string(), false);
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(LastLine(again.out), LastLine(played.out)) << again.out << "\n" << played.out;
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path())) << "a replay stores nothing";
}

TEST(ReplayCommand, AFileThatCannotBePlayedIsOneLineNamingIt) {
    testsupport::TempDir d;
    const std::string data = d.path().string();
    ASSERT_EQ(run("--headless --autoplay EASY:0 --data-dir " + data, false).status, 0);
    const std::string good = data + "/replays/EASY-0-last.replay";
    std::ifstream in(good, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Keeps the fixed offsets below, byte 11 and the tenth byte from the end, inside the file.
    ASSERT_GT(bytes.size(), 40u);
    struct Case {
        const char* name;
        std::string content;
        const char* says;
    };
    std::string otherVersion = bytes;
    // Whatever the digit was, it changes: a 1 becomes 9, and a 9 becomes 8.
    otherVersion[11] = otherVersion[11] == '9' ? '8' : '9';  // the version's first digit
    std::string flipped = bytes;
    // XOR with a non-zero mask always alters the byte, while the file keeps its length.
    flipped[bytes.size() - 10] = static_cast<char>(flipped[bytes.size() - 10] ^ 0x21);
    const Case cases[] = {
        {"cut.replay", bytes.substr(0, bytes.size() / 2), "is cut short"},
        {"other.replay", otherVersion, "was recorded by version"},
        {"flipped.replay", flipped, "is damaged"},
        {"text.replay", "hello", "is"},
    };
    for (const Case& c : cases) {
        const std::string file = (d.path() / c.name).string();
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the game reads it.
        std::ofstream(file, std::ios::binary) << c.content;
        const auto r = run("--headless --replay " + file);
        EXPECT_EQ(r.status, 2) << c.name << "\n" << r.out;
        // rfind from position 0 can match only at the very start, so nothing may be printed ahead
        // of the message.
        EXPECT_EQ(r.out.rfind("tanker-haul: --replay: " + file + " ", 0), 0u) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << "one line: " << r.out;
    }
    const auto missing = run("--headless --replay " + data + "/none.replay");
    EXPECT_EQ(missing.status, 2) << missing.out;
}

// A short run left mid-level, played again in the window: the same end as headless.
TEST(ReplayCommand, PlaysInTheWindowToTheSameEnd) {
    if (!testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    testsupport::TempDir d;
    const std::string data = d.path().string();
    ASSERT_EQ(run("--headless --scene GamePlay --level EASY:0 --frames 150 --data-dir " + data, false).status, 0);
    const std::string file = data + "/replays/EASY-0-last.replay";
    const auto headless = run("--headless --replay " + file);
    EXPECT_EQ(headless.status, 0) << headless.out;
    const auto window = run("--replay " + file);
    EXPECT_EQ(window.status, 0) << window.out;
    EXPECT_EQ(window.out.find("ended otherwise"), std::string::npos) << window.out;
    EXPECT_EQ(LastLine(window.out), LastLine(headless.out)) << window.out;
    // Two runs that went wrong alike would still match each other, so the expected end is also
    // checked by name.
    EXPECT_EQ(LastLine(window.out).value("result", ""), "stopped");
}
