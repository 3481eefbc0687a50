/*
 * Plays the part of an advert network by turning calls on advert objects into requests and events
 * of the AdSandbox base. load() records the request and passes a callback to answer(), which runs
 * it on a later frame; the callback updates the object's flags before it tells the game. Banners
 * publish their state through setStrip(), while full-screen adverts compete for the single place
 * behind present(). Each object holds a token that guards its events and a weak link to the kit,
 * so either side may go first.
 */
#include "engine/platform/ads/AdMobSandbox.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine::ads {
namespace {

constexpr const char* kNetwork = "AdMob";

// Runs a copy of a handler: the handler may destroy the object that holds it.
template <class F, class... A>
void fire(const F& handler, const A&... args) {
    F copy = handler;
    if (copy) copy(args...);
}

std::optional<AdError> checkAdUnit(const std::string& adUnitId) {
    if (adUnitId.empty()) return AdError{AdErrorCode::InvalidRequest, "the ad unit identifier is empty"};
    return std::nullopt;
}

}  // namespace

ScreenAnchor anchorOf(AdMobPosition position) {
    switch (position) {
        case AdMobPosition::Top: return ScreenAnchor::Top;
        case AdMobPosition::Bottom: return ScreenAnchor::Bottom;
        case AdMobPosition::TopLeft: return ScreenAnchor::TopLeft;
        case AdMobPosition::TopRight: return ScreenAnchor::TopRight;
        case AdMobPosition::BottomLeft: return ScreenAnchor::BottomLeft;
        case AdMobPosition::BottomRight: return ScreenAnchor::BottomRight;
        case AdMobPosition::Center: return ScreenAnchor::Center;
    }
    // Reached only by a value outside the enumeration, since each named position returns above.
    return ScreenAnchor::Bottom;
}

AdMobSandbox::AdMobSandbox() : AdSandbox(kNetwork) {}

void AdMobSandbox::start(std::function<void()> onComplete) {
    ++startCalls_;
    if (!started_) log::info("AdKit", "AdMob sandbox started");
    started_ = true;
    // Every call gets its own completion, even when the network is already started. The kit's own
    // token guards it, as no advert object is involved.
    schedule([done = std::move(onComplete)] { fire(done); }, 1, 0.0, selfToken());
}

void AdMobSandbox::setRequestConfiguration(AdMobRequestConfiguration configuration) {
    // Affects later loads only: recordLoad() copies the device list as it stands at the time of
    // each load.
    configuration_ = std::move(configuration);
    ++configurationCalls_;
}

void AdMobSandbox::setScreenSize(float width, float height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

AdMobSize AdMobSandbox::anchoredAdaptiveSize(int width) const {
    if (width <= 0) return {};
    // Our own rule of thumb: a strip about a seventh (portrait) or a tenth (landscape) as high
    // as it is wide, within the heights a strip may take, and never more than 15 % of the
    // screen's height, so a wide landscape screen keeps most of its height for the game.
    const double ratio = landscape() ? 0.10 : 0.15;
    const int lowest = landscape() ? 32 : 50;
    int highest = 90;
    // The ceiling is itself clamped to at least the floor, because std::clamp below needs its
    // bounds in order. On a very low landscape screen the floor therefore wins: 480 pixels at
    // scale 3 give 24 points, raised to 32.
    if (screenHeight_ > 0.0f && displayScale_ > 0.0f)
        highest = std::clamp(static_cast<int>(std::lround(0.15 * screenHeight_ / displayScale_)), lowest, 90);
    int height = static_cast<int>(std::lround(width * ratio));
    // Landscape, 2400 x 1080 pixels at scale 3: a width of 800 asks for 80 points, but the ceiling
    // is 54, so the strip is 54 high. Portrait at width 320 asks for 48 and is raised to 50.
    height = std::clamp(height, lowest, highest);
    return {width, height, false, false};
}

std::unique_ptr<AdMobBannerView> AdMobSandbox::createBannerView(std::string adUnitId, AdMobSize size,
                                                                AdMobPosition position) {
    // The constructor has to be public for make_unique to reach it; the key argument is what keeps
    // other callers out.
    return std::make_unique<AdMobBannerView>(AdMobKey{}, *this, std::move(adUnitId), size, position);
}

std::unique_ptr<AdMobInterstitial> AdMobSandbox::createInterstitial(std::string adUnitId) {
    return std::make_unique<AdMobInterstitial>(AdMobKey{}, *this, std::move(adUnitId));
}

std::unique_ptr<AdMobRewardedAd> AdMobSandbox::createRewardedAd(std::string adUnitId) {
    return std::make_unique<AdMobRewardedAd>(AdMobKey{}, *this, std::move(adUnitId));
}

void AdMobSandbox::recordLoad(AdFormat format, const std::string& adUnitId) {
    loads_.push_back({format, adUnitId, configuration_.testDeviceIds});
    if (loads_.size() > kKeptLoads) loads_.pop_front();
}

void AdMobSandbox::beforePump(World& world) {
    glm::vec2 size = world.input().screenSize();
    setScreenSize(size.x, size.y);
}

// ---- banner views

AdMobBannerView::AdMobBannerView(AdMobKey, AdMobSandbox& kit, std::string adUnitId, AdMobSize size,
                                 AdMobPosition position)
    : kit_(&kit),
      kitAlive_(kit.selfToken()),
      token_(std::make_shared<char>(0)),
      adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position),
      strip_(kit.newStripId()) {}

AdMobBannerView::~AdMobBannerView() { destroy(); }

// The raw pointer is used only while the kit's token lives, so a banner that outlives its kit
// turns into an object whose calls do nothing.
AdMobSandbox* AdMobBannerView::kit() const { return kitAlive_.expired() ? nullptr : kit_; }

void AdMobBannerView::load(const AdMobAdRequest&) {
    AdMobSandbox* k = kit();
    if (!k || destroyed_) return;
    const AdFormat format = size_.mediumRectangle ? AdFormat::Rectangle : AdFormat::Banner;
    std::optional<AdError> invalid = checkAdUnit(adUnitId_);
    // An empty ad unit takes precedence over a bad size. Neither stops the request: it is still
    // recorded and counted, and answer() turns it into a failure.
    if (!invalid && !size_.valid()) invalid = AdError{AdErrorCode::InvalidRequest, "the banner size cannot be drawn"};
    k->recordLoad(format, adUnitId_);
    k->answer(
        format, invalid,
        [this](bool loaded, const AdError& error) {
            if (loaded) {
                loaded_ = true;
                // The strip is published before the handler runs, because the handler may destroy
                // this view and nothing here may touch it afterwards. A failed reload leaves an
                // earlier loaded state alone.
                refresh();
                fire(onAdLoaded);
            } else {
                fire(onAdFailedToLoad, error);
            }
        },
        token_);
}

void AdMobBannerView::show() {
    if (destroyed_) return;
    hidden_ = false;
    // Before loading finishes this only notes the wish: onScreen() stays false until the load
    // callback calls refresh() again.
    refresh();
}

void AdMobBannerView::hide() {
    if (destroyed_) return;
    hidden_ = true;
    refresh();
}

void AdMobBannerView::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    loaded_ = false;
    // Dropping the token cancels whatever answers are still queued, whose callbacks hold a bare
    // pointer to this view.
    token_.reset();
    if (AdMobSandbox* k = kit()) k->removeStrip(strip_);
}

void AdMobBannerView::refresh() {
    AdMobSandbox* k = kit();
    if (!k) return;
    BannerOnScreen s;
    s.network = kNetwork;
    s.format = size_.mediumRectangle ? AdFormat::Rectangle : AdFormat::Banner;
    s.adUnit = adUnitId_;
    s.anchor = anchorOf(position_);
    s.width = size_.width;
    s.height = size_.height;
    s.fullWidth = size_.fullWidth;
    // A hidden or unloaded banner keeps its entry with the flag off; destroy() is what removes it.
    k->setStrip(strip_, s, onScreen());
}

// ---- full-screen adverts

AdMobFullScreenAd::AdMobFullScreenAd(AdMobSandbox& kit, AdFormat format, std::string adUnitId)
    : kit_(&kit),
      kitAlive_(kit.selfToken()),
      token_(std::make_shared<char>(0)),
      format_(format),
      adUnitId_(std::move(adUnitId)) {}

AdMobFullScreenAd::~AdMobFullScreenAd() { destroy(); }

AdMobSandbox* AdMobFullScreenAd::kit() const { return kitAlive_.expired() ? nullptr : kit_; }

void AdMobFullScreenAd::load(const AdMobAdRequest&) {
    AdMobSandbox* k = kit();
    if (!k || destroyed_) return;
    k->recordLoad(format_, adUnitId_);
    k->answer(
        format_, checkAdUnit(adUnitId_),
        [this](bool loaded, const AdError& error) {
            if (loaded) {
                loaded_ = true;
                fire(onAdLoaded);
            } else {
                fire(onAdFailedToLoad, error);
            }
        },
        token_);
}

void AdMobFullScreenAd::show() {
    AdMobSandbox* k = kit();
    if (!k || destroyed_) return;
    auto failed = [this](const char* why) {
        AdError e{AdErrorCode::NotReady, why};
        // Failure is reported a frame later like the other events, so the caller of show() is not
        // re-entered by its own handler.
        kit()->schedule([this, e] { fire(onAdFailedToShow, e); }, 1, 0.0, token_);
    };
    if (!loaded_) return failed("the advert has not loaded");
    FullScreenAdvert ad;
    ad.network = kNetwork;
    ad.format = format_;
    ad.adUnit = adUnitId_;
    AdMobSandbox::FullScreenHooks hooks;  // named through the class this one is a friend of
    hooks.alive = token_;
    hooks.opened = [this] { fire(onAdShown); };
    // Goes through the virtual method: the base does nothing, and the rewarded advert passes the
    // reward on.
    hooks.rewardEarned = [this] { rewardEarned(); };
    hooks.closed = [this] {
        // Cleared first, so the handler sees isShowing() as false and may destroy this advert.
        showing_ = false;
        fire(onAdClosed);
    };
    // A refusal here leaves loaded_ set, so the same advert can be shown once the screen is free.
    if (!k->present(std::move(ad), std::move(hooks))) return failed("another advert covers the screen");
    loaded_ = false;  // an advert is shown once
    showing_ = true;
}

void AdMobFullScreenAd::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    loaded_ = false;
    showing_ = false;
    // The kit finds the owner by comparing tokens, so this comes while the token is still held. If
    // another object's advert is on screen, it stays.
    if (AdMobSandbox* k = kit()) k->withdrawFullScreen(token_);
    token_.reset();
}

AdMobInterstitial::AdMobInterstitial(AdMobKey, AdMobSandbox& kit, std::string adUnitId)
    : AdMobFullScreenAd(kit, AdFormat::Interstitial, std::move(adUnitId)) {}

AdMobRewardedAd::AdMobRewardedAd(AdMobKey, AdMobSandbox& kit, std::string adUnitId)
    : AdMobFullScreenAd(kit, AdFormat::Rewarded, std::move(adUnitId)) {}

void AdMobRewardedAd::rewardEarned() { fire(onUserEarnedReward, AdMobReward{}); }

}  // namespace engine::ads
