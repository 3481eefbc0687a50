// The IronSource adapter: its subscriptions, start, flags, log lines and time-outs.

#include "game/ads/ZQIronSourceImplementation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "tests/game/ads/AdsWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::ads::AdFormat;
using engine::ads::AnswerMode;
using engine::ads::Outcome;

// A world whose AdMob adapter fails everything, so the waterfalls reach IronSource.
struct IronSourceFirst : adtest::AdsWorld {
    // The base world is built before this body runs, so admobKit already exists, and the failing
    // answers are in place before a test takes its first step.
    IronSourceFirst() { admobKit->setBehaviour({1.0, 1, 0.0, AnswerMode::FailAll}); }
};

TEST(ZQIronSourceImplementation, SubscribedOnlyWhileEnabled) {
    adtest::AdsWorld ads;
    // The count is taken while the object is active, so the re-enable check below can compare
    // against it: 16, then 0, then 16 again. A handler subscribed twice or left out would change
    // the last figure.
    const std::size_t all = ads.ironKit->events().subscriberCount();
    EXPECT_EQ(all, 16u);
    ads.object->setActive(false);
    EXPECT_EQ(ads.ironKit->events().subscriberCount(), 0u);
    ads.object->setActive(true);
    EXPECT_EQ(ads.ironKit->events().subscriberCount(), all);
    // Asked before the object is destroyed, so that an answer is still outstanding when the
    // subscriptions go. ads.iron is not touched after that.
    ads.iron->RequestInterstitial();
    ads.world.destroy(*ads.object);
    EXPECT_EQ(ads.ironKit->events().subscriberCount(), 0u);
    ads.step(5);  // the answer to the request finds nobody listening
    // Getting this far is the check: the step above must run with no handler left behind.
    SUCCEED();
}

TEST(ZQIronSourceImplementation, StartsWithTheAndroidKeyForBannerAndInterstitial) {
    adtest::AdsWorld ads;
    ads.step(1);
    EXPECT_EQ(ads.iron->appKey, "test-key");
    EXPECT_TRUE(ads.ironKit->initialised(engine::ads::IronSourceAdUnit::Banner));
    EXPECT_TRUE(ads.ironKit->initialised(engine::ads::IronSourceAdUnit::Interstitial));
    // Rewarded video is not among the units initialised here, yet the tests below still request
    // and show it through the same adapter.
    EXPECT_FALSE(ads.ironKit->initialised(engine::ads::IronSourceAdUnit::RewardedVideo));
#ifdef TANKER_DEBUG_ADS
    EXPECT_EQ(ads.ironKit->integrationChecks(), 1);
#else
    EXPECT_EQ(ads.ironKit->integrationChecks(), 0) << "the integration check is a debug build's";
#endif
}

TEST(ZQIronSourceImplementation, WalkedToLastItLogsAndReports) {
    IronSourceFirst ads;
    // Capturing starts before startUp, so request lines logged during start-up are caught too.
    engine::log::Capture log;
    ads.startUp();
    ads.step(6);
    EXPECT_TRUE(log.contains("ZQ LOG - Ironsource - Banner Requested"));
    EXPECT_TRUE(log.contains("ZQ LOG - Ironsource - Banner Loaded"));
    EXPECT_TRUE(log.contains("IronSource Interstitial Requested"));
    EXPECT_TRUE(log.contains("IronSource Interstitial Loaded"));
    EXPECT_TRUE(log.contains("IronSource Video Requested"));
    EXPECT_TRUE(log.contains("IronSource Video Loaded"));
    EXPECT_TRUE(ads.manager->bannerReadyImplement.is(ads.iron));
    EXPECT_EQ(ads.ironKit->banners().size(), 1u) << "its banner shows as soon as it loads";
    EXPECT_FALSE(ads.iron->IsBannerRequested() || ads.iron->IsBannerLoaded()) << "banner queries keep the defaults";
    // The field carries the real state. The two queries above stay false even with a banner
    // loaded, so they can't be used to tell.
    EXPECT_TRUE(ads.iron->bannerLoaded);
    EXPECT_TRUE(ads.manager->interstitialQueue.front().is(ads.iron));
    EXPECT_TRUE(ads.manager->rewardedQueue.front().is(ads.iron));

    // Drops the loading lines, so the matches below can only come from the show and the close.
    log.clear();
    int paid = 0;
    ads.manager->ShowRewarded([&] { ++paid; }, {});
    EXPECT_TRUE(log.contains("IronSource Video Show"));
    ads.step(25);
    // The reward is counted while the video is still open. The same count after closing proves
    // that the close does not pay a second time.
    EXPECT_EQ(paid, 1);
    ads.closeEverything();
    ads.step(2);
    EXPECT_TRUE(log.contains("ZQ LOG IronSource - OnRewardedVideoAdClosed"));
    EXPECT_EQ(paid, 1);
}

TEST(ZQIronSourceImplementation, ASecondInterstitialRequestDoesNothing) {
    adtest::AdsWorld ads;
    ads.step(1);
    engine::log::Capture log;
    ads.iron->RequestInterstitial();
    // No step runs between the two calls, so the first request is still unanswered. The log and
    // the kit are both counted, because a request could reach the kit without a log line.
    ads.iron->RequestInterstitial();
    EXPECT_EQ(log.count("IronSource Interstitial Requested"), 1);
    EXPECT_EQ(ads.ironKit->requestCount(AdFormat::Interstitial), 1);
}

TEST(ZQIronSourceImplementation, AvailableWhileTheWaterfallIsAtAdMobWaitsBehindIt) {
    adtest::AdsWorld ads;
    ads.admobKit->setBehaviour(AdFormat::Rewarded, {1.0, 1, 0.0, AnswerMode::NeverAnswer});
    ads.startUp();
    // Asked directly on the adapter, because the manager is still waiting for AdMob at position 0
    // and would not get to IronSource by itself.
    ads.iron->RequestRewarded();
    ads.step(2);
    EXPECT_EQ(ads.manager->rewardedIndex, 0);
    EXPECT_TRUE(ads.iron->IsRewardedLoaded());
    // Left out of the queue it would count as loaded for good and never be shown or asked again.
    ASSERT_EQ(ads.manager->rewardedQueue.size(), 1u);
    EXPECT_TRUE(ads.manager->rewardedQueue.front().is(ads.iron));
}

TEST(ZQIronSourceImplementation, AnUnavailableNoticeForNothingChangesNothing) {
    adtest::AdsWorld ads;
    ads.admobKit->setBehaviour(AdFormat::Rewarded, {1.0, 1, 0.0, AnswerMode::NeverAnswer});
    ads.startUp();
    engine::log::Capture log;
    // Raised by hand with no rewarded request made to IronSource. AdMob never answers, so the
    // index can leave 0 only if this notice moves it.
    ads.ironKit->events().rewardedVideoAvailabilityChanged.invoke(false);
    EXPECT_FALSE(log.contains("IronSource Video Failed"));
    EXPECT_EQ(ads.manager->rewardedIndex, 0) << "the waterfall moved on for a request nobody made";
}

TEST(ZQIronSourceImplementation, TheCloseOfAShownInterstitialKeepsANewRequestsFlags) {
    IronSourceFirst ads;
    ads.startUp();
    ads.step(6);
    ads.manager->ShowInterstitial();
    ASSERT_TRUE(ads.ironKit->fullScreen());
    // The next request gets no answer, so neither a load nor a failure can clear its flag. If the
    // flag is lost, the close of the older advert did it.
    ads.ironKit->script(AdFormat::Interstitial, {Outcome::NoAnswer});
    ads.iron->RequestInterstitial();
    ads.closeEverything();
    ads.step(3);
    EXPECT_TRUE(ads.iron->interstitialRequested);
}

TEST(ZQIronSourceImplementation, SilentRequestsTimeOutAsFailures) {
    adtest::AdsWorld ads;
    ads.ironKit->setBehaviour({1.0, 1, 0.0, AnswerMode::NeverAnswer});
    ads.step(1);
    engine::log::Capture log;
    ads.iron->RequestInterstitial();
    ads.iron->RequestRewarded();
    ads.iron->RequestBanner();
    // The two steps bracket the time-out: still pending after 299, failed by 299 + 2 = 301.
    ads.step(299);
    EXPECT_TRUE(ads.iron->interstitialRequested);
    ads.step(2);
    EXPECT_TRUE(log.contains("IronSource Interstitial Failed"));
    EXPECT_TRUE(log.contains("IronSource Video Failed"));
    EXPECT_TRUE(log.contains("ZQ LOG - Ironsource - Banner Failed Loading"));
    // Reported as failures: the manager's waterfall step, past AdMob's loaded positions, asks
    // IronSource once more.
    EXPECT_EQ(ads.ironKit->requestCount(AdFormat::Interstitial), 2);
    // One request made by hand above and one from the manager give two.
    EXPECT_EQ(ads.ironKit->requestCount(AdFormat::Rewarded), 2);
}

TEST(ZQIronSourceImplementation, ServesNoRectangleAndPassesPausesOn) {
    adtest::AdsWorld ads;
    ads.iron->ShowRectangle();
    ads.iron->HideRectangle();
    EXPECT_TRUE(ads.ironKit->banners().empty());
    ads.iron->OnApplicationPause(true);
    EXPECT_TRUE(ads.ironKit->paused());
    // Both values are sent, so an adapter that only ever passed on true would fail here.
    ads.iron->OnApplicationPause(false);
    EXPECT_FALSE(ads.ironKit->paused());
}

}  // namespace
