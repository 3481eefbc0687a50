/*
 * Reads content/ads.json and turns it into world services and one scene object. Both entry points
 * go through the same kit installation, which reuses what the world already holds. Creating the
 * manager goes further: it builds the object and applies the settings to the adapters inside the
 * instantiate callback. With a live manager the file is not read at all.
 */
#include "game/ads/CreateAdsManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/ads/StripLayout.h"
#include "game/ads/AdsSettings.h"
#include "game/ads/ZQAdmobImplementation.h"
#include "game/ads/ZQAdsManager.h"
#include "game/ads/ZQIronSourceImplementation.h"
#include "game/data/GameContext.h"

namespace game {
namespace {

AdsSettingsLoad LoadSettings(engine::World& world) { return LoadAdsSettings(Context(world).contentDir / "ads.json"); }

template <class Kit>
Kit& EnsureKit(engine::World& world) {
    // A second call finds the service here, so the kit is neither replaced nor added to the frame
    // twice.
    if (Kit* kit = world.service<Kit>()) return *kit;
    auto kit = std::make_shared<Kit>();
    world.setService<Kit>(kit);
    world.addSystem(*kit);  // the world keeps the service as long as it runs frames
    return *kit;
}

void InstallKits(engine::World& world, const AdsSettings& settings) {
    // Has to be worked out before EnsureKit fills the gaps, after which both services would be
    // found. If just one was missing, the settings still go to both.
    const bool fresh = !world.service<engine::ads::AdMobSandbox>() || !world.service<engine::ads::IronSourceSandbox>();
    auto& admob = EnsureKit<engine::ads::AdMobSandbox>(world);
    auto& ironSource = EnsureKit<engine::ads::IronSourceSandbox>(world);
    if (fresh) ApplySandboxSettings(settings, admob, ironSource);
    // The widgets keep clear of the banner strips along the screen's edges.
    if (!world.service<engine::ads::BannerBands>()) {
        auto bands =
            std::make_shared<engine::ads::BannerBands>(std::vector<engine::ads::AdSandbox*>{&admob, &ironSource});
        world.setService<engine::ads::BannerBands>(bands);
        world.addSystem(*bands);
    }
}

}  // namespace

void InstallAdSandboxes(engine::World& world) { InstallKits(world, LoadSettings(world).settings); }

ZQAdsManager* CreateAdsManager(engine::World& world) {
    if (ZQAdsManager* live = ZQAdsManager::Instance(world)) return live;

    AdsSettingsLoad load = LoadSettings(world);
    InstallKits(world, load.settings);

    engine::Ref<ZQAdsManager> made;
    world.instantiate([&](engine::World& w) {
        engine::SceneObject& o = w.createObject("ZQAdsManager");
        // The manager first: a duplicate destroys its object before the adapters start anything.
        auto& manager = o.addComponent<ZQAdsManager>();
        auto& admob = o.addComponent<ZQAdmobImplementation>();
        auto& ironSource = o.addComponent<ZQIronSourceImplementation>();
        ApplyAdsSettings(load.settings, admob, ironSource);
#ifdef TANKER_DEBUG_ADS
        manager.editorRewardShortcut = load.settings.debugRewardShortcut;
#endif
        made.reset(&manager);
    });
    // Asked again because the object just made may be a duplicate; the registered manager takes
    // precedence over it.
    if (ZQAdsManager* live = ZQAdsManager::Instance(world)) return live;
    return made.get();
}

}  // namespace game
