#pragma once
// A sandbox of the IronSource network for desktop runs and tests. The network is one agent with
// global events: it is started with an application key for a list of ad units, loads one banner
// at a time (shown as soon as it loads), loads and shows interstitials, and makes rewarded
// videos available after a start for the rewarded-video unit. It can write an integration
// report to the log and is told when the application pauses. Every event comes from the frame
// loop on a later frame (see AdSandbox); subscribers unsubscribe through the events' ids.

#include "engine/core/Event.h"
#include "engine/platform/ads/AdSandbox.h"

#include <array>
#include <string>
#include <vector>

namespace engine::ads {

enum class IronSourceAdUnit { Banner, Interstitial, RewardedVideo };
enum class IronSourceBannerSize { Standard, Large, Rectangle, Smart };
enum class IronSourceBannerPosition { Top, Bottom };

struct IronSourcePlacement {
    std::string name = "DefaultRewardedVideo";
    std::string rewardName = "reward";
    int rewardAmount = 1;
};

struct IronSourceEvents {
    Event<> bannerLoaded;
    Event<const AdError&> bannerLoadFailed;

    Event<> interstitialReady;
    Event<const AdError&> interstitialLoadFailed;
    Event<> interstitialShowSucceeded;
    Event<const AdError&> interstitialShowFailed;
    Event<> interstitialClicked;
    Event<> interstitialOpened;
    Event<> interstitialClosed;

    Event<> rewardedVideoOpened;
    Event<> rewardedVideoClosed;
    Event<bool> rewardedVideoAvailabilityChanged;
    Event<> rewardedVideoStarted;
    Event<> rewardedVideoEnded;
    Event<const IronSourcePlacement&> rewardedVideoRewarded;
    Event<const AdError&> rewardedVideoShowFailed;

    // Subscribers of every event together (a duplicate adapter must add none).
    std::size_t subscriberCount() const;
};

class IronSourceSandbox : public AdSandbox {
public:
    IronSourceSandbox();

    // Starts the network for the ad units with the application key. A start that names the
    // rewarded-video unit also loads a rewarded video; its outcome is an availability event.
    // Without a key nothing is started and the loads that follow fail.
    void init(const std::string& appKey, const std::vector<IronSourceAdUnit>& adUnits);
    bool initialised(IronSourceAdUnit adUnit) const { return initialised_[static_cast<std::size_t>(adUnit)]; }
    int initCalls() const { return initCalls_; }
    // Writes what the integration looks like to the log (area "AdKit").
    void validateIntegration();
    int integrationChecks() const { return integrationChecks_; }
    void onApplicationPause(bool paused) { setPaused(paused); }

    void loadBanner(IronSourceBannerSize size, IronSourceBannerPosition position);
    void displayBanner();
    void hideBanner();
    void destroyBanner();  // also drops the outcome of a banner load still out
    bool bannerLoaded() const { return bannerLoaded_; }

    void loadInterstitial();
    bool isInterstitialReady() const { return interstitialReady_; }
    void showInterstitial();

    bool isRewardedVideoAvailable() const { return rewardedAvailable_; }
    void showRewardedVideo();

    IronSourceEvents& events() { return events_; }
    const IronSourceEvents& events() const { return events_; }

private:
    void refreshBanner();

    IronSourceEvents events_;
    std::array<bool, 3> initialised_{};
    int initCalls_ = 0;
    int integrationChecks_ = 0;
    std::string appKey_;

    Token bannerToken_;
    int bannerStrip_ = 0;
    IronSourceBannerSize bannerSize_ = IronSourceBannerSize::Smart;
    IronSourceBannerPosition bannerPosition_ = IronSourceBannerPosition::Bottom;
    bool bannerLoaded_ = false;
    bool bannerHidden_ = false;

    bool interstitialReady_ = false;
    bool rewardedAvailable_ = false;
};

}  // namespace engine::ads
