#pragma once
// What the player hears of the truck itself, on sources under its "All Audio Sources" child (so
// switching that child off, as the pause and the win do, silences all of them at once):
//
//   EngineSound  the engine's hum, looping while the engine runs: its pitch follows the engine's
//                speed, its loudness the engine's speed and the throttle
//   TyreSound    the tyres' squeal, looping while a wheel slides past slipThreshold, louder the
//                more it slides
//   CrashSound   a crash on each hit the car controller counts, louder the more speed it cost
//
// and the run's reversing beeper (GameManager's PlayReverseSound) while the truck is in reverse.
// Everything follows the effects volume ("SOUND_VOLUME") and is silent while sound is off, while
// the engine is off (the hum), and while the run stands still: the intro, the pause, the fail.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class VehiclePhysics;
}  // namespace engine

namespace game {

class TruckSounds : public engine::Component {
public:
    // The hum's pitch at idle and at the top of the engine's range, and its loudness (a share of
    // the effects volume) at idle with no throttle, and what the engine's speed and the throttle
    // each add to it.
    float idlePitch = 0.85f;
    float topPitch = 2.0f;
    float idleVolume = 0.3f;
    float revsVolume = 0.25f;
    float throttleVolume = 0.35f;
    // A wheel slides when Bullet's skid figure falls this far; the squeal ends below the lower
    // threshold, so it does not stutter around one value.
    float slipThreshold = 0.2f;
    float slipRelease = 0.12f;
    float squealMinKmh = 5.0f;  // a standing truck's tyres do not squeal
    // A crash's loudness: the least for the smallest hit the car controller counts, full at this
    // many km/h lost.
    float crashQuietest = 0.3f;
    float crashFullKmh = 50.0f;

    engine::Ref<engine::AudioSource> engineSource;
    engine::Ref<engine::AudioSource> tyreSource;
    engine::Ref<engine::AudioSource> crashSource;

    // The loudness of a crash that cost this many km/h, as a share of the effects volume.
    float CrashVolume(float kmhLost) const;
    bool squealing() const { return squealing_; }
    bool beeping() const { return beeping_; }

    void onCreate() override;
    void onUpdate() override;
    void onDisable() override;

private:
    engine::VehiclePhysics* vehicle() const;
    bool runGoesOn() const;
    void UpdateEngine(engine::VehiclePhysics& v, float volume, bool running);
    void UpdateTyres(engine::VehiclePhysics& v, float volume, bool running);
    void UpdateCrash(engine::VehiclePhysics& v, float volume);
    void UpdateBeeper(engine::VehiclePhysics& v, bool running);

    int crashesHeard_ = 0;
    bool squealing_ = false;
    bool beeping_ = false;
};

}  // namespace game
