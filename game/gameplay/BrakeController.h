#pragma once
// The on-screen brake pedal's feedback: a heavy haptic on press, an air-brake sound 0.2 s later
// at moderate speed, a suspension dip of the truck's body at speed, and a soft haptic on release.
// Releasing also gives the truck back the drag it had at level start (a hurdle crash leaves a
// heavy drag on it). The braking itself comes from the driving controls.
//
// The air brake is heard whatever puts the brakes on: the pedal, the keys or a gamepad's trigger.
// Each time the brakes go on it hisses at most once, however many of them press at once.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class SceneObject;
class VehiclePhysics;
}  // namespace engine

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
    void onUpdate() override;

private:
    void TakeTruck();
    // Starts the delayed air-brake sound, unless this application of the brakes already has one.
    void RequestBrakeSound();
    engine::VehiclePhysics* TruckPhysics() const;
    engine::Routine FindTruck();
    engine::Routine BrakeSound();
    float originalDarg = -1.0f;  // below 0 until the truck's drag has been read
    bool started_ = false;
    bool pedalDown_ = false;
    bool brakesOn_ = false;    // the truck's brake input, as the last frame saw it
    bool soundGiven_ = false;  // this application of the brakes has had its sound
};

}  // namespace game
