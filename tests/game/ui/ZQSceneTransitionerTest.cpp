/*
 * Follows a scene change from the request, through the cover, to the load one second later, in a
 * world with three registered scenes. A request turns on the overlay animator and clears the
 * first-time flag; when the second is over the scene is replaced, and the new scene's own
 * transitioner plays the reveal. The wait is counted in frames of 0.02 s, so 50 frames are the
 * full second, and tests that step some frames first expect only the rest. Because each load
 * replaces the transitioner, it has to be looked up again after a scene change.
 */
#include "game/ui/framework/ZQSceneTransitioner.h"

#include "engine/core/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/WidgetFactory.h"
#include "game/ui/framework/ScreenKit.h"

#include <gtest/gtest.h>

#include <string>

using game::ZQSceneTransitioner;

namespace {

// Two scenes that each bring a transitioner, as the game's scenes do.
struct TransitionFixture : ::testing::Test {
    engine::World w;
    int loads = 0;

    // Every scene builder makes its own transitioner and counts itself. The count goes back to 0
    // after the opening load, so `loads` holds only what a test causes.
    void SetUp() override {
        for (const char* name : {"MainMenu", "GamePlay", "Other"})
            w.registerScene(name, [this](engine::World& world) {
                game::MakeSceneTransitioner(world);
                ++loads;
            });
        w.loadSceneNow("MainMenu");
        loads = 0;
    }
    ZQSceneTransitioner& transitioner() { return *ZQSceneTransitioner::Instance(w); }
    // Frames of 0.02 s of real time until the scene changes; -1 if it does not within `limit`.
    int framesUntilLoad(int limit = 200) {
        // The generation is watched rather than the name, so loading a scene of the same name
        // would count as a change too.
        const int generation = w.sceneGeneration();
        for (int i = 1; i <= limit; ++i) {
            w.step(0.02f);
            if (w.sceneGeneration() != generation) return i;
        }
        return -1;
    }
};

}  // namespace

TEST_F(TransitionFixture, TheFirstSceneStartsWithTheOverlayAnimatorOff) {
    // This animator belongs to the first scene and must not be used after the load; the test
    // fetches the new one under another name.
    engine::Animator* a = transitioner().overlayAnimator();
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->enabled());
    w.step(0.02f);
    EXPECT_FALSE(a->enabled());

    transitioner().LoadScene("GamePlay");
    EXPECT_FALSE(ZQSceneTransitioner::IsFirstTime(w));
    EXPECT_TRUE(a->enabled());
    w.step(0.02f);
    EXPECT_EQ(a->currentState(), "Cover");

    // One frame has already run since the request, so 49 more complete the 50.
    ASSERT_EQ(framesUntilLoad(), 49);  // one second in all
    EXPECT_EQ(w.sceneName(), "GamePlay");
    // The new scene's overlay runs from its default state at once.
    engine::Animator* next = transitioner().overlayAnimator();
    EXPECT_TRUE(next->enabled());
    w.step(0.02f);
    EXPECT_EQ(next->currentState(), "Reveal");
}

// Ten frames of 0.02 s put the cover at 0.2 s although game time stands still, and the other 40
// bring the load. A wait on scaled time would never end here.
TEST_F(TransitionFixture, LoadsAfterOneSecondOfRealTimeWhilePaused) {
    w.time().timeScale = 0.0f;
    transitioner().LoadScene("GamePlay");
    for (int i = 0; i < 10; ++i) w.step(0.02f);
    EXPECT_NEAR(transitioner().overlayAnimator()->stateTime(), 0.2f, 1e-4f);  // the cover moves too
    EXPECT_EQ(framesUntilLoad(), 40);
    EXPECT_EQ(w.sceneName(), "GamePlay");
}

TEST_F(TransitionFixture, ASecondRequestWhileLoadingIsIgnored) {
    engine::log::Capture capture;
    transitioner().LoadScene("GamePlay");
    for (int i = 0; i < 25; ++i) w.step(0.02f);
    transitioner().LoadScene("Other");  // half a second later
    EXPECT_TRUE(capture.contains("the request for 'Other' is ignored"));
    // 25 and 25 make 50: the second request neither restarts the wait nor changes the target.
    EXPECT_EQ(framesUntilLoad(), 25);
    EXPECT_EQ(w.sceneName(), "GamePlay");
    EXPECT_EQ(loads, 1);
    // Two more seconds, twice what a load needs, show that the ignored request was not kept for
    // later either.
    for (int i = 0; i < 100; ++i) w.step(0.02f);
    EXPECT_EQ(w.sceneName(), "GamePlay");
    EXPECT_EQ(loads, 1);
}

TEST_F(TransitionFixture, ADoubleTapStartsOneLoad) {
    // Every tap lands in the first frame, before the cover is up, so each reaches its button: a
    // double tap on Play and a tap on a button that asks for another scene.
    engine::SceneObject& canvas = engine::ui::makeCanvas(w, "Canvas");
    auto& play = engine::ui::makeButton(canvas, "Button_Play", "Play", {0, 0}, {300, 100});
    auto& other = engine::ui::makeButton(canvas, "Button_Other", "Other", {0, 300}, {300, 100});
    int clicks = 0;
    play.onClick.subscribe([&] {
        ++clicks;
        transitioner().LoadScene("GamePlay");
    });
    other.onClick.subscribe([&] {
        ++clicks;
        transitioner().LoadScene("Other");
    });
    engine::ui::tap(w, "Button_Play");
    engine::ui::tap(w, "Button_Play");
    engine::ui::tap(w, "Button_Other");
    // The taps are handled during the first frame, so the request is made there and the 50 frames
    // follow it. The three clicks checked next prove that every tap reached its button, and that
    // the transitioner did the refusing.
    EXPECT_EQ(framesUntilLoad(), 51);  // one second from the first frame
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(w.sceneName(), "GamePlay");
    EXPECT_EQ(loads, 1);
    for (int i = 0; i < 100; ++i) w.step(0.02f);
    EXPECT_EQ(w.sceneName(), "GamePlay");
    EXPECT_EQ(loads, 1);
}

TEST_F(TransitionFixture, AnUnknownSceneIsReportedAndLaterRequestsWork) {
    engine::log::Capture capture;
    transitioner().LoadScene("Nowhere");
    // Sixty frames are more than the 50 a load takes, so -1 means that no load came, not that the
    // wait was too short.
    EXPECT_EQ(framesUntilLoad(60), -1);
    EXPECT_TRUE(capture.contains("Nowhere"));
    // A request left pending would make the next one be ignored as a second request.
    EXPECT_FALSE(transitioner().loadPending());
    transitioner().LoadScene("GamePlay");
    EXPECT_EQ(framesUntilLoad(), 50);
}

// Only a request through the transitioner ends the first time. A direct load keeps the flag, so
// the new scene's overlay stays off as well.
TEST_F(TransitionFixture, SceneChangesWithoutItLeaveTheFirstTimeFlag) {
    w.loadSceneNow("GamePlay");
    EXPECT_TRUE(ZQSceneTransitioner::IsFirstTime(w));
    EXPECT_FALSE(transitioner().overlayAnimator()->enabled());
}

// The newcomer is neither destroyed nor allowed to take over: Instance still gives the one that
// came with the scene.
TEST_F(TransitionFixture, ASecondTransitionerInTheSceneStaysButIsNotRegistered) {
    ZQSceneTransitioner* first = &transitioner();
    ZQSceneTransitioner* second = nullptr;
    w.instantiate([&](engine::World& world) { second = &game::MakeSceneTransitioner(world); });
    EXPECT_FALSE(second->object().destroyed());
    EXPECT_EQ(ZQSceneTransitioner::Instance(w), first);
}

TEST_F(TransitionFixture, TheCoverTakesTapsWhileItCovers) {
    engine::SceneObject& canvas = engine::ui::makeCanvas(w, "Canvas");
    auto& play = engine::ui::makeButton(canvas, "Button_Play", "Play", {0, 0}, {300, 100});
    int clicks = 0;
    play.onClick.subscribe([&] { ++clicks; });
    w.step(0.02f);
    EXPECT_TRUE(engine::ui::wouldReach(w, "Button_Play"));  // the first scene's cover is idle
    transitioner().LoadScene("GamePlay");
    w.step(0.02f);
    engine::ui::tap(w, "Button_Play");
    // Gives the tap a frame to be handled; without it the count would be 0 whether or not the
    // cover took the tap.
    w.step(0.02f);
    EXPECT_EQ(clicks, 0);
}
