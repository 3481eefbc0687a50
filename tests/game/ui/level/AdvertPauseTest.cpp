// Full-screen adverts in a level, as a player meets them: the level-start interstitial, the
// interstitials of the pause screen and of a stage's continue, and the rewarded videos that revive
// a run or double a win's coins. While one covers the screen the game holds still (clock, physics,
// count-down) and nothing the player does reaches it; once it is closed, at whatever moment, every
// control of the level answers again.

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Input.h"
#include "engine/physics/DrivingControls.h"
#include "engine/physics/VehiclePhysics.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/ZQAdsManager.h"
#include "game/ui/framework/DesktopControls.h"
#include "game/ui/framework/ZQSceneTransitioner.h"
#include "game/ui/level/Screen_HudStart.h"
#include "game/ui/level/Screen_LevelWin.h"
#include "tests/game/ui/level/LevelRun.h"

#include <gtest/gtest.h>

#include <string>

using namespace game;
using leveltest::LevelRun;

namespace {

// A level started from the level select, as the player starts one: the scene changes behind the
// cover while the level-start interstitial comes up.
struct AdvertRun : LevelRun {
    AdvertRun() : LevelRun(LevelRun::FromLevelSelect{}) {
        prefs().setInt("Drag", 0);  // the drag hint learnt, so the pause button works
        InstallDesktopControls(world());
        data().currentGameMode = LevelType::EASY;
        prefs().setInt("CURRENT_LEVELTYPE", static_cast<int>(LevelType::EASY));
        open(ZQScreenName::LevelSelect);
        frames(2);
        tap("Button_PlayNextLevel");
    }
    engine::DrivingControls& controls() { return *run().controls(); }
    float throttle() { return controls().output().throttle; }
    // One press of a key, as the window would report it.
    void key(engine::Key k) {
        world().input().setKey(k, true);
        frames(1);
        world().input().setKey(k, false);
        frames(2);
    }
    // Waits (at most `limit` seconds) until the screen is `name`.
    bool waitFor(ZQScreenName name, float limit) {
        for (int i = 0; i < static_cast<int>(limit * 60.0f) && screen() != name; ++i) frames(1);
        return screen() == name;
    }
    // Until a full-screen advert is up (the kits answer requests a few frames later).
    bool waitForAdvert(float limit = 5.0f) {
        for (int i = 0; i < static_cast<int>(limit * 60.0f) && !advertOnScreen(); ++i) frames(1);
        return advertOnScreen();
    }
    // Until an interstitial is loaded and queued for the next show.
    void waitForInterstitial() {
        for (int i = 0; i < 300 && ZQAdsManager::Instance(world())->interstitialQueue.empty(); ++i) frames(1);
        ASSERT_FALSE(ZQAdsManager::Instance(world())->interstitialQueue.empty());
    }
    int horns() {
        int n = 0;
        for (const auto& e : audio().events())
            if (e.kind == engine::AudioEvent::Kind::OneShot && e.source == "Screen_GameplayHUD") ++n;
        return n;
    }

    // Every control of the HUD, pressed as a player would: the gas, the wheel, the horn, the pause
    // button and its resume, Escape.
    void expectEveryControlWorks(const std::string& after) {
        SCOPED_TRACE("after " + after);
        ASSERT_EQ(screen(), ZQScreenName::Hud);
        ASSERT_FALSE(advertOnScreen());
        EXPECT_EQ(throttle(), 0.0f) << "the gas is still held from before the advert";
        ASSERT_TRUE(engine::ui::press(world(), "Button_Throttle"));
        frames(20);
        EXPECT_GT(throttle(), 0.0f) << "the gas does nothing";
        ASSERT_TRUE(engine::ui::release(world(), "Button_Throttle"));
        frames(3);
        EXPECT_EQ(throttle(), 0.0f);

        controls().setMode(engine::ControlMode::SteeringWheel);
        frames(2);
        ASSERT_TRUE(engine::ui::drag(world(), "SteeringWheel", {0.5f, 0.1f}, {0.9f, 0.5f}, 6));
        float steer = 0.0f;
        for (int i = 0; i < 8; ++i) {
            frames(1);
            steer = std::max(steer, std::abs(controls().output().steer));
        }
        EXPECT_GT(steer, 0.1f) << "the wheel does not steer";
        frames(30);

        const int hornsBefore = horns();
        tap("Button_Horn");
        EXPECT_EQ(horns(), hornsBefore + 1) << "the horn does nothing";

        tap("Button_Pause");
        EXPECT_EQ(screen(), ZQScreenName::Pause) << "the pause button does nothing";
        closeAdverts();  // the pause screen's own interstitial
        tap("Button_Resume");
        EXPECT_EQ(screen(), ZQScreenName::Hud) << "resume does not return to the level";
        key(engine::Key::Escape);
        EXPECT_EQ(screen(), ZQScreenName::Pause) << "Escape does nothing";
        closeAdverts();
        tap("Button_Resume");
        ASSERT_EQ(screen(), ZQScreenName::Hud);
        EXPECT_EQ(timeScale(), 1.0f);
        // And the clock runs again.
        const float clock = run().timer;
        seconds(2.5f);
        EXPECT_LT(run().timer, clock) << "the clock stands still";
    }
};

}  // namespace

TEST(LevelStartAdvert, HoldsTheClockPhysicsAndCountDownUntilItIsClosed) {
    AdvertRun r;
    ASSERT_TRUE(r.advertOnScreen()) << "no level-start interstitial came up";
    r.seconds(8.0f);  // longer than the cover and the whole count-down
    ASSERT_EQ(r.world().sceneName(), "GamePlay");
    ASSERT_TRUE(r.run().started());
    auto* intro = r.world().findComponent<Screen_HudStart>(true);
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(r.screen(), ZQScreenName::HudStart) << "the count-down ran under the advert";
    EXPECT_EQ(intro->counterNumber(), 3);
    EXPECT_TRUE(intro->text_Counter->text.empty()) << intro->text_Counter->text;
    const float full = r.run().currentLevel->levelTime;
    EXPECT_EQ(r.run().timer, full) << "the level clock ran under the advert";
    // No physics step, no game time.
    const double gameTime = r.world().time().time, simulated = r.world().time().fixedTime;
    const glm::vec3 truck = r.run().vehicle->worldPosition();
    r.seconds(1.0f);
    EXPECT_EQ(r.world().time().time, gameTime);
    EXPECT_EQ(r.world().time().fixedTime, simulated);
    EXPECT_EQ(r.run().vehicle->worldPosition(), truck);

    r.closeAdverts();
    // Now the intro: "3" a second of game time after the close, "Go" three real seconds later.
    r.seconds(1.1f);
    EXPECT_EQ(intro->text_Counter->text, "3");
    EXPECT_EQ(r.run().timer, full);
    ASSERT_TRUE(r.waitFor(ZQScreenName::Hud, 3.2f));
    EXPECT_EQ(r.run().timer, full);
    r.seconds(3.5f);
    EXPECT_LT(r.run().timer, full);
    EXPECT_GE(r.run().timer, full - 4.0f);
}

TEST(LevelStartAdvert, EveryControlWorksWheneverItIsClosed) {
    // Closed while the scene is still behind the cover, where the count-down would be under way,
    // and long after it would have ended.
    for (float closedAfter : {0.5f, 2.5f, 8.0f, 30.0f}) {
        SCOPED_TRACE(closedAfter);
        AdvertRun r;
        ASSERT_TRUE(r.advertOnScreen());
        // A finger and a key on the game under the advert reach only the advert.
        r.seconds(closedAfter / 2.0f);
        if (r.world().sceneName() == "GamePlay" && engine::ui::press(r.world(), "Button_Throttle")) {
            r.frames(3);
            EXPECT_EQ(r.throttle(), 0.0f) << "a finger under the advert pressed the gas";
            engine::ui::release(r.world(), "Button_Throttle");
        }
        if (r.world().sceneName() == "GamePlay") {
            r.key(engine::Key::Escape);
            EXPECT_NE(r.screen(), ZQScreenName::Pause) << "Escape paused the game under the advert";
            EXPECT_FALSE(r.world().quitRequested()) << "Escape under the advert went back from the intro and quit";
        }
        r.seconds(closedAfter / 2.0f);
        r.closeAdverts();
        ASSERT_TRUE(r.waitFor(ZQScreenName::Hud, 6.0f));
        r.expectEveryControlWorks("the level-start interstitial closed after " + std::to_string(closedAfter) + " s");
    }
}

TEST(LevelAdverts, EveryControlWorksAfterTheRevivingVideo) {
    AdvertRun r;
    r.closeAdverts();
    ASSERT_TRUE(r.waitFor(ZQScreenName::Hud, 6.0f));
    r.run().LevelFailed();
    ASSERT_TRUE(r.waitFor(ZQScreenName::Revive, 2.0f));
    r.closeAdverts();
    r.tap("Button_ReviveFromVideoAd");
    ASSERT_TRUE(r.waitForAdvert()) << "no rewarded video came up";
    // The reward comes while the video still covers the screen: the run is revived beneath it,
    // and stays held until the video closes.
    ASSERT_TRUE(r.waitFor(ZQScreenName::Hud, 40.0f));
    ASSERT_TRUE(r.advertOnScreen());
    const float clock = r.run().timer;
    const double simulated = r.world().time().fixedTime;
    r.seconds(3.0f);
    EXPECT_EQ(r.run().timer, clock) << "the revived clock ran under the video";
    EXPECT_EQ(r.world().time().fixedTime, simulated);
    r.closeAdverts();
    r.expectEveryControlWorks("the reviving video");
}

TEST(LevelAdverts, EveryControlWorksAfterTheStageInterstitial) {
    AdvertRun r;
    r.closeAdverts();
    ASSERT_TRUE(r.waitFor(ZQScreenName::Hud, 6.0f));
    // A stage won; its Next carries on in the same scene behind an interstitial.
    r.data().LEVEL_SESSIONS(3);  // no rating prompt over the win screen
    r.run().isCutSceneLevelCompeleted = true;
    r.run().isLevelComplete = true;
    r.open(ZQScreenName::MidLevelWin);
    GUIManager::Instance(r.world())->currentScreenObject()->getComponent<Screen_LevelWin>()->Show(r.run().currentLevel,
                                                                                                  60, 300, 3);
    r.seconds(1.5f);
    r.closeAdverts();
    r.waitForInterstitial();
    r.seconds(1.0f);
    r.tap("Button_NextLevel");
    ASSERT_TRUE(r.advertOnScreen()) << "no stage interstitial came up";
    ASSERT_EQ(r.screen(), ZQScreenName::Hud);
    const glm::vec3 truck = r.run().vehicle->worldPosition();
    const float clock = r.run().timer;
    r.seconds(3.0f);
    EXPECT_EQ(r.run().vehicle->worldPosition(), truck) << "the truck drove on under the advert";
    EXPECT_EQ(r.run().timer, clock);
    r.closeAdverts();
    r.expectEveryControlWorks("the stage interstitial");
}

TEST(LevelAdverts, EveryControlWorksAfterThePauseInterstitial) {
    AdvertRun r;
    r.closeAdverts();
    ASSERT_TRUE(r.waitFor(ZQScreenName::Hud, 6.0f));
    r.waitForInterstitial();
    r.tap("Button_Pause");
    ASSERT_TRUE(r.advertOnScreen()) << "the pause screen showed no interstitial";
    // A tap on Resume under the advert meant the advert.
    r.tap("Button_Resume");
    EXPECT_EQ(r.screen(), ZQScreenName::Pause) << "a tap under the advert resumed the game";
    r.seconds(2.0f);
    r.closeAdverts();
    r.tap("Button_Resume");
    r.expectEveryControlWorks("the pause interstitial");
}

TEST(LevelAdverts, TheWinScreensButtonsWorkAfterTheDoublingVideo) {
    AdvertRun r;
    r.closeAdverts();
    ASSERT_TRUE(r.waitFor(ZQScreenName::Hud, 6.0f));
    r.data().LEVEL_SESSIONS(3);  // no rating prompt over the win screen
    r.run().LevelCompleted();
    ASSERT_TRUE(r.waitFor(ZQScreenName::Win, 4.0f));
    r.closeAdverts();
    const int coins = r.data().COINS();
    r.seconds(1.0f);
    r.tap("Button_DoubleCoins");
    ASSERT_TRUE(r.waitForAdvert()) << "no rewarded video came up";
    for (int i = 0; i < 60 * 40 && !(r.admob().fullScreen() && r.admob().fullScreen()->rewardEarned) &&
                    !(r.iron().fullScreen() && r.iron().fullScreen()->rewardEarned);
         ++i)
        r.frames(1);
    // A tap on Next under the video meant the video.
    r.tap("Button_NextLevel");
    r.seconds(1.5f);
    EXPECT_FALSE(ZQSceneTransitioner::Instance(r.world())->loadPending());
    EXPECT_EQ(r.screen(), ZQScreenName::Win) << "a tap under the video left the win screen";
    r.closeAdverts();
    r.seconds(1.0f);
    EXPECT_GT(r.data().COINS(), coins);
    const int level =
        LevelsManager::Instance(r.world())->GetLevelIndex(*LevelsManager::Instance(r.world())->currentSelectedLevel);
    r.tap("Button_NextLevel");
    r.seconds(1.5f);
    r.closeAdverts();
    EXPECT_EQ(r.world().sceneName(), "GamePlay");
    EXPECT_EQ(
        LevelsManager::Instance(r.world())->GetLevelIndex(*LevelsManager::Instance(r.world())->currentSelectedLevel),
        level + 1)
        << "Next did nothing after the video";
}

TEST(LevelAdverts, AFingerOnTheGasLetsGoWhenAnAdvertCoversTheScreen) {
    AdvertRun r;
    r.closeAdverts();
    ASSERT_TRUE(r.waitFor(ZQScreenName::Hud, 6.0f));
    r.waitForInterstitial();
    ASSERT_TRUE(engine::ui::press(r.world(), "Button_Throttle", 5));
    r.frames(30);
    ASSERT_GT(r.throttle(), 0.0f);
    ZQAdsManager::Instance(r.world())->ShowInterstitial();
    ASSERT_TRUE(r.advertOnScreen());
    r.frames(2);
    auto* gas = engine::ui::findActiveControl(r.world(), "Button_Throttle")->getComponent<engine::ui::Button>();
    EXPECT_FALSE(gas->pressed()) << "the gas stays pressed under the advert";
    const glm::vec3 truck = r.run().vehicle->worldPosition();
    r.seconds(2.0f);
    EXPECT_EQ(r.run().vehicle->worldPosition(), truck) << "the truck drove on under the advert";
    // The finger lifts under the advert; the game never saw it go down again.
    engine::ui::release(r.world(), "Button_Throttle", 5);
    r.frames(2);
    r.closeAdverts();
    r.frames(10);
    EXPECT_EQ(r.throttle(), 0.0f);
    r.expectEveryControlWorks("an interstitial over a held gas pedal");
}
