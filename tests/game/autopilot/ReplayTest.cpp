// Every level run is recorded, and a recording played again ends exactly as the run did: the
// autoplay's line and the drive hash. A ghost of the best run drives beside the player.

#include "engine/core/World.h"
#include "engine/platform/ads/AdMobSandbox.h"
#include "engine/platform/ads/IronSourceSandbox.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/UiTestDriver.h"
#include "game/ads/ZQAdsManager.h"
#include "game/autopilot/Autoplay.h"
#include "game/autopilot/Replay.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/GhostTruck.h"
#include "game/gameplay/RunRecord.h"
#include "game/gameplay/RunRecorder.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace game;

namespace {

nlohmann::json WithoutWallTime(const AutoplayLine& line) {
    auto j = nlohmann::json::parse(line.json());
    j.erase("wall_seconds");
    return j;
}

RunRecord ReadOrFail(const std::filesystem::path& file) {
    RunRecord r;
    const std::string problem = ReadRunRecord(file, r);
    EXPECT_EQ(problem, "") << file;
    return r;
}

// Plays EASY 1 in the level scene as a player: the gas pedal held on screen, the right arrow key
// for a while, a pause and a resume by their buttons, an advert that comes up and is closed by its
// button, then the game closes mid-level.
void DriveByHand(const std::filesystem::path& dataDir) {
    LaunchOptions o;
    o.dataDir = dataDir;
    o.scene = "GamePlay";
    o.level = std::pair{LevelType::EASY, 0};
    o.seed = 7;
    GameApp app(o);
    ASSERT_TRUE(app.start());
    engine::World& w = app.world();
    long frame = 0;
    bool paused = false, resumed = false, closed = false;
    app.runHeadless(900, [&] {
        ++frame;
        if (frame == 300) engine::ui::press(w, "Button_Throttle", 1);
        if (frame == 360) w.input().setKey(engine::Key::Right, true);
        if (frame == 430) w.input().setKey(engine::Key::Right, false);
        if (frame == 560) paused = engine::ui::tap(w, "Button_Pause");
        if (frame == 620) resumed = engine::ui::tap(w, "Button_Resume");
        if (frame == 450)
            if (auto* ads = ZQAdsManager::Instance(w)) ads->ShowInterstitial();
        if (frame == 490)
            for (engine::ads::AdSandbox* kit :
                 {static_cast<engine::ads::AdSandbox*>(w.service<engine::ads::AdMobSandbox>()),
                  static_cast<engine::ads::AdSandbox*>(w.service<engine::ads::IronSourceSandbox>())})
                if (kit && kit->fullScreen()) closed = kit->closeFullScreen();
        if (frame == 760) engine::ui::release(w, "Button_Throttle", 1);
        return false;
    });
    EXPECT_TRUE(paused && resumed) << "the pause and resume buttons could be reached";
    EXPECT_TRUE(closed) << "an advert came up and was closed";
}

}  // namespace

TEST(Replay, AnAutoplayRunIsRecordedAndItsReplayEndsTheSame) {
    // A FREE level other than the first: every FREE level shares progress index 0, but its replay
    // must be filed under, and play back, the one that was driven.
    for (const AutoplayTarget target : {AutoplayTarget{LevelType::EASY, 0}, AutoplayTarget{LevelType::FREE, 1}}) {
        SCOPED_TRACE(std::string(LevelTypeName(target.mode)) + " " + std::to_string(target.index));
        testsupport::TempDir dir;
        LaunchOptions o;
        o.dataDir = dir.path();
        o.seed = 3;
        AutoplayLine played;
        ASSERT_EQ(Autoplay(o, target, played), 0) << played.json();
        const RunRecord rec = ReadOrFail(LastRunFile(dir.path(), target.mode, target.index));
        EXPECT_EQ(rec.result, "win");
        EXPECT_FALSE(rec.steps.empty());
        EXPECT_TRUE(std::filesystem::exists(BestRunFile(dir.path(), target.mode, target.index)))
            << "a win is the first best";
        // Small: a few kB for a whole level.
        EXPECT_LT(std::filesystem::file_size(LastRunFile(dir.path(), target.mode, target.index)), 16u * 1024u);

        ReplayOutcome again;
        EXPECT_EQ(PlayReplay({}, rec, again), 0) << again.line.json();
        EXPECT_TRUE(again.matches);
        EXPECT_EQ(again.hash, rec.hash);
        EXPECT_EQ(WithoutWallTime(again.line), WithoutWallTime(played));
    }
}

TEST(Replay, AHandDrivenRunIsReplayedToTheSameHash) {
    testsupport::TempDir dir;
    DriveByHand(dir.path());
    const RunRecord rec = ReadOrFail(LastRunFile(dir.path(), LevelType::EASY, 0));
    EXPECT_EQ(rec.result, "stopped");
    bool gas = false, steered = false, tapped = false;
    for (const engine::DrivingInput& s : rec.steps) {
        gas = gas || s.throttle > 0.5f;
        steered = steered || s.steer > 0.1f;
    }
    bool held = false, closeButton = false;
    for (const RunRecord::Frame& f : rec.frames) {
        tapped = tapped || !f.pointers.empty();
        held = held || f.held;
        closeButton = closeButton || f.closes != 0;
    }
    EXPECT_TRUE(gas && steered && tapped) << "the pedal, the key and the taps were recorded";
    EXPECT_TRUE(held && closeButton) << "the advert's frames and its close button were recorded";

    ReplayOutcome again;
    PlayReplay({}, rec, again);
    EXPECT_TRUE(again.matches) << again.line.json();
    EXPECT_EQ(again.hash, rec.hash);
    EXPECT_EQ(again.line.result, "stopped");
    EXPECT_EQ(again.line.timeLeft, rec.timeLeft);

    // The replay follows the recording: another steering step ends elsewhere.
    RunRecord changed = rec;
    for (engine::DrivingInput& s : changed.steps)
        if (s.steer > 0.1f) s.steer = -s.steer;
    ReplayOutcome other;
    PlayReplay({}, changed, other);
    EXPECT_FALSE(other.matches);
    EXPECT_NE(other.hash, rec.hash);
}

TEST(Replay, TheGhostOfTheBestRunDrivesUnlessSwitchedOff) {
    testsupport::TempDir dir;
    auto ghostIn = [&dir](bool switchOn) {
        LaunchOptions o;
        o.dataDir = dir.path();
        o.scene = "GamePlay";
        o.level = std::pair{LevelType::EASY, 0};
        GameApp app(o);
        engine::World& w = app.world();
        w.service<engine::PreferenceStore>()->setInt(GhostTruck::kShownKey, switchOn ? 1 : 0);
        EXPECT_TRUE(app.start());
        app.runHeadless(400);
        engine::SceneObject* ghost = w.find(GhostTruck::kObjectName, true);
        return ghost && !ghost->children().empty() && ghost->activeInHierarchy();
    };
    EXPECT_FALSE(ghostIn(true)) << "no best run yet: no ghost";
    LaunchOptions o;
    o.dataDir = dir.path();
    AutoplayLine won;
    ASSERT_EQ(Autoplay(o, {LevelType::EASY, 0}, won), 0);
    EXPECT_TRUE(ghostIn(true));
    EXPECT_FALSE(ghostIn(false));
}

TEST(Replay, ARecordingWithTheGhostBesideReplaysWithoutIt) {
    testsupport::TempDir dir;
    LaunchOptions o;
    o.dataDir = dir.path();
    AutoplayLine first;
    ASSERT_EQ(Autoplay(o, {LevelType::EASY, 0}, first), 0);
    DriveByHand(dir.path());  // with the first run's ghost beside it
    const RunRecord rec = ReadOrFail(LastRunFile(dir.path(), LevelType::EASY, 0));
    ReplayOutcome again;
    PlayReplay({}, rec, again);
    EXPECT_TRUE(again.matches) << again.line.json();
    EXPECT_EQ(again.hash, rec.hash);
}

// However long the menus ran before the level (their clocks, draws and physics steps), the run
// replays from its own start.
TEST(Replay, ARunStartedAfterAnyNumberOfMenuFramesReplays) {
    for (int k : {0, 1, 2, 5, 30, 90}) {
        LaunchOptions o;
        GameApp app(o);
        app.start();
        app.runHeadless(k);
        engine::World& w = app.world();
        auto* levels = LevelsManager::Instance(w);
        AppDataManager::Instance(w)->currentGameMode = LevelType::EASY;
        levels->currentSelectedLevel = &levels->ListOf(LevelType::EASY)[0];
        w.loadSceneNow("GamePlay");
        long frame = 0;
        app.runHeadless(700, [&] {
            ++frame;
            if (frame == 300) w.input().setKey(engine::Key::Up, true);
            return false;
        });
        RunRecorder::Of(w)->close();
        RunRecord rec = RunRecorder::Of(w)->lastRun();
        ReplayOutcome again;
        PlayReplay({}, rec, again);
        EXPECT_TRUE(again.matches) << k << " menu frames";
        EXPECT_EQ(again.hash, rec.hash) << k << " menu frames";
    }
}
