// The log stays readable whatever the game is fed: each line is bounded, and a line that comes
// again and again is written once with a count.

#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace log = engine::log;

// The lines come without their newline characters. A file that can't be opened gives an empty
// list.
std::vector<std::string> fileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Sends the log to a file for the test, and back to stderr after it.
struct LogToFile {
    testsupport::TempDir dir;
    // Built from the directory above, so the two must stay in this order.
    std::string path = dir.file("out.log");
    // A constructor can't return early, which GoogleTest's ASSERT macros need to do, so a failure
    // is only noted here.
    LogToFile() { EXPECT_TRUE(log::toFile(path)); }
    // The body of a destructor runs before the members are destroyed, so the log has left the file
    // before the temporary directory goes.
    ~LogToFile() { log::toStderr(); }
    std::vector<std::string> lines() {
        // Without the flush, lines that are still buffered would be missing from what is read
        // back.
        log::flush();
        return fileLines(path);
    }
};

TEST(Log, ALongTextIsCutWithAMarkerOnEveryLineAndInTheCount) {
    struct Case {
        std::string text;
        std::size_t longestLine;  // at most this many characters on a line
        const char* marker;       // empty: unchanged
    };
    const std::string huge(10'000'000, 'n');
    // Text of exactly the longest length passes unchanged and one character more brings the
    // marker, for which 40 extra characters are allowed. In the long level name, 12 + 10,000,000
    // characters less the 9,999,612 reported leave 400 that were kept.
    const Case cases[] = {
        {"a short line", 12, ""},
        {std::string(log::kMaxLineChars, 'x'), log::kMaxLineChars, ""},
        {std::string(log::kMaxLineChars + 1, 'x'), log::kMaxLineChars + 40, "... (1 more characters)"},
        {"level name: " + huge, log::kMaxLineChars + 40, "... (9999612 more characters)"},
        {"first\n" + huge + "\nlast", log::kMaxLineChars + 40, "more characters)\nlast"},
        {[] {
             std::string many;
             for (int i = 0; i < 100; ++i) many += "line " + std::to_string(i) + "\n";
             return many;
         }(),
         20, "line 39\n... (61 more lines)"},
    };
    for (const Case& c : cases) {
        // Only the start of the text goes into the trace, since a failure would otherwise print
        // millions of characters.
        SCOPED_TRACE(c.text.substr(0, 30));
        const std::string out = log::bounded(c.text);
        std::istringstream lines(out);
        std::size_t count = 0;
        for (std::string line; std::getline(lines, line); ++count) EXPECT_LE(line.size(), c.longestLine);
        // One more than the limit, because the marker that counts the dropped lines has a line of
        // its own.
        EXPECT_LE(count, log::kMaxLines + 1);
        if (!*c.marker)
            EXPECT_EQ(out, c.text);
        else
            EXPECT_NE(out.find(c.marker), std::string::npos) << out.substr(out.size() > 200 ? out.size() - 200 : 0);
    }
}

TEST(Log, WhatGoesOutAndWhatACaptureSeesIsBounded) {
    LogToFile file;
    log::Capture capture;
    log::error("Content", "levels/x.json: name: " + std::string(1'000'000, 'n'));
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_LE(capture.lines()[0].text.size(), log::kMaxLineChars + 40);
    const auto lines = file.lines();
    ASSERT_EQ(lines.size(), 1u);
    // The file's line may be longer than the captured text because it also carries the time, the
    // level and the tag.
    EXPECT_LE(lines[0].size(), log::kMaxLineChars + 80);
    EXPECT_NE(lines[0].find("[error] Content: levels/x.json: name: nnn"), std::string::npos);
}

TEST(Log, ALineRepeatedAtOnceIsWrittenOnceWithItsCount) {
    LogToFile file;
    log::Capture capture;
    // The first of the 390 is written at once and the other 389 are only counted. The count is
    // written when a different line comes, so the order of these calls decides what the file
    // holds.
    for (int i = 0; i < 390; ++i) log::warn("Menu", "the level 'x' is unavailable");
    log::info("Menu", "something else");
    log::info("Menu", "something else");
    // Ends the second run, whose count is in the singular. This kind of line is written without a
    // level or a tag.
    log::game("HH");
    std::vector<std::string> lines;
    // The file's lines carry the time first ("2027-01-02 07:21:37.123 ").
    for (const std::string& line : file.lines()) lines.push_back(line.substr(24));
    EXPECT_EQ(lines, (std::vector<std::string>{"[warning] Menu: the level 'x' is unavailable",
                                               "[warning] Menu: (repeated 389 times)", "[info] Menu: something else",
                                               "[info] Menu: (repeated 1 time)", "HH"}));
    EXPECT_EQ(capture.count("is unavailable"), 390) << "a capture sees every line";
}

}  // namespace
