#include "game/ads/ZQAdsManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/ads/ZQAdmobImplementation.h"
#include "game/ads/ZQIronSourceImplementation.h"

#include <algorithm>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace game {
namespace {

// Adapters are told apart by their class: the three AdMob positions are one and the same object.
bool SameClass(const ZQAdsImplement& a, const ZQAdsImplement& b) { return typeid(a) == typeid(b); }

void DropAdapter(ZQAdsManager::Queue& queue, const ZQAdsImplement* implement) {
    std::erase_if(queue, [implement](const engine::Ref<ZQAdsImplement>& r) { return !r || r.get() == implement; });
}

}  // namespace

void ZQAdsManager::onCreate() {
    if (!instance_.registerAppWide(this)) return;  // a copy brought along by a later scene
}

void ZQAdsManager::onStart() {
    if (Instance(world()) != this) return;
    startRoutine(StartUp());
}

void ZQAdsManager::onDestroy() { instance_.release(this); }

engine::Routine ZQAdsManager::StartUp() {
    NetworkStart();
    co_await engine::NextFrame{};
}

engine::Routine ZQAdsManager::FirstRequests() {
    co_await engine::WaitRealSeconds{1.0f};
    if (ZQAdsImplement* rectangle = rectangleImplement.get()) rectangle->RequestRectangle();
    InternalRequest(Kind::Banner);
    InternalRequest(Kind::Interstitial);
    InternalRequest(Kind::Rewarded);
}

void ZQAdsManager::NetworkStart() {
    auto* admob = object().getComponent<ZQAdmobImplementation>();
    auto* ironSource = object().getComponent<ZQIronSourceImplementation>();
    auto build = [&](std::optional<Waterfall>& list) {
        if (list) return;
        list.emplace();
        if (admob)
            for (int i = 0; i < 3; ++i) list->emplace_back(admob);
        if (ironSource) list->emplace_back(ironSource);
    };
    build(bannerImplements);
    if (!rectangleImplement && admob) rectangleImplement.reset(admob);
    build(interstitialImplements);
    build(rewardedImplements);

    // Each network starts once, in the order its adapter class first appears.
    std::vector<std::type_index> seen;
    std::vector<engine::Ref<ZQAdsImplement>> distinct;
    auto collect = [&](ZQAdsImplement* a) {
        if (!a) return;
        std::type_index type(typeid(*a));
        if (std::find(seen.begin(), seen.end(), type) != seen.end()) return;
        seen.push_back(type);
        distinct.emplace_back(a);
    };
    for (auto& r : *bannerImplements) collect(r.get());
    collect(rectangleImplement.get());
    for (auto& r : *interstitialImplements) collect(r.get());
    for (auto& r : *rewardedImplements) collect(r.get());
    for (auto& r : distinct)
        if (ZQAdsImplement* a = r.get()) a->InitializeAdNetwork();

    startRoutine(FirstRequests());
}

ZQAdsManager::KindState ZQAdsManager::State(Kind kind) {
    switch (kind) {
        case Kind::Banner: return {bannerImplements, bannerIndex, nullptr};
        case Kind::Interstitial: return {interstitialImplements, interstitialIndex, &interstitialQueue};
        case Kind::Rewarded: break;
    }
    return {rewardedImplements, rewardedIndex, &rewardedQueue};
}

bool ZQAdsManager::IsRequested(const ZQAdsImplement& a, Kind kind) {
    switch (kind) {
        case Kind::Banner: return a.IsBannerRequested();
        case Kind::Interstitial: return a.IsInterstitialRequested();
        case Kind::Rewarded: break;
    }
    return a.IsRewardedRequested();
}

bool ZQAdsManager::IsLoaded(const ZQAdsImplement& a, Kind kind) {
    switch (kind) {
        case Kind::Banner: return a.IsBannerLoaded();
        case Kind::Interstitial: return a.IsInterstitialLoaded();
        case Kind::Rewarded: break;
    }
    return a.IsRewardedLoaded();
}

void ZQAdsManager::Request(ZQAdsImplement& a, Kind kind) {
    switch (kind) {
        case Kind::Banner: a.RequestBanner(); return;
        case Kind::Interstitial: a.RequestInterstitial(); return;
        case Kind::Rewarded: a.RequestRewarded(); return;
    }
}

void ZQAdsManager::InternalRequest(Kind kind) {
    KindState s = State(kind);
    if (!s.implements || s.implements->empty()) return;
    s.index = 0;
    ZQAdsImplement* first = (*s.implements)[0].get();
    if (!first || IsRequested(*first, kind) || IsLoaded(*first, kind)) return;
    Request(*first, kind);
}

void ZQAdsManager::WaterfallStep(Kind kind, ZQAdsImplement* reporter) {
    KindState s = State(kind);
    // Whatever the reporter held is gone: its queue entry is stale, its banner no longer exists.
    if (s.queue) DropAdapter(*s.queue, reporter);
    if (kind == Kind::Banner && reporter && bannerReadyImplement.is(reporter)) bannerReadyImplement.reset();
    if (!s.implements) return;
    const int size = static_cast<int>(s.implements->size());
    for (int position = std::max(0, s.index + 1); position < size; ++position) {
        ZQAdsImplement* a = (*s.implements)[static_cast<std::size_t>(position)].get();
        if (!a || IsRequested(*a, kind) || IsLoaded(*a, kind)) continue;
        s.index = position;  // the position actually asked; past the end nothing is asked
        Request(*a, kind);
        return;
    }
}

void ZQAdsManager::Enqueue(Kind kind, ZQAdsImplement* implement) {
    KindState s = State(kind);
    if (!implement || !s.queue || !s.implements || s.implements->empty()) return;
    // Any adapter of the waterfall that reports a load is queued, wherever the index stands:
    // the index may have moved past a network that was still busy (a failure elsewhere steps
    // over it), and an advert left out of the queue would keep that network "loaded" for good,
    // so the kind would never be asked for again.
    const bool inWaterfall = std::any_of(s.implements->begin(), s.implements->end(),
                                         [implement](const auto& r) { return r && SameClass(*r, *implement); });
    if (!inWaterfall) return;
    if (std::any_of(s.queue->begin(), s.queue->end(), [implement](const auto& r) { return r.is(implement); })) return;
    ZQAdsImplement* first = (*s.implements)[0].get();
    if (first && SameClass(*first, *implement))
        s.queue->emplace_front(implement);
    else
        s.queue->emplace_back(implement);
}

bool ZQAdsManager::FullScreenShowing() const {
    auto showing = [](const std::optional<Waterfall>& list) {
        return list &&
               std::any_of(list->begin(), list->end(), [](const auto& r) { return r && r->IsFullScreenShowing(); });
    };
    return showing(interstitialImplements) || showing(rewardedImplements);
}

void ZQAdsManager::DropStale(Kind kind) {
    KindState s = State(kind);
    if (!s.queue) return;
    std::erase_if(*s.queue, [kind](const engine::Ref<ZQAdsImplement>& r) { return !r || !IsLoaded(*r, kind); });
}

float ZQAdsManager::GameTime() const { return static_cast<float>(world().time().time); }

// ---- banner and rectangle

void ZQAdsManager::ShowBanner() {
    if (ZQAdsImplement* ready = bannerReadyImplement.get()) {
        if (ZQAdsImplement* rectangle = rectangleImplement.get()) rectangle->HideRectangle();
        ready->ShowBanner();
        return;
    }
    InternalRequest(Kind::Banner);
}

void ZQAdsManager::HideBanner() {
    if (ZQAdsImplement* ready = bannerReadyImplement.get()) ready->HideBanner();
}

void ZQAdsManager::DestroyBanner() {
    if (ZQAdsImplement* ready = bannerReadyImplement.get()) ready->DestroyBanner();
}

void ZQAdsManager::ShowRectangle() {
    ZQAdsImplement* rectangle = rectangleImplement.get();
    if (!rectangle) return;
    if (ZQAdsImplement* ready = bannerReadyImplement.get()) ready->HideBanner();
    rectangle->ShowRectangle();
}

void ZQAdsManager::HideRectangle() {
    if (ZQAdsImplement* rectangle = rectangleImplement.get()) rectangle->HideRectangle();
}

void ZQAdsManager::DestroyRectangle() {
    if (ZQAdsImplement* rectangle = rectangleImplement.get()) rectangle->DestroyRectangle();
}

// ---- interstitials

void ZQAdsManager::ShowInterstitial() {
    DropStale(Kind::Interstitial);
    if (interstitialQueue.empty()) {
        InternalRequest(Kind::Interstitial);
        return;
    }
    const float now = GameTime();
    if (timeInterstitialShown >= 0.0f && now - timeInterstitialShown < 1.0f) return;
    // Off the queue before the show: a load reported meanwhile may go to the front.
    engine::Ref<ZQAdsImplement> next = interstitialQueue.front();
    interstitialQueue.pop_front();
    timeInterstitialShown = now;
    next->ShowInterstitial();
}

// ---- rewarded videos

void ZQAdsManager::ShowRewarded(AdsAction rewardedCompleted, AdsAction rewardedNotAvailable) {
    // Another advert covers the screen (a video being watched, or an interstitial): this tap
    // came through from under it. Its queue entry and the watched video's reward stay as they are.
    if (FullScreenShowing()) return;
    onRewardedNotAvailable = std::move(rewardedNotAvailable);
#ifdef TANKER_DEBUG_ADS
    if (editorRewardShortcut) {
        if (rewardedCompleted) rewardedCompleted();
        return;
    }
#endif
    DropStale(Kind::Rewarded);
    if (rewardedQueue.empty()) {
        InternalRequest(Kind::Rewarded);
        AdsAction notAvailable = onRewardedNotAvailable;
        if (notAvailable) notAvailable();
        return;
    }
    engine::Ref<ZQAdsImplement> next = rewardedQueue.front();
    rewardedQueue.pop_front();
    // The reward belongs to the video really being shown, and to nothing else.
    onRewardedCompleted = std::move(rewardedCompleted);
    next->ShowRewarded();
}

bool ZQAdsManager::IsRewardedAvailable() const {
    return std::any_of(rewardedQueue.begin(), rewardedQueue.end(),
                       [](const engine::Ref<ZQAdsImplement>& r) { return r && r->IsRewardedLoaded(); });
}

// ---- reports

void ZQAdsManager::BannerLoaded(ZQAdsImplement* implement) { bannerReadyImplement.reset(implement); }

void ZQAdsManager::BannerLoadFailed(ZQAdsImplement* implement) { WaterfallStep(Kind::Banner, implement); }

void ZQAdsManager::InterstitialLoaded(ZQAdsImplement* implement) { Enqueue(Kind::Interstitial, implement); }

void ZQAdsManager::InterstitialLoadFailed(ZQAdsImplement* implement) { WaterfallStep(Kind::Interstitial, implement); }

void ZQAdsManager::InterstitialCompleted() { InternalRequest(Kind::Interstitial); }

void ZQAdsManager::RewardedLoaded(ZQAdsImplement* implement) { Enqueue(Kind::Rewarded, implement); }

void ZQAdsManager::RewardedFailed(ZQAdsImplement* implement) { WaterfallStep(Kind::Rewarded, implement); }

void ZQAdsManager::RewardedCompleted(ZQAdsImplement*) {
    InternalRequest(Kind::Rewarded);
    // Taken before it runs, so a repeated or re-entrant reward report pays once.
    AdsAction reward = std::exchange(onRewardedCompleted, nullptr);
    if (reward) reward();
}

void ZQAdsManager::RewardedClosed(ZQAdsImplement*) { InternalRequest(Kind::Rewarded); }

}  // namespace game
