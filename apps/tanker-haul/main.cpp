// The game's desktop binary: parses the command line, picks the back ends and runs the game.
//
// Exit status: 0 after a run; 1 when the summary could not be written to standard output; 2 for
// a mistake on the command line (one line naming it, then the usage) or a content folder that
// cannot be used, found before anything starts.

#include "apps/tanker-haul/CommandLine.h"
#include "apps/tanker-haul/PrefsListing.h"
#include "apps/tanker-haul/StartChecks.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/FrameWatchdog.h"
#include "engine/platform/QuitSignals.h"
#include "engine/store/DataDir.h"
#include "engine/store/FolderLock.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/Autoplay.h"
#include "game/autopilot/Replay.h"
#include "game/data/AppDataManager.h"
#include "game/scenes/GameApp.h"

#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <optional>
#include <string>

namespace {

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

// What was printed must have reached standard output (a full disk, a closed pipe).
int Finish(int status) {
    // Output is buffered, so a failed write may show only once the buffer is flushed; a test
    // before this line could miss it.
    std::cout.flush();
    if (std::cout.fail()) {
        std::cerr << "tanker-haul: could not write to standard output\n";
        // An earlier failure keeps its own status: 2 stays 2, while 0 becomes 1.
        return status == 0 ? 1 : status;
    }
    return status;
}

// --autoplay and --autoplay-all: the autopilot plays and each level's line is printed.
int RunAutoplay(const cmdline::Args& a, const game::LaunchOptions& options) {
    const game::AutoplayDriver driver = game::ParseAutoplayDriver(a.driver).value_or(game::AutoplayDriver::Expert);
    if (a.autoplayAll) return game::AutoplayAll(options, std::cout, !a.headless, driver);
    auto target = game::ParseAutoplayTarget(a.autoplay);
    game::AutoplayLine line;
    const int status = game::Autoplay(options, *target, line, !a.headless, driver);
    if (status == 2 && !line.problem.empty()) std::cerr << "tanker-haul: " << line.problem << '\n';
    std::cout << line.json() << std::endl;
    return status;
}

// --replay FILE: the recorded run played again, its line printed. A file that is no replay of
// this game's version is one line and status 2, as any other argument that cannot be used.
int RunReplay(const cmdline::Args& a, const game::LaunchOptions& options) {
    game::RunRecord record;
    if (std::string problem = game::ReadRunRecord(a.replay, record); !problem.empty()) {
        std::cerr << "tanker-haul: --replay: " << a.replay << " " << problem << '\n';
        return 2;
    }
    game::ReplayOutcome outcome;
    const int status = game::PlayReplay(options, record, outcome, !a.headless);
    if (status == 2) {
        std::cerr << "tanker-haul: --replay: " << a.replay << ": " << outcome.problem << '\n';
        return 2;
    }
    if (!outcome.matches)
        std::cerr << "tanker-haul: --replay: " << a.replay << " ended otherwise than it was recorded\n";
    std::cout << outcome.line.json() << std::endl;
    return Finish(status);
}

// The game itself: in a window when one opens, else headless; the autopilot drives when asked.
int RunGame(const cmdline::Args& a, const game::LaunchOptions& options) {
    game::GameApp game(options);
    if (!(a.headless ? game.start() : game.startWithWindow())) {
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

}  // namespace

// An exception that reaches here is a bug: it ends the run through std::terminate, with its
// message and a core, rather than being caught and turned into an ordinary exit status.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
    OpenClosedStandardStreams();
    engine::installQuitSignals();
    CLI::App app{"Tanker Haul: drive a tanker truck through short timed levels.", "tanker-haul"};
    cmdline::Args a;
    const cmdline::Declared declared = cmdline::DeclareOptions(app, a);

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
    std::filesystem::path contentDir;
    if (int status = cmdline::CheckBeforeStart(a, declared, dataDir, contentDir, usageError); status != 0)
        return status;

    if (!a.logFile.empty() && !engine::log::toFile(a.logFile)) {
        std::cerr << "tanker-haul: cannot write the log file '" << a.logFile << "'\n";
        return 2;
    }

    if (a.prefs) return Finish(cmdline::PrintPrefs(dataDir));
    // A replay plays in memory: it takes no lock and touches nothing in the data folder.
    if (!a.replay.empty()) {
        std::optional<engine::FrameWatchdog> replayWatchdog;
        if (!a.headless) replayWatchdog.emplace();
        return RunReplay(a, cmdline::LaunchOptionsFrom(a, dataDir, contentDir));
    }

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

    const game::LaunchOptions options = cmdline::LaunchOptionsFrom(a, dataDir, contentDir);
    if (declared.autoplay->count() > 0 || a.autoplayAll) return RunAutoplay(a, options);
    return RunGame(a, options);
}
