// End to end: the real "GamePlay" scene with a chosen level and truck, run through the frame loop.
// The truck is only ever driven through its driving controls.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/DrivingControls.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehiclePhysics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/UiTree.h"
#include "game/autopilot/Autopilot.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelHandler.h"
#include "game/gameplay/TruckController.h"
#include "game/gameplay/TruckEffects.h"
#include "game/scenes/GameApp.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/framework/RefusalFeedback.h"
#include "game/ui/level/PadPointer.h"
#include "game/ui/level/Screen_GameplayHUD.h"
#include "game/ui/level/Screen_LevelWin.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

using namespace game;

namespace {

// The first EASY level whose file has a fuel station.
int EasyLevelWithFuel() {
    const auto catalogue = nlohmann::json::parse(std::ifstream(testsupport::sourceDir() / "content/levels/easy.json"));
    for (std::size_t i = 0; i < catalogue["levels"].size(); ++i) {
        const auto file = nlohmann::json::parse(std::ifstream(
            testsupport::sourceDir() / "content" / catalogue["levels"][i]["levelPrefab"].get<std::string>()));
        if (file.contains("fuelStation")) return static_cast<int>(i);
    }
    ADD_FAILURE() << "no EASY level has a fuel station";
    return 0;
}

// A straight test road running north past the spawn, with whatever stands on or beside it. Solid
// scenery keeps 4 m clear of the road, so a wall across the way or scenery behind the truck
// stands past one of the road's ends (from and to are its ends' z).
std::string StraightLevel(const std::string& extra, int from = 180, int to = -180) {
    return R"({"format": 1, "name": "Test Strip", "place": "depot",
      "ground": {"size": [200, 400]}, "spawn": {"position": [0, 150], "heading": 0},
      "finishCamera": {"position": [20, 14, 0], "lookAt": [0, 0, 0]},
      "currentLoader": "OilTanker", "totalPathNumber": 2,
      "points": [{"action": "load", "marker": "pad", "position": [0, -60], "heading": 0},
                 {"action": "finish", "marker": "pad", "position": [0, -120], "heading": 0}],
      "instructionText": ["Load", "Finish"],
      "roads": [{"from": [0, )" +
           std::to_string(from) + R"(], "to": [0, )" + std::to_string(to) + R"(], "width": 12}])" + extra + "}";
}

struct LevelRun {
    testsupport::TempDir dir;
    testsupport::TempDir content;
    std::unique_ptr<GameApp> app;

    explicit LevelRun(const std::string& levelText = {}, std::uint64_t seed = 11) {
        LaunchOptions o;
        o.headless = true;
        o.dataDir = dir.path();
        o.seed = seed;
        if (!levelText.empty()) {
            std::filesystem::copy(testsupport::sourceDir() / "content", content.path(),
                                  std::filesystem::copy_options::recursive);
            std::filesystem::create_directories(content.path() / "levels" / "test");
            std::ofstream(content.path() / "levels" / "test" / "strip.json") << levelText;
            o.contentDir = content.path();
        }
        app = std::make_unique<GameApp>(o);
        app->start();
        if (!levelText.empty())
            (*LevelsManager::Instance(world())).easyLevels[0].levelPrefab = "levels/test/strip.json";
    }
    engine::World& world() { return app->world(); }
    void play(LevelType mode, int index) {
        auto* levels = LevelsManager::Instance(world());
        AppDataManager::Instance(world())->currentGameMode = mode;
        levels->currentSelectedLevel = &levels->ListOf(mode)[static_cast<std::size_t>(index)];
        world().loadSceneNow("GamePlay");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world().step(1.0f / 60.0f);
    }
    bool until(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world().step(1.0f / 60.0f);
        }
        return done();
    }
    ZQScreenName screen() {
        auto* gui = GUIManager::Instance(world());
        return gui ? gui->currentScreenName() : ZQScreenName::None;
    }
    GameManager& run() { return *GameManager::Instance(world()); }
    engine::PreferenceStore& store() { return Prefs(world()); }
    // Waits out the intro until the HUD is up and the driving controls are live.
    void toHud() {
        ASSERT_TRUE(until(
            [&] { return screen() == ZQScreenName::Hud && run().controls() && run().controls()->isActiveAndEnabled(); },
            60 * 10));
    }
    void throttle(bool on) { run().controls()->setThrottlePressed(on); }
};

TEST(LevelPlay, AnEasyLevelIsWonByDrivingWithStarsCoinsAndUnlockStored) {
    LevelRun r;
    const int coinsBefore = AppDataManager::Instance(r.world())->COINS();
    r.play(LevelType::EASY, 0);
    Autopilot& pilot = StartAutopilot(r.world(), 1);
    pilot.singleLevel = true;
    engine::Ref<Autopilot> ref(&pilot);
    // The finish throws its sparks over the truck.
    ASSERT_TRUE(
        r.until([&] { return GameManager::Instance(r.world()) && GameManager::Instance(r.world())->isLevelComplete; },
                60 * 240));
    r.frames(2);
    auto effects = r.world().findComponents<TruckEffects>();
    ASSERT_FALSE(effects.empty());
    EXPECT_GT(effects.front()->celebration->particles().size(), 50u);
    ASSERT_TRUE(r.until([&] { return ref && ref->finished(); }, 60 * 240));
    ASSERT_TRUE(ref->result().won);
    EXPECT_EQ(ref->result().stars, 3);
    r.frames(60 * 3);  // the win screen counts its coins in
    const Level& level = LevelsManager::Instance(r.world())->easyLevels[0];
    EXPECT_EQ(LevelsManager::Instance(r.world())->GetLevelStarsAchieved(level), 3);
    EXPECT_EQ(r.store().getInt(LevelsManager::UnlockedKey(LevelType::EASY, 1)), 1);
    EXPECT_GE(AppDataManager::Instance(r.world())->COINS(), coinsBefore + ref->result().coins);
    // The truck took its load on the way.
    auto* truck = TruckController::Instance(r.world());
    ASSERT_NE(truck, nullptr);
    EXPECT_TRUE(truck->truckLoader[0]->activeSelf()) << "the concrete loader was fitted";
    EXPECT_TRUE(truck->currentLoadingObject.concreteLoadingObjects[0]->activeSelf()) << "the bricks are on";
}

TEST(LevelPlay, AStageWithItsCutSceneIsContinuedAndThenWon) {
    LevelRun r;
    r.play(LevelType::EASY, 4);
    Autopilot& pilot = StartAutopilot(r.world(), 1);
    pilot.singleLevel = true;
    engine::Ref<Autopilot> ref(&pilot);
    engine::log::Capture cap;
    ASSERT_TRUE(r.until([&] { return ref && ref->finished(); }, 60 * 300));
    EXPECT_TRUE(ref->result().won);
    EXPECT_EQ(cap.count("stage won"), 1);
    EXPECT_EQ(cap.count("continues after the stage"), 1);
    EXPECT_EQ(cap.count("level won"), 1);
}

TEST(LevelPlay, AFailVolumeFailsTheRunAndARevivePutsTheTruckBackOnTheRoad) {
    LevelRun r(StraightLevel(R"(, "failVolumes": [{"position": [0, 100], "size": [14, 2, 6]}])"));
    r.play(LevelType::EASY, 0);
    r.toHud();
    r.throttle(true);
    ASSERT_TRUE(r.until([&] { return r.run().isLevelFailedNow(); }, 60 * 20));
    EXPECT_FLOAT_EQ(r.world().time().timeScale, 0.4f);
    EXPECT_FALSE(r.run().truckPhysics()->engineRunning());
    r.frames(60 * 2);
    EXPECT_EQ(r.screen(), ZQScreenName::Revive);
    EXPECT_FALSE(r.run().controls()->isActiveAndEnabled()) << "the controls are off behind the offer";
    r.run().ReviveGame();
    r.frames(2);
    EXPECT_EQ(r.screen(), ZQScreenName::Hud);
    EXPECT_FLOAT_EQ(r.world().time().timeScale, 1.0f);
    EXPECT_TRUE(r.run().truckPhysics()->engineRunning()) << "a revive starts the stopped engine";
    // The restarted clock ticks at once, as the clock does on the level's first frame.
    EXPECT_FLOAT_EQ(r.run().timer, r.run().currentLevel->levelTime - 1.0f);
}

TEST(LevelPlay, AHurdleCrashFailsOnceTurnsOnlyThatHurdleRedAndOffersARevive) {
    LevelRun r(StraightLevel(R"(, "hurdles": [{"position": [0, 110], "size": [14, 1.5, 1]},
                                           {"position": [40, 0], "size": [2, 1.5, 1]}])"));
    r.play(LevelType::EASY, 0);
    r.toHud();
    r.throttle(true);
    ASSERT_TRUE(r.until([&] { return r.run().isLevelFailedNow(); }, 60 * 20));
    auto* truck = TruckController::Instance(r.world());
    EXPECT_TRUE(truck->hurdleCrashed());
    EXPECT_FLOAT_EQ(r.run().vehicle->getComponent<engine::RigidBody>()->drag(), 7.0f);
    auto* hit = r.world().find("Hurdle0")->getComponent<engine::MeshRenderer>();
    auto* other = r.world().find("Hurdle1")->getComponent<engine::MeshRenderer>();
    EXPECT_EQ(hit->color, glm::vec4(1, 0, 0, 1));
    EXPECT_NE(other->color, glm::vec4(1, 0, 0, 1));
    r.frames(60 * 2);
    EXPECT_EQ(r.screen(), ZQScreenName::Revive);
    r.run().ReviveGame();
    r.frames(30);
    EXPECT_FALSE(r.run().isLevelFailedNow());
    // The hurdle flag stays: a second crash in the same run changes nothing.
    r.run().vehicle->getComponent<engine::RigidBody>()->setDrag(0.02f);
    truck->onCollisionBegin(*r.world().find("Hurdle0"));
    EXPECT_FALSE(r.run().isLevelFailedNow());
}

TEST(LevelPlay, APauseFreezesTheClockAndTheGauge) {
    LevelRun r(StraightLevel(""));
    r.store().setInt("Drag", 0);
    r.play(LevelType::EASY, 0);
    r.toHud();
    r.frames(120);
    r.run().PauseGame();
    const float before = r.run().timer;
    r.frames(60 * 10);
    EXPECT_FLOAT_EQ(r.run().timer, before);
    EXPECT_FLOAT_EQ(r.world().time().timeScale, 0.0f);
    r.run().ResumeGame();
    r.frames(60 * 3);
    EXPECT_LT(r.run().timer, before);
}

TEST(LevelPlay, ClockRunningOutFailsAndAReviveShowsTheFullClock) {
    LevelRun r(StraightLevel(""));
    r.play(LevelType::EASY, 0);
    r.toHud();
    r.run().timer = 3.0f;
    r.run().ReviveGame();  // a late reward while driving changes nothing
    EXPECT_FLOAT_EQ(r.run().timer, 3.0f);
    ASSERT_TRUE(r.until([&] { return r.run().isLevelFailedNow(); }, 60 * 6));
    r.frames(60 * 3);
    EXPECT_FLOAT_EQ(r.run().timer, 0.0f);
    r.run().ReviveGame();
    r.frames(60 * 2 + 10);
    // Ticks at 0, 1 and 2 s: one clock counts, not two.
    EXPECT_FLOAT_EQ(r.run().timer, r.run().currentLevel->levelTime - 3.0f);
}

TEST(LevelPlay, FuelIsBoughtOnlyWithTheCoinsForIt) {
    LevelRun r;
    r.play(LevelType::EASY, EasyLevelWithFuel());
    r.toHud();
    auto* app = AppDataManager::Instance(r.world());
    GameManager& gm = r.run();
    app->COINS(149);
    gm.FuelSystemActivate();
    r.frames(10);
    EXPECT_EQ(app->COINS(), 149);
    EXPECT_FALSE(gm.fuelPanel && gm.fuelPanel->activeSelf());
    app->COINS(150);
    gm.FuelSystemActivate();
    EXPECT_EQ(app->COINS(), 0);
    r.frames(20);
    auto found = r.world().findComponents<TruckEffects>();
    ASSERT_FALSE(found.empty());
    EXPECT_FALSE(found.front()->fuel->particles().empty()) << "the fuel is seen running in";
    // The panel, its bar and its percentage are the HUD's own, found by name as the player sees them.
    engine::SceneObject* panel = r.world().find("Panel_Fuel", true);
    engine::SceneObject* bar = r.world().find("FuelProgressBar", true);
    engine::SceneObject* text = r.world().find("Text_FuelProgress", true);
    ASSERT_TRUE(panel && bar && text);
    ASSERT_EQ(gm.fuelPanel.get(), panel);
    ASSERT_EQ(gm.fuelProgressBar.get(), bar->getComponent<engine::ui::Image>());
    ASSERT_EQ(gm.text_FuelProgress.get(), text->getComponent<engine::ui::Text>());
    EXPECT_TRUE(panel->activeInHierarchy());
    // The bar climbs 0.9 % a step (a step every 0.02 s of real time, resumed on the next frame).
    const float fill = bar->getComponent<engine::ui::Image>()->fillAmount();
    const int steps = static_cast<int>(std::lround(fill / 0.009f));
    EXPECT_GE(steps, 3);
    EXPECT_NEAR(fill, static_cast<float>(steps) * 0.009f, 1e-4f);
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.2f%%", static_cast<double>(fill) * 100.0);
    EXPECT_EQ(text->getComponent<engine::ui::Text>()->text, shown);
    // 112 steps, each resumed on the next 1/60 s frame: not full after 100 more frames.
    r.frames(100);
    EXPECT_LT(bar->getComponent<engine::ui::Image>()->fillAmount(), 0.7f);
    EXPECT_TRUE(panel->activeInHierarchy());
    r.frames(60 * 4);
    EXPECT_FLOAT_EQ(bar->getComponent<engine::ui::Image>()->fillAmount(), 1.0f);
    EXPECT_EQ(text->getComponent<engine::ui::Text>()->text, "100.00%");
    EXPECT_FALSE(panel->activeSelf());
}

TEST(LevelPlay, ABrokenLevelFileIsLoggedAndTheSceneStillRuns) {
    LevelRun r(R"({"format": 1, "name": "Broken"})");
    engine::log::Capture cap;
    r.play(LevelType::EASY, 0);
    r.frames(120);
    EXPECT_FALSE(r.run().levelProblem().empty());
    EXPECT_EQ(r.run().vehicle.get(), nullptr);
    EXPECT_GE(cap.count("levels/test/strip.json: place: missing"), 1);
}

}  // namespace

namespace {

// The drag hint is learnt once the player has steered for a moment: "Drag" is stored as 0, the
// hint goes, and from then on the HUD's pause button pauses.
TEST(LevelPlay, SteeringLearnsTheDragHintAndThenThePauseButtonPauses) {
    LevelRun r(StraightLevel(""));
    r.play(LevelType::EASY, 0);
    r.toHud();
    EXPECT_NE(r.store().getInt("Drag", 1), 0);
    r.run().controls()->holdWheelAt(60.0f);
    r.frames(60);
    r.run().controls()->wheelReleased();
    EXPECT_EQ(r.store().getInt("Drag", 1), 0);
    engine::SceneObject* hand = r.world().find("DragHand", true);
    ASSERT_NE(hand, nullptr);
    ASSERT_EQ(r.run().dragHand.get(), hand->getComponent<engine::ui::Image>());
    EXPECT_FALSE(hand->activeSelf());
    r.frames(10);
    ASSERT_TRUE(engine::ui::tap(r.world(), "Button_Pause"));
    r.frames(3);
    EXPECT_EQ(r.screen(), ZQScreenName::Pause);
    EXPECT_TRUE(r.run().isPaused);
    EXPECT_FLOAT_EQ(r.world().time().timeScale, 0.0f);
}

}  // namespace

namespace {

// A truck that stopped past its pad backs onto it through the gear lever and the pedals.
TEST(LevelPlay, TheAutopilotBacksOntoAPadItOvershot) {
    std::string level = StraightLevel("");
    const std::string from = R"("position": [0, -60], "heading": 0})";
    level.replace(level.find(from), from.size(), R"("position": [0, 159], "heading": 0})");
    LevelRun r(level);
    r.play(LevelType::EASY, 0);
    Autopilot& pilot = StartAutopilot(r.world(), 1);
    pilot.singleLevel = true;
    engine::log::Capture cap;
    ASSERT_TRUE(r.until(
        [&] { return LevelHandler::Instance(r.world()) && LevelHandler::Instance(r.world())->shownStep() == 1; },
        60 * 30));
    EXPECT_GE(cap.count("backs onto the Load marker"), 1);
}

}  // namespace

namespace {

// Run into a wall, the autopilot backs away with the wheel turned instead of pushing on.
TEST(LevelPlay, TheAutopilotBacksAwayFromAWallItRanInto) {
    LevelRun r(StraightLevel(R"(, "buildings": [{"position": [0, 110], "size": [30, 6, 4]}])", 180, 124));
    r.play(LevelType::EASY, 0);
    Autopilot& pilot = StartAutopilot(r.world(), 1);
    pilot.singleLevel = true;
    engine::log::Capture cap;
    ASSERT_TRUE(r.until([&] { return cap.count("backs away from what it ran into") > 0; }, 60 * 30));
    const float z = r.run().vehicle->worldPosition().z;
    r.frames(60);
    EXPECT_GT(r.run().vehicle->worldPosition().z, z) << "it moved back, away from the wall";
}

// Being stuck is timed in game seconds, not in frames: the truck backs away as long after running
// into the wall at 30 frames a second as at 120.
TEST(LevelPlay, TheAutopilotTimesBeingStuckInGameSecondsAtAnyFrameRate) {
    const float steps[] = {1.0f / 30.0f, 1.0f / 120.0f};
    double backedAt[2] = {0.0, 0.0};
    for (int k = 0; k < 2; ++k) {
        LevelRun r(StraightLevel(R"(, "buildings": [{"position": [0, 110], "size": [30, 6, 4]}])", 180, 124));
        r.play(LevelType::EASY, 0);
        Autopilot& pilot = StartAutopilot(r.world(), 1);
        pilot.singleLevel = true;
        engine::log::Capture cap;
        const int maxFrames = static_cast<int>(30.0f / steps[k]);
        for (int i = 0; i < maxFrames && cap.count("backs away from what it ran into") == 0; ++i)
            r.world().step(steps[k]);
        ASSERT_GT(cap.count("backs away from what it ran into"), 0) << steps[k];
        backedAt[k] = r.world().time().time;
    }
    EXPECT_NEAR(backedAt[0], backedAt[1], 0.5);
}

}  // namespace

namespace {

// Fuel into the tank: the hoses show for 8.5 s of real time; the end of the delivery leaves a
// pause paused.
TEST(LevelPlay, TheTankDeliveryTakesEightAndAHalfSecondsAndKeepsAPause) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused meanwhile" : "driving");
        LevelRun r;
        r.play(LevelType::EASY, EasyLevelWithFuel());
        r.toHud();
        GameManager& gm = r.run();
        auto* truck = TruckController::Instance(r.world());
        // The HUD's panel of fuel flowing into the tank, found by name as the player sees it.
        engine::SceneObject* tank = r.world().find("Panel_FuelTank", true);
        ASSERT_NE(tank, nullptr);
        ASSERT_EQ(gm.fuelTankPanel.get(), tank);
        EXPECT_FALSE(tank->activeSelf());
        gm.Add_Fuel_In_Tank();
        if (paused) gm.PauseGame();
        EXPECT_TRUE(truck->fuelNull->activeSelf());
        r.frames(2);
        EXPECT_TRUE(tank->activeInHierarchy() || paused) << "the HUD shows the fuel running into the tank";
        EXPECT_TRUE(tank->activeSelf());
        r.frames(60 * 8 + 18);
        EXPECT_TRUE(truck->fuelNull->activeSelf()) << "still flowing at 8.3 s";
        EXPECT_TRUE(tank->activeSelf());
        r.frames(20);
        EXPECT_FALSE(truck->fuelNull->activeSelf());
        EXPECT_FALSE(tank->activeSelf());
        EXPECT_FLOAT_EQ(r.world().time().timeScale, paused ? 0.0f : 1.0f);
    }
}

}  // namespace

namespace {

// Through the loading gate and the finish gate: the finish slows the game to a stand, the win
// screen opens 2.5 s of real time later with the time scale back at 1, and it stays at 1.
TEST(LevelPlay, TheFinishGateFreezesTheGameUntilTheWinScreen) {
    std::string level = StraightLevel("");
    auto swap = [&](const std::string& from, const std::string& to) {
        level.replace(level.find(from), from.size(), to);
    };
    swap(R"({"action": "load", "marker": "pad", "position": [0, -60], "heading": 0})",
         R"({"action": "load", "marker": "trigger", "position": [0, 110], "heading": 0})");
    swap(R"({"action": "finish", "marker": "pad", "position": [0, -120], "heading": 0})",
         R"({"action": "finish", "marker": "trigger", "position": [0, 60], "heading": 0})");
    LevelRun r(level);
    AppDataManager::Instance(r.world())->LEVEL_SESSIONS(5);  // not the first win: no rating prompt over it
    // The third EASY level, so the reward shows whose level it was.
    LevelsManager::Instance(r.world())->easyLevels[2].levelPrefab = "levels/test/strip.json";
    r.play(LevelType::EASY, 2);
    r.toHud();
    r.throttle(true);
    ASSERT_TRUE(r.until([&] { return r.run().isLevelComplete; }, 60 * 30));
    EXPECT_TRUE(TruckController::Instance(r.world())->currentLoadingObject.oilLoadingObjects[0]->activeSelf())
        << "loaded on the way";
    r.frames(30);
    EXPECT_FLOAT_EQ(r.world().time().timeScale, 0.0f);
    EXPECT_NE(r.screen(), ZQScreenName::Win);
    // The celebration's sparks spin over the truck until the win screen comes.
    engine::SceneObject* sparks = r.world().find("WiningParticles", true);
    ASSERT_NE(sparks, nullptr);
    ASSERT_EQ(r.run().winingParticles.get(), sparks);
    EXPECT_TRUE(sparks->activeInHierarchy());
    r.frames(114);  // 2.4 s after the finish
    EXPECT_NE(r.screen(), ZQScreenName::Win);
    r.frames(16);
    EXPECT_EQ(r.screen(), ZQScreenName::Win);
    EXPECT_FLOAT_EQ(r.world().time().timeScale, 1.0f);
    EXPECT_FALSE(sparks->activeSelf()) << "the win screen puts the sparks away";
    // The third level's reward: 3 x 100 coins and 10 to 49 for each star, on the win screen.
    const GameManager::WinRecord& won = r.run().lastWin;
    EXPECT_GE(won.coins, 300 + won.stars * 10);
    EXPECT_LE(won.coins, 300 + won.stars * 49);
    auto* win = GUIManager::Instance(r.world())->currentScreenObject()->getComponent<Screen_LevelWin>();
    ASSERT_TRUE(win && win->text_coinsGained && win->text_currentLevel);
    EXPECT_EQ(win->text_coinsGained->text, std::to_string(won.coins));
    EXPECT_EQ(win->text_currentLevel->text, "3");
    r.frames(60 * 2);
    EXPECT_FLOAT_EQ(r.world().time().timeScale, 1.0f) << "the slow-down does not come back";
}

}  // namespace

namespace {

// Fitting the loader puts the truck back into drive through the dashboard's gear lever.
TEST(LevelPlay, FittingTheLoaderPressesTheGearLeverIntoDrive) {
    LevelRun r;
    r.play(LevelType::EASY, 0);
    r.toHud();
    engine::VehiclePhysics* vp = r.run().truckPhysics();
    vp->gearDown();
    ASSERT_TRUE(vp->inReverse());
    LevelHandler::Instance(r.world())->SetTanker();
    EXPECT_FALSE(vp->inReverse());
    EXPECT_TRUE(TruckController::Instance(r.world())->truckLoader[0]->activeSelf());
    EXPECT_EQ(LevelHandler::Instance(r.world())->shownStep(), 1);
}

}  // namespace

namespace {

// The clock's alert starts on the tick that counts down to 19 and never again while the clock
// stands still there (a pause), so blink cycles do not stack.
TEST(LevelPlay, TheClockAlertStartsOnceAndDoesNotStackWhileTheClockStandsStill) {
    LevelRun r(StraightLevel(""));
    r.play(LevelType::EASY, 0);
    r.toHud();
    auto* hud = r.world().findComponent<Screen_GameplayHUD>(true);
    ASSERT_NE(hud, nullptr);
    r.run().timer = 20.5f;
    ASSERT_TRUE(r.until([&] { return r.run().timer < 20.0f; }, 90));
    r.frames(2);
    EXPECT_EQ(hud->alertCycles(), 1);
    r.run().isPaused = true;  // the clock stands still at 19.5
    int most = 0;
    for (int i = 0; i < 60 * 5; ++i) {
        r.frames(1);
        most = std::max(most, hud->alertCycles());
    }
    EXPECT_LE(most, 1);
    EXPECT_FLOAT_EQ(r.run().timer, 19.5f);
}

}  // namespace

namespace {

CameraRig& DrivingRig(LevelRun& r) {
    engine::SceneObject* cam = r.run().drivingCamera.get();
    EXPECT_NE(cam, nullptr);
    return *cam->parent()->getComponent<CameraRig>();
}

// Scenery stands right behind the truck, across the place the driving camera wants (19 m behind,
// 8.5 m up): the camera stays on the truck's side of it, with a clear sight of the truck, and
// goes back out to its full distance once the truck has driven away from it.
TEST(LevelPlay, TheDrivingCameraStaysOnTheTrucksSideOfSceneryBehindIt) {
    const struct {
        const char* what;
        const char* extra;
        float nearFace;  // z of the side facing the truck, which spawns at z = 150
    } cases[] = {
        {"a building", R"(, "buildings": [{"position": [0, 162], "size": [40, 14, 3]}])", 160.5f},
        {"a tree's crown", R"(, "trees": [[0, 160]])", 158.4f},
        {"a lamp post", R"(, "props": [{"kind": "lamp", "position": [0, 160]}])", 159.85f},
    };
    for (const auto& c : cases) {
        LevelRun r(StraightLevel(c.extra, 149));
        r.play(LevelType::EASY, 0);
        r.toHud();
        r.frames(30);
        CameraRig& rig = DrivingRig(r);
        engine::SceneObject& cam = *r.run().drivingCamera;
        const glm::vec3 truck = r.run().vehicle->worldPosition();
        EXPECT_LT(cam.worldPosition().z, c.nearFace - 0.3f) << c.what << ": in front of it";
        EXPECT_GT(cam.worldPosition().z, truck.z + 3.0f) << c.what << ": still behind the truck";
        EXPECT_LT(rig.boom(), rig.fullBoom() - 3.0f) << c.what;
        // Nothing solid lies between the camera and the truck.
        auto* physics = r.world().service<engine::PhysicsWorld>();
        engine::RayOptions solid;
        solid.hitTriggers = false;
        solid.hitSightOnly = true;
        solid.ignore = r.run().vehicle->root();
        const glm::vec3 look = truck + glm::vec3(0, 2, 0);
        const glm::vec3 to = look - cam.worldPosition();
        EXPECT_FALSE(physics->raycast(cam.worldPosition(), to, glm::length(to), solid))
            << c.what << ": the truck is in sight";
        // Away from it the camera glides back out to its full distance.
        r.throttle(true);
        ASSERT_TRUE(r.until([&] { return r.run().vehicle->worldPosition().z < 110.0f; }, 60 * 20)) << c.what;
        r.throttle(false);
        EXPECT_TRUE(r.until([&] { return rig.boom() > rig.fullBoom() - 0.05f; }, 60 * 10))
            << c.what << ": " << rig.boom();
    }
}

// At speed the camera keeps its distance to the truck, so the truck keeps its size on screen.
TEST(LevelPlay, TheDrivingCameraKeepsItsDistanceAtSpeed) {
    LevelRun r(StraightLevel(""));
    r.play(LevelType::EASY, 0);
    r.toHud();
    r.frames(30);
    CameraRig& rig = DrivingRig(r);
    const float rest = std::sqrt(rig.distance * rig.distance + rig.height * rig.height);
    auto* vp = r.run().vehicle->getComponent<engine::VehiclePhysics>();
    r.throttle(true);
    ASSERT_TRUE(r.until([&] { return vp->speedKmh() > 45.0f; }, 60 * 20)) << vp->speedKmh();
    for (int i = 0; i < 60; ++i) {
        r.frames(1);
        const float d = glm::length(r.run().drivingCamera->worldPosition() - r.run().vehicle->worldPosition());
        ASSERT_NEAR(d, rest, 0.5f) << "at " << vp->speedKmh() << " km/h";
    }
}

// Two pads one after the other: the first one's frame shows beside the truck parked on it; once
// its gauge is full its beam, pad and painted arrow are gone, and the second one's show.
TEST(LevelPlay, AFinishedPadsBeamAndMarkerGoAway) {
    std::string level = StraightLevel("");
    const std::string from = R"("position": [0, -60], "heading": 0})";
    level.replace(level.find(from), from.size(), R"("position": [0, 100], "heading": 0})");
    LevelRun r(level);
    r.play(LevelType::EASY, 0);
    Autopilot& pilot = StartAutopilot(r.world(), 1);
    pilot.singleLevel = true;
    LevelHandler* handler = nullptr;
    ASSERT_TRUE(
        r.until([&] { return (handler = LevelHandler::Instance(r.world())) != nullptr && handler->shownStep() == 0; },
                60 * 10));
    engine::SceneObject* first = handler->points[0].get();
    ASSERT_NE(first, nullptr);
    engine::SceneObject* beacon = first->findChild("Beacon");
    engine::SceneObject* arrow = first->findChild("LoadPadArrow");
    ASSERT_NE(beacon, nullptr);
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(beacon->activeInHierarchy());
    // Parked on it, the truck covers the pad's middle from the driving camera, but the sides of
    // its frame still show.
    engine::SceneObject* pad = first->findChild("LoadPad");
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(r.until([&] { return r.run().pickFillBar && r.run().pickFillBar->object().activeSelf(); }, 60 * 60));
    r.frames(20);
    auto* physics = r.world().service<engine::PhysicsWorld>();
    const glm::vec3 eye = r.run().drivingCamera->worldPosition();
    auto firstSeen = [&](glm::vec3 at) -> engine::SceneObject* {
        engine::RayOptions solid;
        solid.hitTriggers = false;
        const auto hit = physics->raycast(eye, at - eye, glm::length(at - eye) + 0.5f, solid);
        return hit ? hit->object : nullptr;
    };
    engine::SceneObject* middle = firstSeen(pad->worldPosition());
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->root(), r.run().vehicle->root()) << "the truck stands over the pad's middle";
    int sides = 0;
    for (engine::SceneObject* piece : pad->children()) {
        if (piece->name() != "Outline" || std::fabs(piece->transform().position.x) < 0.1f) continue;
        ++sides;
        EXPECT_TRUE(piece->activeInHierarchy());
        // The frame has no collider of its own: the first thing met is the ground under it.
        engine::SceneObject* seen = firstSeen(piece->worldPosition());
        EXPECT_TRUE(seen == nullptr || seen->root() != r.run().vehicle->root())
            << "a side of the frame is in sight beside the truck";
    }
    EXPECT_EQ(sides, 2);
    ASSERT_TRUE(r.until([&] { return handler->shownStep() == 1; }, 60 * 60));
    EXPECT_FALSE(first->activeInHierarchy()) << "the finished point went away";
    EXPECT_FALSE(beacon->activeInHierarchy());
    EXPECT_FALSE(arrow->activeInHierarchy());
    EXPECT_TRUE(handler->points[1]->findChild("Beacon")->activeInHierarchy()) << "the next one shows";
}

// The HUD's pointer shows the way to the route point being approached: to the left, to the
// right, or over it while it is in view.
TEST(LevelPlay, TheHudPointsTheWayToTheNextPad) {
    const struct {
        const char* at;
        PadPointer::Way way;
    } cases[] = {
        {"[-70, 150]", PadPointer::Way::Left},
        {"[70, 150]", PadPointer::Way::Right},
        {"[-70, 175]", PadPointer::Way::Left},  // behind the camera, on its left
        {"[0, 100]", PadPointer::Way::Ahead},
    };
    for (const auto& c : cases) {
        std::string level = StraightLevel("");
        const std::string from = R"([0, -60], "heading": 0})";
        level.replace(level.find(from), from.size(), std::string(c.at) + R"(, "heading": 0})");
        LevelRun r(level);
        r.play(LevelType::EASY, 0);
        r.toHud();
        r.frames(30);
        auto pointers = r.world().findComponents<PadPointer>();
        ASSERT_EQ(pointers.size(), 1u);
        PadPointer& p = *pointers.front();
        EXPECT_EQ(WayName(p.way()), WayName(c.way)) << c.at;
        // The face for that way is the one on view, and it sits on that side of the screen.
        engine::SceneObject* face = p.way() == PadPointer::Way::Left    ? p.left.get()
                                    : p.way() == PadPointer::Way::Right ? p.right.get()
                                                                        : p.ahead.get();
        ASSERT_NE(face, nullptr);
        EXPECT_TRUE(face->activeInHierarchy()) << c.at;
        const float x = engine::ui::screenRectOf(*face).centre().x;
        const float w = r.world().input().screenSize().x;
        if (c.way == PadPointer::Way::Left) {
            EXPECT_LT(x, w * 0.2f) << c.at;
        }
        if (c.way == PadPointer::Way::Right) {
            EXPECT_GT(x, w * 0.8f) << c.at;
        }
        if (c.way == PadPointer::Way::Ahead) {
            EXPECT_NEAR(x, w * 0.5f, w * 0.1f) << c.at;
            // It hangs just above the point, where the window shows it.
            engine::Camera* cam = engine::Camera::current(r.world());
            ASSERT_NE(cam, nullptr);
            const glm::vec2 screen = r.world().input().screenSize();
            const glm::vec4 clip = cam->projection(screen.x / screen.y) * cam->view() *
                                   glm::vec4(LevelHandler::Instance(r.world())->shownPoint()->worldPosition(), 1.0f);
            const float pointY = (0.5f - 0.5f * clip.y / clip.w) * screen.y;
            const float y = engine::ui::screenRectOf(*face).centre().y;
            EXPECT_LT(y, pointY) << c.at;
            EXPECT_GT(y, pointY - 0.2f * screen.y) << c.at;
        }
    }
}

}  // namespace

// A fuel station the coins do not cover: nothing is bought and the panel stays shut, but the price
// sign comes up shaking with the reason, and goes again with it.
TEST(LevelPlay, AFuelStationWithoutTheCoinsSaysWhy) {
    LevelRun r(StraightLevel(R"(, "fuelStation": {"position": [0, 150], "heading": 0})"));
    r.play(LevelType::EASY, 0);
    r.toHud();
    auto* app = AppDataManager::Instance(r.world());
    app->COINS(149);
    GameManager& gm = r.run();
    ASSERT_NE(gm.fuelRefusedSign.get(), nullptr);
    engine::SceneObject* sign = gm.fuelRefusedSign.get();
    const glm::vec3 home = sign->transform().position;
    // The truck stands on the station's pad until its gauge fills.
    ASSERT_TRUE(r.until([&] { return sign->activeSelf(); }, 60 * 5)) << "no refusal seen";
    EXPECT_EQ(app->COINS(), 149);
    EXPECT_FALSE(gm.fuelPanel->activeSelf());
    engine::SceneObject* notice = FindRefusalNotice(*sign);
    ASSERT_NE(notice, nullptr);
    r.frames(3);
    EXPECT_TRUE(notice->activeInHierarchy());
    EXPECT_EQ(notice->findChild("Text_Refusal")->getComponent<engine::ui::Text>()->text,
              "Not enough coins for fuel: 150 needed");
    EXPECT_EQ(sign->findChild("Text_FuelPrice")->getComponent<engine::ui::Text>()->text, "Fuel 150");
    EXPECT_NE(sign->transform().position, home) << "the sign shakes";
    r.frames(60 * 2);
    EXPECT_FALSE(sign->activeSelf());
    EXPECT_FALSE(notice->activeInHierarchy());
    EXPECT_EQ(app->COINS(), 149);
}

// With the coins, the same stop buys fuel and no refusal shows.
TEST(LevelPlay, AFuelStationWithTheCoinsShowsNoRefusal) {
    LevelRun r(StraightLevel(R"(, "fuelStation": {"position": [0, 150], "heading": 0})"));
    r.play(LevelType::EASY, 0);
    r.toHud();
    AppDataManager::Instance(r.world())->COINS(150);
    GameManager& gm = r.run();
    ASSERT_TRUE(r.until([&] { return gm.fuelPanel->activeSelf(); }, 60 * 5));
    EXPECT_EQ(AppDataManager::Instance(r.world())->COINS(), 0);
    EXPECT_FALSE(gm.fuelRefusedSign->activeSelf());
}

namespace {
engine::SceneObject* ParkHint(const engine::World& world) {
    auto* hud = Screen_GameplayHUD::Instance(world);
    return hud ? hud->parkHint.get() : nullptr;
}
}  // namespace

// Driving toward the first pad brings up how parking works, not before.
TEST(LevelPlay, TheParkingHintComesUpAsTheFirstPadNears) {
    LevelRun r(StraightLevel(""));
    r.play(LevelType::EASY, 0);
    r.toHud();
    ASSERT_NE(ParkHint(r.world()), nullptr);
    r.frames(30);
    EXPECT_FALSE(ParkHint(r.world())->activeSelf()) << "no pad is near the start";
    r.throttle(true);
    ASSERT_TRUE(r.until([&] { return ParkHint(r.world())->activeSelf(); }, 60 * 25)) << "the hint never came";
    EXPECT_EQ(ParkHint(r.world())->findChild("Text_ParkHint")->getComponent<engine::ui::Text>()->text,
              "Stop on the pad until the gauge fills");
    EXPECT_FALSE(r.store().hasKey("ParkHint")) << "not learnt before the gauge has filled";
}

// Standing on the pad, the hint goes when the gauge fills, is stored as learnt, and does not come
// back in a later run.
TEST(LevelPlay, TheParkingHintGoesWhenTheGaugeFillsAndNeverComesBack) {
    std::string level = StraightLevel("");
    level.replace(level.find("[0, -60]"), 8, "[0, 150]");  // the load pad under the truck at the start
    LevelRun r(level);
    r.play(LevelType::EASY, 0);
    r.toHud();
    ASSERT_NE(ParkHint(r.world()), nullptr);
    ASSERT_TRUE(r.until([&] { return ParkHint(r.world())->activeSelf(); }, 60 * 2));
    ASSERT_TRUE(r.until([&] { return r.run().gaugesFilled > 0; }, 60 * 10)) << "the gauge never filled";
    r.frames(2);
    EXPECT_FALSE(ParkHint(r.world())->activeSelf());
    EXPECT_EQ(r.store().getInt("ParkHint", 0), 1);

    r.play(LevelType::EASY, 0);
    r.toHud();
    bool seen = false;
    for (int i = 0; i < 60 * 4; ++i) {
        r.frames(1);
        seen = seen || ParkHint(r.world())->activeSelf();
    }
    EXPECT_FALSE(seen) << "a learnt hint came back";
}

// The loading cut scene shows the load reaching the truck: oil pours from a fill pipe lowered over
// the tank; any other load is lifted from beside the pad and lowered onto the truck, where it
// stays until the player's truck comes back.
TEST(LevelPlay, TheCutSceneShowsTheLoadGoingOntoTheTruck) {
    for (const char* loader : {"OilTanker", "ConcreteTanker"}) {
        SCOPED_TRACE(loader);
        std::string level = StraightLevel(R"(, "canCutSceneShow": true, "cutSceneSeconds": 4.0)");
        level.replace(level.find("[0, -60]"), 8, "[0, 150]");  // the truck starts on the load pad
        level.replace(level.find("OilTanker"), 9, loader);
        LevelRun r(level);
        r.play(LevelType::EASY, 0);
        r.toHud();
        auto* handler = LevelHandler::Instance(r.world());
        ASSERT_NE(handler, nullptr);
        engine::SceneObject* cut = handler->cutSceneTimeLine.get();
        ASSERT_NE(cut, nullptr);
        ASSERT_TRUE(r.until([&] { return cut->activeSelf(); }, 60 * 10)) << "the cut scene never started";
        const glm::vec3 pick = handler->pickPoint->worldPosition();
        r.frames(60);
        // The truck taking the load is drawn whole, cab, tank and wheels, not a bare trailer.
        engine::SceneObject* dummy =
            r.run().cutSceneTrucks.at(static_cast<std::size_t>(r.run().currentSelectedTruckIndex)).get();
        ASSERT_NE(dummy, nullptr);
        EXPECT_TRUE(dummy->activeInHierarchy());
        for (const char* part : {"Cab", "Tank", "Wheels"}) {
            engine::SceneObject* o = dummy->findChild(part);
            EXPECT_TRUE(o && o->getComponentInChildren<engine::MeshRenderer>()) << part << " is not drawn";
        }
        auto near = [&](glm::vec3 p) { return std::hypot(p.x - pick.x, p.z - pick.z) < 1.5f; };
        if (std::string(loader) == "OilTanker") {
            EXPECT_EQ(cut->findChild("CutLoad"), nullptr) << "oil is poured, not lifted as a box";
            engine::SceneObject* pipe = cut->findChild("FillPipe");
            ASSERT_NE(pipe, nullptr);
            // It hangs from the jib at first (11 m up) and comes down over the tank.
            r.frames(60);
            EXPECT_LT(pipe->worldPosition().y - pick.y, 9.0f) << "the pipe comes down over the tank";
            const auto& drops = pipe->findChild("Pour")->getComponent<engine::ParticleEmitter>()->particles();
            ASSERT_GT(drops.size(), 10u) << "no oil runs";
            for (const auto& p : drops) {
                EXPECT_TRUE(near(p.position)) << "a drop off the tank";
                EXPECT_LT(p.position.y, pipe->worldPosition().y);
            }
        } else {
            engine::SceneObject* load = cut->findChild("CutLoad");
            ASSERT_NE(load, nullptr);
            r.frames(2);
            EXPECT_FALSE(near(load->worldPosition())) << "the load waits beside the pad";
            EXPECT_NE(cut->findChild("Cable"), nullptr);
            r.frames(162);
            EXPECT_TRUE(load->activeInHierarchy()) << "the load stays on the truck";
            EXPECT_TRUE(near(load->worldPosition()));
            EXPECT_LT(load->worldPosition().y - pick.y, 5.0f) << "lowered onto the truck";
        }
        ASSERT_TRUE(r.until([&] { return !cut->activeInHierarchy() || r.run().isCutSceneLevelCompeleted; }, 60 * 10));
    }
}
