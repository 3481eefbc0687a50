#pragma once
// A world with both ad sandboxes and the ads object, set up from settings written here (distinct
// ad unit names, answers one frame after each request, a two-second rewarded count-down).

#include "engine/core/World.h"
#include "engine/platform/ads/AdMobSandbox.h"
#include "engine/platform/ads/IronSourceSandbox.h"
#include "game/ads/AdsSettings.h"
#include "game/ads/ZQAdmobImplementation.h"
#include "game/ads/ZQAdsManager.h"
#include "game/ads/ZQIronSourceImplementation.h"

#include <memory>
#include <string>
#include <vector>

namespace adtest {

inline game::AdsSettings TestSettings() {
    game::AdsSettings s;
    s.admobAndroid.bannerIds = {"banner-0", "banner-1", "banner-2"};
    s.admobAndroid.bannerType = game::ZQAdmobImplementation::BannerType::Normal;
    s.admobAndroid.rectangleId = "rect";
    s.admobAndroid.interstitialIds = {"inter-0", "inter-1", "inter-2"};
    s.admobAndroid.rewardedIds = {"reward-0", "reward-1", "reward-2"};
    s.testDeviceIds = {"AAAAAAAA-0000-0000-0000-000000000001", "bbbbbbbb-0000-0000-0000-000000000002"};
    s.ironSourceAppKeyAndroid = "test-key";
    s.requestTimeoutSeconds = 30.0f;
    s.sandbox.latencyFrames = 1;
    s.sandbox.latencySeconds = 0.0;
    s.sandbox.rewardedCountdownSeconds = 2.0;
    s.sandbox.displayScale = 2.75f;
    return s;
}

class AdsWorld {
public:
    explicit AdsWorld(const game::AdsSettings& settings = TestSettings()) {
        admobKit = std::make_shared<engine::ads::AdMobSandbox>();
        ironKit = std::make_shared<engine::ads::IronSourceSandbox>();
        world.setService(admobKit);
        world.setService(ironKit);
        world.addSystem(*admobKit);
        world.addSystem(*ironKit);
        game::ApplySandboxSettings(settings, *admobKit, *ironKit);
        world.registerScene("Other", [](engine::World& w) { w.createObject("SceneContent"); });
        world.instantiate([&](engine::World& w) {
            object = &w.createObject("ZQAdsManager");
            manager = &object->addComponent<game::ZQAdsManager>();
            admob = &object->addComponent<game::ZQAdmobImplementation>();
            iron = &object->addComponent<game::ZQIronSourceImplementation>();
            game::ApplyAdsSettings(settings, *admob, *iron);
        });
    }
    ~AdsWorld() { world.clear(); }
    AdsWorld(const AdsWorld&) = delete;
    AdsWorld& operator=(const AdsWorld&) = delete;

    void step(int frames = 1, float seconds = 0.1f) {
        for (int i = 0; i < frames; ++i) world.step(seconds);
    }
    // Up to the frame the first requests go out (one second after the first frame), unanswered.
    void startUp() { step(11); }

    // Ad units the AdMob sandbox was asked to load for one format, in order.
    std::vector<std::string> admobUnits(engine::ads::AdFormat format) const {
        std::vector<std::string> out;
        for (const auto& r : admobKit->loads())
            if (r.format == format) out.push_back(r.adUnitId);
        return out;
    }
    void closeEverything() {
        admobKit->closeFullScreen();
        ironKit->closeFullScreen();
    }

    engine::World world;
    std::shared_ptr<engine::ads::AdMobSandbox> admobKit;
    std::shared_ptr<engine::ads::IronSourceSandbox> ironKit;
    engine::SceneObject* object = nullptr;
    game::ZQAdsManager* manager = nullptr;
    game::ZQAdmobImplementation* admob = nullptr;
    game::ZQIronSourceImplementation* iron = nullptr;
};

}  // namespace adtest
