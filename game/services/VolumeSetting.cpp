/*
 * Keeps one volume in the store and hands the audio source the value read back through Volume(),
 * not the caller's number.
 */
#include "game/services/VolumeSetting.h"

#include "engine/core/SceneObject.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/GameContext.h"

namespace game {

engine::PreferenceStore& VolumeSetting::store() const { return Prefs(world()); }

float VolumeSetting::Volume() const { return volume_.getFloat(store(), key_, 1.0f); }

void VolumeSetting::SetVolume(float value) {
    store().setFloat(key_, ClampVolume(value));
    // With no source taken yet the value is still stored, and TakeSource applies it later.
    if (auto* source = audioSource.get()) source->setVolume(Volume());
}

void VolumeSetting::TakeSource() {
    engine::AudioSource* source = object().getComponent<engine::AudioSource>();
    if (!source) source = &object().addComponent<engine::AudioSource>();
    audioSource.reset(source);
    source->setVolume(Volume());
}

}  // namespace game
