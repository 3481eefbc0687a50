/*
 * Turns the manager's calls into calls on the IronSource kit, and the kit's events back into
 * reports to the manager. A request raises a flag and sets a deadline; an answer, or onUpdate once
 * the deadline has passed, lowers the flag and reports a load or a failure. Requests are recorded
 * even when there is no kit, so they end as time-outs and the waterfall can move on.
 * InitializeAdNetwork has to run before RequestRewarded, because it copies the app key that the
 * rewarded request hands to the kit.
 */
#include "game/ads/ZQIronSourceImplementation.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/ZQAdsManager.h"

#include <cmath>

namespace game {

using engine::ads::IronSourceAdUnit;

// Looks the kit up on each call and returns null when none is installed, so callers test the
// result. The warning appears once per adapter; its flag is mutable because this method is const.
engine::ads::IronSourceSandbox* ZQIronSourceImplementation::Kit() const {
    auto* kit = world().service<engine::ads::IronSourceSandbox>();
    if (!kit && !warnedNoKit_) {
        warnedNoKit_ = true;
        engine::log::warn("Ads", "no IronSource kit is installed; IronSource requests will time out");
    }
    return kit;
}

bool ZQIronSourceImplementation::IsFullScreenShowing() const {
    // Asked every time a screen wants a video; a missing kit is warned about where it matters.
    const auto* kit = world().service<engine::ads::IronSourceSandbox>();
    return kit && kit->fullScreen().has_value();
}

void ZQIronSourceImplementation::onEnable() {
    // A duplicate beside a manager that is not the live one listens to nothing.
    if (IsDuplicate()) return;
    auto* kit = Kit();
    if (!kit) return;
    // Clears what an earlier enable left behind, so that no event reaches a handler twice.
    Unsubscribe();
    auto& e = kit->events();
    // Subscribes a handler and stores its undo. The undo refers to the event inside the kit, so it
    // may run only while the kit is alive.
    auto keep = [this](auto& event, auto handler) {
        auto id = event.subscribe(std::move(handler));
        unsubscribe_.push_back([&event, id] { event.unsubscribe(id); });
    };
    keep(e.bannerLoaded, [this] { BannerAdLoadedEvent(); });
    keep(e.bannerLoadFailed, [this](const AdError& err) { BannerAdLoadFailedEvent(err); });
    keep(e.interstitialReady, [this] { InterstitialAdReadyEvent(); });
    keep(e.interstitialLoadFailed, [this](const AdError& err) { InterstitialAdLoadFailedEvent(err); });
    keep(e.interstitialShowSucceeded, [this] { InterstitialAdShowSucceededEvent(); });
    keep(e.interstitialShowFailed, [this](const AdError& err) { InterstitialAdShowFailedEvent(err); });
    keep(e.interstitialClicked, [this] { InterstitialAdClickedEvent(); });
    keep(e.interstitialOpened, [this] { InterstitialAdOpenedEvent(); });
    keep(e.interstitialClosed, [this] { InterstitialAdClosedEvent(); });
    keep(e.rewardedVideoOpened, [this] { RewardedVideoAdOpenedEvent(); });
    keep(e.rewardedVideoClosed, [this] { RewardedVideoAdClosedEvent(); });
    keep(e.rewardedVideoAvailabilityChanged,
         [this](bool available) { RewardedVideoAvailabilityChangedEvent(available); });
    keep(e.rewardedVideoStarted, [this] { RewardedVideoAdStartedEvent(); });
    keep(e.rewardedVideoEnded, [this] { RewardedVideoAdEndedEvent(); });
    keep(e.rewardedVideoRewarded,
         [this](const engine::ads::IronSourcePlacement& p) { RewardedVideoAdRewardedEvent(p); });
    keep(e.rewardedVideoShowFailed, [this](const AdError& err) { RewardedVideoAdShowFailedEvent(err); });
    // Held weakly: it shows Unsubscribe whether the kit still exists without keeping anything
    // alive.
    subscribedKit_ = kit->lifetime();
}

void ZQIronSourceImplementation::onDisable() { Unsubscribe(); }

void ZQIronSourceImplementation::Unsubscribe() {
    // Once the kit is gone its events are gone too, so the undos are thrown away without being
    // run.
    if (!subscribedKit_.expired())
        for (auto& undo : unsubscribe_) undo();
    unsubscribe_.clear();
    subscribedKit_.reset();
}

void ZQIronSourceImplementation::onUpdate() {
    const double now = Now();
    // True only for a request still out whose deadline is set; -1 means none. With the default 30
    // seconds, a request made at 100 expires on the first update at or after 130.
    auto expired = [now](bool out, double deadline) { return out && deadline >= 0.0 && now >= deadline; };
    if (expired(bannerAwaiting_, bannerDeadline_)) {
        engine::log::info("Ads", "IronSource banner request timed out");
        if (auto* kit = Kit()) kit->destroyBanner();  // a late answer would no longer count
        BannerAdLoadFailedEvent({engine::ads::AdErrorCode::NoFill, "timed out"});
    }
    if (expired(interstitialRequested, interstitialDeadline_)) {
        engine::log::info("Ads", "IronSource interstitial request timed out");
        InterstitialAdLoadFailedEvent({engine::ads::AdErrorCode::NoFill, "timed out"});
    }
    if (expired(rewardedRequested, rewardedDeadline_)) {
        engine::log::info("Ads", "IronSource rewarded video request timed out");
        // Takes the same path as a kit report of "unavailable": rewardedRequested is still true
        // here, so the handler's guard lets it through and the manager hears of a failure.
        RewardedVideoAvailabilityChangedEvent(false);
    }
}

void ZQIronSourceImplementation::InitializeAdNetwork() {
    appKey = appKeyAndroid;
    auto* kit = Kit();
    if (!kit) return;
    // Rewarded video is left out here; RequestRewarded adds it with an init call of its own.
    kit->init(appKey, {IronSourceAdUnit::Banner, IronSourceAdUnit::Interstitial});
#ifdef TANKER_DEBUG_ADS
    kit->validateIntegration();
#endif
}

void ZQIronSourceImplementation::OnApplicationPause(bool paused) {
    if (auto* kit = Kit()) kit->onApplicationPause(paused);
}

// ---- banner

void ZQIronSourceImplementation::RequestBanner() {
    engine::log::game("ZQ LOG - Ironsource - Banner Requested");
    if (auto* kit = Kit()) kit->loadBanner(engine::ads::IronSourceBannerSize::Smart, bannerPosition);
    bannerAwaiting_ = true;
    bannerDeadline_ = Deadline();
}

void ZQIronSourceImplementation::BannerAdLoadedEvent() {
    if (!bannerAwaiting_) return;  // one answer per request
    bannerAwaiting_ = false;
    engine::log::game("ZQ LOG - Ironsource - Banner Loaded");
    bannerRequested = false;
    bannerLoaded = true;
    // From now on the manager sends its banner show, hide and destroy calls to this adapter.
    if (auto* m = Manager()) m->BannerLoaded(this);
}

void ZQIronSourceImplementation::BannerAdLoadFailedEvent(const AdError&) {
    if (!bannerAwaiting_) return;
    bannerAwaiting_ = false;
    engine::log::game("ZQ LOG - Ironsource - Banner Failed Loading");
    bannerRequested = false;
    bannerLoaded = false;
    if (auto* m = Manager()) m->BannerLoadFailed(this);
}

void ZQIronSourceImplementation::ShowBanner() {
    if (auto* kit = Kit()) kit->displayBanner();
}

void ZQIronSourceImplementation::HideBanner() {
    if (auto* kit = Kit()) kit->hideBanner();
}

void ZQIronSourceImplementation::DestroyBanner() {
    bannerAwaiting_ = false;  // a load still out is dropped with the banner
    if (auto* kit = Kit()) kit->destroyBanner();
}

// ---- interstitial

void ZQIronSourceImplementation::RequestInterstitial() {
    // A repeat while a request is out would push the deadline back, so it is ignored.
    if (interstitialRequested) return;
    engine::log::game("IronSource Interstitial Requested");
    if (auto* kit = Kit()) kit->loadInterstitial();
    interstitialRequested = true;
    interstitialLoaded = false;
    interstitialRequestSinceShow_ = true;
    interstitialDeadline_ = Deadline();
}

void ZQIronSourceImplementation::InterstitialAdReadyEvent() {
    if (!interstitialRequested) return;  // a second or late answer
    engine::log::game("IronSource Interstitial Loaded");
    interstitialRequested = false;
    // The manager checks this flag before a show and drops the adapter from its queue when it is
    // false.
    interstitialLoaded = true;
    interstitialDeadline_ = -1.0;
    if (auto* m = Manager()) m->InterstitialLoaded(this);
}

void ZQIronSourceImplementation::InterstitialAdLoadFailedEvent(const AdError&) {
    if (!interstitialRequested) return;
    engine::log::game("IronSource Interstitial Failed");
    interstitialRequested = false;
    interstitialLoaded = false;
    interstitialDeadline_ = -1.0;
    // The flags must be down before this report, because the waterfall skips an adapter that still
    // counts as requested or loaded.
    if (auto* m = Manager()) m->InterstitialLoadFailed(this);
}

void ZQIronSourceImplementation::InterstitialAdClosedEvent() {
    // Show, request, close: the request raised the marker again, so its flags survive and its
    // answer is still accepted. Show, close: nothing new is out, and both flags end false.
    if (!interstitialRequestSinceShow_) {
        interstitialRequested = false;
        interstitialLoaded = false;
    }
    // Sends the manager back to the first waterfall position for the next interstitial.
    if (auto* m = Manager()) m->InterstitialCompleted();
}

void ZQIronSourceImplementation::ShowInterstitial() {
    engine::log::game("IronSource Interstitial Show");
    if (auto* kit = Kit()) kit->showInterstitial();
    // The advert is spent at the show, not at the close, so a new request can go out while it is
    // still on screen.
    interstitialRequested = false;
    interstitialLoaded = false;
    interstitialRequestSinceShow_ = false;
    interstitialDeadline_ = -1.0;
}

// ---- rewarded video

void ZQIronSourceImplementation::RequestRewarded() {
    if (rewardedRequested) return;
    engine::log::game("IronSource Video Requested");
    if (auto* kit = Kit()) kit->init(appKey, {IronSourceAdUnit::RewardedVideo});
    rewardedRequested = true;
    rewardedLoaded = false;
    rewardedDeadline_ = Deadline();
}

// Carries both outcomes. A load is accepted even with no request out, and a repeated one does no
// harm because the manager queues an adapter once. "Unavailable" after a load counts as a failure
// too, which takes the withdrawn video off the manager's queue.
void ZQIronSourceImplementation::RewardedVideoAvailabilityChangedEvent(bool available) {
    if (available) {
        engine::log::game("IronSource Video Loaded");
        rewardedRequested = false;
        rewardedLoaded = true;
        rewardedDeadline_ = -1.0;
        if (auto* m = Manager()) m->RewardedLoaded(this);
        return;
    }
    // "Unavailable" with nothing out and nothing loaded changes nothing; reporting it would push
    // the waterfall on for a request nobody made.
    if (!rewardedRequested && !rewardedLoaded) return;
    engine::log::game("IronSource Video Failed");
    rewardedRequested = false;
    rewardedLoaded = false;
    rewardedDeadline_ = -1.0;
    if (auto* m = Manager()) m->RewardedFailed(this);
}

// The reward is paid on this event and not on the close, so a video closed without it pays
// nothing.
void ZQIronSourceImplementation::RewardedVideoAdRewardedEvent(const engine::ads::IronSourcePlacement&) {
    if (auto* m = Manager()) m->RewardedCompleted(this);
}

// Only prompts the next request; the flags stay as the show, or a newer request or report, left
// them.
void ZQIronSourceImplementation::RewardedVideoAdClosedEvent() {
    engine::log::game("ZQ LOG IronSource - OnRewardedVideoAdClosed");
    if (auto* m = Manager()) m->RewardedClosed(this);
}

void ZQIronSourceImplementation::ShowRewarded() {
    engine::log::game("IronSource Video Show");
    if (auto* kit = Kit()) kit->showRewardedVideo();
    // With both flags down, an "unavailable" that arrives after the show is ignored and does not
    // push the waterfall on, unless a new request or load has come in between.
    rewardedRequested = false;
    rewardedLoaded = false;
    rewardedDeadline_ = -1.0;
}

}  // namespace game
