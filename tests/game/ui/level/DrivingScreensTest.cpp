// The level intro, the HUD, the pause screen and the advert break, in the real gameplay scene.

#include "engine/core/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/DrivingControls.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/ZQSoundManager.h"
#include "game/ui/framework/BottomBar.h"
#include "game/ui/framework/TopBar.h"
#include "game/ui/level/LevelStyle.h"
#include "game/ui/level/Screen_AdLoading.h"
#include "game/ui/level/Screen_GameplayHUD.h"
#include "game/ui/level/Screen_HudStart.h"
#include "tests/game/ui/level/LevelRun.h"

#include <gtest/gtest.h>

#include <vector>

using namespace game;
using leveltest::LevelRun;

namespace {

Screen_GameplayHUD& Hud(LevelRun& r) { return *r.world().findComponent<Screen_GameplayHUD>(true); }
// True needs both bars active, so a false result means that at least one of them is hidden.
bool BarsShown(LevelRun& r) {
    return TopBar::Instance(r.world())->object().activeSelf() && BottomBar::Instance(r.world())->object().activeSelf();
}
// Found by the object's name, so renaming it in the scene breaks the tests that use this helper.
// The intro test checks the result for null before using it.
engine::SceneObject* TruckSounds(LevelRun& r) { return r.run().vehicle->findChild("All Audio Sources"); }
engine::RigidBody* TruckBody(LevelRun& r) { return r.run().vehicle->getComponent<engine::RigidBody>(); }

}  // namespace

// Does not call toHud, because the countdown itself is under test: the run is left on the intro
// screen it starts on and stepped one frame at a time.
TEST(LevelIntro, CountsThreeTwoOneGoOneRealSecondApartThenOpensTheHud) {
    LevelRun r;
    auto* intro = r.world().findComponent<Screen_HudStart>(true);
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(r.screen(), ZQScreenName::HudStart);
    EXPECT_TRUE(r.run().isPaused);  // the clock stands still during the intro
    EXPECT_FALSE(BarsShown(r));
    // A cinematic camera whose first child animates on "Anim2" and "Anim1", and the driving camera.
    engine::SceneObject& cinematic = r.world().createObject("CinematicCamera");
    auto& animator = r.world().createObject("Rig", &cinematic).addComponent<engine::Animator>();
    // Both switches are added before the first frame, as the countdown sets them by name. They
    // must read false while "3" is showing.
    animator.addBool("Anim2");
    animator.addBool("Anim1");
    engine::SceneObject& driving = r.world().createObject("DrivingCamera");
    // The test's own cameras take the place of the scene's. The driving one starts off and the
    // cinematic one on, so the swap at the end of the countdown shows in both.
    driving.setActive(false);
    intro->cinematicCamera = &cinematic;
    intro->mainCamera = &driving;
    std::vector<std::pair<std::string, double>> shown;
    // The limit ends the loop if the HUD never opens. At sixty frames a second 400 frames are
    // about 6.7 seconds, well over the length of the count.
    for (int i = 0; i < 400 && r.screen() != ZQScreenName::Hud; ++i) {
        r.frames(1);
        const std::string& now = intro->text_Counter->text;
        // A count is recorded only on the frame where the text changes, so each entry holds the
        // time it first appeared. The empty text before the first count is left out.
        if (!now.empty() && (shown.empty() || shown.back().first != now)) {
            shown.emplace_back(now, r.world().time().unscaledTime);
            // Each count from "2" on sets its own animation switch.
            EXPECT_EQ(animator.getBool("Anim2"), now != "3") << now;
            EXPECT_EQ(animator.getBool("Anim1"), now == "1" || now == "Go") << now;
        }
    }
    EXPECT_TRUE(driving.activeSelf());
    EXPECT_FALSE(cinematic.activeSelf());
    ASSERT_EQ(shown.size(), 4u);
    const char* expected[] = {"3", "2", "1", "Go"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(shown[i].first, expected[i]);
    // The times come from the unscaled clock because the run is paused. The tolerance of 0.02 is a
    // little over one frame at sixty a second (0.0167), as a change can only be seen on a frame.
    for (std::size_t i = 1; i < 4; ++i) EXPECT_NEAR(shown[i].second - shown[i - 1].second, 1.0, 0.02) << i;
    EXPECT_EQ(r.screen(), ZQScreenName::Hud);
    EXPECT_FALSE(r.run().isPaused);
    EXPECT_FALSE(BarsShown(r));  // the HUD keeps them hidden while the player drives
    ASSERT_NE(TruckSounds(r), nullptr);
    EXPECT_TRUE(TruckSounds(r)->activeSelf());
}

TEST(GameplayHud, ShowsTheLevelNumberOrFreeMode) {
    struct Case {
        LevelType mode;
        int index;
        const char* shown;
    };
    // The index counts from zero and the display from one with two digits: 0 shows "01" and 11
    // shows "12". Free mode shows its name instead of a number, even with index 3.
    for (const Case& c :
         {Case{LevelType::EASY, 0, "01"}, Case{LevelType::HARD, 11, "12"}, Case{LevelType::FREE, 3, "Free Mode"}}) {
        LevelRun r(c.mode, c.index);
        r.toHud();
        EXPECT_EQ(Hud(r).text_levelNumber->text, c.shown) << c.index;
    }
}

TEST(GameplayHud, TheFirstShowingStoresTheDragHintAndPauseStaysInertUntilItIsLearnt) {
    LevelRun r;
    ASSERT_FALSE(r.prefs().hasKey("Drag"));
    // Passing false brings up the HUD with the drag hint still to be learnt. The other tests use
    // the plain toHud, after which pausing works at once.
    r.toHud(false);
    // The stored value is 1 while the hint is still needed and becomes 0 once the player has
    // steered. The fallback -1 keeps a missing key apart from both.
    EXPECT_EQ(r.prefs().getInt("Drag", -1), 1);
    ASSERT_NE(r.run().dragHand.get(), nullptr);
    EXPECT_TRUE(r.run().dragHand->object().activeSelf());
    r.tap("Button_Pause");
    EXPECT_EQ(r.screen(), ZQScreenName::Hud);
    EXPECT_EQ(r.timeScale(), 1.0f);

    // Steering for a moment teaches the hint; from then on pausing works.
    engine::DrivingControls* controls = r.run().controls();
    ASSERT_NE(controls, nullptr);
    controls->holdWheelAt(120.0f);
    r.seconds(1.5f);
    controls->wheelReleased();
    EXPECT_EQ(r.prefs().getInt("Drag", -1), 0);
    EXPECT_FALSE(r.run().dragHand->object().activeSelf());
    r.tap("Button_Pause");
    EXPECT_EQ(r.screen(), ZQScreenName::Pause);
}

TEST(GameplayHud, PauseFreezesTheGameAndTheClockAndResumeGivesEverythingBack) {
    LevelRun r;
    r.toHud();
    r.tap("Button_Pause");
    ASSERT_EQ(r.screen(), ZQScreenName::Pause);
    EXPECT_EQ(r.timeScale(), 0.0f);
    EXPECT_TRUE(r.run().isPaused);
    EXPECT_FALSE(TruckSounds(r)->activeSelf());
    // A kinematic body is not moved by forces, so the truck stays where it is while the pause
    // screen is up.
    EXPECT_TRUE(TruckBody(r)->isKinematic());
    EXPECT_FALSE(r.run().drivingControls->activeSelf());  // nobody drives behind the pause screen
    EXPECT_TRUE(BarsShown(r));
    EXPECT_EQ(TopBar::Instance(r.world())->text_topBarTitle->text, "Paused");
    EXPECT_FALSE(TopBar::Instance(r.world())->buttonBack->activeSelf());
    const float frozen = r.run().timer;
    // The ten seconds are real ones, since game time stands at scale 0. The run's timer must not
    // move at all, hence the exact comparison below.
    r.seconds(10.0f);
    EXPECT_EQ(r.run().timer, frozen);

    // Pausing asks for an interstitial, so one may lie over the pause screen; it is closed before
    // Resume is tapped.
    r.closeAdverts();
    r.tap("Button_Resume");
    EXPECT_EQ(r.screen(), ZQScreenName::Hud);
    EXPECT_EQ(r.timeScale(), 1.0f);
    EXPECT_FALSE(r.run().isPaused);
    EXPECT_TRUE(TruckSounds(r)->activeSelf());
    EXPECT_FALSE(TruckBody(r)->isKinematic());
    EXPECT_TRUE(r.run().drivingControls->activeSelf());
    // The clock display is written again at once, and the clock runs on.
    EXPECT_EQ(Hud(r).text_levelTimer->text, GameManager::FormatToTimeString(r.run().timer));
    r.seconds(3.0f);
    // The level clock counts down, so a running clock reads less than the frozen value.
    EXPECT_LT(r.run().timer, frozen);
}

TEST(GameplayHud, EveryPauseAsksForAnInterstitial) {
    LevelRun r;
    r.toHud();
    for (int i = 0; i < 2; ++i) {
        // Taken before the tap, so that only a request made by this pause counts. The second round
        // shows that a later pause asks again and not just the first.
        const int before = r.interstitialRequests();
        r.tap("Button_Pause");
        ASSERT_EQ(r.screen(), ZQScreenName::Pause);
        // Either sign will do: an advert already on the screen, or a request count that has grown.
        EXPECT_TRUE(r.advertOnScreen() || r.interstitialRequests() > before) << i;
        r.closeAdverts();
        r.tap("Button_Resume");
        r.seconds(2.0f);
    }
}

TEST(GameplayHud, PauseIsIgnoredWhileAFailOrAWinIsOnItsWay) {
    for (bool win : {false, true}) {
        LevelRun r;
        r.toHud();
        if (win)
            r.run().LevelCompleted();
        else
            r.run().LevelFailed();
        // Ten frames on, the result is decided but its screen has not opened yet. That gap is
        // where the pause tap must do nothing, and the assertion makes sure the test is still
        // inside it.
        r.frames(10);
        ASSERT_EQ(r.screen(), ZQScreenName::Hud);
        r.tap("Button_Pause");
        EXPECT_EQ(r.screen(), ZQScreenName::Hud) << win;
        EXPECT_NE(r.timeScale(), 0.0f) << win;
        r.seconds(3.0f);
        // The ignored tap must not hold up the result either: within three seconds the win leads
        // to the rating popup and the fail to the revive offer.
        EXPECT_EQ(r.screen(), win ? ZQScreenName::RatingPopUp : ZQScreenName::Revive) << win;
    }
}

TEST(GameplayHud, TheTimeAlertBlinksInRealTimeUntilStoppedAndCyclesAddUp) {
    LevelRun r;
    r.toHud();
    Screen_GameplayHUD& hud = Hud(r);
    r.world().time().timeScale = 0.0f;  // blinking goes on while the game stands still
    engine::log::Capture log;
    hud.StartTimerAlert();
    r.seconds(0.75f);
    EXPECT_EQ(hud.text_levelTimer->color, levelstyle::kTimerAlert);
    // Together with the wait before it this is 1.25 seconds after the start, by when the text has
    // gone from the alert colour back to white.
    r.seconds(0.5f);
    EXPECT_EQ(hud.text_levelTimer->color, levelstyle::kWhite);
    EXPECT_EQ(log.count("Time Alert Start"), 1);
    // A second start while the alert is blinking adds a cycle to it instead of beginning another
    // one: the count goes to 2 and the start message is still logged only once.
    hud.StartTimerAlert();
    EXPECT_EQ(hud.alertCycles(), 2);
    hud.StopTimerAlert();
    EXPECT_EQ(hud.alertCycles(), 0);
    // Stopping may leave either colour, so the test keeps whichever is there and checks only that
    // it no longer changes.
    const glm::vec4 kept = hud.text_levelTimer->color;
    r.seconds(2.0f);
    EXPECT_EQ(hud.text_levelTimer->color, kept);
    EXPECT_EQ(log.count("Time Alert Start"), 1);

    // A hidden HUD starts nothing.
    r.world().time().timeScale = 1.0f;
    // Opening the pause screen is what hides the HUD here; the start that follows must leave the
    // cycle count at 0.
    r.tap("Button_Pause");
    hud.StartTimerAlert();
    EXPECT_EQ(hud.alertCycles(), 0);
}

TEST(GameplayHud, TheHornSoundsOnlyWithSoundOn) {
    for (float volume : {1.0f, 0.0f}) {
        LevelRun r;
        r.toHud();
        ZQSoundManager::Instance(r.world())->SOUND_VOLUME(volume);
        // Cleared after the HUD is up and the volume is set, so that sounds from the start of the
        // level are not counted.
        r.audio().clearEvents();
        r.tap("Button_Horn");
        r.tap("Button_Horn");
        int horns = 0;
        // Counts only one-shots whose source is the HUD, so other sounds in the scene cannot
        // change the result. Two taps give 2 with sound on and 0 at volume 0.
        for (const auto& e : r.audio().events())
            if (e.kind == engine::AudioEvent::Kind::OneShot && e.source == "Screen_GameplayHUD") ++horns;
        EXPECT_EQ(horns, volume > 0.0f ? 2 : 0) << volume;
    }
}

TEST(GameplayHud, OnScreenPedalsAndButtonsDriveTheTruckInTheStoredScheme) {
    LevelRun r;
    r.toHud();
    engine::DrivingControls* controls = r.run().controls();
    ASSERT_NE(controls, nullptr);
    // Press and release are separate calls, so the throttle can be read while the pedal is held
    // and again after it is let go.
    ASSERT_TRUE(engine::ui::press(r.world(), "Button_Throttle"));
    r.frames(3);
    EXPECT_GT(controls->output().throttle, 0.0f);
    ASSERT_TRUE(engine::ui::release(r.world(), "Button_Throttle"));
    r.frames(3);
    EXPECT_EQ(controls->output().throttle, 0.0f);

    // The steering wheel shows in the wheel scheme; the buttons in the buttons scheme.
    EXPECT_NE(engine::ui::findActiveControl(r.world(), "SteeringWheel"), nullptr);
    EXPECT_EQ(engine::ui::findActiveControl(r.world(), "Button_SteerLeft"), nullptr);
    ASSERT_TRUE(engine::ui::drag(r.world(), "SteeringWheel", {0.5f, 0.1f}, {0.9f, 0.5f}, 6));
    r.frames(8);
    r.run().VehicleControls(VehicleControlType::BUTTONS);
    r.frames(2);
    EXPECT_EQ(engine::ui::findActiveControl(r.world(), "SteeringWheel"), nullptr);
    // Not released before the pause below. The finger is still on the button when the pause screen
    // opens, which is the case the last check is about.
    ASSERT_TRUE(engine::ui::press(r.world(), "Button_SteerRight"));
    r.frames(10);
    EXPECT_GT(controls->output().steer, 0.0f);
    // A screen over the game takes the finger off: back in the HUD the steering has let go.
    r.tap("Button_Pause");
    r.closeAdverts();
    r.tap("Button_Resume");
    // Sixty frames give the steering time to run back to the middle; the check allows a remainder
    // of 0.05.
    r.frames(60);
    EXPECT_NEAR(controls->output().steer, 0.0f, 0.05f);
}

TEST(AdBreak, FreezesGameAndClockForThreeSecondsThenReturnsToTheHud) {
    LevelRun r;
    r.toHud();
    r.open(ZQScreenName::AdLoading);
    ASSERT_EQ(r.screen(), ZQScreenName::AdLoading);
    EXPECT_EQ(r.timeScale(), 0.0f);
    EXPECT_TRUE(r.run().isPaused);
    const float clock = r.run().timer;
    // The checks at 2.9 and 3.3 seconds enclose the three second length. The break must count real
    // time, because it has set the time scale to 0 itself.
    r.seconds(2.9f);
    EXPECT_EQ(r.screen(), ZQScreenName::AdLoading);
    EXPECT_EQ(r.run().timer, clock);
    r.seconds(0.4f);
    EXPECT_EQ(r.screen(), ZQScreenName::Hud);
    EXPECT_EQ(r.timeScale(), 1.0f);
    EXPECT_FALSE(r.run().isPaused);
}

TEST(AdBreak, SwitchedOffEarlyItLeavesTheGameAsItFoundIt) {
    LevelRun r;
    r.toHud();
    r.open(ZQScreenName::AdLoading);
    r.seconds(1.0f);
    auto* ad = r.world().findComponent<Screen_AdLoading>(true);
    ASSERT_TRUE(ad->breakRunning());
    // Only one second of the break has passed, so its normal end cannot have put things back.
    // Leaving the screen has to restore both the time scale and the pause flag.
    r.open(ZQScreenName::Revive);  // another screen takes over before the break ends
    EXPECT_FALSE(ad->breakRunning());
    EXPECT_EQ(r.timeScale(), 1.0f);
    EXPECT_FALSE(r.run().isPaused);
}

TEST(AdBreak, AFailDuringTheBreakKeepsTheFailedRunsState) {
    LevelRun r;
    r.toHud();
    r.open(ZQScreenName::AdLoading);
    // The fail comes after the break has begun. Closing the break normally lifts the pause, as the
    // test above shows, but here that would start the clock of a run that has already failed.
    r.run().LevelFailed();
    // Shorter than the three second break, so the revive offer cuts it off instead of following
    // it.
    r.seconds(1.7f);  // the revive offer opens over the break
    ASSERT_EQ(r.screen(), ZQScreenName::Revive);
    EXPECT_TRUE(r.run().isPaused);  // the failed run's clock stays stopped
    auto* ad = r.world().findComponent<Screen_AdLoading>(true);
    EXPECT_FALSE(ad->breakRunning());
}

TEST(GameplayHud, TheInstructionPanelShowsTheRoutesTextAndHidesWhenThereIsNone) {
    LevelRun r;
    r.toHud();
    GameManager& run = r.run();
    ASSERT_NE(run.image_MobileScreen.get(), nullptr);
    // The empty text comes both first and last, so the panel is seen hidden at the start, shown,
    // and hidden again once its text is gone.
    for (const char* text : {"", "Drive to the fuel station", ""}) {
        run.text_instructionText->text = text;
        r.frames(1);
        EXPECT_EQ(run.image_MobileScreen->object().activeSelf(), *text != '\0') << text;
    }
    // In view from the start, at the place the run slides it to.
    EXPECT_EQ(run.image_MobileScreen->object().transform().position, run.transform_MobileEnable->transform().position);
}

TEST(GameplayHud, TheTimedAdvertBreakComesSeventyToEightyNineSecondsAfterItIsStarted) {
    LevelRun r;
    r.toHud();
    r.run().timer = 1000.0f;  // the level clock outlasts the wait
    const double start = r.world().time().unscaledTime;
    Hud(r).StartShowAds();
    double opened = -1.0;
    // 60 * 92 frames are 92 seconds, two more than the latest time allowed. If the break never
    // opens, the value stays at -1 and the first check below fails.
    for (int i = 0; i < 60 * 92 && opened < 0.0; ++i) {
        r.frames(1);
        if (r.screen() == ZQScreenName::AdLoading) opened = r.world().time().unscaledTime - start;
    }
    EXPECT_GE(opened, 70.0);
    // The upper limit is open, so a wait of 89 seconds plus the frames needed to open the screen
    // still passes.
    EXPECT_LT(opened, 90.0);
}
