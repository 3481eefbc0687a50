/*
 * Drives a button through simulated touches and checks which of its press, release and click
 * events fire, and in what order. The driver functions only queue input; the events reach the
 * button when frame() steps the world, so each test acts, steps, and then compares the log that
 * the fixture's subscriptions fill. The cases cover a plain tap and the ways a press can fail to
 * become a click: released elsewhere, made inert, switched off or covered while held.
 */
#include "engine/ui/Button.h"

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/WidgetFactory.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

// The order of the members matters: the canvas is built in the world and the button on the canvas,
// and members are initialised as declared.
struct ButtonFixture : ::testing::Test {
    World w;
    SceneObject& canvas = makeCanvas(w, "Canvas");
    Button& button = makeButton(canvas, "Button_Play", "Play", {0, 0}, {300, 100});
    std::vector<std::string> log;

    void SetUp() override {
        button.onPress.subscribe([this] { log.push_back("press"); });
        button.onRelease.subscribe([this] { log.push_back("release"); });
        button.onClick.subscribe([this] { log.push_back("click"); });
    }
    void frame() { w.step(1.0f / 60.0f); }
};

}  // namespace

TEST_F(ButtonFixture, ATapPressesReleasesAndClicks) {
    ASSERT_TRUE(tap(w, "Button_Play"));
    EXPECT_TRUE(log.empty());  // nothing happens until the frame delivers the events
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"press", "release", "click"}));
}

TEST_F(ButtonFixture, HeldAcrossFramesAndReleasedElsewhereGivesNoClick) {
    press(w, "Button_Play");
    frame();
    EXPECT_TRUE(button.pressed());
    EXPECT_EQ(log, std::vector<std::string>{"press"});
    // The finger leaves the button before it lifts. The button still gets its release, so it does
    // not stay pressed, but no click follows.
    moveTo(w, {10, 10});
    releaseAt(w, {10, 10});
    frame();
    EXPECT_FALSE(button.pressed());
    EXPECT_EQ(log, (std::vector<std::string>{"press", "release"}));
}

// Three separate switches can make a button inert. Each is tried alone and undone before the next,
// so a failure points to the one named in the message.
TEST_F(ButtonFixture, AnInertButtonIgnoresTapsAndSwallowsThem) {
    // A bigger button beneath it must not get the taps the inert one swallows.
    Button& beneath = makeButton(canvas, "Beneath", "", {0, 0}, {600, 600});
    int beneathClicks = 0;
    beneath.onClick.subscribe([&] { ++beneathClicks; });
    button.object().setParent(nullptr);
    button.object().setParent(&canvas);  // the last sibling again: on top
    struct Case {
        const char* what;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"interactable", [&](bool on) { button.interactable = on; }},
        {"component", [&](bool on) { button.setEnabled(on); }},
        {"group", [&](bool on) { button.object().addComponent<CanvasGroup>().interactable = on; }},
    };
    for (const Case& c : cases) {
        c.set(false);
        tap(w, "Button_Play");
        frame();
        EXPECT_TRUE(log.empty()) << c.what;
        EXPECT_EQ(beneathClicks, 0) << c.what;
        c.set(true);
        // The group case adds a new CanvasGroup at each call, one set to false and then one set to
        // true. Both are removed here so that neither affects what follows.
        for (CanvasGroup* g : button.object().getComponents<CanvasGroup>()) w.destroy(*g);
    }
    // A tap that works again shows that the silence above came from the switches and not from a
    // tap that missed.
    tap(w, "Button_Play");
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"press", "release", "click"}));
}

TEST_F(ButtonFixture, AButtonSwitchedOffWhileHeldIsNotClicked) {
    press(w, "Button_Play");
    frame();
    button.object().setActive(false);
    releaseAt(w, {960, 540});
    frame();
    // Switching the object off drops the hold silently: not even a release is reported.
    EXPECT_EQ(log, std::vector<std::string>{"press"});
    button.object().setActive(true);
    tap(w, "Button_Play");
    frame();
    // The second press shows that no held state survived being switched off; the new tap runs its
    // full course.
    EXPECT_EQ(log, (std::vector<std::string>{"press", "press", "release", "click"}));
}

TEST_F(ButtonFixture, AClickHandlerMayDestroyTheButton) {
    // The handler destroys the button while its own click is being delivered. After this frame the
    // button reference must not be used, so the checks look it up by name.
    button.onClick.subscribe([this] { w.destroy(button.object()); });
    tap(w, "Button_Play");
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"press", "release", "click"}));
    EXPECT_EQ(w.find("Button_Play"), nullptr);
    EXPECT_FALSE(tap(w, "Button_Play"));
}

// Something covering the screen from outside the game (a full-screen advert) cancels a held
// button, as a phone cancels the touches of an app it stops showing: released without a click,
// and the finger's later lift does nothing.
TEST_F(ButtonFixture, AButtonHeldWhenTheScreenIsCoveredLetsGoWithoutAClick) {
    // Stands in for the covering advert: the world asks its systems whether the screen is covered,
    // and the test flips the answer.
    struct Cover : System {
        bool covering = false;
        bool coversScreen(const World&) const override { return covering; }
    } cover;
    w.addSystem(cover);
    press(w, "Button_Play");
    frame();
    ASSERT_TRUE(button.pressed());
    cover.covering = true;
    frame();
    EXPECT_FALSE(button.pressed());
    EXPECT_EQ(log, (std::vector<std::string>{"press", "release"}));
    // The release was already reported when the cover appeared, so this lift must add nothing to
    // the log, either under the cover or after it goes.
    release(w, "Button_Play");
    frame();
    cover.covering = false;
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"press", "release"}));
    ASSERT_TRUE(tap(w, "Button_Play"));
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"press", "release", "press", "release", "click"}));
    // The cover is a local that dies before the fixture's world, so it has to be taken out of the
    // world first.
    w.removeSystem(cover);
}
