/*
 * Stands in for an ad network in tests of the manager's rules: requests and shows only count
 * themselves and change flags, and no result is reported back. The test plays the network by
 * setting the flags and then calling the manager's report methods itself.
 */
#pragma once
// Adapters that answer from plain flags, for the manager's own rules. Two classes, since the
// manager tells adapters apart by class.

#include "game/ads/ZQAdsImplement.h"

#include <functional>

namespace adtest {

class FakeAdapter : public game::ZQAdsImplement {
public:
    bool interstitialRequested = false, interstitialLoaded = false;
    bool rewardedRequested = false, rewardedLoaded = false;
    int interstitialRequests = 0, interstitialShows = 0, rewardedRequests = 0, rewardedShows = 0;
    // Runs inside ShowInterstitial, after the flags are cleared, so a test can send the manager a
    // report in the middle of a show. Empty means no hook.
    std::function<void()> duringShowInterstitial;

    void RequestInterstitial() override {
        ++interstitialRequests;
        interstitialRequested = true;
        interstitialLoaded = false;
    }
    void ShowInterstitial() override {
        ++interstitialShows;
        interstitialRequested = interstitialLoaded = false;
        if (duringShowInterstitial) duringShowInterstitial();
    }
    bool IsInterstitialRequested() const override { return interstitialRequested; }
    bool IsInterstitialLoaded() const override { return interstitialLoaded; }
    void RequestRewarded() override {
        ++rewardedRequests;
        rewardedRequested = true;
        rewardedLoaded = false;
    }
    void ShowRewarded() override {
        ++rewardedShows;
        rewardedRequested = rewardedLoaded = false;
    }
    bool IsRewardedRequested() const override { return rewardedRequested; }
    bool IsRewardedLoaded() const override { return rewardedLoaded; }
};

// Adds no behaviour; its different dynamic type is all that matters.
class OtherFakeAdapter : public FakeAdapter {};

}  // namespace adtest
