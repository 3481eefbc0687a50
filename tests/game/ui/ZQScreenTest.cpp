/*
 * Checks the delayed calls that a screen offers: running a completion event after a wait, and
 * switching an object on or off after a wait. The fixture puts a minimal screen on an object in an
 * empty world, and the tests advance that world by hand with fixed steps, so the delays can be
 * counted in frames. They cover the waiting in real time, the order of overlapping delays, and
 * what becomes of a pending call when the screen or its target goes away first.
 */
#include "game/ui/framework/ZQScreen.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// The four overrides are the least that makes a screen usable here. PreShow and PreHide call their
// event at once, so nothing that waits for it is held up.
struct PlainScreen : game::ZQScreen {
    void PreShow(game::ScreenEvent e) override { e(); }
    void Show() override {}
    void PreHide(game::ScreenEvent e) override { e(); }
    void Hide() override {}
};

// Notes the real time at which its object comes on.
struct EnableClock : Component {
    std::vector<double>* times = nullptr;
    int index = 0;
    std::vector<int>* order = nullptr;
    // Either list may be null, and then that part is not recorded.
    void onEnable() override {
        if (times) times->push_back(world().time().unscaledTime);
        if (order) order->push_back(index);
    }
};

// The order of the members matters: they are initialised from top to bottom, the object is created
// from the world and the screen is added to the object.
struct ScreenFixture : ::testing::Test {
    World w;
    SceneObject& o = w.createObject("Screen");
    PlainScreen& screen = o.addComponent<PlainScreen>();
};

}  // namespace

TEST_F(ScreenFixture, CallCompleteEventWaitsRealTimeWhilePaused) {
    w.time().timeScale = 0.0f;
    int completed = 0;
    int frame = 0;
    screen.CallCompleteEvent(game::ScreenEvent([&] { ++completed; }), 0.3f);
    EXPECT_EQ(completed, 0);
    while (!completed && frame < 100) {
        w.step(0.02f);
        ++frame;
    }
    // 0.3 s in steps of 0.02 s is 15 frames, although the time scale is zero.
    EXPECT_EQ(frame, 15);
    // Another 0.4 s, longer than the delay itself, shows that the event does not come a second
    // time.
    for (int i = 0; i < 20; ++i) w.step(0.02f);
    EXPECT_EQ(completed, 1);
}

TEST_F(ScreenFixture, ToggleObjectNeverSwitchesDuringTheCall) {
    SceneObject& child = w.createObject("Child", &o);
    // Even a delay of zero leaves the child as it is until the next step.
    screen.ToggleObject(&child, 0.0f, false);
    EXPECT_TRUE(child.activeSelf());
    w.step(0.02f);
    EXPECT_FALSE(child.activeSelf());
}

TEST_F(ScreenFixture, StaggeredTogglesSwitchObjectsOnInOrder) {
    std::vector<double> times;
    std::vector<int> order;
    std::vector<SceneObject*> row;
    for (int i = 0; i < 3; ++i) {
        SceneObject& item = w.createObject("Item" + std::to_string(i), &o);
        auto& clock = item.addComponent<EnableClock>();
        clock.index = i;
        item.setActive(false);
        // The lists are attached only once the item is off, so that only the switch made by the
        // delayed toggle is recorded.
        clock.times = &times;
        clock.order = &order;
        row.push_back(&item);
    }
    // Called in reverse to show that the delays, not the calls, set the order.
    screen.ToggleObject(row[2], 0.1f, true);
    screen.ToggleObject(row[1], 0.05f, true);
    screen.ToggleObject(row[0], 0.0f, true);
    // 40 steps of 0.005 s make 0.2 s, well past the longest delay of 0.1 s.
    for (int i = 0; i < 40; ++i) w.step(0.005f);
    ASSERT_EQ(order, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(times.size(), 3u);
    // The first item comes on at 0.005 s instead of 0, so the gap to the second can shrink to
    // 0.045 s; the tolerance is just over that one frame.
    EXPECT_NEAR(times[1] - times[0], 0.05, 0.0051);  // the first waits at least one frame
    EXPECT_NEAR(times[2] - times[1], 0.05, 1e-4);
}

TEST_F(ScreenFixture, SwitchedOffBeforeTheDelayEndsNothingHappens) {
    SceneObject& child = w.createObject("Child");  // not below the screen: only the screen goes off
    int completed = 0;
    screen.CallCompleteEvent(game::ScreenEvent([&] { ++completed; }), 0.2f);
    screen.ToggleObject(&child, 0.2f, false);
    w.step(0.1f);
    // Half of the 0.2 s has passed. Going off drops both pending calls, and coming back on does
    // not resume them, even after another full second.
    o.setActive(false);
    o.setActive(true);
    for (int i = 0; i < 10; ++i) w.step(0.1f);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(child.activeSelf());
    // A delayed call on a switched-off screen does not even start.
    o.setActive(false);
    screen.CallCompleteEvent(game::ScreenEvent([&] { ++completed; }), 0.0f);
    o.setActive(true);
    w.step(0.1f);
    EXPECT_EQ(completed, 0);
}

TEST_F(ScreenFixture, ATargetDestroyedMeanwhileIsLeftAlone) {
    SceneObject& child = w.createObject("Child", &o);
    screen.ToggleObject(&child, 0.1f, false);
    // The target goes while the toggle is still waiting; the ten frames then run for 0.2 s, past
    // the end of its 0.1 s delay.
    w.destroy(child);
    for (int i = 0; i < 10; ++i) w.step(0.02f);
    EXPECT_EQ(w.find("Child", true), nullptr);
}

TEST_F(ScreenFixture, ARoutineStepThatSwitchesOffOrDestroysItsOwnScreenEndsSafely) {
    // Switching off: the screen's own object, toggled by its own routine.
    screen.ToggleObject(&o, 0.04f, false);
    for (int i = 0; i < 5; ++i) w.step(0.02f);
    EXPECT_FALSE(o.activeSelf());
    // The routine that switched its own screen off must not stay behind in the scheduler.
    EXPECT_EQ(w.routines().running(), 0u);

    // Destroying: a completion that takes the screen away with it.
    o.setActive(true);
    // The reference turns empty when the screen is destroyed, which lets the test ask about it
    // afterwards without touching a dead object.
    Ref<PlainScreen> ref(&screen);
    bool ran = false;
    screen.CallCompleteEvent(game::ScreenEvent([&] {
                                 // The screen goes while its own routine is still inside this
                                 // call. Writing the flag afterwards is fine because it lives in
                                 // the test, not in the screen.
                                 w.destroy(o);
                                 ran = true;
                             }),
                             0.04f);
    for (int i = 0; i < 5; ++i) w.step(0.02f);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(ref);
    EXPECT_EQ(w.routines().running(), 0u);
}
