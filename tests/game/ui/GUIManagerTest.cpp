/*
 * Drives the screen manager through small scenes and checks the order in which screens are hidden,
 * switched and shown. A typical test builds a scene, steps one frame so that the manager shows its
 * first screen, then opens screens or goes back and compares the log, the stack depth and the
 * current screen. The recording screens write into one shared log, which start() empties after
 * that first frame, so a log compared later holds just the steps the test caused. Delays set on a
 * screen hold a transition open until enough frames have run.
 */
#include "game/ui/framework/GUIManager.h"

#include "ScreenTestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

using namespace screentest;
using game::GUIManager;
using game::ZQScreenName;

namespace {

// The menu scene as the game sets it up: main menu first, full screens, a settings screen and a
// rating pop-up.
struct MenuFixture : ::testing::Test {
    // GoogleTest makes a new fixture for each TEST_F, so the screens, the stack and the log start
    // fresh in every test.
    ScreenWorld s;
    void SetUp() override {
        // The two flags are full screen and first screen; left out, they mean a full screen that
        // is not the first. The order here is also the order in which the first frame switches the
        // screens off.
        s.build({{"Main", ZQScreenName::Main, true, true},
                 {"Garage", ZQScreenName::Garage},
                 {"Settings", ZQScreenName::Settings},
                 {"Rating", ZQScreenName::RatingPopUp, false},
                 {"Win", ZQScreenName::Win}});
    }
    GUIManager& gui() { return *s.manager; }
};

}  // namespace

// No frame has run yet, so this is the state that creating the scene leaves behind: screens are
// registered, but none is current and the stack is empty.
TEST_F(MenuFixture, CreatedItRegistersScreensSwitchesContainersOffAndSetsTheFrameTargets) {
    EXPECT_EQ(GUIManager::Instance(s.world), s.manager);
    EXPECT_EQ(gui().screens.size(), 5u);
    for (auto& [tag, screen] : s.screens) EXPECT_FALSE(screen->container->activeSelf()) << tag;
    EXPECT_EQ(gui().currentScreenName(), ZQScreenName::None);  // before StartGUI
    EXPECT_EQ(gui().currentScreenObject(), nullptr);
    EXPECT_EQ(gui().stackDepth(), 0u);
    EXPECT_EQ(s.world.time().targetFrameRate, 60);
    EXPECT_FALSE(s.world.time().runInBackground);
}

TEST_F(MenuFixture, TheFirstFrameShowsOnlyTheFirstScreen) {
    // Drops whatever building the scene recorded, so that the comparison below covers the first
    // frame alone.
    s.log.clear();
    s.frame();
    EXPECT_EQ(gui().currentScreenName(), ZQScreenName::Main);
    EXPECT_EQ(gui().stackDepth(), 1u);
    // The comparison is true for Main and false for the other four, so one loop checks both the
    // screen that is on and those that must be off.
    for (auto& [tag, screen] : s.screens) EXPECT_EQ(screen->object().activeSelf(), tag == "Main") << tag;
    EXPECT_TRUE(s["Main"].container->activeSelf());
    // Every screen goes off first, the main menu included; then it comes on and is shown.
    EXPECT_EQ(s.log, (Log{"Main:disable", "Garage:disable", "Settings:disable", "Rating:disable", "Win:disable",
                          "Main:enable", "Main:onPreShow", "Main:PreShow", "Main:onShow", "Main:Show"}));
}

TEST_F(MenuFixture, OpeningAFullScreenHidesTheCurrentOneFirst) {
    s.start();
    game::ZQScreen* opened = gui().OpenScreenExplicitly(ZQScreenName::Garage);
    // The whole transition ran inside the call.
    EXPECT_EQ(opened, s.screens["Garage"]);
    EXPECT_EQ(gui().currentScreenName(), ZQScreenName::Garage);
    EXPECT_EQ(gui().currentScreenObject(), &s["Garage"].object());
    // Main finishes all its hide phases and is switched off before Garage is enabled, so the two
    // full screens are not on together at any point of the change.
    EXPECT_EQ(s.log, (Log{"Main:onPreHide", "Main:PreHide", "Main:onHide", "Main:Hide", "Main:disable", "Garage:enable",
                          "Garage:onPreShow", "Garage:PreShow", "Garage:onShow", "Garage:Show"}));
    // Main stays on the stack beneath Garage, which is what lets Back return to it.
    EXPECT_EQ(gui().stackDepth(), 2u);
}

TEST_F(MenuFixture, OpeningTheCurrentScreenByNameDoesNothing) {
    s.start();
    gui().OpenScreenExplicitly(ZQScreenName::Settings);
    s.log.clear();
    // The result is the screen itself, not null, so a caller gets a usable pointer whether or not
    // anything had to open. The empty log and the unchanged depth show that no phase ran again.
    EXPECT_EQ(gui().OpenScreenExplicitly(ZQScreenName::Settings), s.screens["Settings"]);
    EXPECT_TRUE(s.log.empty());
    EXPECT_EQ(gui().stackDepth(), 2u);
}

TEST_F(MenuFixture, OpeningTheCurrentFullScreenByObjectPushesItAgain) {
    s.start();
    // Opening by object does not stop at the current screen as opening by name does: Main goes on
    // the stack a second time and the depth rises from 1 to 2.
    gui().OpenScreen(&s["Main"].object());
    EXPECT_EQ(gui().stackDepth(), 2u);
    EXPECT_EQ(gui().currentScreenName(), ZQScreenName::Main);
    EXPECT_TRUE(s["Main"].object().activeSelf());
    s.log.clear();
    gui().Back();
    EXPECT_EQ(gui().stackDepth(), 1u);
    EXPECT_EQ(gui().currentScreenName(), ZQScreenName::Main);
    // The entry left and the entry returned to are the same object, so hiding the one must not
    // leave the other switched off. The last record being Main:Show tells that the show phases ran
    // after the hide phases.
    EXPECT_TRUE(s["Main"].object().activeSelf());
    EXPECT_EQ(s.log.back(), "Main:Show");
}

TEST_F(MenuFixture, AnUnknownNameChangesNothingAndReadsAsEmpty) {
    s.start();
    // Neither value matches a registered screen, so both calls return null without running a phase
    // or pushing anything.
    EXPECT_EQ(gui().OpenScreenExplicitly(ZQScreenName::Hud), nullptr);
    EXPECT_EQ(gui().OpenScreenExplicitly(static_cast<ZQScreenName>(10)), nullptr);
    EXPECT_TRUE(s.log.empty());
    EXPECT_EQ(gui().stackDepth(), 1u);
    // A caller that goes on to read the current screen (as the rating manager does) finds none,
    // rather than taking the screen beneath for the one it asked for.
    EXPECT_EQ(gui().currentScreenName(), ZQScreenName::None);
    EXPECT_EQ(gui().currentScreenObject(), nullptr);
    // No screen in this scene has this type. The second cast below asks for the type Main does
    // have and still gets null, so the null there comes from the failed open and not from a type
    // mismatch.
    struct OtherScreen : RecordingScreen {};
    EXPECT_EQ(gui().currentScreenAs<OtherScreen>(), nullptr);
    EXPECT_EQ(gui().currentScreenAs<RecordingScreen>(), nullptr);
    // The next transition reads as usual again.
    gui().OpenScreenExplicitly(ZQScreenName::RatingPopUp);
    EXPECT_EQ(gui().currentScreenName(), ZQScreenName::RatingPopUp);
    gui().Back();
    EXPECT_EQ(gui().currentScreenName(), ZQScreenName::Main);
    EXPECT_EQ(gui().currentScreenAs<RecordingScreen>(), s.screens["Main"]);
    EXPECT_EQ(gui().stackDepth(), 1u);
    s.log.clear();
    // An object without a screen does nothing either.
    gui().OpenScreen(s.canvas);
    gui().OpenScreen(nullptr);
    EXPECT_EQ(gui().stackDepth(), 1u);
}

TEST_F(MenuFixture, BackFromAPopUpShowsTheScreenBelowAgainWithoutItsEnableWork) {
    s.start();
    gui().OpenScreenExplicitly(ZQScreenName::RatingPopUp);
    EXPECT_TRUE(s["Main"].object().activeSelf());  // stays on view beneath
    EXPECT_EQ(s.log, (Log{"Rating:enable", "Rating:onPreShow", "Rating:PreShow", "Rating:onShow", "Rating:Show"}));
    s.log.clear();
    gui().Back();
    // There is no Main:enable here, because the pop-up never switched Main off; only its show
    // phases run again.
    EXPECT_EQ(s.log, (Log{"Rating:onPreHide", "Rating:PreHide", "Rating:onHide", "Rating:Hide", "Rating:disable",
                          "Main:onPreShow", "Main:PreShow", "Main:onShow", "Main:Show"}));
}

TEST_F(MenuFixture, BackFromAFullScreenRunsTheEnableWorkBeforeTheShowPhases) {
    s.start();
    gui().OpenScreenExplicitly(ZQScreenName::Win);
    s.log.clear();
    gui().Back();
    // Win is a full screen and had switched Main off, so Main is enabled again before its show
    // phases begin.
    EXPECT_EQ(s.log, (Log{"Win:onPreHide", "Win:PreHide", "Win:onHide", "Win:Hide", "Win:disable", "Main:enable",
                          "Main:onPreShow", "Main:PreShow", "Main:onShow", "Main:Show"}));
    // The depth was 2, so Back had a screen to return to. It asks to quit when nothing lies
    // beneath the current screen.
    EXPECT_FALSE(s.world.quitRequested());
}

TEST_F(MenuFixture, BackOnTheFirstScreenQuitsWithoutHidingIt) {
    s.start();
    gui().Back();
    EXPECT_TRUE(s.world.quitRequested());
    EXPECT_TRUE(s.log.empty());
    EXPECT_TRUE(s["Main"].object().activeSelf());
}

// The stack is still empty at this point, so there is no current screen to hide, and Garage
// becomes its only entry.
TEST_F(MenuFixture, AFullScreenOpenedBeforeTheFirstFrameIsOnlyPushedAndShown) {
    gui().OpenScreenExplicitly(ZQScreenName::Garage);
    EXPECT_EQ(gui().currentScreenName(), ZQScreenName::Garage);
    EXPECT_EQ(gui().stackDepth(), 1u);
    // The one search text catches onPreHide, PreHide, onHide and Hide alike, for whichever screen
    // recorded them.
    for (const std::string& line : s.log) EXPECT_EQ(line.find("Hide"), std::string::npos) << line;
    EXPECT_EQ(s.log.back(), "Garage:Show");
}

TEST_F(MenuFixture, ACompletionCalledTwiceRunsItsStepOnceAndIsLogged) {
    s.start();
    s["Main"].completeTwice = true;
    s["Garage"].completeTwice = true;
    engine::log::Capture capture;
    gui().OpenScreenExplicitly(ZQScreenName::Garage);
    EXPECT_EQ(gui().stackDepth(), 2u);
    // If the repeated call from PreHide ran its step again, Garage would be enabled twice and this
    // pair of counts would show it.
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "Garage:Show"), 1);
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "Garage:enable"), 1);
    // One extra call comes from Main's PreHide and one from Garage's PreShow, which makes two
    // messages. Main's PreShow adds none, as it completed in start() before the flag was set.
    EXPECT_EQ(capture.count("called again"), 2);
    EXPECT_TRUE(capture.contains("PreHide of Main"));
    EXPECT_TRUE(capture.contains("PreShow of Garage"));
}

TEST_F(MenuFixture, ThePopUpTakesTheInputOfTheScreenBeneath) {
    // The pop-up's own button sits lower, away from the main menu's.
    s.world.find("Button_Rating", true)->getComponent<engine::ui::Widget>()->setPosition({0, 300});
    s.start();
    // Makes sure the button can be reached before the pop-up opens, so that the failure to reach
    // it afterwards is down to the pop-up.
    ASSERT_TRUE(engine::ui::wouldReach(s.world, "Button_Main"));
    gui().OpenScreenExplicitly(ZQScreenName::RatingPopUp);
    // The main menu's button is where it was, but a finger there lands on the pop-up.
    EXPECT_FALSE(engine::ui::wouldReach(s.world, "Button_Main"));
    engine::ui::tap(s.world, "Button_Main");
    s.frame();
    EXPECT_EQ(s["Main"].clicks, 0);
    engine::ui::tap(s.world, "Button_Rating");
    s.frame();
    EXPECT_EQ(s["Rating"].clicks, 1);

    gui().Back();
    engine::ui::tap(s.world, "Button_Main");
    s.frame();
    // The count is 1 and not 2: the tap made under the pop-up was dropped, not kept until the
    // pop-up closed.
    EXPECT_EQ(s["Main"].clicks, 1);
}

TEST(GUIManager, APopUpDrawnBeneathItsScreenStillKeepsTapsOffThatScreen) {
    ScreenWorld s;
    // The pop-up comes first in the canvas, so the win screen draws over it.
    s.build({{"Rating", ZQScreenName::RatingPopUp, false}, {"Win", ZQScreenName::Win, true, true}});
    s.start();
    s.manager->OpenScreenExplicitly(ZQScreenName::RatingPopUp);
    // Both buttons have the same position and size in their containers, and Win is drawn on top,
    // so drawing order alone would give this tap to Win.
    engine::ui::tap(s.world, "Button_Win");
    s.frame();
    EXPECT_EQ(s["Win"].clicks, 0);
}

TEST(GUIManager, WithoutAFirstScreenItStartsOnTheFirstDiscovered) {
    ScreenWorld s;
    // Neither screen is flagged as the first one, so the order in the canvas decides, and Garage
    // wins although a Main exists.
    s.build({{"Garage", ZQScreenName::Garage}, {"Main", ZQScreenName::Main}});
    s.frame();
    EXPECT_EQ(s.manager->currentScreenName(), ZQScreenName::Garage);
}

TEST(GUIManager, ASceneWithoutScreensShowsNothing) {
    ScreenWorld s;
    s.build({});
    s.frame();
    EXPECT_EQ(s.manager->stackDepth(), 0u);
    EXPECT_EQ(s.manager->currentScreenName(), ZQScreenName::None);
    EXPECT_EQ(s.manager->OpenScreenExplicitly(ZQScreenName::Main), nullptr);
    // With an empty stack Back acts as it does on the first screen: it asks the world to quit.
    s.manager->Back();
    EXPECT_TRUE(s.world.quitRequested());
}

TEST(GUIManager, TheFirstOfSeveralScreensOfOneNameIsUsed) {
    ScreenWorld s;
    s.build({{"Main", ZQScreenName::Main, true, true}, {"A", ZQScreenName::Settings}, {"B", ZQScreenName::Settings}});
    s.start();
    EXPECT_EQ(s.manager->OpenScreenExplicitly(ZQScreenName::Settings), s.screens["A"]);
    s.manager->OpenScreen(&s["B"].object());  // by the second object: still the registered first
    EXPECT_EQ(s.manager->currentScreenObject(), &s["A"].object());
}

TEST(GUIManager, AScreenWithoutAContainerStillReceivesShow) {
    ScreenWorld s;
    s.build({{"Main", ZQScreenName::Main, true, true}, {"Garage", ZQScreenName::Garage}});
    // The container can be dropped only after build(), which places the screen's button in it.
    s["Garage"].container.reset();
    s.start();
    s.manager->OpenScreenExplicitly(ZQScreenName::Garage);
    EXPECT_EQ(s.log.back(), "Garage:Show");
}

TEST(GUIManager, APendingTransitionLeavesStackAndCurrentScreenAlone) {
    ScreenWorld s;
    s.build({{"Main", ZQScreenName::Main, true, true}, {"Demo", ZQScreenName::AdsDemo}});
    s.start();
    s["Main"].hideDelay = 0.5f;  // completes its exit later, as the ads demo screens do
    // Null here means not open yet: the call returns while Main's exit is still waiting, and Main
    // remains the current screen.
    EXPECT_EQ(s.manager->OpenScreenExplicitly(ZQScreenName::AdsDemo), nullptr);
    EXPECT_EQ(s.manager->currentScreenName(), ZQScreenName::Main);
    EXPECT_EQ(s.manager->stackDepth(), 1u);
    // 24 frames of 0.02 s make 0.48 s, just short of the 0.5 s delay; the two frames that follow
    // bring it to 0.52 s.
    s.frames(24);
    EXPECT_EQ(s.manager->currentScreenName(), ZQScreenName::Main);
    // The completion switches off the very screen whose routine runs it; that routine finishes safely.
    s.frames(2);
    EXPECT_EQ(s.manager->currentScreenName(), ZQScreenName::AdsDemo);
    EXPECT_FALSE(s["Main"].object().activeSelf());
    EXPECT_EQ(s.world.routines().running(), 0u);
}

TEST(GUIManager, AScreenHiddenWhileItsShowIsPendingNeverCompletesIt) {
    ScreenWorld s;
    s.build({{"Main", ZQScreenName::Main, true, true}, {"Demo", ZQScreenName::AdsDemo}});
    s.start();
    s["Demo"].showDelay = 0.3f;
    s.manager->OpenScreenExplicitly(ZQScreenName::AdsDemo);
    EXPECT_EQ(s.manager->currentScreenName(), ZQScreenName::AdsDemo);  // current, content still off
    EXPECT_FALSE(s["Demo"].container->activeSelf());
    s.manager->Back();  // leaves before the delay runs out
    // 50 frames of 0.02 s make 1 s, well past the 0.3 s delay, so a completion that had survived
    // the hide would have shown up by now.
    s.frames(50);
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "Demo:Show"), 0);
    EXPECT_FALSE(s["Demo"].container->activeSelf());
    EXPECT_EQ(s.manager->currentScreenName(), ZQScreenName::Main);
}

TEST(GUIManager, ASecondManagerDestroysItself) {
    ScreenWorld s;
    s.build({{"Main", ZQScreenName::Main, true, true}});
    // A Ref and not a plain pointer, because the object is already destroyed when it is checked;
    // the Ref then reads as empty.
    engine::Ref<game::GUIManager> second;
    s.world.instantiate([&](engine::World& w) { second = &game::MakeScreenManager(w); });
    EXPECT_FALSE(second);  // gone at once outside a frame
    EXPECT_EQ(GUIManager::Instance(s.world), s.manager);
    EXPECT_EQ(s.world.find("GUIManager"), &s.manager->object());
}

TEST(GUIManager, TheNextStepRunsInsideTheCompletionCall) {
    // Reads the manager right after completing its exit, still inside PreHide.
    struct Observer : RecordingScreen {
        ZQScreenName seenAfterComplete = ZQScreenName::None;
        void PreHide(game::ScreenEvent e) override {
            // Runs the rest of the transition before it returns, so Garage is already current on
            // the next line although this PreHide has not ended.
            e();
            seenAfterComplete = GUIManager::Instance(world())->currentScreenName();
        }
    };
    ScreenWorld s;
    Observer* observer = nullptr;
    s.build({{"Garage", ZQScreenName::Garage}}, true, [&](engine::SceneObject& canvas) {
        // Garage comes first in the canvas, but the first-screen flag makes this one the start.
        // Its log pointer stays null, so record() does nothing for it.
        observer = &game::MakeScreen<Observer>(canvas, "Screen_Main", ZQScreenName::Main, {true, true});
    });
    s.start();
    ASSERT_EQ(s.manager->currentScreenName(), ZQScreenName::Main);
    s.manager->OpenScreenExplicitly(ZQScreenName::Garage);
    EXPECT_EQ(observer->seenAfterComplete, ZQScreenName::Garage);
}
