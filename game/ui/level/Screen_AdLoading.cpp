#include "game/ui/level/Screen_AdLoading.h"

#include "engine/core/World.h"
#include "game/ads/ZQAdsManager.h"
#include "game/gameplay/GameManager.h"

namespace game {

using namespace levelscreens;

void Screen_AdLoading::Show() {
    scaleBefore_ = world().time().timeScale;
    GameManager* run = Run(world());
    pausedBefore_ = run && run->isPaused;
    // The break is no driving time: the level clock stands still with the game.
    if (run) run->isPaused = true;
    SetTimeScale(world(), 0.0f);
    if (ZQAdsManager* ads = ZQAdsManager::Instance(world())) {
        ads->ShowRectangle();
        ads->HideBanner();
    }
    running_ = true;
    startRoutine(HideAdLoader());
}

engine::Routine Screen_AdLoading::HideAdLoader() {
    co_await engine::WaitRealSeconds{kBreakSeconds};
    ShowInterstitial(world());
    co_await engine::WaitRealSeconds{kAfterInterstitialSeconds};
    running_ = false;
    SetTimeScale(world(), 1.0f);
    Back(world());
}

void Screen_AdLoading::Hide() {
    if (ZQAdsManager* ads = ZQAdsManager::Instance(world())) {
        ads->ShowBanner();
        ads->HideRectangle();
    }
}

void Screen_AdLoading::onDisable() {
    // Switched off before the break ended (another screen took over): the game is not left
    // frozen by a break that is no longer on view.
    if (!running_) return;
    running_ = false;
    GameManager* run = Run(world());
    // A failure or a win that took over has set the run's state itself; leave it as it is.
    if (run && (run->isLevelFailedNow() || run->isLevelComplete)) return;
    SetTimeScale(world(), scaleBefore_);
    if (run) run->isPaused = pausedBefore_;
}

}  // namespace game
