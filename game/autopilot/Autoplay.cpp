#include "game/autopilot/Autoplay.h"

#include "engine/core/Log.h"
#include "engine/platform/QuitSignals.h"
#include "game/autopilot/Autopilot.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>

namespace game {

namespace {

// AutoplayAll() plays the modes in this order; a mode left out here is not played by it.
constexpr LevelType kModes[] = {LevelType::EASY, LevelType::HARD, LevelType::FREE};

}  // namespace

std::optional<AutoplayTarget> ParseAutoplayTarget(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::string mode = text.substr(0, colon);
    const std::string number = text.substr(colon + 1);
    if (number.empty() || number.size() > 6 || number.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    AutoplayTarget t;
    if (mode == "EASY")
        t.mode = LevelType::EASY;
    else if (mode == "HARD")
        t.mode = LevelType::HARD;
    else if (mode == "FREE")
        t.mode = LevelType::FREE;
    else
        return std::nullopt;
    t.index = std::stoi(number);
    return t;
}

std::optional<AutoplayDriver> ParseAutoplayDriver(const std::string& text) {
    if (text == "expert") return AutoplayDriver::Expert;
    if (text == "novice") return AutoplayDriver::Novice;
    return std::nullopt;
}

std::string AutoplayLine::json() const {
    nlohmann::json j;
    if (!driver.empty()) j["driver"] = driver;
    j["mode"] = mode;
    j["level"] = level;
    j["result"] = result;
    j["stars"] = stars;
    j["coins"] = coins;
    j["time_left"] = std::round(timeLeft * 100.0f) / 100.0f;
    j["sim_seconds"] = std::round(simSeconds * 1000.0) / 1000.0;
    j["wall_seconds"] = std::round(wallSeconds * 1000.0) / 1000.0;
    if (!problem.empty()) j["problem"] = problem;
    return j.dump();
}

int Autoplay(const LaunchOptions& options, const AutoplayTarget& target, AutoplayLine& line, bool window,
             AutoplayDriver driver) {
    line = {};
    if (driver == AutoplayDriver::Novice) line.driver = "novice";
    line.mode = LevelTypeName(target.mode);
    line.level = target.index;
    LaunchOptions o = options;
    o.headless = !window;
    // Only the outcome is printed: headless, nobody sees the frames.
    o.watched = window;
    GameApp app(o);
    app.start();
    engine::World& w = app.world();
    auto* levels = LevelsManager::Instance(w);
    auto* data = AppDataManager::Instance(w);
    LevelsList* list = levels ? &levels->ListOf(target.mode) : nullptr;
    if (!list || target.index < 0 || static_cast<std::size_t>(target.index) >= list->size()) {
        line.result = "error";
        line.problem = "there is no level " + std::to_string(target.index) + " in " + line.mode;
        return 2;
    }
    Level& level = (*list)[static_cast<std::size_t>(target.index)];
    if (std::string problem = CheckLevelFile(w, level); !problem.empty()) {
        line.result = "error";
        line.problem = problem;
        engine::log::error("Autoplay", problem);
        return 2;
    }
    data->currentGameMode = target.mode;
    levels->currentSelectedLevel = &level;
    // The wall clock times the level itself: from its scene's load to its end, not the game's start-up.
    const auto wallStart = std::chrono::steady_clock::now();
    w.loadSceneNow(data->SCENE_GAMEPLAY);
    Autopilot& pilot = StartAutopilot(w, 1);
    pilot.singleLevel = true;
    if (driver == AutoplayDriver::Novice)
        pilot.driveAsNovice(o.seed, static_cast<std::uint64_t>(static_cast<int>(target.mode)) * 1009ull +
                                        static_cast<std::uint64_t>(target.index) + 1ull);
    engine::Ref<Autopilot> ref(&pilot);
    const double simStart = w.time().unscaledTime;
    // Enough for the level's clock, a revive's worth and the screens around it.
    long limit = static_cast<long>((level.levelTime * 2.0f + 90.0f) * 60.0f);
    if (o.frames >= 0) limit = std::min(limit, o.frames);
    auto done = [&] { return !ref || ref->finished(); };
    if (window) {
        if (app.runWindow(limit, o.screenshot, done) < 0) app.runHeadless(limit, done);
    } else {
        app.runHeadless(limit, done);
    }
    line.simSeconds = w.time().unscaledTime - simStart;
    line.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    auto* gm = GameManager::Instance(w);
    if (ref && ref->result().done && ref->result().won) {
        line.result = "win";
        line.stars = ref->result().stars;
        line.coins = ref->result().coins;
        line.timeLeft = ref->result().timeLeft;
        // The win was stored whole when the win screen opened: nothing is left to wait for.
        return 0;
    }
    if (gm && gm->lastWin.stars > 0 && !gm->lastWin.midLevel) {
        // Won, and so stored, in the frame a quit ended before the autopilot looked.
        line.result = "win";
        line.stars = gm->lastWin.stars;
        line.coins = gm->lastWin.coins;
        line.timeLeft = gm->lastWin.timeLeft;
        return 0;
    }
    if (gm) line.timeLeft = gm->timer;
    // A quit (SIGTERM, Ctrl+C) is the player's choice, not a lost level.
    if (engine::quitSignalled()) {
        line.result = "stopped";
        return 0;
    }
    // Cut short by the command line's frame limit (a screenshot run) before the level ended.
    line.result = o.frames >= 0 && ref && !ref->finished() ? "stopped" : "fail";
    return 1;
}

int AutoplayAll(const LaunchOptions& options, std::ostream& out, bool window, AutoplayDriver driver) {
    int played = 0, won = 0, stars = 0, broken = 0, stopped = 0;
    double sim = 0.0, wall = 0.0;
    // The catalogue's sizes come from one game of its own, as the lists are loaded from content.
    std::size_t counts[std::size(kModes)] = {};
    {
        LaunchOptions o = options;
        o.headless = true;
        o.watched = false;
        GameApp probe(o);
        probe.start();
        if (auto* levels = LevelsManager::Instance(probe.world()))
            for (std::size_t m = 0; m < std::size(kModes); ++m) counts[m] = levels->ListOf(kModes[m]).size();
    }
    // A quit stops the whole run: the rest of the levels are not played, and are no failures.
    for (std::size_t m = 0; m < std::size(kModes); ++m) {
        const LevelType mode = kModes[m];
        if (engine::quitSignalled()) break;
        const std::size_t count = counts[m];
        for (std::size_t i = 0; i < count && !engine::quitSignalled(); ++i) {
            AutoplayLine line;
            const int status = Autoplay(options, {mode, static_cast<int>(i)}, line, window, driver);
            out << line.json() << std::endl;
            ++played;
            won += line.result == "win" ? 1 : 0;
            broken += status == 2 ? 1 : 0;
            stopped += line.result == "stopped" ? 1 : 0;
            stars += line.stars;
            sim += line.simSeconds;
            wall += line.wallSeconds;
        }
    }
    nlohmann::json summary;
    if (driver == AutoplayDriver::Novice) summary["driver"] = "novice";
    summary["summary"] = true;
    summary["levels"] = played;
    summary["won"] = won;
    summary["failed"] = played - won - broken - stopped;
    summary["not_playable"] = broken;
    summary["stopped"] = engine::quitSignalled();
    summary["stars"] = stars;
    summary["sim_seconds"] = std::round(sim * 1000.0) / 1000.0;
    summary["wall_seconds"] = std::round(wall * 1000.0) / 1000.0;
    out << summary.dump() << std::endl;
    if (engine::quitSignalled()) return 0;
    return won == played && played > 0 ? 0 : 1;
}

}  // namespace game
