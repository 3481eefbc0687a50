// The AdMob adapter: its log lines, ad unit counter, banner sizes, replaced and destroyed
// adverts, time-outs and the debug-only test devices.

#include "game/ads/ZQAdmobImplementation.h"

#include "engine/core/Log.h"
#include "tests/game/ads/AdsWorld.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::ads::AdFormat;
using engine::ads::Behaviour;
using engine::ads::Outcome;

// Drives the AdMob adapter inside a complete test world, where the sandbox answers one frame after
// a request and a step lasts 0.1 s. Most tests set up scripted outcomes or changed settings first,
// call startUp so that the four opening requests go out unanswered, then step to let the answers
// arrive. They compare the adapter's flags and counters with what the sandbox was asked for and
// what it has on screen. The log is compared through its lines without an area, which keeps the
// sandbox's own lines out of the expected lists.
std::vector<std::string> GameLines(const engine::log::Capture& log) {
    std::vector<std::string> out;
    for (const auto& l : log.lines())
        if (l.area.empty()) out.push_back(l.text);
    return out;
}

TEST(ZQAdmobImplementation, FirstRequestsWriteTheirLinesInOrder) {
    adtest::AdsWorld ads;
    engine::log::Capture log;
    ads.startUp();
    EXPECT_EQ(GameLines(log), (std::vector<std::string>{
                                  "ZQ LOG - Admob - Request Rectangle",
                                  "ZQ LOG Admob - Rectangle Requested",
                                  "ZQ LOG - Admob - RequestBanner",
                                  "ZQ LOG - Requesting Banner0",
                                  "ZQ LOG Admob - Banner Requested",
                                  "ZQ LOG Admob - RequestInterstitial",
                                  "ZQ LOG - Requesting Interstitial0",
                                  "ZQ LOG Admob - Interstitial Requested",
                                  "ZQ LOG Admob - RequestVideoAd",
                                  "ZQ LOG - Requesting Rewarded0",
                                  "ZQ LOG Admob - VideoAdRequested",
                              }));
    // Clearing here separates the requests from their answers, so the next list holds just what
    // the following frame brings.
    log.clear();
    ads.step(1);
    EXPECT_EQ(GameLines(log), (std::vector<std::string>{
                                  "ZQ LOG - Admob - Rectangle Loaded",
                                  "ZQ LOG - Admob - Banner Loaded",
                                  "ZQ LOG Admob - OnInterstitialLoaded",
                                  "ZQ LOG Admob - OnRewardedVideoLoaded",
                              }));
}

TEST(ZQAdmobImplementation, ASecondInterstitialRequestOnlyLogs) {
    adtest::AdsWorld ads;
    ads.startUp();
    engine::log::Capture log;
    // The opening request is still unanswered at this point. The adapter writes its first two
    // lines and then stops, so the line that reports a request sent is absent and the sandbox sees
    // a single load.
    ads.admob->RequestInterstitial();
    EXPECT_EQ(GameLines(log),
              (std::vector<std::string>{"ZQ LOG Admob - RequestInterstitial", "ZQ LOG - Requesting Interstitial0"}));
    EXPECT_EQ(ads.admobUnits(AdFormat::Interstitial).size(), 1u);
}

TEST(ZQAdmobImplementation, ThreeFailuresUseTheThreeUnitsThenTheFirstAgain) {
    adtest::AdsWorld ads;
    ads.admobKit->script(AdFormat::Rewarded, {Outcome::Fail, Outcome::Fail, Outcome::Fail});
    engine::log::Capture log;
    ads.startUp();
    // Each failure arrives one frame after its request and leads to the next unit at once, so
    // three failures need three frames and the fourth is spare. The counter goes 0, 1, 2 and back
    // to 0.
    ads.step(4);
    EXPECT_EQ(log.count("ZQ LOG Admob - OnRewardedVideoAdFailedToLoad"), 3);
    EXPECT_EQ(ads.admob->rewardedIndex, 0);
    EXPECT_EQ(ads.admob->rewarded, nullptr) << "a failed advert is discarded";
    ads.admob->RequestRewarded();
    EXPECT_EQ(ads.admobUnits(AdFormat::Rewarded),
              (std::vector<std::string>{"reward-0", "reward-1", "reward-2", "reward-0"}));
}

TEST(ZQAdmobImplementation, AdaptiveWidthInPointsFromTheSafeAreaOrTheScreen) {
    adtest::AdsWorld ads;
    ads.world.input().setScreenSize({1080, 1920});
    EXPECT_EQ(ads.admob->AdaptiveBannerWidth(), 392);  // 1080 / 2.75 = 392.7
    // Replaces the source of the safe area width. A width of 0 counts as no safe area, while 990
    // pixels give 990 / 2.75 = 360 points.
    ads.admob->safeAreaWidth = [] { return 0.0f; };
    EXPECT_EQ(ads.admob->AdaptiveBannerWidth(), 392) << "no safe area: the full screen width";
    ads.admob->safeAreaWidth = [] { return 990.0f; };
    EXPECT_EQ(ads.admob->AdaptiveBannerWidth(), 360);
    // With a scale of 0 there is nothing to divide by, and the answer is a width of 0 instead of
    // an infinite one.
    ads.admobKit->setDisplayScale(0.0f);
    EXPECT_EQ(ads.admob->AdaptiveBannerWidth(), 0);
}

TEST(ZQAdmobImplementation, BannerSizesByType) {
    using BannerType = game::ZQAdmobImplementation::BannerType;
    // What the sandbox should show for each type. A full-width banner reports a width of 0 and
    // sets the flag, so both values are needed to tell the types apart.
    struct Case {
        BannerType type;
        int width;
        bool fullWidth;
    };
    for (Case c : {Case{BannerType::Normal, 320, false}, Case{BannerType::Smart, 0, true},
                   Case{BannerType::Adaptive, 698, false}}) {
        adtest::AdsWorld ads;
        // The type has to change before startUp, because the size is fixed when the banner is
        // requested.
        ads.admob->android.bannerType = c.type;
        ads.startUp();
        ads.step(1);
        ads.admob->ShowBanner();
        ASSERT_EQ(ads.admobKit->banners().size(), 1u);
        EXPECT_EQ(ads.admobKit->banners()[0].width, c.width);  // 1920 / 2.75 for the adaptive one
        EXPECT_EQ(ads.admobKit->banners()[0].fullWidth, c.fullWidth);
    }
}

TEST(ZQAdmobImplementation, ADisplayScaleOfZeroMakesAdaptiveBannersFail) {
    auto settings = adtest::TestSettings();
    settings.admobAndroid.bannerType = game::ZQAdmobImplementation::BannerType::Adaptive;
    settings.sandbox.displayScale = 0.0f;
    adtest::AdsWorld ads(settings);
    engine::log::Capture log;
    ads.startUp();
    // Three AdMob failures and the IronSource answer take one frame each, so five frames are
    // enough for the whole walk. The adaptive width of 0 makes each of the three AdMob units fail.
    ads.step(5);
    EXPECT_EQ(log.count("ZQ LOG - Admob - Banner Failed Loading"), 3);
    EXPECT_TRUE(ads.manager->bannerReadyImplement.is(ads.iron)) << "the waterfall moved on";
}

TEST(ZQAdmobImplementation, AnAdUnitListTooShortFailsItsMissingPositions) {
    auto settings = adtest::TestSettings();
    settings.admobAndroid.interstitialIds = {"inter-0", "inter-1"};
    adtest::AdsWorld ads(settings);
    // The script would let the third request load, yet three failures are expected. Position 2
    // lies past the end of the two-entry list, and that alone makes its request fail.
    ads.admobKit->script(AdFormat::Interstitial, {Outcome::Fail, Outcome::Fail, Outcome::Load});
    engine::log::Capture log;
    ads.startUp();
    ads.step(5);
    EXPECT_TRUE(log.contains("ZQ LOG - Requesting Interstitial2"));
    EXPECT_EQ(ads.admobUnits(AdFormat::Interstitial), (std::vector<std::string>{"inter-0", "inter-1", ""}));
    EXPECT_EQ(log.count("ZQ LOG Admob - OnInterstitialFailedLoading"), 3);
    ASSERT_EQ(ads.manager->interstitialQueue.size(), 1u);
    EXPECT_TRUE(ads.manager->interstitialQueue.front().is(ads.iron));
}

TEST(ZQAdmobImplementation, LoadedBannerWaitsHiddenAndAReplacedViewLeavesTheScreen) {
    adtest::AdsWorld ads;
    ads.startUp();
    ads.step(1);
    // The sandbox lists banners that are on screen, so an empty list after the load means the
    // banner is loaded but hidden.
    EXPECT_TRUE(ads.admobKit->banners().empty());
    ads.admob->ShowBanner();
    ASSERT_EQ(ads.admobKit->banners().size(), 1u);
    ads.admob->RequestBanner();  // a new view replaces the shown one
    EXPECT_TRUE(ads.admobKit->banners().empty()) << "the replaced view stayed on screen";
    // The new view loads during these frames. It stays hidden although the view it replaced was
    // visible, and a further ShowBanner is needed to bring it up.
    ads.step(2);
    EXPECT_TRUE(ads.admobKit->banners().empty());
    ads.admob->ShowBanner();
    EXPECT_EQ(ads.admobKit->banners().size(), 1u);
    ads.admob->DestroyBanner();
    EXPECT_EQ(ads.admob->banner, nullptr);
    EXPECT_TRUE(ads.admobKit->banners().empty());
}

TEST(ZQAdmobImplementation, RectangleFailureIsOnlyLogged) {
    adtest::AdsWorld ads;
    ads.admobKit->script(AdFormat::Rectangle, {Outcome::Fail});
    engine::log::Capture log;
    ads.startUp();
    // Thirty frames are 3 s, far longer than an answer takes, so a retry would have shown up in
    // the request count.
    ads.step(30);
    EXPECT_EQ(log.count("ZQ LOG - Admob - Rectangle Failed Loading"), 1);
    EXPECT_EQ(ads.admobKit->requestCount(AdFormat::Rectangle), 1) << "no retry";
    ads.manager->ShowRectangle();
    for (const auto& b : ads.admobKit->banners()) EXPECT_NE(b.format, AdFormat::Rectangle);
    // Destroying has to work as well for a rectangle that failed to load and was never shown.
    ads.manager->DestroyRectangle();
    EXPECT_EQ(ads.admob->rectangle, nullptr);
}

TEST(ZQAdmobImplementation, ARequestWhileTheAdvertIsOnScreenKeepsItAndIgnoresItsLateClose) {
    adtest::AdsWorld ads;
    ads.startUp();
    ads.step(1);
    ads.manager->ShowInterstitial();
    ASSERT_TRUE(ads.admobKit->fullScreen());
    // Something asks again while the advert is up: a new request goes out at once.
    ads.admobKit->script(AdFormat::Interstitial, {Outcome::NoAnswer});
    // NoAnswer keeps the new request open, so its flag stays set for the rest of the test and any
    // change to it must come from the old advert.
    engine::log::Capture log;
    // The first show emptied the queue, so this one finds nothing to present and goes straight to
    // a new request.
    ads.manager->ShowInterstitial();
    EXPECT_TRUE(ads.admob->interstitialRequested);
    EXPECT_TRUE(ads.admobKit->fullScreen()) << "the player's advert vanished";
    ads.closeEverything();
    ads.step(3);
    EXPECT_TRUE(ads.admob->interstitialRequested) << "the old advert's close cleared the new request";
    EXPECT_FALSE(log.contains("ZQ LOG Admob - OnInterstitialCompleted"));
}

TEST(ZQAdmobImplementation, AVideoWatchedToItsRewardStillLogsAndReportsItsClose) {
    adtest::AdsWorld ads;
    ads.startUp();
    ads.step(1);
    engine::log::Capture log;
    int paid = 0;
    ads.manager->ShowRewarded([&] { ++paid; }, {});
    // 25 frames are 2.5 s. The reward comes after the 2 s count-down, and the remaining frames let
    // the next video load while the first one still covers the screen.
    ads.step(25);  // the count-down ends, the next video is asked for and loads
    ASSERT_EQ(paid, 1);
    ASSERT_TRUE(ads.admobKit->fullScreen());
    ads.closeEverything();
    ads.step(3);
    EXPECT_EQ(GameLines(log), (std::vector<std::string>{
                                  "ZQ LOG Admob - ShowVideoAd",
                                  "ZQ LOG Admob - OnRewardedVideoAdCompleted",
                                  "ZQ LOG Admob - RequestVideoAd",
                                  "ZQ LOG - Requesting Rewarded0",
                                  "ZQ LOG Admob - VideoAdRequested",
                                  "ZQ LOG Admob - OnRewardedVideoLoaded",
                                  "ZQ LOG Admob - OnRewardedVideoAdClosed",
                              }));
    EXPECT_TRUE(ads.admob->rewardedLoaded) << "the close cleared the next video's flags";
    EXPECT_TRUE(ads.manager->IsRewardedAvailable());
    // One unit from the start and one asked for on the reward. The close adds no third request,
    // because the next video is already loaded.
    EXPECT_EQ(ads.admobUnits(AdFormat::Rewarded).size(), 2u);
}

TEST(ZQAdmobImplementation, ASilentRequestTimesOutAsAFailureAndItsLateAnswerIsIgnored) {
    adtest::AdsWorld ads;
    // The last value delays the answer by 40 s, which is past the time-out of 30 s in the test
    // settings.
    ads.admobKit->setBehaviour(AdFormat::Interstitial, Behaviour{1.0, 1, 40.0});
    engine::log::Capture log;
    ads.startUp();
    // The request left on frame 11. After 295 more frames it has waited 29.5 s, and the 10 frames
    // that follow take it to 30.5 s, so the two checks enclose the time-out.
    ads.step(295);
    EXPECT_FALSE(log.contains("ZQ LOG Admob - OnInterstitialFailedLoading"));
    ads.step(10);
    EXPECT_EQ(log.count("ZQ LOG Admob - OnInterstitialFailedLoading"), 1);
    EXPECT_EQ(ads.admob->interstitialIndex, 1);
    EXPECT_TRUE(ads.admob->interstitialRequested) << "the next ad unit is asked";
    ads.step(150);  // the first answer (at 41 s) arrives long after its time-out
    EXPECT_EQ(log.count("ZQ LOG Admob - OnInterstitialLoaded"), 0);
    EXPECT_TRUE(ads.manager->interstitialQueue.empty());
}

// A time-out that is no number above 0 (set past the settings' check) reads as the default of
// 30 s, the same one for both adapters, rather than timing every request out at once or never.
TEST(ZQAdmobImplementation, AnUnusableTimeOutReadsAsTheDefaultOfBothAdapters) {
    // Not-a-number is listed on its own because every ordered comparison with it is false, so a
    // check written as "at or below 0" would let it through.
    for (float bad : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        adtest::AdsWorld ads;
        // Written straight into the adapters after the world has applied its settings, so no check
        // of the settings file stands in between.
        ads.admob->requestTimeoutSeconds = bad;
        ads.iron->requestTimeoutSeconds = bad;
        ads.admobKit->setBehaviour(AdFormat::Interstitial, Behaviour{1.0, 1, 40.0});
        engine::log::Capture log;
        ads.startUp();
        ads.step(295);
        EXPECT_FALSE(log.contains("ZQ LOG Admob - OnInterstitialFailedLoading")) << "timed out before 30 s";
        ads.step(10);
        EXPECT_EQ(log.count("ZQ LOG Admob - OnInterstitialFailedLoading"), 1) << "not timed out at 30 s";
    }
}

TEST(ZQAdmobImplementation, TestDevicesOnlyWithTheDebugOption) {
    adtest::AdsWorld ads;
    ads.startUp();
    ASSERT_FALSE(ads.admobKit->loads().empty());
#ifdef TANKER_DEBUG_ADS
    EXPECT_EQ(ads.admobKit->loads().back().testDeviceIds, adtest::TestSettings().testDeviceIds);
    // Four calls are one for each of the opening requests: rectangle, banner, interstitial and
    // rewarded.
    EXPECT_EQ(ads.admobKit->requestConfigurationCalls(), 4) << "set again on every request";
#else
    EXPECT_TRUE(ads.admobKit->loads().back().testDeviceIds.empty());
    EXPECT_EQ(ads.admobKit->requestConfigurationCalls(), 0);
#endif
}

TEST(ZQAdmobImplementation, AFreshAdapterAnswersFalseToEveryQuery) {
    engine::World world;
    // A bare world without kits, settings or a manager, and no frame has run. The queries may
    // therefore rely on nothing but the adapter's initial state.
    auto& a = world.createObject("a").addComponent<game::ZQAdmobImplementation>();
    EXPECT_FALSE(a.IsBannerRequested() || a.IsBannerLoaded() || a.IsInterstitialRequested() ||
                 a.IsInterstitialLoaded() || a.IsRewardedRequested() || a.IsRewardedLoaded());
    world.clear();
}

}  // namespace
