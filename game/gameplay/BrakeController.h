#pragma once
// The on-screen brake pedal's feedback: a heavy haptic on press, an air-brake sound 0.2 s later
// at moderate speed, a suspension dip of the truck's body at speed, and a soft haptic on release.
// Releasing also gives the truck back the drag it had at level start (a hurdle crash leaves a
// heavy drag on it). The braking itself comes from the driving controls.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class SceneObject;
}

namespace game {

class BrakeController : public engine::Component {
public:
    engine::Ref<engine::SceneObject> vehicle;
    engine::Ref<engine::Animator> carAnimator;

    void OnPointerDown();
    void OnPointerUp();

    // Which feedback a press at this speed gives (km/h).
    static bool PressGivesSound(float kmh) { return kmh >= 2.0f && kmh <= 60.0f; }
    static bool PressGivesDip(float kmh) { return kmh >= 15.0f; }

    float originalDrag() const { return originalDarg; }

    void onStart() override;
    void onEnable() override;

private:
    void TakeTruck();
    engine::Routine FindTruck();
    engine::Routine BrakeSound();
    float originalDarg = -1.0f;  // below 0 until the truck's drag has been read
    bool started_ = false;
};

}  // namespace game
