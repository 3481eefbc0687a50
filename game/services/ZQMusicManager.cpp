/*
 * Keeps the music volume in the preference store and copies it to one audio source, at creation
 * and after each change. The on/off switch is that same number: SetMusic writes 1 or 0 through the
 * volume setter, and IsMusicEnabled asks whether the stored value is above 0.
 */
#include "game/services/ZQMusicManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/GameContext.h"
#include "game/services/VolumeSetting.h"

namespace game {

void ZQMusicManager::onCreate() {
    if (!instance_.registerAppWide(this)) return;  // a copy brought along by a later scene
    engine::AudioSource* source = object().getComponent<engine::AudioSource>();
    if (!source) source = &object().addComponent<engine::AudioSource>();
    audioSource.reset(source);
    source->setVolume(MUSIC_VOLUME());
}

void ZQMusicManager::onDestroy() { instance_.release(this); }

engine::PreferenceStore& ZQMusicManager::store() const { return Prefs(world()); }

bool ZQMusicManager::IsMusicEnabled() const { return MUSIC_VOLUME() > 0.0f; }

// The earlier level is not remembered: a volume of 0.4 switched off and on again comes back as 1.
void ZQMusicManager::SetMusic(bool enabled) { MUSIC_VOLUME(enabled ? 1.0f : 0.0f); }

float ZQMusicManager::MUSIC_VOLUME() const { return store().getFloat(kMusicVolumeKey, 1.0f); }

void ZQMusicManager::MUSIC_VOLUME(float value) {
    store().setFloat(kMusicVolumeKey, ClampVolume(value));
    if (auto* source = audioSource.get()) source->setVolume(MUSIC_VOLUME());
}

}  // namespace game
