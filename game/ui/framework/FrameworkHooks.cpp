#include "game/ui/framework/FrameworkHooks.h"

// The sound, haptics and advert managers come with their own parts of the game; until a part is
// in the tree its calls here do nothing, and once it is, they reach it without further changes.
#if __has_include("game/ads/ZQAdsManager.h")
#include "game/ads/ZQAdsManager.h"
#define TANKER_HAS_ADS 1
#endif
#if __has_include("game/services/ZQSoundManager.h") && __has_include("game/services/SoundType.h")
#include "game/services/SoundType.h"
#include "game/services/ZQSoundManager.h"
#define TANKER_HAS_SOUND 1
#endif
#if __has_include("game/services/ZQVibrationsManager.h")
#include "game/services/ZQVibrationsManager.h"
#define TANKER_HAS_HAPTICS 1
#endif

namespace game {

void GiveMediumHaptic() {
#ifdef TANKER_HAS_HAPTICS
    if (ZQVibrationsManager* v = ZQVibrationsManager::Instance()) v->MediumImpact();
#endif
}

void PlayButtonFeedback() {
#ifdef TANKER_HAS_SOUND
    if (ZQSoundManager* s = ZQSoundManager::Instance()) s->Play(SoundType::BUTTON);
#endif
    GiveMediumHaptic();
}

bool ShowRewardedAdvert(std::function<void()> rewardedCompleted) {
#ifdef TANKER_HAS_ADS
    if (ZQAdsManager* ads = ZQAdsManager::Instance()) {
        ads->ShowRewarded(std::move(rewardedCompleted), nullptr);
        return true;
    }
#else
    (void)rewardedCompleted;
#endif
    return false;
}

}  // namespace game
