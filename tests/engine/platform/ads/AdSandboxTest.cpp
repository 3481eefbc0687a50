// How a sandbox answers: modes, fill, latency, scripts, and the full-screen presentation. Driven
// through the AdMob sandbox's interstitials and rewarded adverts, the simplest objects it has.

#include "engine/platform/ads/AdMobSandbox.h"
#include "tests/engine/platform/ads/SandboxClock.h"

#include <gtest/gtest.h>

namespace {

using namespace engine::ads;

struct Counts {
    int loaded = 0;
    int failed = 0;
    AdErrorCode lastError = AdErrorCode::InternalError;
};

std::unique_ptr<AdMobInterstitial> watched(AdMobSandbox& kit, Counts& counts, std::string unit = "unit-a") {
    auto ad = kit.createInterstitial(std::move(unit));
    ad->onAdLoaded = [&counts] { ++counts.loaded; };
    ad->onAdFailedToLoad = [&counts](const AdError& e) {
        ++counts.failed;
        counts.lastError = e.code;
    };
    return ad;
}

struct ModeCase {
    const char* name;
    Behaviour behaviour;
    int loaded;
    int failed;
};

class AnswerModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(AnswerModes, AnswerOnLaterFramesOnlyAsTheModeSays) {
    AdMobSandbox kit;
    kit.setBehaviour(GetParam().behaviour);
    adtest::SandboxClock clock{kit};
    Counts counts;
    auto ad = watched(kit, counts);
    ad->load({});
    EXPECT_EQ(counts.loaded + counts.failed, 0) << "answered inside the call";
    clock.run(1);
    EXPECT_EQ(counts.loaded + counts.failed, 0) << "answered in the frame of the request";
    clock.run(1);
    EXPECT_EQ(counts.loaded + counts.failed, GetParam().loaded + GetParam().failed > 0 ? 1 : 0);
    clock.run(30);
    EXPECT_EQ(counts.loaded, GetParam().loaded);
    EXPECT_EQ(counts.failed, GetParam().failed);
    EXPECT_EQ(kit.requestCount(AdFormat::Interstitial), 1);
}

INSTANTIATE_TEST_SUITE_P(Sandbox, AnswerModes,
                         ::testing::Values(ModeCase{"FullFill", {1.0, 1, 0.0, AnswerMode::Normal}, 1, 0},
                                           ModeCase{"NoFill", {0.0, 1, 0.0, AnswerMode::Normal}, 0, 1},
                                           ModeCase{"NeverAnswers", {1.0, 1, 0.0, AnswerMode::NeverAnswer}, 0, 0},
                                           ModeCase{"FailsAll", {1.0, 1, 0.0, AnswerMode::FailAll}, 0, 1},
                                           ModeCase{"AnswersTwice", {1.0, 1, 0.0, AnswerMode::AnswerTwice}, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdSandbox, FillRateIsAShareOfRequests) {
    AdMobSandbox kit;
    kit.setBehaviour({0.25, 1, 0.0, AnswerMode::Normal});
    kit.seed(7);
    adtest::SandboxClock clock{kit};
    Counts counts;
    std::vector<std::unique_ptr<AdMobInterstitial>> ads;
    for (int i = 0; i < 400; ++i) {
        ads.push_back(watched(kit, counts));
        ads.back()->load({});
    }
    clock.run(2);
    EXPECT_EQ(counts.loaded + counts.failed, 400);
    EXPECT_GT(counts.loaded, 60);
    EXPECT_LT(counts.loaded, 140);
    EXPECT_EQ(counts.lastError, AdErrorCode::NoFill);
}

TEST(AdSandbox, LatencyInFramesAndSeconds) {
    AdMobSandbox kit;
    kit.setBehaviour({1.0, 3, 0.0, AnswerMode::Normal});
    adtest::SandboxClock clock{kit};
    Counts counts;
    auto ad = watched(kit, counts);
    ad->load({});  // belongs to frame 1, so due on frame 4
    clock.run(3);
    EXPECT_EQ(counts.loaded, 0);
    clock.run(1);
    EXPECT_EQ(counts.loaded, 1);
}

TEST(AdSandbox, LatencyInSeconds) {
    AdMobSandbox kit;
    kit.setBehaviour({1.0, 1, 2.0, AnswerMode::Normal});
    adtest::SandboxClock clock{kit};
    Counts counts;
    auto slow = watched(kit, counts);
    slow->load({});
    clock.run(3, 0.5);
    EXPECT_EQ(counts.loaded, 0);
    clock.run(1, 0.5);
    EXPECT_EQ(counts.loaded, 1);
}

TEST(AdSandbox, ScriptedOutcomesComeFirstInOrder) {
    AdMobSandbox kit;
    kit.script(AdFormat::Interstitial, {Outcome::Fail, Outcome::NoAnswer, Outcome::Load});
    adtest::SandboxClock clock{kit};
    std::vector<std::string> seen;
    std::vector<std::unique_ptr<AdMobInterstitial>> ads;
    for (const char* unit : {"u0", "u1", "u2", "u3"}) {
        auto ad = kit.createInterstitial(unit);
        ad->onAdLoaded = [&seen, unit] { seen.push_back(std::string(unit) + " loaded"); };
        ad->onAdFailedToLoad = [&seen, unit](const AdError&) { seen.push_back(std::string(unit) + " failed"); };
        ad->load({});
        ads.push_back(std::move(ad));
    }
    clock.run(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"u0 failed", "u2 loaded", "u3 loaded"}));
}

TEST(AdSandbox, AnEmptyAdUnitAlwaysFails) {
    AdMobSandbox kit;
    adtest::SandboxClock clock{kit};
    Counts counts;
    auto ad = watched(kit, counts, "");
    ad->load({});
    clock.run(2);
    EXPECT_EQ(counts.failed, 1);
    EXPECT_EQ(counts.lastError, AdErrorCode::InvalidRequest);
}

TEST(AdSandbox, DestroyedObjectsGetNoMoreEvents) {
    AdMobSandbox kit;
    adtest::SandboxClock clock{kit};
    Counts counts;
    auto ad = watched(kit, counts);
    ad->load({});
    ad->destroy();
    auto gone = watched(kit, counts);
    gone->load({});
    gone.reset();
    clock.run(3);
    EXPECT_EQ(counts.loaded + counts.failed, 0);
    EXPECT_EQ(kit.pendingEvents(), 0u);
}

TEST(AdSandbox, InterstitialCoversTheScreenUntilClosed) {
    AdMobSandbox kit;
    adtest::SandboxClock clock{kit};
    Counts counts;
    int shown = 0, closed = 0, showFailed = 0;
    auto ad = watched(kit, counts, "inter-1");
    ad->onAdShown = [&] { ++shown; };
    ad->onAdClosed = [&] { ++closed; };
    ad->onAdFailedToShow = [&](const AdError&) { ++showFailed; };

    ad->show();  // before it loaded
    clock.run(2);
    EXPECT_EQ(showFailed, 1);
    EXPECT_FALSE(kit.fullScreen());

    ad->load({});
    clock.run(2);
    ad->show();
    ASSERT_TRUE(kit.fullScreen());
    EXPECT_EQ(kit.fullScreen()->adUnit, "inter-1");
    EXPECT_FALSE(ad->isLoaded()) << "an advert is shown once";
    EXPECT_TRUE(ad->isShowing());
    clock.run(2);
    EXPECT_EQ(shown, 1);

    EXPECT_TRUE(kit.closeFullScreen());
    EXPECT_FALSE(kit.fullScreen());
    EXPECT_EQ(closed, 0) << "closed inside the click";
    clock.run(2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(kit.closeFullScreen());
}

TEST(AdSandbox, RewardedVideoEarnsItsRewardAfterTheCountdown) {
    AdMobSandbox kit;
    kit.setRewardedCountdown(5.0);
    adtest::SandboxClock clock{kit};
    int rewards = 0, closed = 0;
    auto ad = kit.createRewardedAd("video-1");
    ad->onUserEarnedReward = [&](const AdMobReward&) { ++rewards; };
    ad->onAdClosed = [&] { ++closed; };
    ad->load({});
    clock.run(2);
    ad->show();
    clock.run(4, 1.0);
    ASSERT_TRUE(kit.fullScreen());
    EXPECT_NEAR(kit.fullScreen()->countdownSeconds, 1.0, 1e-6);
    EXPECT_EQ(rewards, 0);
    clock.run(2, 1.0);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(kit.fullScreen()->rewardEarned);
    kit.closeFullScreen();
    clock.run(2);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closed, 1);
}

TEST(AdSandbox, RewardedVideoClosedEarlyEarnsNothing) {
    AdMobSandbox kit;
    adtest::SandboxClock clock{kit};
    int rewards = 0, closed = 0;
    auto ad = kit.createRewardedAd("video-1");
    ad->onUserEarnedReward = [&](const AdMobReward&) { ++rewards; };
    ad->onAdClosed = [&] { ++closed; };
    ad->load({});
    clock.run(2);
    ad->show();
    clock.run(2, 1.0);
    kit.closeFullScreen();
    clock.run(10, 1.0);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closed, 1);
}

TEST(AdSandbox, PauseHoldsTheCountdownAndAutoCloseEndsTheAdvert) {
    AdMobSandbox kit;
    kit.setRewardedCountdown(2.0);
    kit.setAutoClose(1.0);
    adtest::SandboxClock clock{kit};
    int rewards = 0, closed = 0;
    auto ad = kit.createRewardedAd("video-1");
    ad->onUserEarnedReward = [&](const AdMobReward&) { ++rewards; };
    ad->onAdClosed = [&] { ++closed; };
    ad->load({});
    clock.run(2);
    ad->show();
    kit.setPaused(true);
    clock.run(5, 1.0);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(kit.fullScreen());
    kit.setPaused(false);
    clock.run(3, 1.0);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(kit.fullScreen());
    clock.run(1);
    EXPECT_EQ(closed, 1);
}

TEST(AdSandbox, AnswerTwiceDoublesRewardsAndCloses) {
    AdMobSandbox kit;
    kit.setBehaviour(AdFormat::Rewarded, {1.0, 1, 0.0, AnswerMode::AnswerTwice});
    kit.setRewardedCountdown(1.0);
    adtest::SandboxClock clock{kit};
    int rewards = 0, closed = 0;
    auto ad = kit.createRewardedAd("video-1");
    ad->onUserEarnedReward = [&](const AdMobReward&) { ++rewards; };
    ad->onAdClosed = [&] { ++closed; };
    ad->load({});
    clock.run(3);
    ad->show();
    clock.run(3, 1.0);
    kit.closeFullScreen();
    clock.run(3);
    EXPECT_EQ(rewards, 2);
    EXPECT_EQ(closed, 2);
}

TEST(AdSandbox, DestroyingTheShowingAdvertTakesItOffTheScreen) {
    AdMobSandbox kit;
    adtest::SandboxClock clock{kit};
    int closed = 0;
    auto ad = kit.createInterstitial("inter-1");
    ad->onAdClosed = [&] { ++closed; };
    ad->load({});
    clock.run(2);
    ad->show();
    ASSERT_TRUE(kit.fullScreen());
    ad.reset();
    EXPECT_FALSE(kit.fullScreen());
    EXPECT_FALSE(kit.closeFullScreen());
    clock.run(2);
    EXPECT_EQ(closed, 0);
}

TEST(AdSandbox, OnlyOneFullScreenAdvertAtATime) {
    AdMobSandbox kit;
    adtest::SandboxClock clock{kit};
    int failedToShow = 0;
    auto first = kit.createInterstitial("a");
    auto second = kit.createInterstitial("b");
    second->onAdFailedToShow = [&](const AdError&) { ++failedToShow; };
    first->load({});
    second->load({});
    clock.run(2);
    first->show();
    second->show();
    clock.run(2);
    EXPECT_EQ(failedToShow, 1);
    EXPECT_EQ(kit.fullScreen()->adUnit, "a");
    EXPECT_TRUE(second->isLoaded()) << "a failed show does not use the advert up";
}

TEST(AdSandbox, RunsAsASystemOfTheWorld) {
    engine::World world;
    auto kit = std::make_shared<AdMobSandbox>();
    world.setService(kit);
    world.addSystem(*kit);
    world.input().setScreenSize({1080, 1920});
    Counts counts;
    auto ad = watched(*kit, counts);
    ad->load({});
    world.step(1.0f / 60);
    EXPECT_EQ(counts.loaded, 0) << "an outcome in the frame of its request";
    world.step(1.0f / 60);
    EXPECT_EQ(counts.loaded, 1);
    EXPECT_FALSE(kit->landscape()) << "the screen size comes from the world's input";
    ad.reset();
    world.clear();
}

}  // namespace
