/*
 * Checks the driver that the other UI tests use to play the part of a finger. It looks up a
 * switched-on control by name and queues pointer events at its place on the screen; the next world
 * step delivers them to whatever lies on top there. The return value of tap therefore tells
 * whether the control was found, not whether it was clicked.
 */
#include "engine/ui/UiTestDriver.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/WidgetFactory.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

TEST(UiTestDriver, ACoveredButtonIsNotPressed) {
    World w;
    SceneObject& canvas = makeCanvas(w, "Canvas");
    Button& play = makeButton(canvas, "Button_Play", "Play", {0, 0}, {300, 100});
    int clicks = 0;
    play.onClick.subscribe([&] { ++clicks; });
    EXPECT_TRUE(wouldReach(w, "Button_Play"));

    Image& cover = makeBlocker(canvas, "Cover");  // a full-screen backdrop drawn above it
    EXPECT_FALSE(wouldReach(w, "Button_Play"));
    EXPECT_TRUE(tap(w, "Button_Play"));  // the finger goes down where the button is...
    w.step(0.02f);
    EXPECT_EQ(clicks, 0);  // ...and lands on the cover

    cover.object().setActive(false);
    tap(w, "Button_Play");
    w.step(0.02f);
    EXPECT_EQ(clicks, 1);
}

TEST(UiTestDriver, FindsTheSwitchedOnControlOfThatName) {
    World w;
    SceneObject& canvas = makeCanvas(w, "Canvas");
    Button& hidden = makeButton(canvas, "Button_Back", "", {-500, 0}, {100, 100});
    Button& shown = makeButton(canvas, "Button_Back", "", {500, 0}, {100, 100});
    // Both buttons have the same name and the hidden one was made first, so a lookup that ignored
    // the active state could pick the wrong one.
    hidden.object().setActive(false);
    int hiddenClicks = 0, shownClicks = 0;
    hidden.onClick.subscribe([&] { ++hiddenClicks; });
    shown.onClick.subscribe([&] { ++shownClicks; });
    EXPECT_EQ(findActiveControl(w, "Button_Back"), &shown.object());
    tap(w, "Button_Back");
    w.step(0.02f);
    EXPECT_EQ(hiddenClicks, 0);
    EXPECT_EQ(shownClicks, 1);
}

TEST(UiTestDriver, AMissingNameQueuesNothingAndSaysSo) {
    World w;
    makeCanvas(w, "Canvas");
    // The capture must exist before the tap, or the logged message would be missed.
    log::Capture capture;
    EXPECT_FALSE(tap(w, "Button_Nowhere"));
    EXPECT_TRUE(capture.contains("Button_Nowhere"));
    w.step(0.02f);
    EXPECT_TRUE(w.input().pointerEvents().empty());
}

TEST(UiTestDriver, SeparateFingersHoldSeparateButtons) {
    World w;
    SceneObject& canvas = makeCanvas(w, "Canvas");
    Button& gas = makeButton(canvas, "Gas", "", {600, 0}, {200, 200});
    Button& brake = makeButton(canvas, "Brake", "", {-600, 0}, {200, 200});
    // The last argument tells the fingers apart. Two presses with different numbers are held at
    // once, and lifting finger 2 below must leave finger 1's button pressed.
    press(w, "Gas", 1);
    press(w, "Brake", 2);
    w.step(0.02f);
    EXPECT_TRUE(gas.pressed());
    EXPECT_TRUE(brake.pressed());
    release(w, "Brake", 2);
    w.step(0.02f);
    EXPECT_TRUE(gas.pressed());
    EXPECT_FALSE(brake.pressed());
}
