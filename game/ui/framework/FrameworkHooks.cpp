/*
 * Passes feedback and advert requests on to the managers of the given world, looking each manager
 * up again on every call, so no pointer to one is kept here.
 */
#include "game/ui/framework/FrameworkHooks.h"

#include "game/ads/ZQAdsManager.h"
#include "game/services/SoundType.h"
#include "game/services/ZQSoundManager.h"
#include "game/services/ZQVibrationsManager.h"

namespace game {

void GiveMediumHaptic(const engine::World& world) {
    if (ZQVibrationsManager* v = ZQVibrationsManager::Instance(world)) v->MediumImpact();
}

void PlayButtonFeedback(const engine::World& world) {
    if (ZQSoundManager* s = ZQSoundManager::Instance(world)) s->Play(SoundType::BUTTON);
    GiveMediumHaptic(world);
}

bool ShowRewardedAdvert(const engine::World& world, std::function<void()> rewardedCompleted) {
    ZQAdsManager* ads = ZQAdsManager::Instance(world);
    if (!ads) return false;
    ads->ShowRewarded(std::move(rewardedCompleted), nullptr);
    // True says the request was handed over, not that a reward was granted.
    return true;
}

}  // namespace game
