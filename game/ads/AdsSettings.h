#pragma once
// The advertising settings of content/ads.json: the ad unit identifiers, positions and banner
// format of the AdMob adapter, the test devices, the IronSource application keys and banner
// position, the request time-out, and how the desktop sandboxes behave. Loading checks every
// field and names the file and the field of each mistake; a bad field keeps a value under
// which the adverts it feeds fail to load, so the waterfall moves on instead of crashing.

#include "engine/platform/ads/AdMobSandbox.h"
#include "engine/platform/ads/IronSourceSandbox.h"
#include "game/ads/ZQAdmobImplementation.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ZQIronSourceImplementation;

using AdMobPlatformSettings = ZQAdmobImplementation::PlatformUnits;

struct AdSandboxSettings {
    float displayScale = 1.0f;  // the sandbox device's pixels per point
    double fillRate = 1.0;
    int latencyFrames = 1;
    double latencySeconds = 0.5;
    double rewardedCountdownSeconds = 5.0;
    double autoCloseSeconds = -1.0;
    std::uint64_t seed = 1;
};

struct AdsSettings {
    AdMobPlatformSettings admobAndroid;
    AdMobPlatformSettings admobIos;
    std::vector<std::string> testDeviceIds;
    std::string ironSourceAppKeyAndroid;
    std::string ironSourceAppKeyIos;
    engine::ads::IronSourceBannerPosition ironSourceBannerPosition = engine::ads::IronSourceBannerPosition::Bottom;
    float requestTimeoutSeconds = ZQAdsImplement::kDefaultRequestTimeoutSeconds;
    AdSandboxSettings sandbox;
    bool debugRewardShortcut = false;  // read only by builds with the ad debugging option
};

struct AdsSettingsLoad {
    AdsSettings settings;
    std::vector<std::string> problems;  // "<file>: <field> ...", one per mistake
    bool ok() const { return problems.empty(); }
};

// Reads and checks the file; every problem is also logged (area "Ads").
AdsSettingsLoad LoadAdsSettings(const std::filesystem::path& file);
// The same for text already read; `fileName` names it in the problems.
AdsSettingsLoad ParseAdsSettings(std::string_view text, const std::string& fileName);

void ApplyAdsSettings(const AdsSettings& settings, ZQAdmobImplementation& admob,
                      ZQIronSourceImplementation& ironSource);
void ApplySandboxSettings(const AdsSettings& settings, engine::ads::AdMobSandbox& admob,
                          engine::ads::IronSourceSandbox& ironSource);

}  // namespace game
