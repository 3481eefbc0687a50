/*
 * Looks both managers up on every call and keeps no pointers, so one gone between presses is
 * skipped.
 */
#include "game/services/ClickFeedback.h"

#include "game/services/ZQSoundManager.h"
#include "game/services/ZQVibrationsManager.h"

namespace game {

void ClickFeedback() {
    if (ZQSoundManager* sound = ZQSoundManager::Instance()) sound->Play(SoundType::BUTTON);
    if (ZQVibrationsManager* haptics = ZQVibrationsManager::Instance()) haptics->MediumImpact();
}

}  // namespace game
