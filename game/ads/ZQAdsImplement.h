#pragma once
// The base of every ad network adapter. The ads manager holds adapters only through this class:
// it asks whether an advert of a kind is requested or loaded, and tells the adapter to request,
// show, hide or destroy it; the adapter reports the outcomes back to the manager on its own
// object. An adapter overrides only what its network serves; the rest does nothing and answers
// false.

#include "engine/core/Component.h"

namespace game {

class ZQAdsManager;

class ZQAdsImplement : public engine::Component {
public:
    // A request with no answer after this many real seconds counts as a load failure, so a lost
    // callback cannot end a kind of advert for the session. content/ads.json may set another.
    static constexpr float kDefaultRequestTimeoutSeconds = 30.0f;
    float requestTimeoutSeconds = kDefaultRequestTimeoutSeconds;

    virtual void InitializeAdNetwork() {}
    virtual void RequestBanner() {}
    virtual void DestroyBanner() {}
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    virtual bool IsBannerRequested() const { return false; }
    virtual bool IsBannerLoaded() const { return false; }
    virtual void RequestRectangle() {}
    virtual void DestroyRectangle() {}
    virtual void ShowRectangle() {}
    virtual void HideRectangle() {}
    virtual void RequestInterstitial() {}
    virtual void ShowInterstitial() {}
    virtual bool IsInterstitialRequested() const { return false; }
    virtual bool IsInterstitialLoaded() const { return false; }
    virtual void RequestRewarded() {}
    virtual void ShowRewarded() {}
    virtual bool IsRewardedRequested() const { return false; }
    virtual bool IsRewardedLoaded() const { return false; }
    // True while one of this network's full-screen adverts (interstitial or rewarded video)
    // covers the screen.
    virtual bool IsFullScreenShowing() const { return false; }

protected:
    // Real seconds since the start, the clock of the adverts' time-outs.
    double Now() const;
    // When a request made now times out; a time-out that is not a number above 0 reads as the
    // default.
    double Deadline() const;
    // The manager on the same object, where reports go; none while it is missing.
    ZQAdsManager* Manager() const;
    // True for an adapter whose object is on its way out, or that sits beside a manager that is
    // not the registered one (a duplicate): such an adapter must not start or subscribe to its
    // network.
    bool IsDuplicate() const;
};

}  // namespace game
