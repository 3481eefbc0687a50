// The player's bindings: each action answers to its own keys only, a new key replaces the old
// ones on its device, a key two actions share is a conflict on both, and a capture takes the next
// key of its device without letting that press act anywhere else.

#include "engine/core/InputBindings.h"

#include "engine/core/Input.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Sets the key and runs one frame, so what the tests read afterwards is the input as that frame
// left it.
void Press(World& w, Key k) {
    w.input().setKey(k, true);
    w.step(1.0f / 60.0f);
}

// A key has to be let go, and a frame run, before setting it again can count as a new press.
void Release(World& w, Key k) {
    w.input().setKey(k, false);
    w.step(1.0f / 60.0f);
}

}  // namespace

TEST(InputBindings, TheDefaultsAreTheGamesLayoutWithNoConflict) {
    const InputBindings& d = InputBindings::defaults();
    const struct {
        Action action;
        Key key;
    } cases[] = {{Action::SteerLeft, Key::Left}, {Action::SteerLeft, Key::A},
                 {Action::SteerRight, Key::D},   {Action::Throttle, Key::W},
                 {Action::Brake, Key::S},        {Action::Handbrake, Key::Space},
                 {Action::Gear, Key::R},         {Action::Camera, Key::C},
                 {Action::Horn, Key::H},         {Action::Back, Key::Escape},
                 {Action::Back, Key::PadB},      {Action::Select, Key::PadA},
                 {Action::Pause, Key::PadStart}, {Action::MenuUp, Key::PadUp},
                 {Action::Camera, Key::PadY},    {Action::Throttle, Key::PadTriggerRight}};
    for (const auto& c : cases) {
        // A fresh input for each case, so an action can't pass because of a key left down by an
        // earlier one.
        Input in;
        in.setKey(c.key, true);
        EXPECT_TRUE(d.held(in, c.action))
            << InputBindings::actionName(c.action) << " " << InputBindings::keyName(c.key);
    }
    // Goes through the actions by number, which relies on their values running from 0 without
    // gaps.
    for (std::size_t i = 0; i < kActionCount; ++i)
        for (Device dev : {Device::Keyboard, Device::Gamepad})
            EXPECT_FALSE(d.conflicting(static_cast<Action>(i), dev))
                << InputBindings::actionName(static_cast<Action>(i));
}

TEST(InputBindings, ANewKeyReplacesTheOldOnesOfThatDeviceOnly) {
    InputBindings b;
    // One new key takes the place of both defaults, W and Up, which is why the two are held down
    // together below.
    b.bind(Action::Throttle, Device::Keyboard, Key::K);
    Input in;
    in.setKey(Key::W, true);
    in.setKey(Key::Up, true);
    EXPECT_FALSE(b.held(in, Action::Throttle)) << "the old keys still drive";
    in.setKey(Key::K, true);
    EXPECT_TRUE(b.held(in, Action::Throttle));
    // The pad's trigger is the other device's and stays.
    Input pad;
    // The trigger is less than half pulled, too little to count as a held button, but the amount
    // still passes on 0.4. A key has no such range and gives the full 1.0.
    pad.setAxis(Axis::TriggerRight, 0.4f);
    EXPECT_FLOAT_EQ(b.amount(pad, Action::Throttle), 0.4f);
    EXPECT_FLOAT_EQ(b.amount(in, Action::Throttle), 1.0f);
}

TEST(InputBindings, AKeyOfTwoActionsMarksBothAndStaysWithBoth) {
    InputBindings b;
    // W already drives the throttle by default, so this makes the shared key. The binding is
    // accepted all the same: a conflict is reported, not prevented.
    b.bind(Action::Horn, Device::Keyboard, Key::W);
    EXPECT_TRUE(b.conflicting(Action::Horn, Device::Keyboard));
    EXPECT_TRUE(b.conflicting(Action::Throttle, Device::Keyboard));
    // Conflicts are told for each device and action separately: the throttle's pad binding and the
    // brake's keys are not affected.
    EXPECT_FALSE(b.conflicting(Action::Throttle, Device::Gamepad));
    EXPECT_FALSE(b.conflicting(Action::Brake, Device::Keyboard));
    Input in;
    in.setKey(Key::W, true);
    EXPECT_TRUE(b.held(in, Action::Throttle)) << "the throttle lost its key to the horn";
    EXPECT_TRUE(b.held(in, Action::Horn));
    b.reset();
    EXPECT_FALSE(b.conflicting(Action::Horn, Device::Keyboard));
    EXPECT_TRUE(b == InputBindings::defaults());
}

TEST(InputBindings, CodesKeepTwoKeysAndRefuseWhatIsNotAKeyOfTheDevice) {
    InputBindings b;
    // Steering left has two default keys, Left and A, and the one number must carry both.
    const int code = b.encode(Action::SteerLeft, Device::Keyboard);
    InputBindings other;
    // Makes the second set differ first, so that its equality afterwards can only come from
    // decoding.
    other.bind(Action::SteerLeft, Device::Keyboard, Key::Z);
    other.decode(Action::SteerLeft, Device::Keyboard, code);
    EXPECT_TRUE(other == b);
    // Zero is a valid code that means no key at all, so it clears the action. That sets it apart
    // from the bad codes below, which change nothing.
    other.decode(Action::SteerLeft, Device::Keyboard, 0);
    EXPECT_TRUE(other.keys(Action::SteerLeft, Device::Keyboard).empty());
    InputBindings kept;
    // A gamepad key offered to the keyboard, two numbers out of range on the high side and a
    // negative one. Each must leave the existing keys alone, not clear them, so a damaged setting
    // falls back on the defaults.
    for (int bad : {static_cast<int>(Key::PadA) + 1, 250, -5, 1 << 20})
        kept.decode(Action::Brake, Device::Keyboard, bad);
    EXPECT_TRUE(kept == InputBindings::defaults());
}

TEST(InputBindings, ACaptureTakesTheNextKeyOfItsDeviceAndSwallowsThatPress) {
    World w;
    InputBindings& b = InputBindings::install(w);
    // From here until the capture ends, the frame's input belongs to the wait and not to the game.
    b.beginCapture(Action::Gear, Device::Gamepad);
    // A key of the other device does not end the wait, and acts nowhere either.
    w.input().setKey(Key::W, true);
    w.step(1.0f / 60.0f);
    EXPECT_TRUE(b.capturing());
    EXPECT_FALSE(w.input().keyPressed(Key::W));
    // Let go before the pad's turn, so that the other device has nothing held when the capture
    // ends.
    Release(w, Key::W);
    Press(w, Key::PadX);
    EXPECT_FALSE(b.capturing());
    EXPECT_FALSE(w.input().keyPressed(Key::PadX)) << "the bound press also acted";
    // The captured key is handed over once the wait has ended, and the binding itself has already
    // been made by then.
    EXPECT_EQ(b.takeCaptured(), Key::PadX);
    ASSERT_EQ(b.keys(Action::Gear, Device::Gamepad).size(), 1u);
    EXPECT_EQ(b.keys(Action::Gear, Device::Gamepad)[0], Key::PadX);
    // The key is still down from the captured press, so it must be released first to make a
    // second, ordinary press.
    Release(w, Key::PadX);
    Press(w, Key::PadX);
    EXPECT_TRUE(w.input().keyPressed(Key::PadX)) << "presses after the capture are everyone's again";
}

TEST(InputBindings, ATouchCallsTheWaitOff) {
    World w;
    InputBindings& b = InputBindings::install(w);
    b.beginCapture(Action::Brake, Device::Keyboard);
    // One pointer going down is enough to end the wait, and it takes effect in the step that
    // follows.
    w.input().pushPointer({0, PointerPhase::Down, {10, 10}});
    w.step(1.0f / 60.0f);
    EXPECT_FALSE(b.capturing());
    // Pressed after the wait was called off, so the key must be neither captured nor bound.
    Press(w, Key::K);
    EXPECT_FALSE(b.takeCaptured());
    EXPECT_TRUE(b == InputBindings::defaults());
}

TEST(InputBindings, TheOtherDevicesBackCallsTheWaitOff) {
    World w;
    InputBindings& b = InputBindings::install(w);
    b.beginCapture(Action::Brake, Device::Keyboard);
    Press(w, Key::PadA);  // not the back button: still waiting
    EXPECT_TRUE(b.capturing());
    Release(w, Key::PadA);
    // This is the pad's default back button, while the wait is for a keyboard key. It therefore
    // cancels, and the press is swallowed as a captured one would be.
    Press(w, Key::PadB);
    EXPECT_FALSE(b.capturing());
    EXPECT_FALSE(w.input().keyPressed(Key::PadB)) << "the press that called the wait off also went back";
    EXPECT_TRUE(b == InputBindings::defaults());
    // Without the release, pressing the same button below would not be a new press.
    Release(w, Key::PadB);
    // The device waited for binds its own back like any key.
    b.beginCapture(Action::Horn, Device::Gamepad);
    Press(w, Key::PadB);
    EXPECT_EQ(b.takeCaptured(), Key::PadB);
}

// Whether the trigger counts as held depends on where it came from. On the way up 0.4 is not held
// and 0.6 is; on the way back 0.4 still is, and only 0.1 lets go. The gap between the two limits
// keeps a trigger resting near half way from flickering between pressed and released.
TEST(InputBindings, ATriggerPulledPastHalfWayIsAHeldButton) {
    Input in;
    in.setAxis(Axis::TriggerLeft, 0.4f);
    EXPECT_FALSE(in.keyHeld(Key::PadTriggerLeft));
    in.setAxis(Axis::TriggerLeft, 0.6f);
    EXPECT_TRUE(in.keyHeld(Key::PadTriggerLeft));
    in.setAxis(Axis::TriggerLeft, 0.4f);
    EXPECT_TRUE(in.keyHeld(Key::PadTriggerLeft)) << "it lets go only well below half way";
    in.setAxis(Axis::TriggerLeft, 0.1f);
    EXPECT_FALSE(in.keyHeld(Key::PadTriggerLeft));
}
