// The game's desktop binary: parses the command line, picks the back ends and runs the game.
//
// Exit status: 0 after a run; 1 when the summary could not be written to standard output; 2 for
// a mistake on the command line (one line naming it, then the usage) or a content folder that
// cannot be used, found before anything starts.

#include "engine/core/Log.h"
#include "engine/platform/FrameWatchdog.h"
#include "engine/platform/QuitSignals.h"
#include "engine/core/World.h"
#include "engine/store/DataDir.h"
#include "engine/store/FolderLock.h"
#include "engine/store/OpenStore.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/AppDataManager.h"
#include "game/data/ContentFolder.h"
#include "game/data/ContentLoader.h"
#include "game/ui/framework/ZQScreenName.h"
#include "game/autopilot/Autoplay.h"
#include "game/autopilot/Autopilot.h"
#include "game/scenes/GameApp.h"

#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace {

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
};

// A validator whose own name stays out of the help, so values read as plain names ("--frames N").
CLI::Validator Check(std::function<std::string(const std::string&)> check) {
    return CLI::Validator([check = std::move(check)](std::string& v) { return check(v); }, "");
}

std::string NotEmpty(const std::string& v) { return v.empty() ? "must not be empty" : std::string(); }

// Only plain decimal digits: no sign, no hexadecimal or octal forms, nothing after the number.
template <class T>
std::optional<T> Decimal(const std::string& v) {
    if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    T out{};
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
    return out;
}

std::optional<game::QualityType> ParseQuality(std::string v) {
    for (char& c : v) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (v == "LOW") return game::QualityType::LOW;
    if (v == "MEDIUM") return game::QualityType::MEDIUM;
    if (v == "HIGH") return game::QualityType::HIGH;
    return std::nullopt;
}

// The names the scenes are registered under, from a world that only registers them.
std::string SceneList() {
    engine::World probe;
    game::RegisterGameScenes(probe);
    std::string list;
    for (const std::string& name : probe.sceneNames()) list += (list.empty() ? "" : ", ") + name;
    return list;
}

bool IsScene(const std::string& name) {
    engine::World probe;
    game::RegisterGameScenes(probe);
    return probe.hasScene(name);
}

// "1280x720": two plain decimals within the sizes a window may have; anything else (a sign, a
// number past an int, which sscanf would wrap round into range) is none.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& v) {
    const auto x = v.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    const auto w = Decimal<int>(v.substr(0, x));
    const auto h = Decimal<int>(v.substr(x + 1));
    if (!w || !h || *w < 320 || *h < 240 || *w > 7680 || *h > 4320) return std::nullopt;
    return std::pair{*w, *h};
}

const char* kTargetForm = "expected MODE:INDEX with MODE one of EASY, HARD, FREE";

// The names --open-screen takes: every screen but None.
std::string ScreenList() {
    std::string list;
    for (int i = 1; i < 64; ++i)
        if (auto name = game::ScreenNameFromInt(i)) list += (list.empty() ? "" : ", ") + std::string(game::ToString(*name));
    return list;
}

// A descriptor 0, 1 or 2 that the caller closed would be taken by the first file the game opens
// (the folder lock, the store), and the summary printed on "stdout" would land in it. Each closed
// one is opened on /dev/null before anything else is opened.
void OpenClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

// The log must never be written over the player's progress: the store or one of its side files.
bool IsStoreFile(const std::filesystem::path& log, const std::filesystem::path& dataDir) {
    std::error_code ec;
    const auto target = std::filesystem::weakly_canonical(std::filesystem::absolute(log, ec), ec);
    if (ec) return false;
    const std::string store = engine::kPrefsFileName;
    for (const std::string& name : {store, store + "-wal", store + "-shm", store + "-journal", store + ".last-good"}) {
        std::error_code e2;
        const auto file = std::filesystem::weakly_canonical(std::filesystem::absolute(dataDir / name, e2), e2);
        if (!e2 && file == target) return true;
    }
    return false;
}

// Only reads: no folder or store is created, nothing repaired, the last good copy left as it is,
// so it is safe while a game runs on the same folder.
int printPrefs(const std::filesystem::path& dataDir) {
    std::string why;
    auto store = engine::openStoreForListing(dataDir / engine::kPrefsFileName, why);
    if (!store) {
        std::cerr << "tanker-haul: cannot list the saved progress: " << why << '\n';
        return 1;
    }
    for (const auto& [key, value] : store->entries()) std::cout << key << '=' << value << '\n';
    return 0;
}

// What was printed must have reached standard output (a full disk, a closed pipe).
int Finish(int status) {
    std::cout.flush();
    if (std::cout.fail()) {
        std::cerr << "tanker-haul: could not write to standard output\n";
        return status == 0 ? 1 : status;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    OpenClosedStandardStreams();
    engine::installQuitSignals();
    CLI::App app{"Tanker Haul: drive a tanker truck through short timed levels.", "tanker-haul"};
    Args a;
    app.add_flag("--headless", a.headless, "Run without a window or audio device");
    app.add_flag("--autopilot", a.autopilot, "Let the autopilot play (headless runs print what happened)");
    app.add_option("--data-dir", a.dataDir, "Folder where the player's progress is stored")
        ->type_name("DIR")
        ->check(Check(NotEmpty));
    // Numbers are read here rather than by the parser, which would take "010" as octal.
    app.add_option_function<std::string>(
           "--frames", [&a](const std::string& v) { a.frames = Decimal<long>(v).value_or(-1); },
           "Run this many frames, then quit")
        ->type_name("N")
        ->check(Check([](const std::string& v) {
            auto n = Decimal<long>(v);
            return n && *n <= kMaxFrames ? std::string()
                                         : "expected a whole number of frames from 0 to " + std::to_string(kMaxFrames) +
                                               ", got '" + v + "'";
        }));
    app.add_flag("--prefs", a.prefs, "Print every stored value as KEY=VALUE, then exit");
    app.add_option_function<std::string>(
           "--seed", [&a](const std::string& v) { a.seed = Decimal<std::uint64_t>(v).value_or(0); },
           "Seed for the game's random draws")
        ->type_name("N")
        ->check(Check([](const std::string& v) {
            return Decimal<std::uint64_t>(v) ? std::string()
                                             : "expected a whole number from 0 to " +
                                                   std::to_string(std::numeric_limits<std::uint64_t>::max()) +
                                                   ", got '" + v + "'";
        }));
    app.add_option("--log", a.logFile, "Write the log to this file instead of stderr")
        ->type_name("FILE")
        ->check(Check(NotEmpty));
    app.add_option("--screenshot", a.screenshot, "With --frames in a window: save the last frame as a PNG")
        ->type_name("FILE")
        ->check(Check(NotEmpty));
    app.add_option("--content", a.contentDir, "Play with this content folder instead of the built-in one")
        ->type_name("DIR")
        ->check(Check(NotEmpty));
    app.add_option("--scene", a.scene, "Start in this scene (default MainMenu)")
        ->type_name("NAME")
        ->check(Check([](const std::string& v) {
            return IsScene(v) ? std::string() : "no scene '" + v + "' (known: " + SceneList() + ")";
        }));
    app.add_option_function<std::string>(
           "--quality", [&a](const std::string& v) { a.quality = ParseQuality(v); },
           "Graphics quality for this run only (not stored)")
        ->type_name("LOW|MEDIUM|HIGH")
        ->check(Check([](const std::string& v) {
            return ParseQuality(v) ? std::string() : "expected LOW, MEDIUM or HIGH, got '" + v + "'";
        }));
    auto targetCheck = Check([](const std::string& v) {
        return game::ParseAutoplayTarget(v) ? std::string() : std::string(kTargetForm) + ", got '" + v + "'";
    });
    CLI::Option* autoplay =
        app.add_option("--autoplay", a.autoplay, "Let the autopilot play one level, e.g. EASY:3 or FREE:0 (index from 0); "
                                                 "prints a JSON line; exit 0 win, 1 fail, 2 not playable")
            ->type_name("MODE:INDEX")
            ->check(targetCheck);
    CLI::Option* level = app.add_option("--level", a.level, "With --scene GamePlay: the level to play, e.g. HARD:9 (index from 0)")
                             ->type_name("MODE:INDEX")
                             ->check(targetCheck);
    app.add_flag("--autoplay-all", a.autoplayAll, "Let the autopilot play every level of every mode; a JSON line each")
        ->excludes(autoplay);
    app.add_option("--driver", a.driver, "Who drives for --autopilot, --autoplay and --autoplay-all: expert (default) or novice")
        ->type_name("expert|novice")
        ->check(Check([](const std::string& v) {
            return game::ParseAutoplayDriver(v) ? std::string() : "expected expert or novice, got '" + v + "'";
        }));
    app.add_flag("--developer", a.developer, "Show the developer aids (the main menu's add-coins button)");
    app.add_option("--open-screen", a.openScreen, "Open this menu screen at start (Garage, LevelSelect, Settings, ...)")
        ->type_name("NAME")
        ->check(Check([](const std::string& v) {
            const auto name = game::ScreenNameFromString(v);
            return name && *name != game::ZQScreenName::None ? std::string()
                                                              : "no screen '" + v + "' (known: " + ScreenList() + ")";
        }));
    app.add_option("--window", a.windowSize, "Window size in pixels, such as 1280x720")
        ->type_name("WxH")
        ->check(Check([](const std::string& v) {
            return ParseWindowSize(v) ? std::string()
                                      : "expected a size such as 1280x720 (320x240 to 7680x4320), got '" + v + "'";
        }));
    app.set_version_flag("--version", std::string("tanker-haul ") + TANKER_VERSION);

    auto usageError = [&app](const std::string& line) {
        std::cerr << "tanker-haul: " << line << "\n" << app.help();
        return 2;
    };
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return Finish(app.exit(e));
    } catch (const CLI::CallForVersion&) {
        std::cout << "tanker-haul " << TANKER_VERSION << '\n';
        return Finish(0);
    } catch (const CLI::ParseError& e) {
        return usageError(e.what());
    }

    std::filesystem::path dataDir = a.dataDir.empty() ? engine::defaultDataDir() : std::filesystem::path(a.dataDir);
    if (!a.logFile.empty() && IsStoreFile(a.logFile, dataDir))
        return usageError("--log: '" + a.logFile + "' is the store of the player's progress; choose another file");

    std::filesystem::path contentDir;
    if (!a.contentDir.empty()) {
        contentDir = a.contentDir;
        if (std::string problem = game::ContentFolderProblem(contentDir); !problem.empty())
            return usageError("--content: " + problem);
    } else if (!a.prefs) {
        contentDir = game::FindBuiltInContent(game::ExecutableDir());
        if (contentDir.empty()) {
            std::string tried;
            for (const auto& c : game::BuiltInContentCandidates(game::ExecutableDir()))
                tried += (tried.empty() ? "" : ", ") + c.string();
            std::cerr << "tanker-haul: the game's content folder was not found (looked in " << tried
                      << "); give one with --content DIR\n";
            return 2;
        }
    }

    // A level named on the command line must exist before anything is made for the run: its mode's
    // list is counted from the content (quietly; the game reports the catalogues' mistakes itself).
    for (const auto& [option, text] : {std::pair{autoplay, a.autoplay}, std::pair{level, a.level}}) {
        if (option->count() == 0 || a.prefs) continue;
        const auto target = game::ParseAutoplayTarget(text);
        engine::log::silence();
        const std::size_t count = game::ContentLoader(contentDir).loadLevels(target->mode).size();
        engine::log::toStderr();
        if (static_cast<std::size_t>(target->index) >= count) {
            const std::string mode = game::LevelTypeName(target->mode);
            return usageError(option->get_name() + ": there is no level " + std::to_string(target->index) + " in " + mode +
                              (count == 0 ? std::string(" (it has no levels)")
                                          : " (it has " + std::to_string(count) + ", 0 to " + std::to_string(count - 1) + ")"));
        }
    }

    if (!a.logFile.empty() && !engine::log::toFile(a.logFile)) {
        std::cerr << "tanker-haul: cannot write the log file '" << a.logFile << "'\n";
        return 2;
    }

    if (a.prefs) return Finish(printPrefs(dataDir));

    // Held until the game ends; a folder that cannot hold a lock cannot be written either.
    engine::FolderLock lock = engine::FolderLock::acquire(dataDir);
    if (lock.outcome() == engine::FolderLock::Outcome::Busy) {
        std::cerr << "tanker-haul: a game is already running with the data folder " << dataDir.string()
                  << "; close it first\n";
        return 3;
    }

    // Watches the frames of a windowed run from start to exit: a frame stuck in the graphics
    // driver is logged, and SIGTERM or Ctrl+C still end the run within two seconds.
    std::optional<engine::FrameWatchdog> watchdog;
    if (!a.headless) watchdog.emplace();

    game::LaunchOptions options;
    options.headless = a.headless;
    options.autopilot = a.autopilot;
    options.dataDir = dataDir;
    options.contentDir = contentDir;
    options.seed = a.seed;
    options.scene = a.scene;
    options.quality = a.quality;
    options.developer = a.developer;
    options.openScreen = a.openScreen;
    options.frames = a.frames;
    if (auto level = game::ParseAutoplayTarget(a.level)) options.level = std::pair{level->mode, level->index};
    options.screenshot = a.screenshot;
    if (auto size = ParseWindowSize(a.windowSize)) std::tie(options.windowWidth, options.windowHeight) = *size;

    if (autoplay->count() > 0 || a.autoplayAll) {
        const game::AutoplayDriver driver = game::ParseAutoplayDriver(a.driver).value_or(game::AutoplayDriver::Expert);
        if (a.autoplayAll) return game::AutoplayAll(options, std::cout, !a.headless, driver);
        auto target = game::ParseAutoplayTarget(a.autoplay);
        game::AutoplayLine line;
        const int status = game::Autoplay(options, *target, line, !a.headless, driver);
        if (status == 2 && !line.problem.empty()) std::cerr << "tanker-haul: " << line.problem << '\n';
        std::cout << line.json() << std::endl;
        return status;
    }

    game::GameApp game(options);
    if (!game.start()) {
        std::cerr << "tanker-haul: --level: there is no level " << a.level << '\n';
        return 2;
    }
    engine::Ref<game::Autopilot> pilot;
    if (a.autopilot) {
        pilot.reset(&game::StartAutopilot(game.world()));
        if (a.driver == "novice") pilot->driveAsNovice(a.seed);
    }
    auto pilotDone = [&pilot] { return pilot && pilot->finished(); };
    long frames = a.frames;
    long ran = -1;
    if (!a.headless) {
        ran = game.runWindow(frames, a.screenshot, pilotDone);
        if (ran < 0) engine::log::warn("App", "no window could be opened; playing headless instead");
    }
    if (ran < 0) {
        // Without a limit a headless run plays ten seconds, or a whole autopilot run (at most
        // ten minutes of game time).
        if (frames < 0) frames = a.autopilot ? 36000 : 600;
        ran = game.runHeadless(frames, pilotDone);
    }
    if (a.autopilot) {
        auto* app = game::AppDataManager::Instance(game.world());
        std::cout << "Autopilot: " << (pilot && pilot->finished() ? "finished" : "stopped") << " after " << ran
                  << " frames; levels won: " << (pilot ? pilot->levelsWon() : 0)
                  << "; coins: " << (app ? app->COINS() : 0) << "; scene: " << game.world().sceneName() << '\n';
    }
    engine::log::info("App", "ran " + std::to_string(ran) + " frames; last scene '" + game.world().sceneName() + "'");
    return Finish(0);
}
