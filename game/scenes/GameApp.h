#pragma once
// The game as an application: it builds the world, installs the back ends that fit the run
// (window or headless), registers the scenes and runs frames. The desktop binary and the tests'
// end-to-end runs both go through it, so they play the same game.

#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/LevelType.h"
#include "game/data/QualityType.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace engine {
class PreferenceStore;
class Window;
}  // namespace engine

namespace game {

struct LaunchOptions {
    bool headless = true;
    // False for a headless run whose frames nobody looks at (the autopilot's plays, which print
    // only the outcome): the world skips what only the picture needs (World::watched). A window
    // run is always watched.
    bool watched = true;
    bool autopilot = false;
    std::filesystem::path dataDir;     // where the store lives; empty: in memory only
    std::filesystem::path contentDir;  // empty: the built-in content folder (ContentFolder.h)
    std::uint64_t seed = 0;
    std::string scene = "MainMenu";      // the scene the game starts in
    std::optional<QualityType> quality;  // this run's graphics quality, not stored
    bool developer = false;              // shows the developer aids
    std::string openScreen;              // a menu screen to open at start, by name ("Garage")
    int windowWidth = 1280;              // the window's size in pixels
    int windowHeight = 720;
    // For runs that keep their own frame loop (autoplay): a frame limit (negative: none) and a
    // PNG that receives the last frame drawn in the window.
    long frames = -1;
    std::filesystem::path screenshot;
    // The level a run started in "GamePlay" plays, when none was chosen through the menus.
    std::optional<std::pair<LevelType, int>> level;
};

class GameApp {
public:
    explicit GameApp(LaunchOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    engine::World& world() { return world_; }
    const LaunchOptions& options() const { return options_; }

    // Loads the first scene (LaunchOptions::scene). A run that starts in "GamePlay" plays
    // LaunchOptions::level, or else the player's next EASY level. False when that level does not exist.
    bool start();
    // For a window run: opens the window while start() builds the first scene on a helper
    // thread, so the game's own setup (store, content, scene) costs no more time than the display
    // and graphics driver take to open a window anyway. False when start() was (the level does
    // not exist); when no window opens, the scene is built all the same and runWindow returns -1.
    bool startWithWindow();
    // Runs frames of 1/60 s without a window until `frames` have run (negative: until the game
    // asks to quit) or `until` answers true. Returns the number of frames run.
    long runHeadless(long frames, const std::function<bool()>& until = {});
    // Opens the window and plays until the player quits or `frames` have run (negative: no
    // limit). A screenshot path, when given, receives the last frame drawn, also when `until` or
    // a quit ends the run before its frames. Returns -1 when no window could be opened.
    long runWindow(long frames, const std::filesystem::path& screenshot = {}, const std::function<bool()>& until = {});

private:
    void installServices();
    std::unique_ptr<engine::Window> openWindow(std::function<void()> videoStarted = {}) const;
    // Whether another frame runs; a quit signal becomes the world's quit request here.
    bool keepRunning(long frames, long ran, const std::function<bool()>& until);

    LaunchOptions options_;
    engine::World world_;
    // What the start stores (the first truck owned, the first levels unlocked: written partly as
    // the managers are made, partly on the first frame) is one commit, made when the first frame
    // ends; the first launch is never half stored.
    std::unique_ptr<engine::PreferenceStore::Batch> startBatch_;
    engine::Event<>::Id startBatchEnd_ = 0;
    // A headless run's silent stand-ins of the sounds (seconds of zeroes the managers play) are
    // filled on a helper thread while the store opens and the content is read; the first scene
    // waits for them only if they are not done by then.
    std::future<void> silentSounds_;
    std::filesystem::path contentDir_;        // where the pictures are read from (the game's content)
    std::unique_ptr<engine::Window> window_;  // opened by startWithWindow, else by runWindow
    bool windowTried_ = false;
};

// Registers "MainMenu", "GamePlay", "Demo_Main" and "Demo_Temp" on a world.
void RegisterGameScenes(engine::World& world);

}  // namespace game
