// The install helper: one ads object with both adapters and the two sandboxes, from the
// content folder; the run of the first seconds as the headless binary would see it.

#include "game/ads/CreateAdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/ads/AdMobSandbox.h"
#include "engine/platform/ads/IronSourceSandbox.h"
#include "game/ads/ZQAdmobImplementation.h"
#include "game/ads/ZQAdsManager.h"
#include "game/ads/ZQIronSourceImplementation.h"
#include "game/data/GameContext.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using game::ZQAdsManager;

// Builds the ads object through CreateAdsManager in a bare world and runs it at 60 frames a
// second, without the test settings the adapter tests use. The first two tests let a scene builder
// call the helper and check the log, the adapters, and that a second load of the scene adds
// nothing. The last one calls it directly with a content folder that has no ads.json. Each test
// clears its world at the end, while the objects it looked at are still in scope.
TEST(CreateAdsManager, TheFirstSecondsLogTheStartAndTheFourFilledRequests) {
    engine::World world;
    world.registerScene("MainMenu", [](engine::World& w) { game::CreateAdsManager(w); });
    engine::log::Capture log;
    world.loadSceneNow("MainMenu");
    ZQAdsManager* manager = ZQAdsManager::Instance(world);
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(manager->object().getComponent<game::ZQAdmobImplementation>(), nullptr);
    EXPECT_NE(manager->object().getComponent<game::ZQIronSourceImplementation>(), nullptr);

    // 59 frames of 1/60 s make about 0.98 s, just short of the second after which the requests go
    // out. The next loop continues to frame 200, about 3.3 s, which leaves time for the answers.
    for (int i = 0; i < 59; ++i) world.step(1.0f / 60);
    EXPECT_TRUE(log.contains("AdMob sandbox started"));
    EXPECT_TRUE(log.contains("IronSource sandbox started for banner, interstitial"));
    EXPECT_FALSE(log.contains("ZQ LOG")) << "requests before one second";
    for (int i = 59; i < 200; ++i) world.step(1.0f / 60);
    for (const char* line :
         {"ZQ LOG - Admob - Request Rectangle", "ZQ LOG Admob - Rectangle Requested", "ZQ LOG - Admob - RequestBanner",
          "ZQ LOG - Requesting Banner0", "ZQ LOG Admob - Banner Requested", "ZQ LOG Admob - RequestInterstitial",
          "ZQ LOG - Requesting Interstitial0", "ZQ LOG Admob - Interstitial Requested", "ZQ LOG Admob - RequestVideoAd",
          "ZQ LOG - Requesting Rewarded0", "ZQ LOG Admob - VideoAdRequested", "ZQ LOG - Admob - Rectangle Loaded",
          "ZQ LOG - Admob - Banner Loaded", "ZQ LOG Admob - OnInterstitialLoaded",
          "ZQ LOG Admob - OnRewardedVideoLoaded"})
        EXPECT_EQ(log.count(line), 1) << line;
    EXPECT_FALSE(log.contains("ads.json")) << "the shipped settings have a problem";
    EXPECT_TRUE(manager->IsRewardedAvailable());
    world.clear();
}

TEST(CreateAdsManager, OneManagerAndOneSetOfKitsPerWorld) {
    engine::World world;
    world.registerScene("MainMenu", [](engine::World& w) { game::CreateAdsManager(w); });
    world.loadSceneNow("MainMenu");
    auto* kit = world.service<engine::ads::AdMobSandbox>();
    ZQAdsManager* first = ZQAdsManager::Instance(world);
    // The second load runs the scene builder again while the first manager is still alive, so the
    // helper has to hand back that manager and keep the kit already registered in the world.
    world.loadSceneNow("MainMenu");
    EXPECT_EQ(game::CreateAdsManager(world), first);
    EXPECT_EQ(ZQAdsManager::Instance(world), first);
    EXPECT_EQ(world.service<engine::ads::AdMobSandbox>(), kit);
    int managers = 0;
    // Adds a bool for each object, so the sum is the number of objects that carry a manager.
    for (auto* o : world.objects()) managers += o->getComponent<ZQAdsManager>() != nullptr;
    EXPECT_EQ(managers, 1);
    // A second adapter left subscribed to the same events would raise this count, even if its
    // manager were gone.
    EXPECT_EQ(world.service<engine::ads::IronSourceSandbox>()->events().subscriberCount(), 16u);
    world.clear();
}

TEST(CreateAdsManager, WithoutItsSettingsFileAdvertsFailButNothingBreaks) {
    testsupport::TempDir content;
    engine::World world;
    auto ctx = std::make_shared<game::GameContext>();
    ctx->contentDir = content.path();
    // The context has to be registered before the helper runs, because its content folder is where
    // the helper looks for ads.json.
    world.setService(ctx);
    engine::log::Capture log;
    ZQAdsManager* manager = game::CreateAdsManager(world);
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(log.contains("ads.json: cannot be read"));
    for (int i = 0; i < 200; ++i) world.step(1.0f / 60);
    // Each of the three AdMob positions fails once, then the waterfall reaches IronSource, which
    // fails as well. The queue therefore stays empty and the walk ends.
    EXPECT_EQ(log.count("ZQ LOG Admob - OnInterstitialFailedLoading"), 3);
    EXPECT_TRUE(log.contains("IronSource Interstitial Failed"));
    EXPECT_TRUE(manager->interstitialQueue.empty());
    int paid = 0;
    // No second action is given, so the manager also has to cope with an empty function when
    // nothing is ready. The 100 frames after it would reveal a reward paid late.
    manager->ShowRewarded([&] { ++paid; }, {});
    for (int i = 0; i < 100; ++i) world.step(1.0f / 60);
    EXPECT_EQ(paid, 0);
    world.clear();
}

}  // namespace
