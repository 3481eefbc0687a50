#pragma once
// The on-screen driving controls of the HUD, for the control scheme the player chose: pedals,
// handbrake and gear lever in every scheme, and on the left either a steering wheel to drag, two
// steering buttons, or nothing (the device's tilt steers). The widgets only press the driving
// controls of the run (engine::DrivingControls); they follow its mode every frame, so a change of
// scheme in the settings shows at once. On a keyboard, R works the gear lever as a tap on it does.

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
    static constexpr int kGearKeyPointer = 40;                  // the pointer R's tap comes as

    engine::Ref<engine::SceneObject> steerArea;  // holds the wheel and the buttons; off for tilt
    engine::Ref<engine::SceneObject> wheel;      // "SteeringWheel"
    engine::Ref<engine::SceneObject> wheelKnob;  // the mark on the rim that shows the wheel's angle
    engine::Ref<engine::SceneObject> steerButtons;  // "Button_SteerLeft", "Button_SteerRight"
    engine::Ref<engine::ui::Text> gearLabel;
    engine::Ref<engine::GearButton> gear;

    // The run's driving controls, or the first in the scene.
    engine::DrivingControls* Controls() const;

    void onUpdate() override;
    void onDisable() override;

    // Builds the pad on the panel and wires its buttons.
    static DrivingPad& Build(engine::SceneObject& panel);

private:
    void Follow();

    // Found once and kept: looking them up scans the scene.
    mutable engine::Ref<engine::DrivingControls> controls_;
    engine::Ref<engine::VehiclePhysics> truck_;
};

}  // namespace game
