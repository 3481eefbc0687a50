#pragma once
// Plays levels with the autopilot from the command line: one level ("EASY:3", "FREE:0") or every
// level of every mode, each in a fresh game on the same store, so progress is kept as a real run
// keeps it. Each level gives one JSON line.

#include "game/data/LevelType.h"
#include "game/scenes/GameApp.h"

#include <optional>
#include <ostream>
#include <string>

namespace game {

struct AutoplayTarget {
    LevelType mode = LevelType::EASY;
    int index = 0;
};

// "EASY:3" -> {EASY, 3}; none for anything else (the mode's name, a colon, a whole number).
std::optional<AutoplayTarget> ParseAutoplayTarget(const std::string& text);

// Who drives: the expert autopilot, or a new player (NoviceDriver) whose slips come from the seed.
enum class AutoplayDriver { Expert, Novice };
// "expert" or "novice"; none for anything else.
std::optional<AutoplayDriver> ParseAutoplayDriver(const std::string& text);

struct AutoplayLine {
    std::string mode;
    int level = 0;
    std::string driver;  // "novice" for a new player's run; empty for the expert (not written)
    std::string result;  // "win", "fail", "stopped" (at the frame limit) or "error"
    int stars = 0;
    int coins = 0;
    float timeLeft = 0.0f;
    double simSeconds = 0.0;
    double wallSeconds = 0.0;
    std::string problem;  // why a level could not be played
    std::string json() const;
};

// Plays one level. Exit status as the command line gives it: 0 won, 1 lost, 2 not playable.
// The novice is the player of the options' seed; its slips come from that and the level.
int Autoplay(const LaunchOptions& options, const AutoplayTarget& target, AutoplayLine& line, bool window = false,
             AutoplayDriver driver = AutoplayDriver::Expert);
// Plays every level, writing a line per level and a summary line. 0 only when every level was won.
int AutoplayAll(const LaunchOptions& options, std::ostream& out, bool window = false,
                AutoplayDriver driver = AutoplayDriver::Expert);

}  // namespace game
