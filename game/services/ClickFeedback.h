#pragma once
// The feedback every menu and in-level button gives: the BUTTON sound, then a medium haptic
// impact. Either manager may be missing (haptics end with each scene), in which case that half is
// left out.

namespace engine {
class World;
}

namespace game {

void ClickFeedback(const engine::World& world);

}  // namespace game
