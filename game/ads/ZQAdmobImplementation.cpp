/*
 * Takes each kind of advert through one cycle: a request creates a kit object, hooks its
 * callbacks, raises a flag and sets a deadline; an answer from the network or the time-out in
 * onUpdate then lowers the flag. Callbacks compare the advert they were made for with the one now
 * held, so an answer to an abandoned load is ignored. Failures of the banner, interstitial and
 * rewarded video also advance that kind's index, so its next request uses another ad unit. Without
 * a kit a request is still marked as out and is left to the time-out.
 */
#include "game/ads/ZQAdmobImplementation.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/ZQAdsManager.h"

#include <cmath>
#include <limits>

namespace game {

using engine::ads::AdError;
using engine::ads::AdMobSize;

namespace {

// Each index runs 0, 1, 2, 0, ...
int NextAdUnit(int index) { return index >= 2 ? 0 : index + 1; }

// Drops the previous advert of a kind before a new request; one still on screen is kept until
// it closes, so the player's advert does not vanish under them.
template <class T>
void Replace(std::unique_ptr<T>& current, std::unique_ptr<T>& replaced) {
    // Both branches leave current empty for the new advert. There is room for one replaced advert
    // per kind: moving another in destroys the one held there.
    if (!current) return;
    if (current->isShowing())
        replaced = std::move(current);
    else
        current.reset();
}

}  // namespace

// A banner slot (the strip or the rectangle) gets a new view in place of the one it had, which is
// destroyed or it would stay on screen with nothing pointing at it. The view's answers count only
// while it is still the slot's view and its request is still out.
void ZQAdmobImplementation::LoadBannerSlot(std::unique_ptr<engine::ads::AdMobBannerView>& slot, const bool& requested,
                                           const std::string& adUnit, AdMobSize size, AdPosition position,
                                           void (ZQAdmobImplementation::*loaded)(),
                                           void (ZQAdmobImplementation::*failed)()) {
    // The old view goes even when no kit is found, so the slot is then simply empty.
    slot.reset();
    auto* kit = Kit();
    if (!kit) return;
    slot = kit->createBannerView(adUnit, size, position);
    auto* view = slot.get();
    // The slot and the flag are captured by reference because their values at the time of the
    // answer decide, not those of now; both must therefore be members that live as long as the
    // adapter. The view pointer serves only for the comparison.
    view->onAdLoaded = [this, &slot, &requested, view, loaded] {
        if (slot.get() == view && requested) (this->*loaded)();
    };
    view->onAdFailedToLoad = [this, &slot, &requested, view, failed](const AdError&) {
        if (slot.get() == view && requested) (this->*failed)();
    };
    // The callers raise the request flag after this returns, so on a fresh request an answer given
    // inside load() itself would not count.
    view->load(CreateAdRequest());
}

void ZQAdmobImplementation::ShowBannerSlot(const std::unique_ptr<engine::ads::AdMobBannerView>& slot, bool shown) {
    // The slot is empty before the first request and after a banner failure; showing or hiding
    // then does nothing.
    if (!slot) return;
    if (shown)
        slot->show();
    else
        slot->hide();
}

void ZQAdmobImplementation::DestroyBannerSlot(std::unique_ptr<engine::ads::AdMobBannerView>& slot) {
    if (!slot) return;
    // Only the view is dealt with here. The flags and the deadline stay as they are, so a request
    // still out is ended by the time-out.
    slot->hide();
    slot->destroy();
    slot.reset();
}

// Looked up on each call instead of being kept, so a kit installed after this adapter was created
// is still found. Callers must handle null.
engine::ads::AdMobSandbox* ZQAdmobImplementation::Kit() const { return world().service<engine::ads::AdMobSandbox>(); }

bool ZQAdmobImplementation::IsFullScreenShowing() const {
    // Asks the kit and not the adverts held here, so the answer does not depend on whether the one
    // on screen has been replaced by a newer request.
    const auto* kit = Kit();
    return kit && kit->fullScreen().has_value();
}

void ZQAdmobImplementation::onStart() {
    if (IsDuplicate()) return;
    // These copies are taken once, so the Android set must be filled in before the component
    // starts. The ad unit lists are not copied: GetAdId reads them from the set at each request.
    rectangleId = android.rectangleId;
    bannerType = android.bannerType;
    bannerPosition = android.bannerPosition;
    rectanglePosition = android.rectanglePosition;
    // Requests do not wait for the start to complete.
    if (auto* kit = Kit()) kit->start([] {});
}

void ZQAdmobImplementation::onUpdate() {
    // A request the network never answers counts as a failure, so a lost callback cannot end a
    // kind of advert for the session.
    const double now = Now();
    // A negative deadline means that none is running. With a request out and a deadline of 42.0,
    // the test is false at 41.9 and true from 42.0 on.
    auto expired = [now](bool out, double deadline) { return out && deadline >= 0.0 && now >= deadline; };
    if (expired(bannerRequested, bannerDeadline_)) {
        engine::log::info("Ads", "AdMob banner request timed out");
        Banner_OnAdFailedToLoad();
    }
    if (expired(rectangleRequested_, rectangleDeadline_)) {
        engine::log::info("Ads", "AdMob rectangle request timed out");
        // Rectangle_OnAdFailedToLoad leaves the view in its slot, unlike the failure handlers of
        // the other kinds, so the time-out has to drop it here.
        rectangle.reset();
        Rectangle_OnAdFailedToLoad();
    }
    if (expired(interstitialRequested, interstitialDeadline_)) {
        engine::log::info("Ads", "AdMob interstitial request timed out");
        OnInterstitialFailedLoading();
    }
    if (expired(rewardedRequested, rewardedDeadline_)) {
        engine::log::info("Ads", "AdMob rewarded video request timed out");
        OnRewardedVideoAdFailedToLoad();
    }
}

// Only reads the index; a failed load is what advances it. With two identifiers in a list, indices
// 0 and 1 pick them and index 2 picks none; the failure that follows wraps the index to 0 and the
// first identifier is tried again.
std::string ZQAdmobImplementation::GetAdId(AdType type) {
    const std::vector<std::string>* list = nullptr;
    int index = 0;
    const char* name = nullptr;
    switch (type) {
        case AdType::Banner: list = &android.bannerIds, index = bannerIndex, name = "Banner"; break;
        case AdType::Interstitial:
            list = &android.interstitialIds, index = interstitialIndex, name = "Interstitial";
            break;
        case AdType::Rewarded: list = &android.rewardedIds, index = rewardedIndex, name = "Rewarded"; break;
    }
    if (!list) return {};
    engine::log::game(std::string("ZQ LOG - Requesting ") + name + std::to_string(index));
    // A list too short (reported when the settings loaded) gives no ad unit: the request fails.
    if (index < 0 || index >= static_cast<int>(list->size())) return {};
    return (*list)[static_cast<std::size_t>(index)];
}

engine::ads::AdMobAdRequest ZQAdmobImplementation::CreateAdRequest() {
    engine::ads::AdMobAdRequest request;
#ifdef TANKER_DEBUG_ADS
    // The list is handed to the kit before each request, so a change to testDeviceIds counts from
    // the next one.
    if (auto* kit = Kit()) kit->setRequestConfiguration({testDeviceIds});
#endif
    return request;
}

int ZQAdmobImplementation::AdaptiveBannerWidth() const {
    const float safe = safeAreaWidth ? safeAreaWidth() : 0.0f;
    const float width = safe > 0.0f ? safe : world().input().screenSize().x;
    const auto* kit = Kit();
    // Without a kit the scale is 0, which the check below turns into a width of 0.
    const float scale = kit ? kit->displayScale() : 0.0f;
    // A display scale that is not above 0 gives no width, and the banner fails to load.
    if (!(scale > 0.0f) || !std::isfinite(scale) || !std::isfinite(width) || width <= 0.0f) return 0;
    const float points = width / scale;
    // Must come before the cast, since converting a float that does not fit an int is undefined.
    // The largest int becomes 2147483648 as a float, one too many, hence >= and not >. An infinite
    // quotient from a tiny scale is caught here too.
    if (points >= static_cast<float>(std::numeric_limits<int>::max())) return 0;
    return static_cast<int>(points);
}

// ---- banner

void ZQAdmobImplementation::RequestBanner() {
    engine::log::game("ZQ LOG - Admob - RequestBanner");
    // There is no early return for a request already out, unlike the interstitial and the rewarded
    // video: a second call replaces the view and restarts the deadline.
    std::string adUnit = GetAdId(AdType::Banner);
    if (auto* kit = Kit()) {
        AdMobSize size = AdMobSize::standard();
        if (bannerType == BannerType::Adaptive) size = kit->anchoredAdaptiveSize(AdaptiveBannerWidth());
        if (bannerType == BannerType::Smart) size = AdMobSize::smart();
        LoadBannerSlot(banner, bannerRequested, adUnit, size, bannerPosition, &ZQAdmobImplementation::Banner_OnAdLoaded,
                       &ZQAdmobImplementation::Banner_OnAdFailedToLoad);
    } else {
        // The request is still marked as out below, so the time-out turns it into an ordinary
        // failure that the manager hears of. The warning appears once per adapter, not once per
        // request.
        banner.reset();
        if (!warnedNoKit_) {
            warnedNoKit_ = true;
            engine::log::warn("Ads", "no AdMob kit is installed; AdMob requests will time out");
        }
    }
    bannerRequested = true;
    bannerLoaded = false;
    bannerDeadline_ = Deadline();
    engine::log::game("ZQ LOG Admob - Banner Requested");
}

void ZQAdmobImplementation::Banner_OnAdLoaded() {
    if (banner) banner->hide();  // shown only when the manager asks
    engine::log::game("ZQ LOG - Admob - Banner Loaded");
    // The state is settled before the manager is told, so whatever it asks or requests from inside
    // that call sees the final values. The other handlers that change flags and report to the
    // manager keep the same order.
    bannerRequested = false;
    bannerLoaded = true;
    bannerDeadline_ = -1.0;
    if (auto* m = Manager()) m->BannerLoaded(this);
}

void ZQAdmobImplementation::Banner_OnAdFailedToLoad() {
    engine::log::game("ZQ LOG - Admob - Banner Failed Loading");
    bannerRequested = false;
    bannerLoaded = false;
    bannerDeadline_ = -1.0;
    banner.reset();
    // Advanced before the manager is told, so a request it makes in reply already uses the next ad
    // unit: a failure at index 0 leads to 1, at 1 to 2, and at 2 back to 0.
    bannerIndex = NextAdUnit(bannerIndex);
    if (auto* m = Manager()) m->BannerLoadFailed(this);
}

void ZQAdmobImplementation::ShowBanner() { ShowBannerSlot(banner, true); }

void ZQAdmobImplementation::HideBanner() { ShowBannerSlot(banner, false); }

void ZQAdmobImplementation::DestroyBanner() { DestroyBannerSlot(banner); }

// ---- rectangle

void ZQAdmobImplementation::RequestRectangle() {
    engine::log::game("ZQ LOG - Admob - Request Rectangle");
    // The rectangle has a single ad unit and no loaded flag, and its outcomes are not reported to
    // the manager. Without a kit the slot is emptied and the request runs into the time-out.
    LoadBannerSlot(rectangle, rectangleRequested_, rectangleId, AdMobSize::rectangle(), rectanglePosition,
                   &ZQAdmobImplementation::Rectangle_OnAdLoaded, &ZQAdmobImplementation::Rectangle_OnAdFailedToLoad);
    rectangleRequested_ = true;
    rectangleDeadline_ = Deadline();
    engine::log::game("ZQ LOG Admob - Rectangle Requested");
}

void ZQAdmobImplementation::Rectangle_OnAdLoaded() {
    // The deadline can keep its old value: onUpdate looks at it only while this flag is set, and
    // the next request overwrites it.
    rectangleRequested_ = false;
    engine::log::game("ZQ LOG - Admob - Rectangle Loaded");
    if (rectangle) rectangle->hide();
}

void ZQAdmobImplementation::Rectangle_OnAdFailedToLoad() {
    rectangleRequested_ = false;
    engine::log::game("ZQ LOG - Admob - Rectangle Failed Loading");
}

void ZQAdmobImplementation::ShowRectangle() { ShowBannerSlot(rectangle, true); }

void ZQAdmobImplementation::HideRectangle() { ShowBannerSlot(rectangle, false); }

void ZQAdmobImplementation::DestroyRectangle() { DestroyBannerSlot(rectangle); }

// ---- interstitial

void ZQAdmobImplementation::RequestInterstitial() {
    engine::log::game("ZQ LOG Admob - RequestInterstitial");
    std::string adUnit = GetAdId(AdType::Interstitial);
    // While a request is out, a further call changes nothing; GetAdId has by then only written its
    // log line.
    if (interstitialRequested) return;
    Replace(interstitial, replacedInterstitial_);
    if (auto* kit = Kit()) {
        interstitial = kit->createInterstitial(adUnit);
        auto* ad = interstitial.get();
        ad->onAdLoaded = [this, ad] {
            if (interstitial.get() == ad && interstitialRequested) OnInterstitialLoaded();
        };
        // The close of the current interstitial is reported to the manager. That of a replaced one
        // only frees it, because the flags already describe the newer request.
        ad->onAdClosed = [this, ad] {
            if (interstitial.get() == ad)
                OnInterstitialCompleted();
            else if (replacedInterstitial_.get() == ad)
                replacedInterstitial_.reset();
        };
        ad->onAdFailedToLoad = [this, ad](const AdError&) {
            if (interstitial.get() == ad && interstitialRequested) OnInterstitialFailedLoading();
        };
        ad->load(CreateAdRequest());
    }
    interstitialRequested = true;
    interstitialLoaded = false;
    interstitialDeadline_ = Deadline();
    engine::log::game("ZQ LOG Admob - Interstitial Requested");
}

void ZQAdmobImplementation::OnInterstitialLoaded() {
    engine::log::game("ZQ LOG Admob - OnInterstitialLoaded");
    interstitialRequested = false;
    interstitialLoaded = true;
    interstitialDeadline_ = -1.0;
    if (auto* m = Manager()) m->InterstitialLoaded(this);
}

void ZQAdmobImplementation::OnInterstitialFailedLoading() {
    engine::log::game("ZQ LOG Admob - OnInterstitialFailedLoading");
    // Reached from the advert's own failure and from the time-out. With the advert gone, a late
    // answer matches nothing.
    interstitial.reset();
    interstitialRequested = false;
    interstitialLoaded = false;
    interstitialDeadline_ = -1.0;
    interstitialIndex = NextAdUnit(interstitialIndex);
    if (auto* m = Manager()) m->InterstitialLoadFailed(this);
}

void ZQAdmobImplementation::OnInterstitialCompleted() {
    engine::log::game("ZQ LOG Admob - OnInterstitialCompleted");
    // Runs only for the interstitial still held, so clearing the flags here cannot wipe out a
    // request that replaced it.
    interstitialRequested = false;
    interstitialLoaded = false;
    interstitialDeadline_ = -1.0;
    if (auto* m = Manager()) m->InterstitialCompleted();
}

void ZQAdmobImplementation::ShowInterstitial() {
    engine::log::game("ZQ LOG Admob - ShowInterstitialAd");
    // The advert stays held after it is shown, so that its close can be matched to it; clearing
    // the loaded flag keeps it from being offered as ready a second time.
    if (interstitial) interstitial->show();
    interstitialRequested = false;
    interstitialLoaded = false;
}

// ---- rewarded video

void ZQAdmobImplementation::RequestRewarded() {
    engine::log::game("ZQ LOG Admob - RequestVideoAd");
    std::string adUnit = GetAdId(AdType::Rewarded);
    if (rewardedRequested) return;
    // Suppose video A is on screen and its reward leads to this request. A moves to
    // replacedRewarded_ and the new video B takes its place in rewarded, so A's close later goes
    // through the second branch of onAdClosed while B goes on loading.
    Replace(rewarded, replacedRewarded_);
    if (auto* kit = Kit()) {
        rewarded = kit->createRewardedAd(adUnit);
        auto* ad = rewarded.get();
        ad->onAdLoaded = [this, ad] {
            if (rewarded.get() == ad && rewardedRequested) OnRewardedVideoLoaded();
        };
        ad->onAdFailedToLoad = [this, ad](const AdError&) {
            if (rewarded.get() == ad && rewardedRequested) OnRewardedVideoAdFailedToLoad();
        };
        // The reward of a video the player watched counts even when a new request has replaced
        // it meanwhile; the manager pays each shown video's reward once.
        ad->onUserEarnedReward = [this, ad](const engine::ads::AdMobReward&) {
            if (rewarded.get() == ad || replacedRewarded_.get() == ad) OnRewardedVideoAdCompleted();
        };
        // The reward asks for the next video while this one is still up, so a watched video is
        // always replaced by the time it closes. Its close touches no flags, so it still counts.
        ad->onAdClosed = [this, ad] {
            if (rewarded.get() == ad) {
                OnRewardedAdClosed();
            } else if (replacedRewarded_.get() == ad) {
                replacedRewarded_.reset();
                OnRewardedAdClosed();
            }
        };
        ad->load(CreateAdRequest());
    }
    // Raised even when no kit was found; the deadline then ends the request as a failure.
    rewardedRequested = true;
    rewardedLoaded = false;
    rewardedDeadline_ = Deadline();
    engine::log::game("ZQ LOG Admob - VideoAdRequested");
}

void ZQAdmobImplementation::OnRewardedVideoLoaded() {
    engine::log::game("ZQ LOG Admob - OnRewardedVideoLoaded");
    rewardedRequested = false;
    rewardedLoaded = true;
    rewardedDeadline_ = -1.0;
    if (auto* m = Manager()) m->RewardedLoaded(this);
}

void ZQAdmobImplementation::OnRewardedVideoAdFailedToLoad() {
    engine::log::game("ZQ LOG Admob - OnRewardedVideoAdFailedToLoad");
    rewardedRequested = false;
    rewardedLoaded = false;
    rewardedDeadline_ = -1.0;
    rewarded.reset();
    // The index moves on only after a failure. A video that loaded and was watched leaves it
    // alone, so the next request asks for the same ad unit again.
    rewardedIndex = NextAdUnit(rewardedIndex);
    if (auto* m = Manager()) m->RewardedFailed(this);
}

void ZQAdmobImplementation::OnRewardedVideoAdCompleted() {
    engine::log::game("ZQ LOG Admob - OnRewardedVideoAdCompleted");
    // No flag changes here: the reward may come from a replaced video, while the flags already
    // describe its successor.
    if (auto* m = Manager()) m->RewardedCompleted(this);
}

void ZQAdmobImplementation::OnRewardedAdClosed() {
    engine::log::game("ZQ LOG Admob - OnRewardedVideoAdClosed");
    // Also leaves the flags alone, for the next video may be loading or ready by now.
    if (auto* m = Manager()) m->RewardedClosed(this);
}

void ZQAdmobImplementation::ShowRewarded() {
    engine::log::game("ZQ LOG Admob - ShowVideoAd");
    // With no video held nothing is shown, yet both flags are still cleared, so a new request can
    // go out.
    if (rewarded) rewarded->show();
    rewardedRequested = false;
    rewardedLoaded = false;
}

}  // namespace game
