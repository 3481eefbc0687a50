#pragma once
// The one place the game goes to for adverts. Screens ask it to show or hide the banner or the
// rectangle, to show an interstitial, or to show a rewarded video with an action to run when the
// reward is earned. Behind that it keeps a waterfall of adapters per kind (the AdMob adapter
// three times, for its three ad units, then the IronSource adapter), walks down it when a
// network fails, and queues loaded interstitials and rewarded videos until a screen asks.
//
// App-wide: it lives on one object with both adapters, kept across scene loads; a second copy
// destroys its object before anything starts. CreateAdsManager (CreateAdsManager.h) builds it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ads/AdsAction.h"
#include "game/ads/ZQAdsImplement.h"
#include "game/data/Singleton.h"

#include <deque>
#include <optional>
#include <vector>

namespace game {

class ZQAdsManager : public engine::Component {
public:
    using AdsAction = game::AdsAction;
    using Waterfall = std::vector<engine::Ref<ZQAdsImplement>>;
    using Queue = std::deque<engine::Ref<ZQAdsImplement>>;

    static ZQAdsManager* Instance(const engine::World& world) { return instance_.get(world); }

    // Waterfalls, built at the network start when absent (a scene may set its own); the index is
    // the position last asked for an advert.
    std::optional<Waterfall> interstitialImplements;
    int interstitialIndex = 0;
    Queue interstitialQueue;
    std::optional<Waterfall> rewardedImplements;
    int rewardedIndex = 0;
    Queue rewardedQueue;
    std::optional<Waterfall> bannerImplements;
    int bannerIndex = 0;
    engine::Ref<ZQAdsImplement> bannerReadyImplement;
    engine::Ref<ZQAdsImplement> rectangleImplement;
    AdsAction onRewardedCompleted;     // the reward of the rewarded video on screen
    AdsAction onRewardedNotAvailable;  // run when a rewarded show finds nothing ready
    // Game time of the last interstitial shown, on the app's clock (scaled seconds since the
    // app started; it does not restart with a scene and stands still while paused).
    float timeInterstitialShown = -1.0f;
#ifdef TANKER_DEBUG_ADS
    // Development shortcut: a rewarded show pays at once, with no advert.
    bool editorRewardShortcut = false;
#endif

    // What screens call.
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void ShowRectangle();
    void HideRectangle();
    void DestroyRectangle();
    void ShowInterstitial();
    void ShowRewarded(AdsAction rewardedCompleted, AdsAction rewardedNotAvailable);
    bool IsRewardedAvailable() const;

    // What the adapters report.
    void BannerLoaded(ZQAdsImplement* implement);
    void BannerLoadFailed(ZQAdsImplement* implement);
    void InterstitialLoaded(ZQAdsImplement* implement);
    void InterstitialLoadFailed(ZQAdsImplement* implement);
    void InterstitialCompleted();
    void RewardedLoaded(ZQAdsImplement* implement);
    void RewardedFailed(ZQAdsImplement* implement);
    void RewardedCompleted(ZQAdsImplement* implement);
    void RewardedClosed(ZQAdsImplement* implement);

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    enum class Kind { Banner, Interstitial, Rewarded };
    struct KindState {
        std::optional<Waterfall>& implements;
        int& index;
        Queue* queue;  // none for banners
    };
    KindState State(Kind kind);
    static bool IsRequested(const ZQAdsImplement& a, Kind kind);
    static bool IsLoaded(const ZQAdsImplement& a, Kind kind);
    static void Request(ZQAdsImplement& a, Kind kind);

    engine::Routine StartUp();
    engine::Routine FirstRequests();
    void NetworkStart();
    void InternalRequest(Kind kind);
    void WaterfallStep(Kind kind, ZQAdsImplement* reporter);
    void Enqueue(Kind kind, ZQAdsImplement* implement);
    // Entries whose adapter no longer holds a loaded advert (withdrawn, or cleared by a close).
    void DropStale(Kind kind);
    bool FullScreenShowing() const;
    float GameTime() const;

    static constexpr InstanceSlot<ZQAdsManager> instance_{};
};

}  // namespace game
