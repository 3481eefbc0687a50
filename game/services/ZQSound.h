#pragma once
// One configured sound effect: its variants (one is picked at random on each play), which effect
// it serves, and its loudness and pitch. Set up with the scene; never changed while playing.

#include "engine/audio/AudioClip.h"
#include "game/services/SoundType.h"

#include <vector>

namespace game {

struct ZQSound {
    std::vector<engine::ClipPtr> clips;
    SoundType type = SoundType::BUTTON;
    float volume = 1.0f;  // relative to the effects volume
    float pitch = 1.0f;
};

}  // namespace game
