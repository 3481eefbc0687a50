#pragma once
// The engine's log: tagged lines for the engine's own areas ("Store", "Physics", ...) and plain
// lines for the game, whose texts are the game's own and go out exactly as written.
// Lines go to stderr (or a file) and to any capture that a test has open.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Debug, Info, Warn, Error };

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
void silence();  // only captures receive lines (used by benchmarks)
// Writes out whatever the output still holds (before a process ends without unwinding).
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
