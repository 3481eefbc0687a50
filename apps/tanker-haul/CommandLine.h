#pragma once
// The binary's command line: every flag and option, how each value is read and checked as it is
// parsed, and the launch options a parsed line asks for.

#include "game/data/QualityType.h"
#include "game/scenes/GameApp.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace cmdline {

// Frames a run may be asked for: over two days of play at 60 frames a second.
constexpr long kMaxFrames = 10'000'000;

struct Args {
    bool headless = false;
    bool autopilot = false;
    std::string dataDir;
    long frames = -1;
    bool prefs = false;
    std::uint64_t seed = 0;
    std::string logFile;
    std::string screenshot;
    std::string contentDir;
    std::string scene = "MainMenu";
    std::optional<game::QualityType> quality;
    std::string autoplay;
    bool autoplayAll = false;
    std::string driver = "expert";
    bool developer = false;
    std::string openScreen;
    std::string windowSize;
    std::string level;
    std::string replay;  // a recorded run to play again
};

// The options that later checks ask whether they were given.
struct Declared {
    CLI::Option* autoplay = nullptr;
    CLI::Option* level = nullptr;
};

// Declares every flag and option on `app`; each writes what it reads into `args`. A value that
// fails its check makes the parse throw, naming the option and what it expected.
Declared DeclareOptions(CLI::App& app, Args& args);

// "1280x720": two plain decimals within the sizes a window may have; anything else (a sign, a
// number past an int, which sscanf would wrap round into range) is none.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& v);

// What the game is started with, from a line that parsed and passed the checks.
game::LaunchOptions LaunchOptionsFrom(const Args& args, const std::filesystem::path& dataDir,
                                      const std::filesystem::path& contentDir);

}  // namespace cmdline
