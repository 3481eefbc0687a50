/*
 * Looks the sound, vibration and advert managers up through Instance on every call instead of
 * keeping a pointer, so a manager that appears or goes away between two calls needs no handling by
 * the bars.
 */
#include "game/ui/framework/FrameworkHooks.h"

#include "game/ads/ZQAdsManager.h"
#include "game/services/SoundType.h"
#include "game/services/ZQSoundManager.h"
#include "game/services/ZQVibrationsManager.h"

namespace game {

void GiveMediumHaptic() {
    if (ZQVibrationsManager* v = ZQVibrationsManager::Instance()) v->MediumImpact();
}

void PlayButtonFeedback() {
    if (ZQSoundManager* s = ZQSoundManager::Instance()) s->Play(SoundType::BUTTON);
    GiveMediumHaptic();
}

bool ShowRewardedAdvert(std::function<void()> rewardedCompleted) {
    ZQAdsManager* ads = ZQAdsManager::Instance();
    if (!ads) return false;
    ads->ShowRewarded(std::move(rewardedCompleted), nullptr);
    return true;
}

}  // namespace game
