/*
 * Plays the button sound and then a medium haptic impact, looking both managers up on each call
 * and skipping a null one.
 */
#include "game/services/ClickFeedback.h"

#include "game/services/ZQSoundManager.h"
#include "game/services/ZQVibrationsManager.h"

namespace game {

void ClickFeedback(const engine::World& world) {
    if (ZQSoundManager* sound = ZQSoundManager::Instance(world)) sound->Play(SoundType::BUTTON);
    if (ZQVibrationsManager* haptics = ZQVibrationsManager::Instance(world)) haptics->MediumImpact();
}

}  // namespace game
