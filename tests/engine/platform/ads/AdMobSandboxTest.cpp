// The AdMob sandbox's own calls: start, request configuration, sizes, banner views on screen.

#include "engine/platform/ads/AdMobSandbox.h"
#include "tests/engine/platform/ads/SandboxClock.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace engine::ads;

TEST(AdMobSandbox, StartCompletesOnALaterFrame) {
    AdMobSandbox kit;
    adtest::SandboxClock clock{kit};
    int done = 0;
    kit.start([&] { ++done; });
    EXPECT_TRUE(kit.started());
    EXPECT_EQ(done, 0);
    clock.run(2);
    EXPECT_EQ(done, 1);
}

TEST(AdMobSandbox, LoadsRecordTheTestDevicesSetAtThatMoment) {
    AdMobSandbox kit;
    auto first = kit.createInterstitial("i-1");
    first->load({});
    kit.setRequestConfiguration({{"AAAAAAAA-0000-0000-0000-000000000001"}});
    auto second = kit.createRewardedAd("r-1");
    second->load({});
    ASSERT_EQ(kit.loads().size(), 2u);
    EXPECT_EQ(kit.loads()[0].format, AdFormat::Interstitial);
    EXPECT_TRUE(kit.loads()[0].testDeviceIds.empty());
    EXPECT_EQ(kit.loads()[1].adUnitId, "r-1");
    EXPECT_EQ(kit.loads()[1].testDeviceIds.size(), 1u);
    EXPECT_EQ(kit.requestConfigurationCalls(), 1);
}

TEST(AdMobSandbox, AdaptiveSizeFollowsWidthAndOrientation) {
    AdMobSandbox kit;
    kit.setScreenSize(1080, 1920);
    AdMobSize portrait = kit.anchoredAdaptiveSize(392);
    EXPECT_EQ(portrait.width, 392);
    EXPECT_EQ(portrait.height, 59);
    kit.setScreenSize(1920, 1080);
    EXPECT_EQ(kit.anchoredAdaptiveSize(392).height, 39);
    EXPECT_EQ(kit.anchoredAdaptiveSize(100).height, 32);
    EXPECT_EQ(kit.anchoredAdaptiveSize(2000).height, 90);
    // A landscape window of 480 points' height: the strip keeps to 15 % of it.
    kit.setDisplayScale(1.5f);
    kit.setScreenSize(1280, 720);
    EXPECT_EQ(kit.anchoredAdaptiveSize(853).height, 72);
    EXPECT_FALSE(kit.anchoredAdaptiveSize(0).valid());
    EXPECT_TRUE(AdMobSize::smart().valid());
}

TEST(AdMobSandbox, BannerViewIsOnScreenOnceLoadedUntilHiddenOrDestroyed) {
    AdMobSandbox kit;
    adtest::SandboxClock clock{kit};
    auto view = kit.createBannerView("b-1", AdMobSize::standard(), AdMobPosition::Bottom);
    view->load({});
    EXPECT_TRUE(kit.banners().empty()) << "nothing to draw before it loads";
    clock.run(2);
    ASSERT_EQ(kit.banners().size(), 1u);
    EXPECT_EQ(kit.banners()[0].format, AdFormat::Banner);
    EXPECT_EQ(kit.banners()[0].anchor, ScreenAnchor::Bottom);
    EXPECT_EQ(kit.banners()[0].width, 320);
    view->hide();
    EXPECT_TRUE(kit.banners().empty());
    view->show();
    EXPECT_EQ(kit.banners().size(), 1u);
    view->destroy();
    EXPECT_TRUE(kit.banners().empty());
    view->show();
    EXPECT_TRUE(kit.banners().empty()) << "a destroyed view stays gone";
}

TEST(AdMobSandbox, RectangleIsItsOwnFormat) {
    AdMobSandbox kit;
    kit.setBehaviour(AdFormat::Banner, {0.0, 1, 0.0, AnswerMode::Normal});
    adtest::SandboxClock clock{kit};
    bool loaded = false;
    auto rect = kit.createBannerView("rect", AdMobSize::rectangle(), AdMobPosition::Center);
    rect->onAdLoaded = [&] { loaded = true; };
    rect->load({});
    clock.run(2);
    EXPECT_TRUE(loaded);
    ASSERT_EQ(kit.banners().size(), 1u);
    EXPECT_EQ(kit.banners()[0].format, AdFormat::Rectangle);
    EXPECT_EQ(kit.requestCount(AdFormat::Rectangle), 1);
    EXPECT_EQ(kit.requestCount(AdFormat::Banner), 0);
}

TEST(AdMobSandbox, ASizeThatCannotBeDrawnFailsToLoad) {
    AdMobSandbox kit;
    adtest::SandboxClock clock{kit};
    AdErrorCode code = AdErrorCode::NoFill;
    int failed = 0;
    auto view = kit.createBannerView("b-1", kit.anchoredAdaptiveSize(0), AdMobPosition::Top);
    view->onAdFailedToLoad = [&](const AdError& e) {
        ++failed;
        code = e.code;
    };
    view->load({});
    clock.run(3);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(code, AdErrorCode::InvalidRequest);
}

TEST(AdMobSandbox, AHandlerMayDestroyItsOwnObject) {
    AdMobSandbox kit;
    adtest::SandboxClock clock{kit};
    kit.setBehaviour({0.0, 1, 0.0, AnswerMode::AnswerTwice});
    std::unique_ptr<AdMobBannerView> view = kit.createBannerView("b-1", AdMobSize::standard(), AdMobPosition::Top);
    int failed = 0;
    view->onAdFailedToLoad = [&](const AdError&) {
        ++failed;
        view.reset();
    };
    view->load({});
    clock.run(4);
    EXPECT_EQ(failed, 1) << "the second answer belonged to a destroyed view";
    EXPECT_EQ(view, nullptr);
}

TEST(AdMobSandbox, ObjectsOutlivingTheKitDoNothing) {
    // The next kit takes the old one's place in memory, so an object that still used the old
    // kit's address would reach the new kit, and be seen there.
    std::optional<AdMobSandbox> kit;
    kit.emplace();
    auto view = kit->createBannerView("b-1", AdMobSize::standard(), AdMobPosition::Top);
    auto ad = kit->createInterstitial("i-1");
    int events = 0;
    view->onAdLoaded = [&] { ++events; };
    view->onAdFailedToLoad = [&](const AdError&) { ++events; };
    ad->onAdLoaded = [&] { ++events; };
    ad->onAdFailedToLoad = [&](const AdError&) { ++events; };
    ad->onAdShown = [&] { ++events; };
    ad->onAdFailedToShow = [&](const AdError&) { ++events; };
    kit.reset();
    kit.emplace();
    AdMobSandbox& next = *kit;
    view->load({});
    view->show();
    ad->load({});
    ad->show();
    adtest::SandboxClock clock{next};
    clock.run(5);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(view->isLoaded());
    EXPECT_FALSE(view->onScreen());
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_FALSE(ad->isShowing());
    EXPECT_EQ(next.requestCount(AdFormat::Banner), 0);
    EXPECT_EQ(next.requestCount(AdFormat::Interstitial), 0);
    EXPECT_TRUE(next.loads().empty());
    EXPECT_FALSE(next.fullScreen().has_value());
    // Destroying them after the kit is gone is safe too, and leaves the new kit alone.
    view.reset();
    ad.reset();
    EXPECT_TRUE(next.banners().empty());
}

}  // namespace
