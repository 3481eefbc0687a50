#include "game/services/ZQSoundManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game {

void ZQSoundManager::onCreate() {
    if (!instance_.registerAppWide(this)) return;  // a copy brought along by a later scene
    TakeSource();
}

void ZQSoundManager::onDestroy() { instance_.release(this); }

bool ZQSoundManager::IsSoundEnabled() const { return IsOn(); }

void ZQSoundManager::SetSound(bool enabled) { SetOn(enabled); }

float ZQSoundManager::SOUND_VOLUME() const { return Volume(); }

void ZQSoundManager::SOUND_VOLUME(float value) { SetVolume(value); }

const ZQSound* ZQSoundManager::find(int soundType) const {
    for (const ZQSound& s : sounds)
        if (static_cast<int>(s.type) == soundType) return &s;
    return nullptr;
}

void ZQSoundManager::Play(SoundType soundType) { Play(static_cast<int>(soundType)); }

void ZQSoundManager::Play(int soundType) {
    const ZQSound* record = find(soundType);
    if (!record) return;
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    if (record->clips.empty()) {
        // Every record should hold at least one clip; an empty one is a scene mistake, so say so
        // instead of failing on the pick.
        engine::log::warn("Sound",
                          std::string("the sound ") + SoundTypeName(record->type) + " has no clips; nothing plays");
        return;
    }
    source->setPitch(record->pitch);
    // The upper end is the count itself, excluded, so every clip can come up and none past the end.
    const int index = world().random().range(0, static_cast<int>(record->clips.size()));
    const engine::ClipPtr& clip = record->clips[static_cast<std::size_t>(index)];
    if (!clip) {
        engine::log::warn("Sound", std::string("the sound ") + SoundTypeName(record->type) + " has an empty clip at " +
                                       std::to_string(index) + "; nothing plays");
        return;
    }
    source->playOneShot(clip, record->volume);
}

void ZQSoundManager::Stop(int soundType) {
    if (!find(soundType)) return;
    if (auto* source = audioSource.get()) source->stop();
}

}  // namespace game
