#pragma once
// A sandbox of the AdMob network for desktop runs and tests. It offers what the game's AdMob
// adapter uses: start with a completion, the global request configuration (test devices), ad
// requests, banner views with a size and a position (also the medium rectangle), the anchored
// adaptive size, the display scale, interstitials and rewarded adverts with their loaded,
// failed, shown, closed and reward-earned events. Every event comes from the frame loop on a
// later frame (see AdSandbox).
//
// The advert objects are owned by the caller; destroying one (or letting it go) takes it off the
// screen and drops its pending events. Each object has one handler per event, set by its owner.

#include "engine/platform/ads/AdSandbox.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::ads {

enum class AdMobPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
ScreenAnchor anchorOf(AdMobPosition position);

struct AdMobSize {
    int width = 0;   // points; ignored for full-width sizes
    int height = 0;  // points
    bool fullWidth = false;
    bool mediumRectangle = false;

    static AdMobSize standard() { return {320, 50, false, false}; }
    static AdMobSize smart() { return {0, 50, true, false}; }
    static AdMobSize rectangle() { return {300, 250, false, true}; }
    bool valid() const { return height > 0 && (fullWidth || width > 0); }
    bool operator==(const AdMobSize&) const = default;
};

struct AdMobRequestConfiguration {
    std::vector<std::string> testDeviceIds;
};

// Targeting of one request; the game sends it empty.
struct AdMobAdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};

struct AdMobReward {
    std::string type = "reward";
    double amount = 1.0;
};

class AdMobSandbox;
class AdMobBannerView;
class AdMobInterstitial;
class AdMobRewardedAd;

// Only the kit makes advert objects.
class AdMobKey {
    friend class AdMobSandbox;
    AdMobKey() = default;
};

class AdMobSandbox : public AdSandbox {
public:
    AdMobSandbox();

    // Starts the network; the completion runs on a later frame.
    void start(std::function<void()> onComplete);
    bool started() const { return started_; }
    int startCalls() const { return startCalls_; }

    void setRequestConfiguration(AdMobRequestConfiguration configuration);
    int requestConfigurationCalls() const { return configurationCalls_; }

    // The device: pixels per point, and the screen in pixels (taken from the world's input each
    // frame when run as a system).
    void setDisplayScale(float scale) { displayScale_ = scale; }
    float displayScale() const { return displayScale_; }
    void setScreenSize(float width, float height);
    bool landscape() const { return screenWidth_ > screenHeight_; }

    // The anchored adaptive banner for the current orientation at `width` points; invalid (0 x 0)
    // for a width that is not above 0.
    AdMobSize anchoredAdaptiveSize(int width) const;

    std::unique_ptr<AdMobBannerView> createBannerView(std::string adUnitId, AdMobSize size, AdMobPosition position);
    std::unique_ptr<AdMobInterstitial> createInterstitial(std::string adUnitId);
    std::unique_ptr<AdMobRewardedAd> createRewardedAd(std::string adUnitId);

    // The latest loads asked for (at most kKeptLoads), oldest first, with the test devices
    // configured at that moment. Only the latest are kept, so a long run stays flat in memory;
    // requestCount() counts them all.
    static constexpr std::size_t kKeptLoads = 256;
    struct LoadRecord {
        AdFormat format;
        std::string adUnitId;
        std::vector<std::string> testDeviceIds;
    };
    const std::deque<LoadRecord>& loads() const { return loads_; }

private:
    friend class AdMobBannerView;
    friend class AdMobFullScreenAd;

    // The device's screen is read at the start of every frame, before the game asks for a size
    // (a banner requested on the first frame of a new window sizes itself to that window), and
    // again before the kit's events go out.
    void input(World& world) override { beforePump(world); }
    void beforePump(World& world) override;
    void recordLoad(AdFormat format, const std::string& adUnitId);

    bool started_ = false;
    int startCalls_ = 0;
    AdMobRequestConfiguration configuration_;
    int configurationCalls_ = 0;
    float displayScale_ = 1.0f;
    float screenWidth_ = 1920.0f;
    float screenHeight_ = 1080.0f;
    std::deque<LoadRecord> loads_;
};

// A banner strip or medium rectangle. It appears once loaded unless hidden.
class AdMobBannerView {
public:
    AdMobBannerView(AdMobKey, AdMobSandbox& kit, std::string adUnitId, AdMobSize size, AdMobPosition position);
    ~AdMobBannerView();
    AdMobBannerView(const AdMobBannerView&) = delete;
    AdMobBannerView& operator=(const AdMobBannerView&) = delete;

    void load(const AdMobAdRequest& request);
    void show();
    void hide();
    void destroy();

    bool isLoaded() const { return loaded_; }
    bool isDestroyed() const { return destroyed_; }
    bool onScreen() const { return loaded_ && !hidden_ && !destroyed_; }
    const std::string& adUnitId() const { return adUnitId_; }
    AdMobSize size() const { return size_; }
    AdMobPosition position() const { return position_; }

    std::function<void()> onAdLoaded;
    std::function<void(const AdError&)> onAdFailedToLoad;

private:
    AdMobSandbox* kit() const;
    void refresh();

    AdMobSandbox* kit_;
    std::weak_ptr<char> kitAlive_;
    std::shared_ptr<char> token_;
    std::string adUnitId_;
    AdMobSize size_;
    AdMobPosition position_;
    int strip_ = 0;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
};

// The parts common to the two full-screen adverts.
class AdMobFullScreenAd {
public:
    AdMobFullScreenAd(AdMobSandbox& kit, AdFormat format, std::string adUnitId);
    virtual ~AdMobFullScreenAd();
    AdMobFullScreenAd(const AdMobFullScreenAd&) = delete;
    AdMobFullScreenAd& operator=(const AdMobFullScreenAd&) = delete;

    void load(const AdMobAdRequest& request);
    // Covers the screen with the loaded advert; a second show, or one before it loaded, fails.
    void show();
    void destroy();

    bool isLoaded() const { return loaded_; }
    bool isShowing() const { return showing_; }
    bool isDestroyed() const { return destroyed_; }
    const std::string& adUnitId() const { return adUnitId_; }

    std::function<void()> onAdLoaded;
    std::function<void(const AdError&)> onAdFailedToLoad;
    std::function<void()> onAdShown;
    std::function<void(const AdError&)> onAdFailedToShow;
    std::function<void()> onAdClosed;

protected:
    virtual void rewardEarned() {}
    AdMobSandbox* kit() const;
    const std::shared_ptr<char>& token() const { return token_; }

private:
    AdMobSandbox* kit_;
    std::weak_ptr<char> kitAlive_;
    std::shared_ptr<char> token_;
    AdFormat format_;
    std::string adUnitId_;
    bool loaded_ = false;
    bool showing_ = false;
    bool destroyed_ = false;
};

class AdMobInterstitial : public AdMobFullScreenAd {
public:
    AdMobInterstitial(AdMobKey, AdMobSandbox& kit, std::string adUnitId);
};

class AdMobRewardedAd : public AdMobFullScreenAd {
public:
    AdMobRewardedAd(AdMobKey, AdMobSandbox& kit, std::string adUnitId);

    std::function<void(const AdMobReward&)> onUserEarnedReward;

private:
    void rewardEarned() override;
};

}  // namespace engine::ads
