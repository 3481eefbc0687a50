#pragma once
// The adapter for the AdMob network: banner, rectangle, interstitial and rewarded video. For
// each kind but the rectangle it holds three ad units and moves to the next one on every load
// failure, so the manager's three AdMob waterfall positions become three ad units tried in turn.
// It starts the network itself on its first frame and reports outcomes to the manager on its
// own object. The ad units and positions come from content/ads.json (CreateAdsManager).

#include "engine/platform/ads/AdMobSandbox.h"
#include "game/ads/ZQAdsImplement.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class ZQAdmobImplementation : public ZQAdsImplement {
public:
    enum class AdType { Banner = 0, Interstitial = 1, Rewarded = 2 };
    enum class BannerType { Normal = 0, Smart = 1, Adaptive = 2 };
    using AdPosition = engine::ads::AdMobPosition;

    // The ad units, positions and banner format of one platform.
    struct PlatformUnits {
        std::vector<std::string> bannerIds;
        AdPosition bannerPosition = AdPosition::Bottom;
        BannerType bannerType = BannerType::Adaptive;
        std::string rectangleId;
        AdPosition rectanglePosition = AdPosition::Center;
        std::vector<std::string> interstitialIds;
        std::vector<std::string> rewardedIds;
    };

    // Configuration, one set per platform; the desktop build plays the Android set.
    PlatformUnits android;
    PlatformUnits ios;

    // Active settings, copied from the Android set at start.
    AdPosition bannerPosition = AdPosition::Bottom;
    BannerType bannerType = BannerType::Adaptive;
    std::string rectangleId;
    AdPosition rectanglePosition = AdPosition::Center;

    bool bannerRequested = false, bannerLoaded = false;
    bool interstitialRequested = false, interstitialLoaded = false;
    bool rewardedRequested = false, rewardedLoaded = false;

    std::unique_ptr<engine::ads::AdMobBannerView> banner;
    std::unique_ptr<engine::ads::AdMobBannerView> rectangle;
    std::unique_ptr<engine::ads::AdMobInterstitial> interstitial;
    std::unique_ptr<engine::ads::AdMobRewardedAd> rewarded;

    // Which of the three ad units of the kind the next request uses; never reset.
    int bannerIndex = 0, interstitialIndex = 0, rewardedIndex = 0;

    // Test devices (applied only in builds with the ad debugging option).
    std::vector<std::string> testDeviceIds;
    // The screen's safe area width in pixels, where the platform reports one (0: none).
    std::function<float()> safeAreaWidth;

    void RequestBanner() override;
    void DestroyBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    bool IsBannerRequested() const override { return bannerRequested; }
    bool IsBannerLoaded() const override { return bannerLoaded; }
    void RequestRectangle() override;
    void DestroyRectangle() override;
    void ShowRectangle() override;
    void HideRectangle() override;
    void RequestInterstitial() override;
    void ShowInterstitial() override;
    bool IsInterstitialRequested() const override { return interstitialRequested; }
    bool IsInterstitialLoaded() const override { return interstitialLoaded; }
    void RequestRewarded() override;
    void ShowRewarded() override;
    bool IsRewardedRequested() const override { return rewardedRequested; }
    bool IsRewardedLoaded() const override { return rewardedLoaded; }
    bool IsFullScreenShowing() const override;

    // The width in points the adaptive banner is asked for.
    int AdaptiveBannerWidth() const;

    void onStart() override;
    void onUpdate() override;

private:
    std::string GetAdId(AdType type);
    engine::ads::AdMobAdRequest CreateAdRequest();
    engine::ads::AdMobSandbox* Kit() const;
    void LoadBannerSlot(std::unique_ptr<engine::ads::AdMobBannerView>& slot, const bool& requested,
                        const std::string& adUnit, engine::ads::AdMobSize size, AdPosition position,
                        void (ZQAdmobImplementation::*loaded)(), void (ZQAdmobImplementation::*failed)());
    static void ShowBannerSlot(const std::unique_ptr<engine::ads::AdMobBannerView>& slot, bool shown);
    static void DestroyBannerSlot(std::unique_ptr<engine::ads::AdMobBannerView>& slot);

    void Banner_OnAdLoaded();
    void Banner_OnAdFailedToLoad();
    void Rectangle_OnAdLoaded();
    void Rectangle_OnAdFailedToLoad();
    void OnInterstitialLoaded();
    void OnInterstitialFailedLoading();
    void OnInterstitialCompleted();
    void OnRewardedVideoLoaded();
    void OnRewardedVideoAdFailedToLoad();
    void OnRewardedVideoAdCompleted();
    void OnRewardedAdClosed();

    // A full-screen advert replaced by a new request while it is on screen stays alive until
    // its close; its events no longer touch the flags.
    std::unique_ptr<engine::ads::AdMobInterstitial> replacedInterstitial_;
    std::unique_ptr<engine::ads::AdMobRewardedAd> replacedRewarded_;

    bool rectangleRequested_ = false;
    double bannerDeadline_ = -1.0, rectangleDeadline_ = -1.0, interstitialDeadline_ = -1.0, rewardedDeadline_ = -1.0;
    bool warnedNoKit_ = false;
};

}  // namespace game
