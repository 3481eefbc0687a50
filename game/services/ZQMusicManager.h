#pragma once
// The music volume and the music source it applies to. The track, its looping and its start are
// the source's own scene settings: no code here starts, stops or changes the track, so a volume of
// 0 leaves it playing unheard and raising the volume brings it back where it has got to. The
// volume lives only in the store ("MUSIC_VOLUME", 1 when absent).
//
// App-wide, like ZQSoundManager.

#include "engine/audio/AudioSource.h"
#include "game/data/Singleton.h"
#include "game/services/VolumeSetting.h"

namespace game {

class ZQMusicManager : public VolumeSetting {
public:
    static constexpr const char* kMusicVolumeKey = "MUSIC_VOLUME";

    ZQMusicManager() : VolumeSetting(kMusicVolumeKey) {}

    static ZQMusicManager* Instance(const engine::World& world) { return instance_.get(world); }

    // The music source on the manager's own object.
    using VolumeSetting::audioSource;

    bool IsMusicEnabled() const;
    void SetMusic(bool enabled);
    float MUSIC_VOLUME() const;
    void MUSIC_VOLUME(float value);  // clamped to 0..1, stored, read back, given to the source

    void onCreate() override;
    void onDestroy() override;

private:
    static constexpr InstanceSlot<ZQMusicManager> instance_{};
};

}  // namespace game
