// The ads manager: waterfall walks, queues, reward actions, interstitial timing, the single
// instance, and the kits' faults (silent, failing, doubled answers).

#include "game/ads/ZQAdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/ads/CreateAdsManager.h"
#include "game/data/GameContext.h"
#include "tests/game/ads/AdsWorld.h"
#include "tests/game/ads/FakeAdapters.h"
#include "tests/support/TestSupport.h"
#include <fstream>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

using engine::ads::AdFormat;
using engine::ads::AnswerMode;
using engine::ads::Outcome;
using game::ZQAdsManager;

// Tests the manager at two levels. The larger part runs it with both real adapters over scripted
// sandboxes, where a failure walks the waterfall through three AdMob positions to IronSource, and
// a load fills a queue or the banner slot. The ManagerRules tests put fake adapters into the
// waterfalls and call the report methods directly, which allows orders of events the sandboxes
// would rarely give. Further tests cover a second manager in the same world, kits that stay
// silent, fail or answer twice, and the reward shortcut of the debug build.
enum class Kind { Banner, Interstitial, Rewarded };

// An empty component that stands for a game screen, so that a reward action can be bound to
// something a scene load destroys.
struct ScreenStub : engine::Component {};

AdFormat FormatOf(Kind k) {
    return k == Kind::Banner ? AdFormat::Banner : k == Kind::Interstitial ? AdFormat::Interstitial : AdFormat::Rewarded;
}

// Builds the list of unit names a walk should have asked for, in the same form Join gives:
// Units("inter", 2) is "inter-0 inter-1".
std::string Units(const char* base, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += std::string(out.empty() ? "" : " ") + base + "-" + std::to_string(i);
    return out;
}

std::string Join(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += std::string(out.empty() ? "" : " ") + s;
    return out;
}

// What holds the loaded advert of the kind once the waterfall has settled: "AdMob",
// "IronSource" or "none".
std::string Holder(adtest::AdsWorld& ads, Kind kind) {
    auto name = [&](const game::ZQAdsImplement* a) -> std::string {
        if (!a) return "none";
        // Dereferencing makes typeid give the class of the actual object, not of the interface.
        // Any adapter other than the AdMob one is reported as IronSource.
        return typeid(*a) == typeid(game::ZQAdmobImplementation) ? "AdMob" : "IronSource";
    };
    if (kind == Kind::Banner) return name(ads.manager->bannerReadyImplement.get());
    auto& queue = kind == Kind::Interstitial ? ads.manager->interstitialQueue : ads.manager->rewardedQueue;
    if (queue.empty()) return "none";
    // One settled walk leaves a single advert. A longer queue is recorded as a failure of the
    // calling test, and the front entry is still reported.
    EXPECT_EQ(queue.size(), 1u);
    return name(queue.front().get());
}

// One walk and its expected end. The index is the manager's position in the waterfall, where 0 to
// 2 are AdMob and 3 is IronSource. It stays at 3 when IronSource fails too.
struct WaterfallCase {
    Kind kind;
    int admobFailures;
    bool ironSourceFails;
    const char* holder;
    int finalIndex;
};

// Makes a test name from letters and digits alone, as the test library requires, for example
// InterstitialAdMobFails3IronSourceFails.
std::string CaseName(const ::testing::TestParamInfo<WaterfallCase>& info) {
    const WaterfallCase& c = info.param;
    std::string kind = c.kind == Kind::Banner ? "Banner" : c.kind == Kind::Interstitial ? "Interstitial" : "Rewarded";
    return kind + "AdMobFails" + std::to_string(c.admobFailures) + (c.ironSourceFails ? "IronSourceFails" : "");
}

class WaterfallWalk : public ::testing::TestWithParam<WaterfallCase> {};

TEST_P(WaterfallWalk, AdMobUnitsInTurnThenIronSource) {
    const WaterfallCase& c = GetParam();
    adtest::AdsWorld ads;
    const AdFormat format = FormatOf(c.kind);
    // The script holds the failures followed by one load. With three failures the walk leaves
    // AdMob before it gets to that load, which stays unused.
    std::vector<Outcome> admobScript(static_cast<std::size_t>(c.admobFailures), Outcome::Fail);
    admobScript.push_back(Outcome::Load);
    ads.admobKit->script(format, admobScript);
    ads.ironKit->script(format, {c.ironSourceFails ? Outcome::Fail : Outcome::Load});

    ads.startUp();
    ads.step(12);

    const char* base = c.kind == Kind::Banner ? "banner" : c.kind == Kind::Interstitial ? "inter" : "reward";
    // A walk asks one unit more than it had failures, up to the three that exist: one failure
    // gives two units, and three failures still give three.
    EXPECT_EQ(Join(ads.admobUnits(format)), Units(base, std::min(c.admobFailures + 1, 3)));
    EXPECT_EQ(ads.ironKit->requestCount(format), c.admobFailures >= 3 ? 1 : 0);
    EXPECT_EQ(Holder(ads, c.kind), c.holder);
    int index = c.kind == Kind::Banner         ? ads.manager->bannerIndex
                : c.kind == Kind::Interstitial ? ads.manager->interstitialIndex
                                               : ads.manager->rewardedIndex;
    EXPECT_EQ(index, c.finalIndex);

    // Once the last network has failed nothing more is asked until something triggers it.
    ads.step(50);
    // Repeats the counts after 5 more seconds. A manager that kept retrying after the last failure
    // would have raised them by now.
    EXPECT_EQ(ads.admobUnits(format).size(), static_cast<std::size_t>(std::min(c.admobFailures + 1, 3)));
    EXPECT_EQ(ads.ironKit->requestCount(format), c.admobFailures >= 3 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Manager, WaterfallWalk,
                         ::testing::Values(WaterfallCase{Kind::Interstitial, 0, false, "AdMob", 0},
                                           WaterfallCase{Kind::Interstitial, 1, false, "AdMob", 1},
                                           WaterfallCase{Kind::Interstitial, 2, false, "AdMob", 2},
                                           WaterfallCase{Kind::Interstitial, 3, false, "IronSource", 3},
                                           WaterfallCase{Kind::Interstitial, 3, true, "none", 3},
                                           WaterfallCase{Kind::Rewarded, 0, false, "AdMob", 0},
                                           WaterfallCase{Kind::Rewarded, 2, false, "AdMob", 2},
                                           WaterfallCase{Kind::Rewarded, 3, false, "IronSource", 3},
                                           WaterfallCase{Kind::Rewarded, 3, true, "none", 3},
                                           WaterfallCase{Kind::Banner, 0, false, "AdMob", 0},
                                           WaterfallCase{Kind::Banner, 1, false, "AdMob", 1},
                                           WaterfallCase{Kind::Banner, 3, false, "IronSource", 3},
                                           WaterfallCase{Kind::Banner, 3, true, "none", 3}),
                         CaseName);

TEST(ZQAdsManager, StartsEachNetworkOnceAndAsksForFourAdvertsOneSecondIn) {
    engine::log::Capture log;
    adtest::AdsWorld ads;
    // The first frame starts both networks, while the adverts wait. Frames 2 to 10 must stay
    // without a request, and frame 11 sends all four.
    ads.step(1);
    EXPECT_EQ(ads.admobKit->startCalls(), 1);
    EXPECT_EQ(ads.ironKit->initCalls(), 1);
    EXPECT_TRUE(ads.ironKit->initialised(engine::ads::IronSourceAdUnit::Interstitial));
    ads.step(9);
    EXPECT_TRUE(ads.admobKit->loads().empty()) << "requests before one second had passed";
    ads.step(1);
    ASSERT_EQ(ads.admobKit->loads().size(), 4u);
    // The order of the loads is part of the check: rectangle, banner, interstitial, rewarded.
    EXPECT_EQ(ads.admobKit->loads()[0].format, AdFormat::Rectangle);
    EXPECT_EQ(ads.admobKit->loads()[1].format, AdFormat::Banner);
    EXPECT_EQ(ads.admobKit->loads()[2].format, AdFormat::Interstitial);
    EXPECT_EQ(ads.admobKit->loads()[3].format, AdFormat::Rewarded);
    ASSERT_TRUE(ads.manager->bannerImplements);
    // Three positions for AdMob and one for IronSource.
    EXPECT_EQ(ads.manager->bannerImplements->size(), 4u);
    EXPECT_TRUE(ads.manager->rectangleImplement.is(ads.admob));
    ads.step(1);
    EXPECT_TRUE(ads.admob->bannerLoaded);
    EXPECT_TRUE(ads.manager->IsRewardedAvailable());
    EXPECT_EQ(ads.manager->interstitialQueue.size(), 1u);
    EXPECT_TRUE(log.contains("ZQ LOG - Admob - Rectangle Loaded"));
}

TEST(ZQAdsManager, AdUnitCounterWrapsAndIsNeverReset) {
    engine::log::Capture log;
    adtest::AdsWorld ads;
    ads.admobKit->script(AdFormat::Interstitial, {Outcome::Fail, Outcome::Fail, Outcome::Fail});
    ads.startUp();
    ads.step(5);
    ASSERT_EQ(Holder(ads, Kind::Interstitial), "IronSource");
    EXPECT_EQ(ads.admob->interstitialIndex, 0);

    // An interstitial closing starts again at the top: AdMob's counter has wrapped to its first unit.
    ads.manager->InterstitialCompleted();
    // The third failure had already taken AdMob's counter from 2 back to 0, so this new walk asks
    // for inter-0 a second time.
    ads.step(2);
    EXPECT_EQ(Join(ads.admobUnits(AdFormat::Interstitial)), "inter-0 inter-1 inter-2 inter-0");
    EXPECT_EQ(log.count("ZQ LOG - Requesting Interstitial0"), 2);

    // A failure moves it on, and the next request from the top keeps that unit.
    ads.manager->interstitialQueue.clear();
    // Together with the emptied queue this undoes the load by hand. If the flag stayed set, the
    // adapter would count as loaded and would not be asked again.
    ads.admob->interstitialLoaded = false;
    ads.admobKit->script(AdFormat::Interstitial, {Outcome::Fail, Outcome::Load});
    ads.manager->ShowInterstitial();  // nothing queued: asks AdMob from the top
    // The request for inter-0 fails and moves the counter to 1, then inter-1 loads. That is the
    // advert the next show has to present.
    ads.step(3);
    EXPECT_EQ(ads.admob->interstitialIndex, 1);
    ads.manager->ShowInterstitial();
    ASSERT_TRUE(ads.admobKit->fullScreen());
    EXPECT_EQ(ads.admobKit->fullScreen()->adUnit, "inter-1");
    ads.closeEverything();
    // The close starts a request from the top of the waterfall. The manager's position goes back
    // to 0, but AdMob's own counter keeps the unit that loaded last.
    ads.step(2);
    EXPECT_EQ(ads.admobUnits(AdFormat::Interstitial).back(), "inter-1") << "the counter was reset";
}

TEST(ZQAdsManager, FirstChoiceAdvertsJumpTheQueue) {
    adtest::AdsWorld ads;
    ads.admobKit->script(AdFormat::Interstitial, {Outcome::Fail, Outcome::Fail, Outcome::Fail});
    ads.startUp();
    ads.step(5);
    ASSERT_EQ(Holder(ads, Kind::Interstitial), "IronSource");
    // Plays the part of a closing advert. The walk starts again at AdMob while IronSource's advert
    // is still waiting in the queue.
    ads.manager->InterstitialCompleted();
    ads.step(2);
    ASSERT_EQ(ads.manager->interstitialQueue.size(), 2u);
    // AdMob loaded later but stands in front, because it is the first choice of the waterfall.
    // IronSource's entry moves back and is kept for the next show.
    EXPECT_TRUE(ads.manager->interstitialQueue.front().is(ads.admob));
    ads.manager->ShowInterstitial();
    ASSERT_TRUE(ads.admobKit->fullScreen());
    EXPECT_FALSE(ads.ironKit->fullScreen());
    EXPECT_TRUE(ads.manager->interstitialQueue.front().is(ads.iron));
}

TEST(ZQAdsManager, InterstitialsAtLeastOneSecondOfGameTimeApart) {
    adtest::AdsWorld ads;
    ads.admobKit->script(AdFormat::Interstitial, {Outcome::Fail, Outcome::Fail, Outcome::Fail});
    ads.startUp();
    ads.step(5);
    ads.manager->InterstitialCompleted();
    ads.step(2);
    ASSERT_EQ(ads.manager->interstitialQueue.size(), 2u);

    ads.manager->ShowInterstitial();
    // Too soon after the first show, so it must not take the second entry off the queue. An entry
    // removed without being shown would be a lost advert.
    ads.manager->ShowInterstitial();  // the same frame
    EXPECT_EQ(ads.manager->interstitialQueue.size(), 1u);
    // Closed at once: game time stands still while an advert covers the screen.
    ASSERT_TRUE(ads.admobKit->closeFullScreen());
    // Whichever network's advert is next in line (the close asks AdMob for another).
    auto covered = [&] { return ads.admobKit->fullScreen() || ads.ironKit->fullScreen(); };
    // Five frames make 0.5 s of the required second. No frame passes during the scene load below,
    // so the second attempt is still too early as well.
    ads.step(5);
    ads.manager->ShowInterstitial();  // half a second later
    EXPECT_FALSE(covered());

    // The clock is the app's: a scene load does not restart it.
    ads.world.loadSceneNow("Other");
    ASSERT_EQ(ZQAdsManager::Instance(ads.world), ads.manager);
    ads.manager->ShowInterstitial();
    EXPECT_FALSE(covered());

    // Game time stands still while paused.
    ads.world.time().timeScale = 0.0f;
    // At a time scale of 0 these 20 frames add nothing to game time, although 2 s of frame time go
    // by. The 6 frames after the pause bring the total to 0.5 + 0.6 = 1.1 s.
    ads.step(20);
    ads.manager->ShowInterstitial();
    EXPECT_FALSE(covered());
    ads.world.time().timeScale = 1.0f;
    ads.step(6);
    ads.manager->ShowInterstitial();
    EXPECT_TRUE(covered());
}

TEST(ZQAdsManager, RewardRunsOnTheRewardEventOnceBeforeTheVideoCloses) {
    adtest::AdsWorld ads;
    ads.startUp();
    ads.step(1);
    int paid = 0;
    ads.manager->ShowRewarded([&] { ++paid; }, {});
    ASSERT_TRUE(ads.admobKit->fullScreen());
    // The count-down lasts 2 s. After 15 frames 1.5 s have passed and nothing may be paid, and 7
    // more frames make 2.2 s.
    ads.step(15);
    EXPECT_EQ(paid, 0) << "paid before the count-down ended";
    ads.step(7);
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(ads.admobKit->fullScreen()) << "the reward does not wait for the close";
    EXPECT_EQ(ads.admobUnits(AdFormat::Rewarded).size(), 2u) << "the next video is asked for on the reward";
    ads.closeEverything();
    ads.step(5);
    EXPECT_EQ(paid, 1);
    // The stored action is gone once it has run, so a later report finds nothing to pay.
    EXPECT_FALSE(ads.manager->onRewardedCompleted);
}

TEST(ZQAdsManager, VideoClosedBeforeItsRewardPaysNothing) {
    adtest::AdsWorld ads;
    ads.startUp();
    ads.step(1);
    int paid = 0;
    ads.manager->ShowRewarded([&] { ++paid; }, {});
    // The video is closed after 0.5 s of its 2 s. The 40 frames that follow last longer than the
    // whole count-down, so a reward still counting after the close would show up.
    ads.step(5);
    ads.closeEverything();
    ads.step(40);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(ads.manager->IsRewardedAvailable()) << "closing asked for the next video";
}

TEST(ZQAdsManager, NothingReadyRunsTheSecondActionAndAsksAgain) {
    adtest::AdsWorld ads;
    // With both networks silent, requests stay open until their 30 s time-out, so nothing is ready
    // when the show comes.
    ads.admobKit->setBehaviour(AdFormat::Rewarded, {1.0, 1, 0.0, AnswerMode::NeverAnswer});
    ads.ironKit->setBehaviour(AdFormat::Rewarded, {1.0, 1, 0.0, AnswerMode::NeverAnswer});
    ads.startUp();
    ads.step(2);
    int paid = 0, notAvailable = 0;
    ads.manager->ShowRewarded([&] { ++paid; }, [&] { ++notAvailable; });
    EXPECT_EQ(notAvailable, 1);
    EXPECT_FALSE(ads.manager->onRewardedCompleted) << "a reward is stored only for a video really shown";
    // A reward report with nothing pending only asks for the next video.
    ads.manager->RewardedCompleted(ads.admob);
    EXPECT_EQ(paid, 0);
}

// Whatever covers the screen, a rewarded show asked from under it takes nothing off the queue
// and leaves the watched video's reward in place.
struct CoverCase {
    const char* name;
    bool coverIsVideo;
};

class ShowUnderCover : public ::testing::TestWithParam<CoverCase> {};

TEST_P(ShowUnderCover, ARewardedShowFromUnderAnotherAdvertChangesNothing) {
    adtest::AdsWorld ads;
    ads.admobKit->script(AdFormat::Rewarded, {Outcome::Fail, Outcome::Fail, Outcome::Fail});
    ads.startUp();
    ads.step(5);
    ASSERT_EQ(Holder(ads, Kind::Rewarded), "IronSource");
    // Gives the queue two videos, AdMob's in front and IronSource's behind. The second one
    // matters, because without it a show from under the cover would have nothing to take.
    ads.manager->RewardedClosed(ads.iron);  // a closing video asks from the top again
    ads.step(2);
    ASSERT_EQ(ads.manager->rewardedQueue.size(), 2u);

    std::vector<std::string> paid;
    // A video as cover uses up AdMob's entry and leaves one. An interstitial comes from the other
    // queue, so both videos remain, which is why that branch sets 2.
    std::size_t queuedUnderCover = 1;
    if (GetParam().coverIsVideo) {
        ads.manager->ShowRewarded([&] { paid.push_back("watched"); }, {});
    } else {
        ASSERT_FALSE(ads.manager->interstitialQueue.empty());
        ads.manager->ShowInterstitial();
        queuedUnderCover = 2;
    }
    ASSERT_TRUE(ads.admobKit->fullScreen());
    // Must be turned away as a whole: no entry leaves the queue, and this action does not replace
    // the one stored for the video on screen.
    ads.manager->ShowRewarded([&] { paid.push_back("tapped under the cover"); }, {});
    EXPECT_EQ(ads.manager->rewardedQueue.size(), queuedUnderCover);
    // 3 s is enough for a covering video to reach its reward. Under an interstitial no reward is
    // due, so nothing may be paid at all.
    ads.step(30);
    if (GetParam().coverIsVideo)
        EXPECT_EQ(paid, std::vector<std::string>{"watched"});
    else
        EXPECT_TRUE(paid.empty());
    EXPECT_FALSE(ads.ironKit->fullScreen()) << "nothing was shown over the cover";
}

INSTANTIATE_TEST_SUITE_P(Manager, ShowUnderCover,
                         ::testing::Values(CoverCase{"RewardedVideo", true}, CoverCase{"Interstitial", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZQAdsManager, AShowWithNothingReadyKeepsTheShownVideosReward) {
    adtest::AdsWorld ads;
    ads.startUp();
    ads.step(1);
    std::vector<std::string> paid;
    ads.manager->ShowRewarded([&] { paid.push_back("watched"); }, {});
    // The single loaded video is already on screen and the queue is empty. Storing this action
    // anyway would make the running video pay the wrong one.
    ads.manager->ShowRewarded([&] { paid.push_back("nothing shown"); }, {});
    ads.step(30);
    EXPECT_EQ(paid, std::vector<std::string>{"watched"});
}

TEST(ZQAdsManager, RewardActionOfAScreenGoneWithItsSceneDoesNothing) {
    adtest::AdsWorld ads;
    auto& screen = ads.world.createObject("Screen_LevelWin").addComponent<ScreenStub>();
    ads.startUp();
    ads.step(1);
    int paid = 0;
    // AdsActionFor ties the action to the screen component. The video survives the scene load and
    // still reports its reward after 2 s, but by then the owner is gone and the action does
    // nothing.
    ads.manager->ShowRewarded(game::AdsActionFor(screen, [&] { ++paid; }), {});
    ads.world.loadSceneNow("Other");  // the screen goes while the video runs
    ads.step(30);
    EXPECT_EQ(paid, 0);
}

TEST(ZQAdsManager, RectangleAndBannerTakeTurns) {
    adtest::AdsWorld ads;
    ads.startUp();
    ads.step(1);
    // Writes one letter for each view on screen, R for the rectangle and B for the banner, so a
    // pair shown together would appear as two letters.
    auto onScreen = [&] {
        std::string out;
        for (const auto& b : ads.admobKit->banners()) out += b.format == AdFormat::Rectangle ? "R" : "B";
        return out;
    };
    EXPECT_EQ(onScreen(), "") << "loaded adverts wait for the manager";
    ads.manager->ShowBanner();
    EXPECT_EQ(onScreen(), "B");
    ads.manager->ShowRectangle();
    EXPECT_EQ(onScreen(), "R");
    ads.manager->HideRectangle();
    EXPECT_EQ(onScreen(), "") << "hiding the rectangle does not bring the banner back";
    ads.manager->ShowBanner();
    EXPECT_EQ(onScreen(), "B");
    ads.manager->ShowRectangle();
    ads.manager->ShowBanner();
    EXPECT_EQ(onScreen(), "B");
}

TEST(ZQAdsManager, BannerRequestedOnShowAndGoneForGoodAfterDestroy) {
    adtest::AdsWorld ads;
    // Just the first banner request is left without an answer. The one sent after the time-out
    // loads as usual.
    ads.admobKit->script(AdFormat::Banner, {Outcome::NoAnswer});
    ads.manager->ShowBanner();  // before the start: no waterfall yet, nothing happens
    EXPECT_TRUE(ads.admobKit->loads().empty());
    ads.startUp();
    ads.manager->ShowBanner();  // the banner request is already out
    EXPECT_EQ(ads.admobUnits(AdFormat::Banner).size(), 1u);
    // 310 frames are 31 s, past the 30 s time-out, with enough frames left for banner-1 to load.
    ads.step(310);  // the silent request times out and counts as a failure
    EXPECT_EQ(Join(ads.admobUnits(AdFormat::Banner)), "banner-0 banner-1");
    ASSERT_TRUE(ads.manager->bannerReadyImplement.is(ads.admob));
    ads.manager->ShowBanner();
    EXPECT_EQ(ads.admobKit->banners().size(), 1u);
    ads.manager->DestroyBanner();
    EXPECT_TRUE(ads.admobKit->banners().empty());
    // After the destroy a show neither brings a banner back nor asks for one, so the number of
    // requested units stays at two.
    ads.manager->ShowBanner();
    ads.step(2);
    EXPECT_TRUE(ads.admobKit->banners().empty());
    EXPECT_EQ(ads.admobUnits(AdFormat::Banner).size(), 2u) << "no request after a destroy";
}

TEST(ZQAdsManager, ABannerFailureOfTheReadyAdapterClearsIt) {
    adtest::AdsWorld ads;
    ads.startUp();
    ads.step(1);
    ASSERT_TRUE(ads.manager->bannerReadyImplement.is(ads.admob));
    // Makes the complete walk fail: three AdMob units and then IronSource. With one frame for each
    // answer, the six frames below are enough.
    ads.admobKit->script(AdFormat::Banner, {Outcome::Fail, Outcome::Fail, Outcome::Fail});
    ads.ironKit->script(AdFormat::Banner, {Outcome::Fail});
    // Asks the adapter directly, past the manager, so the ready banner is replaced while the
    // manager still points to its adapter.
    ads.admob->RequestBanner();
    ads.step(6);
    EXPECT_EQ(ads.admob->banner, nullptr) << "the destroyed view is still referenced";
    EXPECT_FALSE(ads.manager->bannerReadyImplement) << "the ready banner no longer exists";
    ads.manager->ShowBanner();  // so a show asks for a new one
    ads.step(2);
    // The scripted failures are used up, so the new request loads and AdMob becomes the ready
    // adapter again.
    EXPECT_TRUE(ads.manager->bannerReadyImplement.is(ads.admob));
}

// ---- the manager's own rules, with plain adapters

class ManagerRules : public ::testing::Test {
protected:
    engine::World world;
    ZQAdsManager* manager = nullptr;
    adtest::FakeAdapter* a = nullptr;
    adtest::FakeAdapter* a2 = nullptr;
    adtest::OtherFakeAdapter* b = nullptr;

    void SetUp() override {
        auto& o = world.createObject("Ads");
        manager = &o.addComponent<ZQAdsManager>();
        a = &o.addComponent<adtest::FakeAdapter>();
        a2 = &o.addComponent<adtest::FakeAdapter>();
        b = &o.addComponent<adtest::OtherFakeAdapter>();
        // The first adapter fills two positions, a2 is another object of the same class, and b
        // belongs to a different class. The lists are set by hand because these tests step no
        // frames, so the manager's start does not fill them.
        manager->interstitialImplements = ZQAdsManager::Waterfall{a, a, a2, b};
        manager->rewardedImplements = ZQAdsManager::Waterfall{a, a, a2, b};
        manager->bannerImplements = ZQAdsManager::Waterfall{};
    }
    void TearDown() override { world.clear(); }
};

TEST_F(ManagerRules, AdaptersAreComparedByTheirClass) {
    b->rewardedLoaded = true;
    manager->RewardedLoaded(b);  // another network than the first choice: it waits at the back
    a2->rewardedLoaded = true;
    manager->RewardedLoaded(a2);  // another object of the first choice's class: it goes in front
    ASSERT_EQ(manager->rewardedQueue.size(), 2u);
    EXPECT_TRUE(manager->rewardedQueue.front().is(a2));
    EXPECT_TRUE(manager->rewardedQueue.back().is(b));
    manager->RewardedLoaded(a2);  // a repeated report queues it once
    EXPECT_EQ(manager->rewardedQueue.size(), 2u);
}

// Orders of events in which the index has moved away from the network whose advert then loads.
// The advert must still reach the queue, or that network stays "loaded" for good and the kind is
// never asked for again.
struct LateLoadCase {
    const char* name;
    bool rewarded;
    bool fallbackAlreadyQueued;
};

// Takes the parameter through WithParamInterface, because the fixture already derives from the
// Test class and TestWithParam would bring that base in a second time.
class LateLoad : public ManagerRules, public ::testing::WithParamInterface<LateLoadCase> {};

TEST_P(LateLoad, ALoadedAdvertAlwaysEndsInTheQueue) {
    const LateLoadCase& c = GetParam();
    // The return type is spelled out as a reference so that the test can set the chosen flag
    // through the call. Without it the lambda would return a copy.
    auto requested = [&](adtest::FakeAdapter* x) -> bool& {
        return c.rewarded ? x->rewardedRequested : x->interstitialRequested;
    };
    auto loaded = [&](adtest::FakeAdapter* x) -> bool& {
        return c.rewarded ? x->rewardedLoaded : x->interstitialLoaded;
    };
    auto loadedReport = [&](adtest::FakeAdapter* x) {
        c.rewarded ? manager->RewardedLoaded(x) : manager->InterstitialLoaded(x);
    };
    auto failedReport = [&](adtest::FakeAdapter* x) {
        c.rewarded ? manager->RewardedFailed(x) : manager->InterstitialLoadFailed(x);
    };
    auto& queue = c.rewarded ? manager->rewardedQueue : manager->interstitialQueue;
    int& index = c.rewarded ? manager->rewardedIndex : manager->interstitialIndex;

    if (c.fallbackAlreadyQueued) {
        // Puts the index on b's position, as it would be after a walk that ended there, so that
        // b's report is an ordinary load.
        index = 3;
        loaded(b) = true;
        loadedReport(b);
        ASSERT_EQ(queue.size(), 1u);
    }
    // The first network has requests out at the top; a failure of the last one's request steps
    // the index over them.
    index = 0;
    // Occupies positions 0 to 2, since a fills the first two and a2 the third. The failure
    // reported for b then skips all of them and ends at 3, the one position free to ask.
    requested(a) = true;
    requested(a2) = true;
    loaded(b) = false;
    failedReport(b);
    EXPECT_EQ(index, 3);
    // Now the first network's advert loads.
    requested(a) = false;
    loaded(a) = true;
    // The index stands at 3 while the advert belongs to position 0. The report has to be judged by
    // the adapter that sends it, not by the adapter at the index.
    loadedReport(a);
    ASSERT_FALSE(queue.empty());
    EXPECT_TRUE(queue.front().is(a)) << "the first choice goes in front";
    if (c.rewarded)
        manager->ShowRewarded({}, {});
    else
        manager->ShowInterstitial();
    EXPECT_EQ(c.rewarded ? a->rewardedShows : a->interstitialShows, 1);
}

INSTANTIATE_TEST_SUITE_P(Manager, LateLoad,
                         ::testing::Values(LateLoadCase{"Interstitial", false, false},
                                           LateLoadCase{"Rewarded", true, false},
                                           LateLoadCase{"InterstitialBehindAFallback", false, true},
                                           LateLoadCase{"RewardedBehindAFallback", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManagerRules, WaterfallIndexStaysWithinTheList) {
    // The first three reports move the index to 1, 2 and 3 and ask a, a2 and b once each. The
    // other seven find the end of the list and change nothing.
    for (int i = 0; i < 10; ++i) manager->InterstitialLoadFailed(a);
    EXPECT_EQ(manager->interstitialIndex, 3);
    EXPECT_EQ(a->interstitialRequests, 1);
    EXPECT_EQ(a2->interstitialRequests, 1);
    EXPECT_EQ(b->interstitialRequests, 1);
    // A late loaded report from the last network still finds a valid position.
    b->interstitialRequested = false;
    // Sets the flags the way an adapter would after a load, before the report is made.
    b->interstitialLoaded = true;
    manager->InterstitialLoaded(b);
    EXPECT_EQ(manager->interstitialQueue.size(), 1u);
}

TEST_F(ManagerRules, WaterfallIndexIsThePositionActuallyAsked) {
    a->interstitialRequested = true;  // position 0 and 1 are busy
    // From index 0 the next position is 1, which holds the busy a and is passed over. Position 2
    // is asked, and the index has to name that one and not the position first tried.
    manager->InterstitialLoadFailed(b);
    EXPECT_EQ(manager->interstitialIndex, 2);
    EXPECT_EQ(a2->interstitialRequests, 1);
    a2->interstitialLoaded = true;
    manager->InterstitialLoaded(a2);
    EXPECT_EQ(manager->interstitialQueue.size(), 1u);
}

TEST_F(ManagerRules, AFailureReportDropsThatAdaptersQueueEntry) {
    manager->interstitialIndex = 3;
    b->interstitialLoaded = true;
    manager->InterstitialLoaded(b);
    ASSERT_EQ(manager->interstitialQueue.size(), 1u);
    b->interstitialLoaded = false;
    // The entry points to an adapter that no longer has an advert, so the failure report has to
    // remove it as well as move the walk on.
    manager->InterstitialLoadFailed(b);
    EXPECT_TRUE(manager->interstitialQueue.empty());
}

TEST_F(ManagerRules, StaleEntriesAreSkippedAndAnEmptyQueueRequests) {
    manager->interstitialIndex = 3;
    b->interstitialLoaded = true;
    manager->InterstitialLoaded(b);
    b->interstitialLoaded = false;  // a close cleared the adapter's flags
    manager->ShowInterstitial();
    EXPECT_EQ(b->interstitialShows, 0);
    EXPECT_EQ(a->interstitialRequests, 1) << "acts as for an empty queue";
    // The new walk starts at the top, so the index goes from 3 back to 0, and a is the adapter
    // asked.
    EXPECT_EQ(manager->interstitialIndex, 0);

    manager->rewardedIndex = 3;
    b->rewardedLoaded = true;
    manager->RewardedLoaded(b);
    EXPECT_TRUE(manager->IsRewardedAvailable());
    b->rewardedLoaded = false;  // withdrawn by the network
    // Availability looks at the adapter's present state. An entry in the queue is not enough once
    // its flag has been cleared.
    EXPECT_FALSE(manager->IsRewardedAvailable());
    int notAvailable = 0;
    manager->ShowRewarded([] {}, [&] { ++notAvailable; });
    EXPECT_EQ(b->rewardedShows, 0);
    EXPECT_EQ(notAvailable, 1);
}

TEST_F(ManagerRules, TheShownEntryLeavesTheQueueBeforeTheShow) {
    a2->interstitialLoaded = true;
    manager->InterstitialLoaded(a2);
    // While a2 shows, a reports a load that goes to the front of the queue.
    a2->duringShowInterstitial = [&] {
        // Runs inside a2's show call, while ShowInterstitial is still at work, and places a at the
        // front of the queue.
        a->interstitialLoaded = true;
        manager->InterstitialLoaded(a);
    };
    manager->ShowInterstitial();
    EXPECT_EQ(a2->interstitialShows, 1);
    // If the shown entry were removed after the show, removing the front would take a's new entry
    // away and leave a2's used one behind.
    ASSERT_EQ(manager->interstitialQueue.size(), 1u);
    EXPECT_TRUE(manager->interstitialQueue.front().is(a));
}

TEST_F(ManagerRules, ARepeatedOrReentrantRewardReportPaysOnce) {
    a->rewardedLoaded = true;
    manager->RewardedLoaded(a);
    int paid = 0;
    manager->ShowRewarded(
        [&] {
            ++paid;
            // The stored action has to be taken out of the manager before it is called. Otherwise
            // this nested report would find it again and pay without end.
            manager->RewardedCompleted(a);  // re-entrant report from inside the reward
        },
        {});
    manager->RewardedCompleted(a);
    manager->RewardedCompleted(a);
    EXPECT_EQ(paid, 1);
}

TEST(ZQAdsManagerInstance, ADuplicateDestroysItselfBeforeStartingOrSubscribing) {
    adtest::AdsWorld ads;
    ads.step(1);
    // Read after the first frame, when the live adapters have subscribed, so any subscription by
    // the copy would raise the number.
    const std::size_t subscribers = ads.ironKit->events().subscriberCount();
    EXPECT_GT(subscribers, 0u);
    // A weak reference that turns empty when its object is destroyed, so the test can ask about
    // the copy without touching a dead object.
    engine::Ref<engine::SceneObject> copy;
    ads.world.instantiate([&](engine::World& w) {
        auto& o = w.createObject("ZQAdsManager");
        o.addComponent<ZQAdsManager>();
        o.addComponent<game::ZQAdmobImplementation>();
        o.addComponent<game::ZQIronSourceImplementation>();
        copy.reset(&o);
    });
    EXPECT_FALSE(copy) << "the copy's object is destroyed";
    EXPECT_EQ(ZQAdsManager::Instance(ads.world), ads.manager);
    EXPECT_EQ(ads.ironKit->events().subscriberCount(), subscribers);
    // 3 s is well past the second a manager waits before its requests, so a copy still alive would
    // have started the networks and asked for adverts of its own.
    ads.step(30);
    EXPECT_EQ(ads.admobKit->startCalls(), 1);
    EXPECT_EQ(ads.ironKit->initCalls(), 1) << "only the live manager started the network";
    EXPECT_EQ(ads.admobUnits(AdFormat::Interstitial).size(), 1u);
}

TEST(ZQAdsManagerInstance, SurvivesSceneLoads) {
    adtest::AdsWorld ads;
    ads.startUp();
    ads.world.loadSceneNow("Other");
    ads.world.loadSceneNow("Other");
    // The requests were still unanswered when the scenes changed. Their answers come in during
    // these two frames and have to reach the same manager.
    ads.step(2);
    EXPECT_EQ(ZQAdsManager::Instance(ads.world), ads.manager);
    EXPECT_EQ(ads.manager->interstitialQueue.size(), 1u);
}

// ---- the kits' faults never leave the manager stuck nor pay twice

struct FaultCase {
    const char* name;
    AnswerMode mode;
};

class KitFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(KitFaults, ManagerRecoversAndPaysOncePerWatchedVideo) {
    adtest::AdsWorld ads;
    // Gives all kinds of adverts on both kits the same fault, so no network is left to hide the
    // trouble of the other.
    ads.admobKit->setBehaviour({1.0, 1, 0.0, GetParam().mode});
    ads.ironKit->setBehaviour({1.0, 1, 0.0, GetParam().mode});
    ads.admobKit->setRewardedCountdown(1.0);
    ads.ironKit->setRewardedCountdown(1.0);
    ads.startUp();

    // Two minutes of play with a player who asks for videos and closes whatever shows.
    int paid = 0, asked = 0, shown = 0;
    // One round is 5 frames of 0.2 s, so 130 rounds make 130 s. The player asks every 10 s and
    // closes 5 s later, which leaves the count-down of 1 s time to finish.
    for (int second = 0; second < 130; ++second) {
        if (second % 10 == 0) {
            // Remembers whether a cover was already up, so that shown counts just the rounds in
            // which an advert newly appeared.
            bool before = ads.admobKit->fullScreen() || ads.ironKit->fullScreen();
            ads.manager->ShowRewarded([&] { ++paid; }, {});
            ads.manager->ShowInterstitial();
            ++asked;
            if (!before && (ads.admobKit->fullScreen() || ads.ironKit->fullScreen())) ++shown;
        }
        ads.step(5, 0.2f);
        if (second % 10 == 5) ads.closeEverything();
    }
    // Interstitials count in shown too, so this is an upper bound. A reward paid twice for one
    // video can push paid above it.
    EXPECT_LE(paid, shown);
    // Doubled answers still deliver videos, so some rewards must be paid. In the other two modes
    // no video ever loads, and a single reward would be wrong.
    if (GetParam().mode == AnswerMode::AnswerTwice) {
        EXPECT_GT(paid, 0);
    } else {
        EXPECT_EQ(paid, 0);
    }

    // Once the networks answer again, the player's next asks bring adverts back (a silent
    // request first has to run into its time-out).
    ads.admobKit->setBehaviour({});
    ads.ironKit->setBehaviour({});
    bool interstitialSeen = false;
    // Up to 60 rounds of 1 s are twice the 30 s time-out, so a request left open from the silent
    // phase can expire and a new walk can load. The loop ends with the first advert seen.
    for (int second = 0; second < 60 && !interstitialSeen; ++second) {
        ads.closeEverything();
        ads.step(5, 0.2f);
        ads.manager->ShowInterstitial();
        interstitialSeen = ads.admobKit->fullScreen() || ads.ironKit->fullScreen();
    }
    EXPECT_TRUE(interstitialSeen);
    ads.closeEverything();
    ads.step(5);
    int later = 0;
    for (int second = 0; second < 60 && later == 0; ++second) {
        // Asks just while the screen is free, so each attempt is a real request or a real show.
        // The loop ends once the reward has been paid.
        if (!ads.admobKit->fullScreen() && !ads.ironKit->fullScreen()) ads.manager->ShowRewarded([&] { ++later; }, {});
        ads.step(5, 0.2f);
    }
    ads.closeEverything();
    ads.step(5);
    EXPECT_EQ(later, 1);
}

INSTANTIATE_TEST_SUITE_P(Manager, KitFaults,
                         ::testing::Values(FaultCase{"NeverAnswer", AnswerMode::NeverAnswer},
                                           FaultCase{"FailAll", AnswerMode::FailAll},
                                           FaultCase{"AnswerTwice", AnswerMode::AnswerTwice}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZQAdsManagerFaults, DoubledAnswersQueueOnceAndPayOnce) {
    adtest::AdsWorld ads;
    ads.admobKit->setBehaviour({1.0, 1, 0.0, AnswerMode::AnswerTwice});
    ads.startUp();
    ads.step(3);
    // Each load is reported twice by the kit, yet each queue holds its adapter once. A second
    // entry would point to an advert that the first show uses up.
    EXPECT_EQ(ads.manager->interstitialQueue.size(), 1u);
    EXPECT_EQ(ads.manager->rewardedQueue.size(), 1u);
    int paid = 0;
    ads.manager->ShowRewarded([&] { ++paid; }, {});
    // 2.5 s covers the 2 s count-down, so the doubled reward report has arrived before the close,
    // and that close is reported after it.
    ads.step(25);
    ads.closeEverything();
    ads.step(5);
    EXPECT_EQ(paid, 1);
}

// The settings switch the shortcut on, as a developer's ads.json would: only a build with the ad
// debugging option may pay without an advert.
TEST(ZQAdsManagerBuild, TheRewardShortcutOfTheSettingsPaysOnlyInTheDebugBuild) {
    testsupport::TempDir content;
    nlohmann::json settings;
    std::ifstream(testsupport::sourceDir() / "content/ads.json") >> settings;
    settings["debug"]["rewardShortcut"] = true;
    // The temporary stream closes at the end of this statement, so the complete file is on disk
    // before CreateAdsManager reads it.
    std::ofstream(content.path() / "ads.json") << settings.dump();
    engine::World world;
    auto ctx = std::make_shared<game::GameContext>();
    ctx->contentDir = content.path();
    world.setService(ctx);
    ZQAdsManager* manager = game::CreateAdsManager(world);
    ASSERT_NE(manager, nullptr);
    int paid = 0;
    // No frame has run, so no advert can have loaded. Any payment at this point has to come from
    // the shortcut.
    manager->ShowRewarded([&] { ++paid; }, {});
#ifdef TANKER_DEBUG_ADS
    EXPECT_EQ(paid, 1);
#else
    EXPECT_EQ(paid, 0) << "the default build has no reward shortcut, whatever the settings say";
#endif
    world.clear();
}

#ifndef TANKER_DEBUG_ADS
TEST(ZQAdsManagerBuild, NoRewardShortcutInTheDefaultBuild) {
    adtest::AdsWorld ads;
    int paid = 0;
    // The waterfalls are not filled before the first frame, so there is no video to show and the
    // reward must stay unpaid.
    ads.manager->ShowRewarded([&] { ++paid; }, {});
    EXPECT_EQ(paid, 0);
}
#else
TEST(ZQAdsManagerBuild, RewardShortcutPaysAtOnceWhenSwitchedOn) {
    adtest::AdsWorld ads;
    // Switches the shortcut on at the manager itself, without a settings file, so this checks the
    // payment apart from the reading of the option.
    ads.manager->editorRewardShortcut = true;
    int paid = 0;
    ads.manager->ShowRewarded([&] { ++paid; }, {});
    EXPECT_EQ(paid, 1);
}
#endif

}  // namespace
