#pragma once
// The engine's log: tagged lines for the engine's own areas ("Store", "Physics", ...) and plain
// lines for the game, whose texts are the game's own and go out exactly as written.
// Lines go to stderr (or a file) and to any capture that a test has open.
//
// A log must stay readable whatever the game is fed, so every line is bounded: a text quotes at
// most kMaxLineChars characters on each of at most kMaxLines lines, the rest cut with a marker
// saying how much was left out. And a line written again (same level, area and text) within
// kRepeatSpan of its first writing goes out once, followed by "(repeated N times)" when a
// different line comes, the span is over, or the log ends. Captures see every line (bounded).

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Debug, Info, Warn, Error };

constexpr std::size_t kMaxLineChars = 400;
constexpr std::size_t kMaxLines = 40;
constexpr std::chrono::seconds kRepeatSpan{10};

// The text as it is logged: each line cut to kMaxLineChars, at most kMaxLines of them.
std::string bounded(std::string_view text);

struct Line {
    Level level;
    std::string area;  // empty for the game's own lines
    std::string text;
};

void debug(std::string_view area, std::string_view text);
void info(std::string_view area, std::string_view text);
void warn(std::string_view area, std::string_view text);
void error(std::string_view area, std::string_view text);

// A line of the game's own, written as it stands (for example "ZQ LOG ..." or "HH").
void game(std::string_view text);

void write(Level level, std::string_view area, std::string_view text);

// Where lines go besides captures. By default stderr at info level.
void toStderr(Level minimum = Level::Info);
bool toFile(const std::string& path, Level minimum = Level::Info);  // false when the file cannot be opened
void silence();                                                     // only captures receive lines (used by benchmarks)
// Writes out a pending "(repeated N times)" and whatever the output still holds (also before a
// process ends without unwinding).
void flush();

// Collects every line written while it lives; tests read lines() or ask contains().
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    int count(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    friend void write(Level, std::string_view, std::string_view);
    std::vector<Line> lines_;
};

}  // namespace engine::log
