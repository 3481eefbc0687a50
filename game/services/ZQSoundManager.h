#pragma once
// The game's sound effects and the effects volume. Every effect plays as a one-shot on the one
// effects source of the manager's own object, so effects overlap and no source is made per
// sound. The volume lives only in the store ("SOUND_VOLUME", 1 when absent): a query reads it
// again once the store has changed. Sound counts as on while the volume is above 0.
//
// App-wide: the first copy registers itself and is kept across scene loads; a later copy destroys
// its own object before it does anything else.

#include "engine/audio/AudioSource.h"
#include "game/data/Singleton.h"
#include "game/services/SoundType.h"
#include "game/services/VolumeSetting.h"
#include "game/services/ZQSound.h"

#include <vector>

namespace game {

class ZQSoundManager : public VolumeSetting {
public:
    static constexpr const char* kSoundVolumeKey = "SOUND_VOLUME";

    ZQSoundManager() : VolumeSetting(kSoundVolumeKey) {}

    static ZQSoundManager* Instance(const engine::World& world) { return instance_.get(world); }

    // The configured effects in scene order; the first record of a type is the one that plays.
    std::vector<ZQSound> sounds;

    bool IsSoundEnabled() const;
    // On stores volume 1 (not the volume before it was switched off), off stores 0.
    void SetSound(bool enabled);
    float SOUND_VOLUME() const;
    // Clamped to 0..1, stored, read back and given to the effects source.
    void SOUND_VOLUME(float value);

    // Plays one variant of the first record of that type, picked uniformly; a type without a
    // record plays nothing. The two overloads are the same (callers often pass the number).
    void Play(SoundType soundType);
    void Play(int soundType);
    // When a record of that type exists, silences the effects source: every effect then sounding,
    // not only that one. A type without a record stops nothing.
    void Stop(int soundType);
    void Stop(SoundType soundType) { Stop(static_cast<int>(soundType)); }

    engine::AudioSource* effectsSource() const { return audioSource.get(); }

    void onCreate() override;
    void onDestroy() override;

private:
    const ZQSound* find(int soundType) const;

    static constexpr InstanceSlot<ZQSoundManager> instance_{};
};

}  // namespace game
