/*
 * Sets up a recorded run in a fresh app, lets the RunRecorder feed the frames back and compares
 * the two ends. The order counts: the app starts first, then settings, mode, level and the record
 * are put in place, and the gameplay scene loads last, so it begins with all of them. A bad level
 * index or a failed level check ends the run before that load with status 2 and the reason in both
 * the outcome and its line.
 */
#include "game/autopilot/Replay.h"

#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/GhostTruck.h"
#include "game/gameplay/LevelFile.h"
#include "game/gameplay/RunRecorder.h"

#include <chrono>
#include <memory>

namespace game {

namespace {

// No tolerance: a last-digit drift in simSeconds already counts as a different end. Wall time is
// left out, as it depends on the machine.
bool SameEnd(const RunRecord& a, const RunRecord& b) {
    return a.result == b.result && a.stars == b.stars && a.coins == b.coins && a.timeLeft == b.timeLeft &&
           a.hash == b.hash && a.simSeconds == b.simSeconds;
}

}  // namespace

int PlayReplay(const LaunchOptions& options, const RunRecord& record, ReplayOutcome& outcome, bool window) {
    outcome = {};
    AutoplayLine& line = outcome.line;
    line.mode = LevelTypeName(record.mode);
    line.level = record.levelIndex;
    outcome.recordedHash = record.hash;
    LaunchOptions o = options;
    o.headless = !window;
    o.dataDir.clear();  // in memory: a replay stores nothing
    // The launch options may name a scene or level of their own; both are replaced, so the app
    // comes up in the menu and the recorded level is loaded further down.
    o.scene = "MainMenu";
    o.level.reset();
    if (!record.frames.empty()) {
        // The window the run was played in, so the taps land where they did.
        const glm::vec2 size = record.frames.front().screen;
        // A recorded size outside these bounds is ignored and the window size from the options
        // stays: 1280 by 720 is taken over, 0 by 0 is not.
        if (size.x >= 320.0f && size.y >= 240.0f && size.x <= 7680.0f && size.y <= 4320.0f) {
            o.windowWidth = static_cast<int>(size.x);
            o.windowHeight = static_cast<int>(size.y);
        }
    }
    GameApp app(o);
    app.start();
    engine::World& w = app.world();
    auto* levels = LevelsManager::Instance(w);
    auto* data = AppDataManager::Instance(w);
    LevelsList* list = levels ? &levels->ListOf(record.mode) : nullptr;
    // The list is tested first because the last term dereferences it. With 10 levels, indexes 0 to
    // 9 pass.
    if (!list || record.levelIndex < 0 || static_cast<std::size_t>(record.levelIndex) >= list->size()) {
        line.result = "error";
        outcome.problem = line.problem = "there is no level " + std::to_string(record.levelIndex) + " in " + line.mode;
        return 2;
    }
    Level& level = (*list)[static_cast<std::size_t>(record.levelIndex)];
    if (std::string problem = CheckLevelFile(w, level); !problem.empty()) {
        line.result = "error";
        outcome.problem = line.problem = problem;
        return 2;
    }
    engine::PreferenceStore& store = Prefs(w);
    for (const RunRecord::Setting& s : record.settings) {
        if (s.isFloat)
            store.setFloat(s.key, s.real);
        else
            store.setInt(s.key, static_cast<int>(s.whole));
    }
    // Written after the recorded settings, so it wins over a recorded value under the same key.
    store.setInt(GhostTruck::kShownKey, 0);
    data->currentGameMode = record.mode;
    levels->currentSelectedLevel = &level;
    RunRecorder* recorder = RunRecorder::Of(w);
    // The recorder gets a copy, so the caller's record stays as it was for the comparison at the
    // end.
    recorder->replay(std::make_shared<RunRecord>(record));
    const auto wallStart = std::chrono::steady_clock::now();
    w.loadSceneNow(data->SCENE_GAMEPLAY);
    const long frames = static_cast<long>(record.frames.size());
    auto done = [recorder] { return recorder->runsEnded() > 0 || recorder->replayExhausted(); };
    // A negative answer from runWindow falls through to the headless run, which has the same frame
    // limit and the same test for being done.
    if (!window || app.runWindow(frames + 1, {}, done) < 0) app.runHeadless(frames + 1, done);
    recorder->close();
    line.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const RunRecord& end = recorder->lastRun();
    line.result = end.result;
    line.stars = end.stars;
    line.coins = end.coins;
    line.timeLeft = end.timeLeft;
    line.simSeconds = end.simSeconds;
    outcome.hash = end.hash;
    outcome.matches = SameEnd(end, record);
    if (!outcome.matches) {
        engine::log::warn("Replay",
                          "the replay ended otherwise than its recording: " + end.result + " against " + record.result);
        return 1;
    }
    return end.result == "fail" ? 1 : 0;
}

}  // namespace game
