/*
 * Imitates an ad network whose calls are answered by events on later frames. Loads go through
 * answer(), with a not-started error where init did not start the unit; the callback sets the
 * state flags before it invokes the event. Shows check those flags, hand an advert and its hooks
 * to present(), and clear the flag once it is accepted. Banner callbacks hang on bannerToken_,
 * renewed with each load, the others on selfToken().
 */
#include "engine/platform/ads/IronSourceSandbox.h"

#include "engine/core/Log.h"

namespace engine::ads {
namespace {

constexpr const char* kNetwork = "IronSource";

const char* unitName(IronSourceAdUnit unit) {
    switch (unit) {
        case IronSourceAdUnit::Banner: return "banner";
        case IronSourceAdUnit::Interstitial: return "interstitial";
        case IronSourceAdUnit::RewardedVideo: return "rewarded video";
    }
    return "?";
}

std::optional<AdError> notStarted(IronSourceAdUnit unit) {
    return AdError{AdErrorCode::NotInitialised,
                   std::string("the network was not started for the ") + unitName(unit) + " unit"};
}

}  // namespace

// The sum is written out by hand, so an event added to IronSourceEvents must be added here too or
// its subscribers go uncounted.
std::size_t IronSourceEvents::subscriberCount() const {
    return bannerLoaded.size() + bannerLoadFailed.size() + interstitialReady.size() + interstitialLoadFailed.size() +
           interstitialShowSucceeded.size() + interstitialShowFailed.size() + interstitialClicked.size() +
           interstitialOpened.size() + interstitialClosed.size() + rewardedVideoOpened.size() +
           rewardedVideoClosed.size() + rewardedVideoAvailabilityChanged.size() + rewardedVideoStarted.size() +
           rewardedVideoEnded.size() + rewardedVideoRewarded.size() + rewardedVideoShowFailed.size();
}

// One strip id serves for the sandbox's whole life; successive banners reuse it, as only one is up
// at a time.
IronSourceSandbox::IronSourceSandbox() : AdSandbox(kNetwork) { bannerStrip_ = newStripId(); }

void IronSourceSandbox::init(const std::string& appKey, const std::vector<IronSourceAdUnit>& adUnits) {
    ++initCalls_;
    const bool keyed = !appKey.empty();
    if (!keyed) log::warn("AdKit", "IronSource sandbox: started without an application key; its adverts will fail");
    if (keyed) {
        appKey_ = appKey;
        std::string units;
        for (IronSourceAdUnit u : adUnits) {
            if (!initialised_[static_cast<std::size_t>(u)])
                units += std::string(units.empty() ? "" : ", ") + unitName(u);
            initialised_[static_cast<std::size_t>(u)] = true;
        }
        if (!units.empty()) log::info("AdKit", "IronSource sandbox started for " + units);
    }
    // Runs without a key too: the rewarded request then carries the not-started error, and its
    // failure reaches subscribers as availability false. A repeated init asks again, even for a
    // unit already started.
    for (IronSourceAdUnit u : adUnits) {
        if (u != IronSourceAdUnit::RewardedVideo) continue;
        answer(
            AdFormat::Rewarded, keyed ? std::nullopt : notStarted(u),
            [this](bool loaded, const AdError&) {
                rewardedAvailable_ = loaded;
                events_.rewardedVideoAvailabilityChanged.invoke(loaded);
            },
            selfToken());
    }
}

void IronSourceSandbox::validateIntegration() {
    ++integrationChecks_;
    log::info("AdKit", std::string("IronSource integration: application key ") + (appKey_.empty() ? "missing" : "set"));
    for (IronSourceAdUnit u :
         {IronSourceAdUnit::Banner, IronSourceAdUnit::Interstitial, IronSourceAdUnit::RewardedVideo})
        log::info("AdKit", std::string("IronSource integration: ") + unitName(u) + " unit " +
                               (initialised(u) ? "started" : "not started"));
}

void IronSourceSandbox::loadBanner(IronSourceBannerSize size, IronSourceBannerPosition position) {
    // One banner at a time: a new load replaces the old one.
    destroyBanner();
    // destroyBanner has just let go of the old token, so a late outcome of the replaced load
    // cannot touch the new banner's state.
    bannerToken_ = newToken();
    bannerSize_ = size;
    bannerPosition_ = position;
    // A hide does not carry over: hideBanner followed by loadBanner shows the new strip once it
    // loads.
    bannerHidden_ = false;
    answer(
        AdFormat::Banner, initialised(IronSourceAdUnit::Banner) ? std::nullopt : notStarted(IronSourceAdUnit::Banner),
        [this](bool loaded, const AdError& error) {
            // Flag and strip are brought up to date before the event, so a handler that calls
            // bannerLoaded() or destroyBanner() works on the new state.
            if (loaded) {
                bannerLoaded_ = true;
                refreshBanner();
                events_.bannerLoaded.invoke();
            } else {
                bannerLoaded_ = false;
                refreshBanner();
                events_.bannerLoadFailed.invoke(error);
            }
        },
        bannerToken_);
}

void IronSourceSandbox::displayBanner() {
    bannerHidden_ = false;
    refreshBanner();
}

void IronSourceSandbox::hideBanner() {
    bannerHidden_ = true;
    refreshBanner();
}

void IronSourceSandbox::destroyBanner() {
    bannerToken_.reset();
    bannerLoaded_ = false;
    removeStrip(bannerStrip_);
}

// Rebuilds the strip from the stored size, position and flags, so a change to one of these shows
// only after a call here. displayBanner before the load succeeds therefore puts nothing on screen.
void IronSourceSandbox::refreshBanner() {
    BannerOnScreen s;
    s.network = kNetwork;
    s.format = AdFormat::Banner;
    s.anchor = bannerPosition_ == IronSourceBannerPosition::Top ? ScreenAnchor::Top : ScreenAnchor::Bottom;
    switch (bannerSize_) {
        case IronSourceBannerSize::Standard: s.width = 320, s.height = 50; break;
        case IronSourceBannerSize::Large: s.width = 320, s.height = 90; break;
        case IronSourceBannerSize::Rectangle: s.width = 300, s.height = 250; break;
        case IronSourceBannerSize::Smart: s.fullWidth = true, s.height = 50; break;
    }
    setStrip(bannerStrip_, s, bannerLoaded_ && !bannerHidden_);
}

void IronSourceSandbox::loadInterstitial() {
    answer(
        AdFormat::Interstitial,
        initialised(IronSourceAdUnit::Interstitial) ? std::nullopt : notStarted(IronSourceAdUnit::Interstitial),
        [this](bool loaded, const AdError& error) {
            interstitialReady_ = loaded;
            if (loaded)
                events_.interstitialReady.invoke();
            else
                events_.interstitialLoadFailed.invoke(error);
        },
        selfToken());
}

void IronSourceSandbox::showInterstitial() {
    FullScreenAdvert ad;
    ad.network = kNetwork;
    ad.format = AdFormat::Interstitial;
    FullScreenHooks hooks;
    hooks.alive = selfToken();
    hooks.opened = [this] {
        events_.interstitialOpened.invoke();
        events_.interstitialShowSucceeded.invoke();
    };
    hooks.closed = [this] { events_.interstitialClosed.invoke(); };
    // Readiness is tested first, so present() is not reached without an advert to show. It is
    // given ad and hooks by move; neither may be used afterwards.
    const char* why = !interstitialReady_ ? "no interstitial is ready" : nullptr;
    if (!why && !present(std::move(ad), std::move(hooks))) why = "another advert covers the screen";
    if (why) {
        AdError e{AdErrorCode::NotReady, why};
        // The refusal goes out one frame later, not inside the call; the lambda keeps its own copy
        // of the error because this function has returned by then.
        schedule([this, e] { events_.interstitialShowFailed.invoke(e); }, 1, 0.0, selfToken());
        return;
    }
    // Reached only when the advert was accepted. A refused show keeps the flag, so the same
    // interstitial can be tried again once the covering advert closes.
    interstitialReady_ = false;
}

void IronSourceSandbox::showRewardedVideo() {
    FullScreenAdvert ad;
    ad.network = kNetwork;
    ad.format = AdFormat::Rewarded;
    FullScreenHooks hooks;
    hooks.alive = selfToken();
    hooks.opened = [this] {
        events_.rewardedVideoOpened.invoke();
        events_.rewardedVideoStarted.invoke();
    };
    // Ended comes before rewarded, and both wait for the countdown to run out, so closing early
    // sends neither. The placement is the default one, worth 1 "reward".
    hooks.rewardEarned = [this] {
        events_.rewardedVideoEnded.invoke();
        events_.rewardedVideoRewarded.invoke(IronSourcePlacement{});
    };
    hooks.closed = [this] { events_.rewardedVideoClosed.invoke(); };
    const char* why = !rewardedAvailable_ ? "no rewarded video is available" : nullptr;
    if (!why && !present(std::move(ad), std::move(hooks))) why = "another advert covers the screen";
    if (why) {
        AdError e{AdErrorCode::NotReady, why};
        schedule([this, e] { events_.rewardedVideoShowFailed.invoke(e); }, 1, 0.0, selfToken());
        return;
    }
    // One video serves one show; the flag turns true again only through the outcome of an init
    // that names the rewarded unit.
    rewardedAvailable_ = false;
}

}  // namespace engine::ads
