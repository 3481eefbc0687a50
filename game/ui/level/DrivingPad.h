#pragma once
// The on-screen driving controls of the HUD, for the control scheme the player chose: pedals,
// handbrake and gear lever in every scheme, and on the left either a steering wheel to drag, two
// steering buttons, or nothing (the device's tilt steers). The widgets only press the driving
// controls of the run (engine::DrivingControls); they follow its mode every frame, so a change of
// scheme in the settings shows at once. On a keyboard, R works the gear lever as a tap on it does.
//
// The brake pedal is one pedal however it is pressed: a finger on it, the brake keys (Down, S) or
// a gamepad's brake trigger. Its feedback (BrakeController: haptics, the air-brake sound, the
// body's dip, and on release the truck's starting drag back) comes once when the first of them
// presses it and once when the last lets go. The keys and the trigger brake the truck through the
// driving controls' own reading of them, which keeps the trigger's pressure.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerTarget.h"

namespace engine {
class DrivingControls;
class GearButton;
class VehiclePhysics;
class SceneObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class BrakeController;

// The wheel: a drag about its centre turns the driving controls' wheel.
class SteeringWheelControl : public engine::ui::PointerTarget {
public:
    void pointerDown(const engine::ui::PointerData& p) override;
    void pointerDrag(const engine::ui::PointerData& p) override;
    void pointerUp(const engine::ui::PointerData& p, bool over) override;
    void pointerCancel() override;
};

class DrivingPad : public engine::Component {
public:
    static constexpr const char* kGearButton = "Button_Gear";  // the D/R lever; R on a keyboard
    static constexpr int kGearKeyPointer = 40;                 // the pointer R's tap comes as

    engine::Ref<engine::SceneObject> steerArea;     // holds the wheel and the buttons; off for tilt
    engine::Ref<engine::SceneObject> wheel;         // "SteeringWheel"
    engine::Ref<engine::SceneObject> wheelKnob;     // the mark on the rim that shows the wheel's angle
    engine::Ref<engine::SceneObject> steerButtons;  // "Button_SteerLeft", "Button_SteerRight"
    engine::Ref<engine::ui::Text> gearLabel;
    engine::Ref<engine::GearButton> gear;
    engine::Ref<BrakeController> brakeFeedback;  // on the brake pedal

    // Who holds the brake pedal down.
    enum BrakeHolder : unsigned { kFinger = 1u, kBrakeKeys = 2u, kBrakeTrigger = 4u };
    // A holder presses or lets go of the pedal: what the pedal's pointer-down and pointer-up do.
    void HoldBrake(BrakeHolder who, bool down);
    bool brakeHeld() const { return brakeHeldBy_ != 0; }

    // The trigger presses the pedal past this much pull and lets go below the lower mark, so a
    // trigger resting near one value does not chatter.
    static constexpr float kTriggerPress = 0.5f;
    static constexpr float kTriggerLetGo = 0.25f;

    // The run's driving controls, or the first in the scene.
    engine::DrivingControls* Controls() const;

    void onUpdate() override;
    void onDisable() override;

    // Builds the pad on the panel and wires its buttons.
    static DrivingPad& Build(engine::SceneObject& panel);

private:
    void Follow();
    void FollowBrakeKeys();

    // Found once and kept: looking them up scans the scene.
    mutable engine::Ref<engine::DrivingControls> controls_;
    engine::Ref<engine::VehiclePhysics> truck_;
    unsigned brakeHeldBy_ = 0;
    // Keys or trigger still held when the pad was hidden: they press the pedal again only once
    // let go, as a finger left on the screen does not press a button that comes back under it.
    unsigned brakeWaitsForLetGo_ = 0;
};

}  // namespace game
