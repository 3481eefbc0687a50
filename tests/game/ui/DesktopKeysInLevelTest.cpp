// The desktop's keys in a level, played as a player with a keyboard and a pad plays: Escape and
// the pad's B do what the screen on view's own back button does, and the brake keys and trigger
// press the brake pedal with all its feedback. Everything goes through the frame loop on the real
// "GamePlay" scene, on a straight test road.

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/haptics/HapticsBackend.h"
#include "engine/haptics/HeadlessHaptics.h"
#include "engine/physics/DrivingControls.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehiclePhysics.h"
#include "engine/platform/ads/AdMobSandbox.h"
#include "engine/platform/ads/IronSourceSandbox.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/UiTestDriver.h"
#include "game/autopilot/Autopilot.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/TruckController.h"
#include "game/scenes/GameApp.h"
#include "game/ui/framework/DesktopControls.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/menu/MenuScreen.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace game;

namespace {

// A straight road north from the spawn, a load pad far ahead and a hurdle well off the road (its
// crash is delivered as the contact the truck would report).
constexpr const char* kStrip = R"({"format": 1, "name": "Key Strip", "place": "depot",
  "ground": {"size": [200, 500]}, "spawn": {"position": [0, 200], "heading": 0},
  "finishCamera": {"position": [20, 14, 0], "lookAt": [0, 0, 0]},
  "currentLoader": "OilTanker", "totalPathNumber": 2,
  "points": [{"action": "load", "marker": "pad", "position": [0, -180], "heading": 0},
             {"action": "finish", "marker": "pad", "position": [0, -220], "heading": 0}],
  "instructionText": ["Load", "Finish"],
  "roads": [{"from": [0, 230], "to": [0, -230], "width": 12}],
  "hurdles": [{"position": [60, 0], "size": [2, 1.5, 1]}]})";

struct KeysInLevel : ::testing::Test {
    testsupport::TempDir dir;
    testsupport::TempDir content;
    std::unique_ptr<GameApp> app;

    void SetUp() override {
        std::filesystem::copy(testsupport::sourceDir() / "content", content.path(),
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(content.path() / "levels" / "test");
        std::ofstream(content.path() / "levels" / "test" / "strip.json") << kStrip;
        LaunchOptions o;
        o.headless = true;
        o.dataDir = dir.path();
        o.contentDir = content.path();
        o.seed = 5;
        app = std::make_unique<GameApp>(o);
        app->start();
        InstallDesktopControls(world());
        // A player who has already steered once: the pause button pauses.
        Prefs(world()).setInt("Drag", 0);
        auto* levels = LevelsManager::Instance(world());
        levels->easyLevels[0].levelPrefab = "levels/test/strip.json";
        AppDataManager::Instance(world())->currentGameMode = LevelType::EASY;
        levels->currentSelectedLevel = &levels->ListOf(LevelType::EASY)[0];
        world().loadSceneNow("GamePlay");
    }
    engine::World& world() { return app->world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world().step(1.0f / 60.0f);
    }
    bool until(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) frames(1);
        return done();
    }
    ZQScreenName screen() {
        auto* gui = GUIManager::Instance(world());
        return gui ? gui->currentScreenName() : ZQScreenName::None;
    }
    GameManager& run() { return *GameManager::Instance(world()); }
    engine::VehiclePhysics& truck() { return *run().truckPhysics(); }
    float drag() { return run().vehicle->getComponent<engine::RigidBody>()->drag(); }
    void hold(engine::Key k, bool down) { world().input().setKey(k, down); }
    // A key pressed and let go, as a finger on a key does.
    void key(engine::Key k) {
        hold(k, true);
        frames(1);
        hold(k, false);
        frames(2);
    }
    void toHud() {
        ASSERT_TRUE(until(
            [&] { return screen() == ZQScreenName::Hud && engine::ui::wouldReach(world(), "Button_Pause"); }, 60 * 10));
    }
    // The truck hits the hurdle: the contact the truck reports, then the revive offer 1.5 s on.
    void crashIntoHurdle() {
        TruckController::Instance(world())->onCollisionBegin(*world().find("Hurdle0"));
        ASSERT_TRUE(run().isLevelFailedNow());
        ASSERT_TRUE(until([&] { return screen() == ZQScreenName::Revive; }, 60 * 3));
        frames(2);
    }
    // Holds the throttle key until the truck passes the speed, or the frames run out.
    float throttleTo(float kmh, int maxFrames) {
        hold(engine::Key::W, true);
        until([&] { return truck().speedKmh() >= kmh; }, maxFrames);
        hold(engine::Key::W, false);
        return truck().speedKmh();
    }
    // A full-screen advert (the pause screen asks for one) closed with its close button, as a
    // player closes it; until then it takes every press.
    void closeAdverts() {
        for (engine::ads::AdSandbox* kit :
             {static_cast<engine::ads::AdSandbox*>(world().service<engine::ads::AdMobSandbox>()),
              static_cast<engine::ads::AdSandbox*>(world().service<engine::ads::IronSourceSandbox>())})
            if (kit && kit->fullScreen()) {
                kit->closeFullScreen();
                frames(2);
            }
    }
    engine::HeadlessHaptics& haptics() {
        return dynamic_cast<engine::HeadlessHaptics&>(engine::hapticsBackend(world()));
    }
    engine::SilentAudioBackend& audio() {
        return dynamic_cast<engine::SilentAudioBackend&>(engine::audioBackend(world()));
    }
    void reviveAndDriveOnKeys(int framesBeforeCrash);
    engine::Animator* body() {
        engine::SceneObject* b = run().vehicle->findInDescendants("CarBody");
        return b ? b->getComponent<engine::Animator>() : nullptr;
    }
};

TEST_F(KeysInLevel, EscapeDuringTheCountDownDoesNothing) {
    ASSERT_TRUE(until([&] { return screen() == ZQScreenName::HudStart; }, 10));
    frames(30);
    for (engine::Key k : {engine::Key::Escape, engine::Key::PadB}) {
        key(k);
        EXPECT_FALSE(world().quitRequested()) << "the count-down is the scene's first screen; back there must not quit";
        EXPECT_EQ(screen(), ZQScreenName::HudStart);
    }
    toHud();
}

// Escape pauses; Escape again (and the pad's B) resumes exactly as the Resume button does: the
// clock runs, the truck's sounds are on and the physics moves it again.
TEST_F(KeysInLevel, BackOnThePauseScreenResumesTheDrive) {
    toHud();
    for (engine::Key back : {engine::Key::Escape, engine::Key::PadB}) {
        key(engine::Key::Escape);
        ASSERT_EQ(screen(), ZQScreenName::Pause);
        ASSERT_EQ(world().time().timeScale, 0.0f);
        ASSERT_TRUE(run().vehicle->getComponent<engine::RigidBody>()->isKinematic());
        closeAdverts();
        ASSERT_EQ(screen(), ZQScreenName::Pause);
        const int clicks = haptics().count(engine::HapticPattern::MediumImpact);
        key(back);
        EXPECT_EQ(screen(), ZQScreenName::Hud);
        EXPECT_EQ(world().time().timeScale, 1.0f);
        EXPECT_FALSE(run().isPaused);
        EXPECT_FALSE(run().vehicle->getComponent<engine::RigidBody>()->isKinematic()) << "the truck is left frozen";
        engine::SceneObject* sounds = run().vehicle->findChild("All Audio Sources");
        ASSERT_NE(sounds, nullptr);
        EXPECT_TRUE(sounds->activeSelf()) << "the truck's own sounds stay off";
        EXPECT_EQ(haptics().count(engine::HapticPattern::MediumImpact), clicks + 1) << "the Resume button's feedback";
        const float before = truck().speedKmh();
        EXPECT_GT(throttleTo(before + 10.0f, 60 * 4), before + 10.0f) << "the truck drives again";
        hold(engine::Key::S, true);
        until([&] { return truck().speedKmh() < 1.0f; }, 60 * 6);
        hold(engine::Key::S, false);
        frames(2);
    }
}

// The win screen leads on only through its own buttons: back neither returns to the finished
// run's HUD nor leaves the level.
TEST_F(KeysInLevel, BackOnTheWinScreenDoesNothing) {
    Autopilot& pilot = StartAutopilot(world(), 1);
    pilot.singleLevel = true;
    engine::Ref<Autopilot> ref(&pilot);
    ASSERT_TRUE(until([&] { return ref && ref->finished(); }, 60 * 300));
    ASSERT_TRUE(ref->result().won);
    world().destroy(ref->object());
    ASSERT_TRUE(until([&] { return screen() == ZQScreenName::Win || screen() == ZQScreenName::RatingPopUp; }, 60 * 6));
    if (screen() == ZQScreenName::RatingPopUp) {
        engine::ui::tap(world(), "Button_NotNow");
        frames(2);
    }
    ASSERT_EQ(screen(), ZQScreenName::Win);
    closeAdverts();
    frames(60);
    for (engine::Key back : {engine::Key::Escape, engine::Key::PadB}) {
        key(back);
        EXPECT_EQ(screen(), ZQScreenName::Win);
        EXPECT_FALSE(SceneChangeUnderWay(world()));
        EXPECT_FALSE(world().quitRequested());
    }
}

// A full-screen advert takes every press: back under it leaves the screen beneath alone.
TEST_F(KeysInLevel, BackUnderAFullScreenAdvertPressesNothing) {
    toHud();
    key(engine::Key::Escape);
    ASSERT_EQ(screen(), ZQScreenName::Pause);
    auto* kit = world().service<engine::ads::AdMobSandbox>();
    auto* iron = world().service<engine::ads::IronSourceSandbox>();
    ASSERT_TRUE((kit && kit->fullScreen()) || (iron && iron->fullScreen())) << "the pause screen's interstitial";
    key(engine::Key::Escape);
    key(engine::Key::PadB);
    EXPECT_EQ(screen(), ZQScreenName::Pause);
    EXPECT_EQ(world().time().timeScale, 0.0f);
    closeAdverts();
    key(engine::Key::Escape);
    EXPECT_EQ(screen(), ZQScreenName::Hud);
}

// After a failure, back declines the revive offer, as its No Thanks button does.
TEST_F(KeysInLevel, BackOnTheReviveOfferDeclinesIt) {
    toHud();
    crashIntoHurdle();
    key(engine::Key::Escape);
    EXPECT_EQ(screen(), ZQScreenName::Lose) << "back on the offer declines it";
    EXPECT_TRUE(run().isLevelFail);
    EXPECT_EQ(world().time().timeScale, 0.0f);
}

// On the level-failed screen back goes home as its Home button does; never back down the stack
// to the offer or the HUD of the failed run.
TEST_F(KeysInLevel, BackOnTheFailedLevelGoesHome) {
    for (engine::Key back : {engine::Key::PadB, engine::Key::Escape}) {
        toHud();
        crashIntoHurdle();
        ASSERT_TRUE(engine::ui::wouldReach(world(), "Button_NoThanks"));
        engine::ui::tap(world(), "Button_NoThanks");
        frames(2);
        ASSERT_EQ(screen(), ZQScreenName::Lose);
        key(back);

        EXPECT_NE(screen(), ZQScreenName::Hud);
        EXPECT_NE(screen(), ZQScreenName::Revive);
        EXPECT_TRUE(SceneChangeUnderWay(world())) << "the Home button's scene change";
        EXPECT_EQ(world().time().timeScale, 1.0f);
        ASSERT_TRUE(until([&] { return world().sceneName() == "MainMenu" && !SceneChangeUnderWay(world()); }, 60 * 5));
        EXPECT_FALSE(world().quitRequested());
        // Back while the Home button's interstitial covers the menu is the advert's, not the
        // menu's: it must not go back from the menu's first screen, which would quit.
        auto* kit = world().service<engine::ads::AdMobSandbox>();
        auto* iron = world().service<engine::ads::IronSourceSandbox>();
        ASSERT_TRUE((kit && kit->fullScreen()) || (iron && iron->fullScreen())) << "the Home button's interstitial";
        key(back);
        EXPECT_FALSE(world().quitRequested()) << "back under an advert quit the game";
        // Once more from a fresh level, with the Home button's interstitial closed.
        closeAdverts();
        world().loadSceneNow("GamePlay");
    }
}

// After a hurdle crash and a revive bought with coins, a player on the keyboard gets the truck
// going again by tapping the brake key once, as a finger's release of the pedal does. The crash
// may come at once after the HUD shows (the pedal hidden before it has looked for the truck) or
// after a drive.
void KeysInLevel::reviveAndDriveOnKeys(int framesBeforeCrash) {
    toHud();
    const float startDrag = drag();
    ASSERT_LT(startDrag, 1.0f);
    hold(engine::Key::W, true);
    frames(framesBeforeCrash);
    hold(engine::Key::W, false);
    AppDataManager::Instance(world())->COINS(AppDataManager::Instance(world())->reviveCurrencyCost);
    crashIntoHurdle();
    ASSERT_FLOAT_EQ(drag(), 7.0f);
    ASSERT_TRUE(engine::ui::wouldReach(world(), "Button_ReviveFromCurrency"));
    engine::ui::tap(world(), "Button_ReviveFromCurrency");
    frames(3);
    ASSERT_EQ(screen(), ZQScreenName::Hud);
    EXPECT_LT(throttleTo(20.0f, 60 * 3), 5.0f) << "the crash's drag holds the truck back until the pedal is let go";
    key(engine::Key::S);
    EXPECT_FLOAT_EQ(drag(), startDrag);
    EXPECT_GT(throttleTo(20.0f, 60 * 8), 20.0f) << "keys-only driving after the revive reaches normal speed";
}

TEST_F(KeysInLevel, AfterAHurdleReviveTheBrakeKeyGivesTheTruckItsDragBack) { reviveAndDriveOnKeys(60 * 4); }

TEST_F(KeysInLevel, AfterAHurdleReviveAtOnceTheBrakeKeyGivesTheTruckItsDragBack) { reviveAndDriveOnKeys(6); }

// Each way of braking on a desktop presses the pedal: a heavy haptic at once, the air brake 0.2 s
// later, the body's dip at speed, and a soft haptic on letting go.
TEST_F(KeysInLevel, TheBrakeKeysAndTriggerPressTheBrakePedal) {
    toHud();
    ASSERT_NE(body(), nullptr);
    struct Way {
        const char* name;
        std::function<void(bool)> brake;
    };
    const Way ways[] = {
        {"S", [&](bool on) { hold(engine::Key::S, on); }},
        {"Down", [&](bool on) { hold(engine::Key::Down, on); }},
        {"trigger", [&](bool on) { world().input().setAxis(engine::Axis::TriggerLeft, on ? 1.0f : 0.0f); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_GT(throttleTo(25.0f, 60 * 10), 25.0f);
        const int heavy = haptics().count(engine::HapticPattern::HeavyImpact);
        const int soft = haptics().count(engine::HapticPattern::SoftImpact);
        const int airBrakes = audio().countClip("PressureBrake");
        way.brake(true);
        frames(6);  // 0.1 s
        EXPECT_EQ(haptics().count(engine::HapticPattern::HeavyImpact), heavy + 1);
        EXPECT_EQ(audio().countClip("PressureBrake"), airBrakes) << "the air brake waits 0.2 s";
        EXPECT_EQ(body()->currentState(), "Dip");
        frames(12);  // 0.3 s
        EXPECT_EQ(audio().countClip("PressureBrake"), airBrakes + 1);
        EXPECT_EQ(haptics().count(engine::HapticPattern::HeavyImpact), heavy + 1) << "one press while held";
        ASSERT_TRUE(until([&] { return truck().speedKmh() < 1.0f; }, 60 * 8)) << "it brakes the truck";
        EXPECT_EQ(haptics().count(engine::HapticPattern::SoftImpact), soft);
        way.brake(false);
        frames(2);
        EXPECT_EQ(haptics().count(engine::HapticPattern::SoftImpact), soft + 1);
    }
}

}  // namespace
