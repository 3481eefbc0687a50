// The gamepad's focus: it starts on the button nearest the middle, moves in the direction pressed,
// never lands on what a tap could not reach, and A presses the focused button as a tap would.

#include "engine/ui/FocusNavigator.h"

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/WidgetFactory.h"

#include <gtest/gtest.h>

#include <map>

using namespace engine;
using namespace engine::ui;

namespace {

// Four buttons in a cross around a middle one, on a 1920 x 1080 window.
struct Cross : ::testing::Test {
    World w;
    FocusNavigator* nav = nullptr;
    std::map<std::string, int> clicks;
    std::map<std::string, Button*> buttons;
    SceneObject* canvas = nullptr;

    // Builds the buttons before the navigator is installed, then steps once so that each test
    // starts from a world that has already run a frame.
    void SetUp() override {
        w.input().setScreenSize({1920, 1080});
        canvas = &makeCanvas(w, "Canvas");
        for (auto [name, at] : std::initializer_list<std::pair<const char*, glm::vec2>>{{"Middle", {0, 0}},
                                                                                        {"Up", {0, -300}},
                                                                                        {"Down", {0, 300}},
                                                                                        {"Left", {-600, 40}},
                                                                                        {"Right", {600, 40}}}) {
            Button& b = makeButton(*canvas, name, name, at, {200, 100});
            // The handler keeps its own copy of the name as the key. An entry in clicks appears
            // only when its button is first clicked, so an empty map means that no button was
            // pressed.
            b.onClick.subscribe([this, name = std::string(name)] { ++clicks[name]; });
            buttons[name] = &b;
        }
        nav = &FocusNavigator::install(w);
        w.step(0.02f);
    }

    // Press and release each get a step of their own, so calling this twice with the same key
    // gives two separate presses and not one long hold.
    void pad(Key k) {
        w.input().setKey(k, true);
        w.step(0.02f);
        w.input().setKey(k, false);
        w.step(0.02f);
    }
    std::string focus() const { return nav->focused() ? nav->focused()->object().name() : "none"; }
};

TEST_F(Cross, StartsInTheMiddleAndMovesTheWayPressed) {
    EXPECT_EQ(focus(), "none") << "no focus shows before the pad is used";
    // The first press only brings the focus up. Had it moved as well, the focus would be on Right
    // here.
    pad(Key::PadRight);
    EXPECT_EQ(focus(), "Middle");
    // Pressing Up on Up, or Left on Left, has nowhere to go and must leave the focus in place. The
    // last step is a diagonal: from Right at (600, 40), Down lies 260 lower but also 600 to the
    // left.
    const std::pair<Key, const char*> walk[] = {
        {Key::PadUp, "Up"},     {Key::PadUp, "Up"},        {Key::PadDown, "Middle"}, {Key::PadLeft, "Left"},
        {Key::PadLeft, "Left"}, {Key::PadRight, "Middle"}, {Key::PadRight, "Right"}, {Key::PadDown, "Down"}};
    for (auto [key, expected] : walk) {
        pad(key);
        EXPECT_EQ(focus(), expected);
    }
    ASSERT_TRUE(nav->focusRect());
    // The canvas is at scale 1 on this window and y grows downwards, so Down, 300 below the
    // middle, has its centre at 540 + 300 = 840.
    EXPECT_NEAR(nav->focusRect()->centre().y, 540 + 300, 1.0f);
}

TEST_F(Cross, APressesTheFocusedButtonOnceAsATapWould) {
    pad(Key::PadA);
    EXPECT_EQ(focus(), "Middle") << "the first A only shows the focus";
    EXPECT_TRUE(clicks.empty());
    pad(Key::PadUp);
    pad(Key::PadA);
    EXPECT_EQ(clicks["Up"], 1);
    // Looking up "Up" above adds no entry if the click already did, so a size of 1 rules out a
    // click on another button.
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(Cross, CoveredOrInertButtonsNeverTakeTheFocus) {
    // With Up gone nothing is left above the middle, since Left and Right sit 40 below it.
    buttons["Up"]->object().setActive(false);
    Image& cover = makeBlocker(*canvas, "Cover");
    cover.object().setActive(false);
    pad(Key::PadRight);
    pad(Key::PadUp);
    EXPECT_EQ(focus(), "Middle") << "nothing reachable upwards";

    // A pop-up over the whole screen with a button of its own keeps the focus to itself.
    cover.object().setActive(true);
    Button& ok = makeButton(cover.object(), "Button_Ok", "OK", {0, -200}, {200, 100});
    ok.onClick.subscribe([this] { ++clicks["Ok"]; });
    // Middle still has the focus but is now covered. The press moves it to the pop-up's button,
    // although that one lies above Middle and not to its left.
    pad(Key::PadLeft);
    EXPECT_EQ(focus(), "Button_Ok");
    for (Key k : {Key::PadUp, Key::PadLeft, Key::PadRight}) {
        pad(k);
        EXPECT_EQ(focus(), "Button_Ok");
    }
    pad(Key::PadA);
    EXPECT_EQ(clicks["Ok"], 1);
    // Uses count because indexing would insert the missing key.
    EXPECT_EQ(clicks.count("Middle"), 0u);
}

TEST_F(Cross, ATouchOrClickHidesTheFocus) {
    pad(Key::PadRight);
    ASSERT_EQ(focus(), "Middle");
    tap(w, "Right");
    w.step(0.02f);
    EXPECT_EQ(focus(), "none");
    EXPECT_EQ(clicks["Right"], 1);
    // The tap on Right clicks it without taking the focus there, so the pad returns to Middle.
    pad(Key::PadDown);
    EXPECT_EQ(focus(), "Middle") << "the pad picks up where it left off, without moving yet";
}

}  // namespace
