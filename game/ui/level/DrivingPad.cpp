/*
 * Builds the on-screen driving controls and passes what the player does with them to the scene's
 * DrivingControls. Build creates the widgets and wires their events; from then on each update
 * shows the steering widgets that suit the control mode, turns the wheel's mark, reads the brake
 * keys and trigger, and lets a key work the gear lever. Finger, keys and trigger share one brake
 * state, a set of bits, so the pedal's feedback plays once however many of them hold it. Switching
 * the pad off releases every control and makes a brake key or trigger still held wait for a fresh
 * press.
 */
#include "game/ui/level/DrivingPad.h"

#include "engine/core/Input.h"
#include "engine/core/InputBindings.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/DrivingControls.h"
#include "engine/physics/GearButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetFactory.h"
#include "game/gameplay/BrakeController.h"
#include "game/gameplay/GameManager.h"
#include "game/ui/level/LevelStyle.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <functional>

namespace game {

namespace {

// The current run's controls come first; a scene without a game manager, or whose manager has none
// yet, falls back to a search of the world. The result can be null, so callers check it.
engine::DrivingControls* ControlsOf(const engine::Component& c) {
    if (GameManager* run = GameManager::Instance(c.world()))
        if (engine::DrivingControls* d = run->controls()) return d;
    return c.world().findComponent<engine::DrivingControls>();
}

// Press and release of a held control go straight to the driving controls.
void Hold(engine::ui::Button& button, DrivingPad& pad, void (engine::DrivingControls::*set)(bool)) {
    // The handlers keep a Ref and ask for the controls at each press, so they do nothing once the
    // pad is gone and still work when the controls appear after the pad was built.
    engine::Ref<DrivingPad> ref(&pad);
    button.onPress.subscribe([ref, set] {
        if (DrivingPad* p = ref.get())
            if (engine::DrivingControls* c = p->Controls()) (c->*set)(true);
    });
    button.onRelease.subscribe([ref, set] {
        if (DrivingPad* p = ref.get())
            if (engine::DrivingControls* c = p->Controls()) (c->*set)(false);
    });
}

engine::ui::Button& PadButton(engine::SceneObject& parent, const std::string& name, const std::string& label,
                              glm::vec2 position, glm::vec2 size, glm::vec4 colour, glm::vec2 anchor) {
    engine::ui::Button& b = engine::ui::makeButton(parent, name, label, position, size, anchor);
    b.object().getComponent<engine::ui::Image>()->color = colour;
    if (auto* l = b.object().findChild("Label"))
        if (auto* t = l->getComponent<engine::ui::Text>()) t->fontSize = 40.0f;
    return b;
}

}  // namespace

void SteeringWheelControl::pointerDown(const engine::ui::PointerData& p) {
    // The wheel's centre goes along with the touch, both in screen coordinates, and is read at
    // press time, so it is right for the current layout.
    if (engine::DrivingControls* c = ControlsOf(*this))
        c->wheelPressed(p.screenPosition, object().getComponent<engine::ui::Widget>()->screenRect().centre());
}

void SteeringWheelControl::pointerDrag(const engine::ui::PointerData& p) {
    if (engine::DrivingControls* c = ControlsOf(*this)) c->wheelDragged(p.screenPosition);
}

void SteeringWheelControl::pointerUp(const engine::ui::PointerData&, bool) {
    if (engine::DrivingControls* c = ControlsOf(*this)) c->wheelReleased();
}

void SteeringWheelControl::pointerCancel() {
    // A cancelled touch lets go just as a lifted finger does; otherwise the wheel would stay held
    // with no finger on it.
    if (engine::DrivingControls* c = ControlsOf(*this)) c->wheelReleased();
}

engine::DrivingControls* DrivingPad::Controls() const {
    if (engine::DrivingControls* c = controls_.get()) return c;
    engine::DrivingControls* c = ControlsOf(*this);
    // A failed search stores null, so the next call searches again; a found one is reused until
    // the Ref empties.
    controls_.reset(c);
    return c;
}

void DrivingPad::onUpdate() {
    Follow();
    FollowBrakeKeys();
    // On a keyboard R works the gear lever, as a tap on it would (and only when a tap would
    // reach it: not under a screen). The tap is a finger of its own, so a mouse button held on
    // a pedal meanwhile stays held.
    const engine::Input& in = world().input();
    if (engine::InputBindings::of(world()).pressed(in, engine::Action::Gear) && gear &&
        engine::ui::wouldReach(world(), kGearButton))
        engine::ui::tap(world(), kGearButton, kGearKeyPointer);
}

void DrivingPad::HoldBrake(BrakeHolder who, bool down) {
    // Taken before the bits change, so that the feedback below can tell a real press or release of
    // the whole pedal from one holder joining or leaving.
    const bool was = brakeHeld();
    brakeHeldBy_ = down ? (brakeHeldBy_ | who) : (brakeHeldBy_ & ~static_cast<unsigned>(who));
    // Only the finger's state is passed on from here, and before the early return below, so it
    // arrives even when another holder already has the pedal down.
    if (who == kFinger)
        if (engine::DrivingControls* c = Controls()) c->setBrakePressed(down);
    BrakeController* feedback = brakeFeedback.get();
    // With the key held, a finger joining changes nothing here, and lifting the key while the
    // finger stays gives no release; OnPointerUp comes when the last holder lets go.
    if (!feedback || was == brakeHeld()) return;
    if (brakeHeld())
        feedback->OnPointerDown();
    else
        feedback->OnPointerUp();
}

void DrivingPad::FollowBrakeKeys() {
    const engine::Input& in = world().input();
    const engine::InputBindings& bound = engine::InputBindings::of(world());
    const bool keys = bound.keyHeld(in, engine::Action::Brake);
    const float pull = bound.triggerPull(in, engine::Action::Brake);
    // Two thresholds keep a trigger resting near one value from flickering: it must pass
    // kTriggerPress to count as pressed, then counts until it falls below kTriggerLetGo.
    const bool triggerHeld = (brakeHeldBy_ & kBrakeTrigger) ? pull >= kTriggerLetGo : pull > kTriggerPress;
    // Letting go ends the wait set by onDisable. A key held while a screen opened and closed is
    // ignored on return until it is released; the next press brakes again.
    if (!keys) brakeWaitsForLetGo_ &= ~static_cast<unsigned>(kBrakeKeys);
    if (!triggerHeld) brakeWaitsForLetGo_ &= ~static_cast<unsigned>(kBrakeTrigger);
    const bool keysPress = keys && !(brakeWaitsForLetGo_ & kBrakeKeys);
    const bool triggerPress = triggerHeld && !(brakeWaitsForLetGo_ & kBrakeTrigger);
    // HoldBrake is called on a change only, not on every update while the key stays down.
    if (keysPress != ((brakeHeldBy_ & kBrakeKeys) != 0)) HoldBrake(kBrakeKeys, keysPress);
    if (triggerPress != ((brakeHeldBy_ & kBrakeTrigger) != 0)) HoldBrake(kBrakeTrigger, triggerPress);
}

void DrivingPad::Follow() {
    engine::DrivingControls* c = Controls();
    // Without controls the pad shows the steering wheel.
    const engine::ControlMode mode = c ? c->mode() : engine::ControlMode::SteeringWheel;
    if (engine::SceneObject* a = steerArea.get()) a->setActive(mode != engine::ControlMode::Tilt);
    if (engine::SceneObject* w = wheel.get()) w->setActive(mode == engine::ControlMode::SteeringWheel);
    if (engine::SceneObject* s = steerButtons.get()) s->setActive(mode == engine::ControlMode::Buttons);
    if (engine::SceneObject* knob = wheelKnob.get(); knob && c) {
        // The mark runs round the rim with the wheel: 0 degrees at the top, clockwise to the right.
        const float a = glm::radians(c->wheelAngle());
        auto* w = knob->getComponent<engine::ui::Widget>();
        // The y axis points down, hence the minus: 0 degrees gives (0, -118), where Build puts the
        // mark, and 90 degrees gives (118, 0). Keep the radius the same in both places.
        w->setPosition({std::sin(a) * 118.0f, -std::cos(a) * 118.0f});
    }
    if (engine::GearButton* g = gear.get()) {
        // Tried on each update until the truck's physics exists, since it may come after the pad.
        // Until then the lever has no target and its label keeps the "D" from Build.
        if (!truck_)
            if (GameManager* run = GameManager::Instance(world()))
                if (engine::VehiclePhysics* v = run->truckPhysics()) {
                    truck_.reset(v);
                    g->setTarget(v);
                }
        // Moved in, not assigned from the literal: GCC 12 at -O3 warns falsely (-Wrestrict) there.
        if (engine::ui::Text* t = gearLabel.get(); t && truck_) t->text = std::string(g->inReverse() ? "R" : "D");
    }
}

void DrivingPad::onDisable() {
    // A screen over the game takes the fingers off every control, without the pedal's release
    // (a pedal button switched off lets go silently too).
    brakeWaitsForLetGo_ |= brakeHeldBy_ & (kBrakeKeys | kBrakeTrigger);
    // Cleared only after the line above has noted which keys were held. That line adds bits rather
    // than replacing them, so a wait still open from an earlier switch-off survives a second one.
    brakeHeldBy_ = 0;
    if (engine::DrivingControls* c = Controls()) {
        c->setThrottlePressed(false);
        c->setBrakePressed(false);
        c->setLeftPressed(false);
        c->setRightPressed(false);
        c->setHandbrakePressed(false);
        c->wheelReleased();
    }
}

DrivingPad& DrivingPad::Build(engine::SceneObject& panel) {
    using namespace engine::ui;
    using namespace levelstyle;
    DrivingPad& pad = panel.addComponent<DrivingPad>();
    const glm::vec4 plate{0.1f, 0.12f, 0.18f, 0.72f};

    // Left: the wheel, or the two steering buttons; nothing when the device's tilt steers.
    Widget& area = makeWidget(panel, "SteerArea", {0, 0}, {0, 0});
    area.stretch();
    // Parent of both the wheel and the steering buttons, so switching it off for tilt steering
    // hides either.
    pad.steerArea = &area.object();
    Image& wheelImage = makeImage(area.object(), "SteeringWheel", {1, 1, 1, 0.92f}, {230, -230}, {300, 300}, {0, 1});
    wheelImage.picture = kWheelPicture;
    wheelImage.object().addComponent<SteeringWheelControl>();
    Image& knob = makeImage(wheelImage.object(), "Knob", kAmber, {0, -118}, {44, 44});
    knob.picture = kDiscPicture;
    // Touches on the mark pass through to the wheel beneath, which has the control that handles
    // them.
    knob.raycastTarget = false;
    pad.wheel = &wheelImage.object();
    pad.wheelKnob = &knob.object();

    Widget& steer = makeWidget(area.object(), "SteerButtons", {0, 0}, {0, 0});
    steer.stretch();
    Button& left = PadButton(steer.object(), "Button_SteerLeft", "<", {130, -150}, {190, 190}, plate, {0, 1});
    Button& right = PadButton(steer.object(), "Button_SteerRight", ">", {350, -150}, {190, 190}, plate, {0, 1});
    // Replaces the size of 40 that PadButton gave these labels, as the arrows are single
    // characters.
    for (Button* b : {&left, &right})
        if (auto* l = b->object().findChild("Label")) l->getComponent<Text>()->fontSize = 80.0f;
    pad.steerButtons = &steer.object();

    // Right: brake and throttle pedals, handbrake and gear lever above them.
    Button& brake =
        PadButton(panel, "Button_Brake", "Brake", {-330, -150}, {190, 210}, {0.62f, 0.2f, 0.18f, 0.9f}, {1, 1});
    Button& gas =
        PadButton(panel, "Button_Throttle", "Gas", {-120, -175}, {190, 260}, {0.16f, 0.52f, 0.26f, 0.9f}, {1, 1});
    Button& handbrake = PadButton(panel, "Button_Handbrake", "P", {-330, -385}, {150, 100}, plate, {1, 1});
    // onUpdate taps the lever by this same name, so the two must share the constant.
    Button& gearButton = PadButton(panel, kGearButton, "D", {-120, -385}, {150, 100}, plate, {1, 1});
    pad.gearLabel = gearButton.object().findChild("Label")->getComponent<Text>();
    pad.gear = &gearButton.object().addComponent<engine::GearButton>();

    // The brake is missing from this group because its presses go through HoldBrake, which
    // combines them with the keys and the trigger.
    Hold(gas, pad, &engine::DrivingControls::setThrottlePressed);
    Hold(left, pad, &engine::DrivingControls::setLeftPressed);
    Hold(right, pad, &engine::DrivingControls::setRightPressed);
    Hold(handbrake, pad, &engine::DrivingControls::setHandbrakePressed);

    // The brake pedal brakes and gives its own feedback (haptics, air-brake sound, the body's
    // dip); the keys and the trigger press the same pedal.
    pad.brakeFeedback = &brake.object().addComponent<BrakeController>();
    engine::Ref<DrivingPad> pedal(&pad);
    brake.onPress.subscribe([pedal] {
        if (DrivingPad* p = pedal.get()) p->HoldBrake(DrivingPad::kFinger, true);
    });
    brake.onRelease.subscribe([pedal] {
        if (DrivingPad* p = pedal.get()) p->HoldBrake(DrivingPad::kFinger, false);
    });

    engine::Ref<engine::GearButton> lever(pad.gear.get());
    engine::Ref<DrivingPad> self(&pad);
    gearButton.onClick.subscribe([lever, self] {
        // Does nothing until Follow has found the truck. After that each click toggles: out of
        // reverse if in it, otherwise down a gear. The gear key arrives here too, as a tap, and
        // the label follows on the next update.
        if (engine::GearButton* g = lever.get(); g && self && self->truck_) {
            if (g->inReverse())
                g->gearUp();
            else
                g->gearDown();
        }
    });
    return pad;
}

}  // namespace game
