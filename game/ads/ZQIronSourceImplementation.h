#pragma once
// The adapter for the IronSource network: banner, interstitial and rewarded video (no
// rectangle). It is the last position of every waterfall, asked only after AdMob has failed on
// its three ad units. The network is one agent with global events: the adapter subscribes while
// it is enabled and reports outcomes to the manager on its own object.

#include "engine/platform/ads/IronSourceSandbox.h"
#include "game/ads/ZQAdsImplement.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class ZQIronSourceImplementation : public ZQAdsImplement {
public:
    std::string appKeyAndroid;
    std::string appKeyIOS;
    std::string appKey;  // the active key, copied when the network starts
    bool bannerRequested = false, bannerLoaded = false;
    bool interstitialRequested = false, interstitialLoaded = false;
    bool rewardedRequested = false, rewardedLoaded = false;
    engine::ads::IronSourceBannerPosition bannerPosition = engine::ads::IronSourceBannerPosition::Bottom;

    void InitializeAdNetwork() override;
    void RequestBanner() override;
    void DestroyBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    void RequestInterstitial() override;
    void ShowInterstitial() override;
    bool IsInterstitialRequested() const override { return interstitialRequested; }
    bool IsInterstitialLoaded() const override { return interstitialLoaded; }
    void RequestRewarded() override;
    void ShowRewarded() override;
    bool IsRewardedRequested() const override { return rewardedRequested; }
    bool IsRewardedLoaded() const override { return rewardedLoaded; }
    bool IsFullScreenShowing() const override;

    // The application went to the background or came back (the platform layer calls it).
    void OnApplicationPause(bool paused);

    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    using AdError = engine::ads::AdError;

    void BannerAdLoadedEvent();
    void BannerAdLoadFailedEvent(const AdError& error);
    void InterstitialAdReadyEvent();
    void InterstitialAdLoadFailedEvent(const AdError& error);
    void InterstitialAdShowSucceededEvent() {}
    void InterstitialAdShowFailedEvent(const AdError&) {}
    void InterstitialAdClickedEvent() {}
    void InterstitialAdOpenedEvent() {}
    void InterstitialAdClosedEvent();
    void RewardedVideoAdOpenedEvent() {}
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdStartedEvent() {}
    void RewardedVideoAdEndedEvent() {}
    void RewardedVideoAdRewardedEvent(const engine::ads::IronSourcePlacement& placement);
    void RewardedVideoAdShowFailedEvent(const AdError&) {}

    engine::ads::IronSourceSandbox* Kit() const;
    void Unsubscribe();

    std::vector<std::function<void()>> unsubscribe_;
    std::weak_ptr<char> subscribedKit_;
    // The banner has no request flag of its own; this one only guards its single answer.
    bool bannerAwaiting_ = false;
    // A request made while an interstitial is on screen: its close must not clear the new flags.
    bool interstitialRequestSinceShow_ = false;
    double bannerDeadline_ = -1.0, interstitialDeadline_ = -1.0, rewardedDeadline_ = -1.0;
    mutable bool warnedNoKit_ = false;
};

}  // namespace game
