// The IronSource sandbox: start with a key, its global events, banner, interstitial, video.

#include "engine/core/Log.h"
#include "engine/platform/ads/IronSourceSandbox.h"
#include "tests/engine/platform/ads/SandboxClock.h"

#include <gtest/gtest.h>

namespace {

using namespace engine::ads;

// Drives the sandbox through its public calls and checks what it answers, as an ordered list of
// event names. SetUp subscribes a recorder to the kit's events, a test then calls the kit and lets
// the clock pump it, and the answers to loads and shows are compared after those pumps. Comparing
// the whole list checks order and also that nothing extra arrived. GoogleTest builds a new fixture
// for each test, so kit, clock and list start fresh.
class IronSourceSandboxTest : public ::testing::Test {
protected:
    IronSourceSandbox kit;
    // Holds a reference to the kit above, so both must live in the same fixture. Its frame and
    // seconds carry on from one run to the next, so the kit sees time that only moves forward
    // within a test.
    adtest::SandboxClock clock{kit};
    std::vector<std::string> events;

    void SetUp() override {
        auto& e = kit.events();
        e.bannerLoaded.subscribe([this] { events.push_back("bannerLoaded"); });
        e.bannerLoadFailed.subscribe([this](const AdError&) { events.push_back("bannerLoadFailed"); });
        e.interstitialReady.subscribe([this] { events.push_back("interstitialReady"); });
        e.interstitialLoadFailed.subscribe([this](const AdError&) { events.push_back("interstitialLoadFailed"); });
        e.interstitialOpened.subscribe([this] { events.push_back("interstitialOpened"); });
        e.interstitialShowSucceeded.subscribe([this] { events.push_back("interstitialShowSucceeded"); });
        e.interstitialShowFailed.subscribe([this](const AdError&) { events.push_back("interstitialShowFailed"); });
        e.interstitialClosed.subscribe([this] { events.push_back("interstitialClosed"); });
        // The flag is recorded as two different names, so an expected list shows which way
        // availability went.
        e.rewardedVideoAvailabilityChanged.subscribe(
            [this](bool available) { events.push_back(available ? "available" : "unavailable"); });
        e.rewardedVideoOpened.subscribe([this] { events.push_back("videoOpened"); });
        e.rewardedVideoStarted.subscribe([this] { events.push_back("videoStarted"); });
        e.rewardedVideoEnded.subscribe([this] { events.push_back("videoEnded"); });
        e.rewardedVideoRewarded.subscribe([this](const IronSourcePlacement&) { events.push_back("rewarded"); });
        e.rewardedVideoClosed.subscribe([this] { events.push_back("videoClosed"); });
        e.rewardedVideoShowFailed.subscribe([this](const AdError&) { events.push_back("videoShowFailed"); });
    }
    using Events = std::vector<std::string>;
};

TEST_F(IronSourceSandboxTest, WithoutAKeyEveryLoadFails) {
    // Capture has to exist before init, or a message logged during that call would be missed.
    engine::log::Capture capture;
    kit.init("", {IronSourceAdUnit::Banner, IronSourceAdUnit::Interstitial, IronSourceAdUnit::RewardedVideo});
    kit.loadBanner(IronSourceBannerSize::Smart, IronSourceBannerPosition::Bottom);
    kit.loadInterstitial();
    clock.run(3);
    // The rewarded unit has no load call here: its answer comes from init, ahead of the two loads,
    // which fail in the order they were asked for.
    EXPECT_EQ(events, (Events{"unavailable", "bannerLoadFailed", "interstitialLoadFailed"}));
    EXPECT_TRUE(capture.contains("without an application key"));
}

TEST_F(IronSourceSandboxTest, LoadsBeforeTheirUnitIsStartedFail) {
    kit.init("sandbox-key", {IronSourceAdUnit::Banner});
    // The key is good, but init named only the banner unit, so this load is answered with a
    // failure while the banner after it still loads.
    kit.loadInterstitial();
    kit.loadBanner(IronSourceBannerSize::Smart, IronSourceBannerPosition::Top);
    clock.run(2);
    EXPECT_EQ(events, (Events{"interstitialLoadFailed", "bannerLoaded"}));
}

TEST_F(IronSourceSandboxTest, BannerShowsAsSoonAsItLoads) {
    kit.init("sandbox-key", {IronSourceAdUnit::Banner});
    kit.loadBanner(IronSourceBannerSize::Smart, IronSourceBannerPosition::Top);
    clock.run(2);
    ASSERT_EQ(kit.banners().size(), 1u);
    EXPECT_TRUE(kit.banners()[0].fullWidth);
    EXPECT_EQ(kit.banners()[0].anchor, ScreenAnchor::Top);
    // No frame is pumped from here on, so hide, display and destroy must take effect within the
    // call. Hiding keeps the loaded banner, since displayBanner brings it back without a new load.
    kit.hideBanner();
    EXPECT_TRUE(kit.banners().empty());
    kit.displayBanner();
    EXPECT_EQ(kit.banners().size(), 1u);
    kit.destroyBanner();
    EXPECT_TRUE(kit.banners().empty());
}

TEST_F(IronSourceSandboxTest, DestroyingTheBannerDropsALoadStillOut) {
    kit.init("sandbox-key", {IronSourceAdUnit::Banner});
    kit.loadBanner(IronSourceBannerSize::Smart, IronSourceBannerPosition::Bottom);
    // Destroyed before the first pump, so the load has not been answered yet; afterwards neither a
    // loaded nor a failed event may come.
    kit.destroyBanner();
    clock.run(3);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(kit.banners().empty());
}

TEST_F(IronSourceSandboxTest, InterstitialLoadShowClose) {
    kit.init("sandbox-key", {IronSourceAdUnit::Interstitial});
    // Nothing is loaded yet, so this show accounts for the leading interstitialShowFailed; the
    // pumps after it deliver that before the load begins.
    kit.showInterstitial();
    clock.run(2);
    kit.loadInterstitial();
    clock.run(2);
    EXPECT_TRUE(kit.isInterstitialReady());
    kit.showInterstitial();
    // Showing uses up the loaded ad at once, before a frame is pumped.
    EXPECT_FALSE(kit.isInterstitialReady());
    ASSERT_TRUE(kit.fullScreen());
    clock.run(2);
    kit.closeFullScreen();
    clock.run(2);
    EXPECT_EQ(events, (Events{"interstitialShowFailed", "interstitialReady", "interstitialOpened",
                              "interstitialShowSucceeded", "interstitialClosed"}));
}

TEST_F(IronSourceSandboxTest, EachRewardedStartAnswersWithOneAvailability) {
    // Outcomes are taken in order, one per start: the first init gets Fail, the second gets Load.
    kit.script(AdFormat::Rewarded, {Outcome::Fail, Outcome::Load});
    kit.init("sandbox-key", {IronSourceAdUnit::RewardedVideo});
    clock.run(2);
    EXPECT_FALSE(kit.isRewardedVideoAvailable());
    kit.init("sandbox-key", {IronSourceAdUnit::RewardedVideo});
    clock.run(2);
    EXPECT_TRUE(kit.isRewardedVideoAvailable());
    EXPECT_EQ(events, (Events{"unavailable", "available"}));
    EXPECT_EQ(kit.initCalls(), 2);
}

TEST_F(IronSourceSandboxTest, RewardedVideoRewardsAfterItsCountdown) {
    kit.setRewardedCountdown(3.0);
    kit.init("sandbox-key", {IronSourceAdUnit::RewardedVideo});
    clock.run(2);
    kit.showRewardedVideo();
    // Availability drops on show, yet the list below holds no "unavailable" for it.
    EXPECT_FALSE(kit.isRewardedVideoAvailable());
    // Two frames of 1 s make 2 s, short of the 3 s countdown; the next two bring it to 4 s, past
    // the reward.
    clock.run(2, 1.0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "rewarded"), 0);
    clock.run(2, 1.0);
    kit.closeFullScreen();
    clock.run(2);
    EXPECT_EQ(events, (Events{"available", "videoOpened", "videoStarted", "videoEnded", "rewarded", "videoClosed"}));
    // The one loaded video has been used and no new start was made, so this show fails.
    kit.showRewardedVideo();
    clock.run(2);
    EXPECT_EQ(events.back(), "videoShowFailed");
}

TEST_F(IronSourceSandboxTest, IntegrationCheckWritesToTheLog) {
    engine::log::Capture capture;
    // Rewarded video is left out on purpose, so that the check has a unit to report as not
    // started.
    kit.init("sandbox-key", {IronSourceAdUnit::Banner, IronSourceAdUnit::Interstitial});
    kit.validateIntegration();
    EXPECT_TRUE(capture.contains("IronSource integration: application key set"));
    EXPECT_TRUE(capture.contains("interstitial unit started"));
    EXPECT_TRUE(capture.contains("rewarded video unit not started"));
    EXPECT_FALSE(capture.contains("sandbox-key")) << "the key is not written out";
}

TEST_F(IronSourceSandboxTest, PauseHoldsTheVideo) {
    kit.setRewardedCountdown(1.0);
    kit.init("sandbox-key", {IronSourceAdUnit::RewardedVideo});
    clock.run(2);
    kit.showRewardedVideo();
    kit.onApplicationPause(true);
    // Frames are still pumped while paused, 5 s against a 1 s countdown, so the kit itself must
    // hold the video back. After resuming, 3 s are enough for exactly one reward.
    clock.run(5, 1.0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "rewarded"), 0);
    kit.onApplicationPause(false);
    clock.run(3, 1.0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "rewarded"), 1);
}

// SetUp makes 15 subscriptions: 2 for the banner, 6 for the interstitial and 7 for rewarded video.
// Adding or removing one there changes this number.
TEST_F(IronSourceSandboxTest, CountsSubscribers) { EXPECT_EQ(kit.events().subscriberCount(), 15u); }

}  // namespace
