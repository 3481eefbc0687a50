#pragma once
// The one place where the bars reach the sound, haptics and advert managers, so the feedback every
// button gives ("BUTTON" effect, then a medium haptic) is written once. Each call does nothing when
// the manager it needs is not in the scene.

#include <functional>

namespace engine {
class World;
}

namespace game {

// The "BUTTON" effect followed by a medium haptic impact.
void PlayButtonFeedback(const engine::World& world);
void GiveMediumHaptic(const engine::World& world);
// A rewarded video; `rewardedCompleted` runs once if the reward is granted. False when there is
// no ads manager to ask.
bool ShowRewardedAdvert(const engine::World& world, std::function<void()> rewardedCompleted);

}  // namespace game
