// The game's desktop binary: parses the command line, picks the back ends and runs the game.

#include "engine/core/Log.h"
#include "engine/store/DataDir.h"
#include "engine/store/OpenStore.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/AppDataManager.h"
#include "game/scenes/Autopilot.h"
#include "game/scenes/GameApp.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

struct Args {
    bool headless = false;
    bool autopilot = false;
    std::string dataDir;
    long frames = -1;
    bool prefs = false;
    std::uint64_t seed = 0;
    std::string logFile;
    std::string screenshot;
    bool developer = false;
    std::string openScreen;
    std::string contentDir;
    std::string windowSize;
};

int printPrefs(const std::filesystem::path& dataDir) {
    auto store = engine::openStoreOrMemory(dataDir / engine::kPrefsFileName);
    for (const auto& [key, value] : store->entries()) std::cout << key << '=' << value << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Tanker Haul: drive a tanker truck through short timed levels.", "tanker-haul"};
    Args a;
    app.add_flag("--headless", a.headless, "Run without a window or audio device");
    app.add_flag("--autopilot", a.autopilot, "Let the autopilot play (headless runs print what happened)");
    app.add_option("--data-dir", a.dataDir, "Folder where the player's progress is stored")
        ->type_name("DIR");
    app.add_option("--frames", a.frames, "Run this many frames, then quit")
        ->type_name("N")
        ->check(CLI::Validator(
            [](std::string& v) {
                return (!v.empty() && v.find_first_not_of("0123456789") == std::string::npos) ? std::string()
                                                                                              : "expected a whole number of frames, got '" + v + "'";
            },
            "N"));
    app.add_flag("--prefs", a.prefs, "Print every stored value as KEY=VALUE, then exit");
    app.add_option("--seed", a.seed, "Seed for the game's random draws")->type_name("N");
    app.add_option("--log", a.logFile, "Write the log to this file instead of stderr")->type_name("FILE");
    app.add_option("--screenshot", a.screenshot, "With --frames in a window: save the last frame as a PNG")
        ->type_name("FILE");
    app.add_flag("--developer", a.developer, "Show the developer aids (the main menu's add-coins button)");
    app.add_option("--open-screen", a.openScreen, "Open this menu screen at start (Garage, LevelSelect, Settings, ...)")
        ->type_name("NAME");
    app.add_option("--content-dir", a.contentDir, "Folder of the game's content (levels, trucks, settings)")
        ->type_name("DIR");
    app.add_option("--window", a.windowSize, "Window size in pixels, such as 1280x720")
        ->type_name("WxH")
        ->check(CLI::Validator(
            [](std::string& v) {
                int w = 0, h = 0;
                char x = 0, rest = 0;
                return std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &rest) == 3 && (x == 'x' || x == 'X') && w >= 320 &&
                               h >= 240 && w <= 7680 && h <= 4320
                           ? std::string()
                           : "expected a size such as 1280x720 (320x240 to 7680x4320), got '" + v + "'";
            },
            "WxH"));
    app.set_version_flag("--version", std::string("tanker-haul ") + TANKER_VERSION);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion&) {
        std::cout << "tanker-haul " << TANKER_VERSION << '\n';
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "tanker-haul: " << e.what() << "\n" << app.help();
        return 2;
    }

    if (!a.logFile.empty() && !engine::log::toFile(a.logFile)) {
        std::cerr << "tanker-haul: cannot write the log file '" << a.logFile << "'\n";
        return 2;
    }

    std::filesystem::path dataDir = a.dataDir.empty() ? engine::defaultDataDir() : std::filesystem::path(a.dataDir);
    if (a.prefs) return printPrefs(dataDir);

    game::LaunchOptions options;
    options.headless = a.headless;
    options.autopilot = a.autopilot;
    options.dataDir = dataDir;
    options.seed = a.seed;
    options.developer = a.developer;
    options.openScreen = a.openScreen;
    if (!a.contentDir.empty()) options.contentDir = a.contentDir;
    if (!a.windowSize.empty()) {
        char x = 0;
        std::sscanf(a.windowSize.c_str(), "%d%c%d", &options.windowWidth, &x, &options.windowHeight);
    }

    game::GameApp game(options);
    game.start();
    engine::Ref<game::Autopilot> pilot;
    if (a.autopilot) pilot.reset(&game::StartAutopilot(game.world()));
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
        auto* app = game::AppDataManager::Instance();
        std::cout << "Autopilot: " << (pilot && pilot->finished() ? "finished" : "stopped") << " after " << ran
                  << " frames; levels won: " << (pilot ? pilot->levelsWon() : 0)
                  << "; coins: " << (app ? app->COINS() : 0) << "; scene: " << game.world().sceneName() << '\n';
    }
    engine::log::info("App", "ran " + std::to_string(ran) + " frames; last scene '" + game.world().sceneName() + "'");
    return 0;
}
