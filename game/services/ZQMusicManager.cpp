#include "game/services/ZQMusicManager.h"

namespace game {

void ZQMusicManager::onCreate() {
    if (!instance_.registerAppWide(this)) return;  // a copy brought along by a later scene
    TakeSource();
}

void ZQMusicManager::onDestroy() { instance_.release(this); }

bool ZQMusicManager::IsMusicEnabled() const { return IsOn(); }

void ZQMusicManager::SetMusic(bool enabled) { SetOn(enabled); }

float ZQMusicManager::MUSIC_VOLUME() const { return Volume(); }

void ZQMusicManager::MUSIC_VOLUME(float value) { SetVolume(value); }

}  // namespace game
