// The ghost of the level's best run and its Settings switch, and a run that came through the
// menus, played again to the same end.

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/store/PreferenceStore.h"
#include "game/autopilot/Replay.h"
#include "game/gameplay/GhostTruck.h"
#include "game/gameplay/RunRecord.h"
#include "game/gameplay/RunRecorder.h"
#include "tests/game/ui/level/LevelRun.h"

#include <gtest/gtest.h>

using namespace game;
using leveltest::LevelRun;

namespace {

// A best run of EASY 1 in the data folder: a path straight ahead from the origin.
void KeepABestRun(const std::filesystem::path& dataDir) {
    RunRecord best;
    best.gameVersion = TANKER_VERSION;
    best.mode = LevelType::EASY;
    best.levelIndex = 0;
    best.result = "win";
    best.timeLeft = 50.0f;
    for (int i = 0; i < 100; ++i) best.poses.push_back({{0.0f, 0.0f, -static_cast<float>(i)}, {1, 0, 0, 0}});
    // The file is found by mode and index, the same pair StartEasyOne selects, so the level picks
    // this record up. An empty string is success. A failed ASSERT leaves only this helper, not the
    // test that called it.
    ASSERT_EQ(WriteRunRecord(BestRunFile(dataDir, LevelType::EASY, 0), best), "");
}

// Mode and level are chosen before loadScene because the gameplay scene reads them as it is built.
// The two frames let the requested load happen.
void StartEasyOne(LevelRun& r) {
    auto* levels = LevelsManager::Instance(r.world());
    AppDataManager::Instance(r.world())->currentGameMode = LevelType::EASY;
    levels->currentSelectedLevel = &levels->ListOf(LevelType::EASY)[0];
    r.world().loadScene("GamePlay");
    r.frames(2);
}

engine::SceneObject* Ghost(LevelRun& r) { return r.world().find(GhostTruck::kObjectName, true); }

}  // namespace

TEST(GhostSwitch, TheSettingsSwitchHidesTheGhostAtOnceAndForTheNextLevel) {
    LevelRun r{LevelRun::FromLevelSelect{}};
    // The record has to be on disk before the gameplay scene loads, or there would be no best run
    // to make a ghost from.
    KeepABestRun(r.dir.path());
    StartEasyOne(r);
    r.toHud();
    ASSERT_NE(Ghost(r), nullptr) << "a best run drives as a ghost";
    EXPECT_FALSE(Ghost(r)->children().empty()) << "it wears the truck's looks";
    EXPECT_TRUE(Ghost(r)->activeSelf());
    r.open(ZQScreenName::Settings);
    r.frames(3);
    r.closeAdverts();
    ASSERT_EQ(r.screen(), ZQScreenName::Settings);
    r.tap("Button_Ghost");
    // The fallback is the opposite of the expected value here and after the second tap, so a
    // switch that stored nothing would fail the check.
    EXPECT_EQ(r.prefs().getInt(GhostTruck::kShownKey, 1), 0);
    EXPECT_FALSE(Ghost(r)->activeSelf()) << "the running level's ghost goes at once";
    r.tap("Button_Ghost");
    EXPECT_EQ(r.prefs().getInt(GhostTruck::kShownKey, 0), 1);
    EXPECT_TRUE(Ghost(r)->activeSelf());
    // The third tap leaves the switch off, which the next level must respect.
    r.tap("Button_Ghost");
    r.tap("Button_Close");

    r.world().loadScene("GamePlay");
    r.frames(2);
    EXPECT_EQ(Ghost(r), nullptr) << "switched off, the next level has none";
}

TEST(GhostSwitch, ARunStartedFromTheMenusReplaysToTheSameHash) {
    LevelRun r;
    r.toHud();
    // The run drives 180 frames straight, 60 with Right held as well, and 60 with both keys
    // released.
    r.world().input().setKey(engine::Key::Up, true);
    r.seconds(3.0f);
    r.world().input().setKey(engine::Key::Right, true);
    r.seconds(1.0f);
    r.world().input().setKey(engine::Key::Up, false);
    r.world().input().setKey(engine::Key::Right, false);
    r.seconds(1.0f);
    // Leaving the gameplay scene ends the run unfinished, so its result is "stopped" and the
    // recorder has one ended run to hand over.
    r.world().loadScene("MainMenu");
    r.frames(2);
    RunRecorder* recorder = RunRecorder::Of(r.world());
    ASSERT_NE(recorder, nullptr);
    ASSERT_EQ(recorder->runsEnded(), 1);
    const RunRecord& rec = recorder->lastRun();
    EXPECT_EQ(rec.result, "stopped");
    ReplayOutcome again;
    PlayReplay({}, rec, again);
    EXPECT_TRUE(again.matches) << again.line.json();
    EXPECT_EQ(again.hash, rec.hash);
}
