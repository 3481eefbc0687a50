#pragma once
// What the sound and the music managers share: a volume kept only in the store under the
// manager's key (1 when absent) and read again whenever the store may have changed since the
// last query (the truck's sounds ask every frame, and a read of the store costs a query), clamped when set and given at once
// to the one audio source on the manager's object. On means above 0; switched on it stores 1, not
// the volume before it was switched off.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/store/PreferenceStore.h"

#include <algorithm>
#include <cmath>

namespace game {

// min(max(value, 0), 1). A value that is not a number is stored as 0, which is how it would read
// back anyway (it is not above 0), instead of leaving a not-a-number in the player's settings.
inline float ClampVolume(float value) { return std::isnan(value) ? 0.0f : std::min(std::max(value, 0.0f), 1.0f); }

class VolumeSetting : public engine::Component {
protected:
    explicit VolumeSetting(const char* key) : key_(key) {}

    float Volume() const;
    // Clamped to 0..1, stored, read back and given to the source.
    void SetVolume(float value);
    bool IsOn() const { return Volume() > 0.0f; }
    void SetOn(bool on) { SetVolume(on ? 1.0f : 0.0f); }
    // Takes the audio source on the manager's object (a scene that forgot it still gets one,
    // rather than silence) and gives it the stored volume.
    void TakeSource();
    engine::PreferenceStore& store() const;

    engine::Ref<engine::AudioSource> audioSource;

private:
    const char* key_;
    mutable engine::KeptValue volume_;
};

}  // namespace game
