// What the road and the HUD tell a player who cannot tell the usual colours apart or cannot hear:
// the colour-blind set recolours the pads and the map's dots, and the sounds that carry news (the
// clock's last seconds, a full gauge, a coin) each have a twin on the HUD that shows with the
// sound off. Real levels through the frame loop.

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Sketch.h"
#include "engine/ui/Text.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/data/LevelsManager.h"
#include "game/data/Names.h"
#include "game/data/SignalColours.h"
#include "game/gameplay/CoinsController.h"
#include "game/gameplay/GameManager.h"
#include "game/scenes/GameApp.h"
#include "game/services/ZQSoundManager.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/level/RouteMap.h"
#include "game/ui/level/Screen_GameplayHUD.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace game;

namespace {

// A straight road with a load pad (under the truck at the start when `padUnderTruck`) and the
// finish further on.
std::string Strip(bool padUnderTruck) {
    return std::string(R"({"format": 1, "name": "Signal Strip", "place": "depot",
      "ground": {"size": [200, 400]}, "spawn": {"position": [0, 150], "heading": 0},
      "finishCamera": {"position": [20, 14, 0], "lookAt": [0, 0, 0]},
      "currentLoader": "OilTanker", "totalPathNumber": 2,
      "points": [{"action": "load", "marker": "pad", "position": [0, )") +
           (padUnderTruck ? "150" : "-60") + R"(], "heading": 0},
                 {"action": "finish", "marker": "pad", "position": [0, -120], "heading": 0}],
      "instructionText": ["Load", "Finish"],
      "roads": [{"from": [0, 180], "to": [0, -180], "width": 12}]})";
}

struct SignalLevel {
    testsupport::TempDir dir, content;
    std::unique_ptr<GameApp> app;

    SignalLevel(bool padUnderTruck, const std::function<void(engine::PreferenceStore&)>& prepare = {}) {
        std::filesystem::copy(testsupport::sourceDir() / "content", content.path(),
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(content.path() / "levels" / "test");
        std::ofstream(content.path() / "levels" / "test" / "strip.json") << Strip(padUnderTruck);
        LaunchOptions o;
        o.headless = true;
        o.dataDir = dir.path();
        o.contentDir = content.path();
        o.seed = 7;
        app = std::make_unique<GameApp>(o);
        app->start();
        Prefs(world()).setInt("Drag", 0);
        if (prepare) prepare(Prefs(world()));
        auto* levels = LevelsManager::Instance(world());
        levels->easyLevels[0].levelPrefab = "levels/test/strip.json";
        AppDataManager::Instance(world())->currentGameMode = LevelType::EASY;
        levels->currentSelectedLevel = &levels->ListOf(LevelType::EASY)[0];
        world().loadSceneNow("GamePlay");
        EXPECT_TRUE(until(
            [&] { return Hud() && GUIManager::Instance(world())->currentScreenName() == ZQScreenName::Hud; }, 60 * 10));
    }
    engine::World& world() { return app->world(); }
    Screen_GameplayHUD* Hud() { return Screen_GameplayHUD::Instance(world()); }
    bool until(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world().step(1.0f / 60.0f);
        }
        return done();
    }
    void soundOff() { ZQSoundManager::Instance(world())->SOUND_VOLUME(0.0f); }
};

glm::vec4 PadColour(engine::World& w) {
    engine::SceneObject* pad = w.find("LoadPad", true);
    EXPECT_NE(pad, nullptr);
    auto* r = pad ? pad->getComponent<engine::MeshRenderer>() : nullptr;
    return r ? r->color : glm::vec4(-1.0f);
}

glm::vec4 NextDotColour(SignalLevel& l) {
    l.world().step(1.0f / 60.0f);
    auto* map = l.world().findComponent<RouteMap>();
    EXPECT_NE(map, nullptr);
    if (!map || !map->sketch || map->sketch->dots.empty()) return glm::vec4(-1.0f);
    return map->sketch->dots.back().color;  // the point being approached is drawn last
}

}  // namespace

TEST(Signals, TheColourBlindSetRecoloursThePadsAndTheMapsDots) {
    SignalLevel standard(false);
    EXPECT_EQ(PadColour(standard.world()), kStandardSignals.pads[1]);
    EXPECT_EQ(NextDotColour(standard), kStandardSignals.nextPoint);

    SignalLevel blind(false, [](engine::PreferenceStore& s) { s.setInt(kColourBlindKey, 1); });
    EXPECT_EQ(PadColour(blind.world()), kColourBlindSignals.pads[1]);
    EXPECT_EQ(NextDotColour(blind), kColourBlindSignals.nextPoint);
    EXPECT_NE(kColourBlindSignals.pads[1], kStandardSignals.pads[1]);
}

// Switched in the middle of a level, the level's pads take the new colours at once.
TEST(Signals, SwitchingInALevelRecoloursItsPadsAtOnce) {
    SignalLevel l(false);
    EXPECT_EQ(PadColour(l.world()), kStandardSignals.pads[1]);
    SetColourBlind(l.world(), true);
    EXPECT_EQ(PadColour(l.world()), kColourBlindSignals.pads[1]);
    SetColourBlind(l.world(), false);
    EXPECT_EQ(PadColour(l.world()), kStandardSignals.pads[1]);
}

// The clock's last seconds blink in size as well as colour, heard or not.
TEST(VisibleCues, TheClockPulsesInItsLastSecondsWithTheSoundOff) {
    SignalLevel l(false);
    l.soundOff();
    GameManager& run = *GameManager::Instance(l.world());
    engine::ui::Text* clock = l.Hud()->text_levelTimer.get();
    ASSERT_NE(clock, nullptr);
    EXPECT_FLOAT_EQ(clock->object().transform().scale.x, 1.0f);
    run.timer = 20.5f;
    float largest = 1.0f;
    for (int i = 0; i < 60 * 3; ++i) {
        l.world().step(1.0f / 60.0f);
        largest = std::max(largest, clock->object().transform().scale.x);
    }
    EXPECT_FLOAT_EQ(largest, Screen_GameplayHUD::kAlertPulse) << "the alert is only heard";
}

// Standing on the load pad fills the gauge: "FULL" shows over it for a moment, with the sound off.
TEST(VisibleCues, AFullGaugeShowsFullOverTheGauge) {
    SignalLevel l(true);
    l.soundOff();
    GameManager& run = *GameManager::Instance(l.world());
    engine::ui::Text* full = l.Hud()->text_gaugeFull.get();
    ASSERT_NE(full, nullptr);
    EXPECT_FALSE(full->object().activeInHierarchy());
    ASSERT_TRUE(l.until([&] { return run.gaugesFilled > 0; }, 60 * 10)) << "the gauge never filled";
    EXPECT_TRUE(full->object().activeInHierarchy()) << "the gauge filled unseen";
    EXPECT_EQ(full->text, "FULL");
    ASSERT_TRUE(l.until([&] { return !full->object().activeInHierarchy(); }, 60 * 2)) << "it never went";
}

TEST(VisibleCues, ACoinShowsUnderTheClockEvenSilent) {
    SignalLevel l(false);
    l.soundOff();
    engine::ui::Text* coin = l.Hud()->text_coinCue.get();
    ASSERT_NE(coin, nullptr);
    EXPECT_FALSE(coin->object().activeInHierarchy());
    // The truck drives through a coin, as the coin's trigger reports it.
    engine::SceneObject& pickup = l.world().createObject("TestCoin");
    auto& controller = pickup.addComponent<CoinsController>();
    engine::SceneObject& truck = l.world().createObject("TestTruckPart");
    truck.setTag(names::kVehicleTag);
    controller.onTriggerEnter(truck);
    EXPECT_TRUE(coin->object().activeInHierarchy()) << "the coin was taken unseen";
    EXPECT_EQ(coin->text, "+COIN");
    l.until([] { return false; }, static_cast<int>(Screen_GameplayHUD::kCueSeconds * 60.0f) + 5);
    EXPECT_FALSE(coin->object().activeInHierarchy());
}
