/*
 * Turns the JSON text of the advert settings into an AdsSettings plus a list of problems, and
 * hands the result to the ad adapters and sandbox kits. Parsing and loading share ReadAdsSettings,
 * where one Reader appends every mistake to the result's list and reading goes on with the next
 * field, so one pass reports them all. Most rejected values leave the field's default standing.
 * The two Apply functions only pass values on, so they have to be called again after settings are
 * reloaded.
 */
#include "game/ads/AdsSettings.h"

#include "engine/core/Log.h"
#include "game/ads/ZQIronSourceImplementation.h"
#include "game/data/JsonFile.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <limits>

namespace game {
namespace {

using engine::ads::AdMobPosition;
using engine::ads::IronSourceBannerPosition;
using nlohmann::json;
using BannerType = ZQAdmobImplementation::BannerType;

// Reads fields of one object, noting each mistake with the file and the field's full name.
class Reader {
public:
    // The problem list is held by reference and must outlive the reader.
    Reader(std::string file, std::vector<std::string>& problems) : file_(std::move(file)), problems_(problems) {}

    void problem(const std::string& field, const std::string& what) {
        problems_.push_back(file_ + ": " + field + " " + what);
    }

    // For objects that must be there. A null result has already been reported, so the caller only
    // has to skip the section.
    const json* object(const json& parent, const std::string& key, const std::string& field) {
        auto it = parent.find(key);
        if (it == parent.end()) {
            problem(field, "is missing");
            return nullptr;
        }
        if (!it->is_object()) {
            problem(field, "must be an object");
            return nullptr;
        }
        return &*it;
    }

    // An optional value: absent keeps the default. A number beyond every range is named here
    // and then counts as absent.
    const json* find(const json& parent, const std::string& key, const std::string& field) {
        // Only a key that is not there counts as absent. An explicit JSON null is returned like
        // any other value, and the typed readers then report it as the wrong type.
        auto it = parent.find(key);
        if (it == parent.end()) return nullptr;
        if (std::string literal; IsOutOfRangeNumber(*it, &literal)) {
            problem(field, "is a number out of range (" + literal + ")");
            return nullptr;
        }
        return &*it;
    }

    // `out` changes only when the value is a string. An empty one is stored even when the field is
    // required, and then reported.
    void string(const json& parent, const std::string& key, const std::string& field, std::string& out, bool required) {
        const json* v = find(parent, key, field);
        if (!v) {
            // find() also gives null for an out-of-range number it has already named; asking for
            // the key again keeps that from being reported a second time as missing.
            if (required && !parent.contains(key)) problem(field, "is missing");
            return;
        }
        if (!v->is_string()) return problem(field, "must be a string");
        out = v->get<std::string>();
        if (required && out.empty()) problem(field, "is empty");
    }

    // An ad unit list: each position is one ad unit, and the adapter walks the first three.
    void adUnits(const json& parent, const std::string& key, const std::string& field, std::vector<std::string>& out) {
        // Unlike the other readers, this one drops the previous value first, so a missing or
        // mistyped list ends up empty instead of keeping a default.
        out.clear();
        const json* v = find(parent, key, field);
        if (!v && parent.contains(key)) return;  // named as out of range
        if (!v) return problem(field, "is missing; requests for it will fail");
        if (!v->is_array()) return problem(field, "must be a list of ad unit identifiers; requests for it will fail");
        for (std::size_t i = 0; i < v->size(); ++i) {
            const json& e = (*v)[i];
            if (e.is_string() && !e.get<std::string>().empty()) {
                out.push_back(e.get<std::string>());
            } else {
                problem(field + "[" + std::to_string(i) + "]", "must be a non-empty string; requests for it will fail");
                out.emplace_back();  // keeps the positions of the entries after it
            }
        }
        // Empty placeholders count towards the three. ["a", 5, "c"] gives three entries and names
        // only [1], while ["a"] is reported as having 1.
        if (out.size() < 3)
            problem(field, "needs at least three ad unit identifiers (has " + std::to_string(out.size()) +
                               "); requests past the last will fail");
    }

    // Matches the text against a table of names, exactly and with case, so "top" is not "Top". A
    // value of another type falls through to the same message as an unknown name, and in both
    // cases `out` keeps what it had.
    template <class E, std::size_t N>
    void choice(const json& parent, const std::string& key, const std::string& field, E& out,
                const std::pair<const char*, E> (&names)[N]) {
        const json* v = find(parent, key, field);
        if (!v) return;
        if (v->is_string())
            for (const auto& [name, value] : names)
                if (v->get<std::string>() == name) {
                    out = value;
                    return;
                }
        // The message is built from the table itself, so a new entry appears in it without further
        // work; for the ironSource positions it ends in "Top, Bottom".
        std::string allowed;
        for (const auto& [name, value] : names) allowed += std::string(allowed.empty() ? "" : ", ") + name;
        problem(field, "must be one of " + allowed);
    }

    // Returns true only when `out` was written, which lets callers reuse one variable for several
    // fields. Ranges are the caller's to check, but infinities and NaN never get that far.
    bool number(const json& parent, const std::string& key, const std::string& field, double& out) {
        const json* v = find(parent, key, field);
        if (!v) return false;
        if (!v->is_number() || !std::isfinite(v->get<double>())) {
            problem(field, "must be a number");
            return false;
        }
        out = v->get<double>();
        return true;
    }

private:
    std::string file_;
    std::vector<std::string>& problems_;
};

// The strings are the spellings the settings file must use, so changing one makes existing files
// fail to match.
constexpr std::pair<const char*, AdMobPosition> kAdMobPositions[] = {
    {"Top", AdMobPosition::Top},
    {"Bottom", AdMobPosition::Bottom},
    {"TopLeft", AdMobPosition::TopLeft},
    {"TopRight", AdMobPosition::TopRight},
    {"BottomLeft", AdMobPosition::BottomLeft},
    {"BottomRight", AdMobPosition::BottomRight},
    {"Center", AdMobPosition::Center},
};
constexpr std::pair<const char*, BannerType> kBannerTypes[] = {
    {"Normal", BannerType::Normal}, {"Smart", BannerType::Smart}, {"Adaptive", BannerType::Adaptive}};
constexpr std::pair<const char*, IronSourceBannerPosition> kIronSourcePositions[] = {
    {"Top", IronSourceBannerPosition::Top}, {"Bottom", IronSourceBannerPosition::Bottom}};

// 32 hexadecimal digits in groups of 8-4-4-4-12.
bool IsDeviceId(const std::string& id) {
    // 32 digits and 4 dashes. Each dash follows its group: 8, then 8 + 1 + 4 = 13, 18 and 23,
    // which leaves places 24 to 35 for the last twelve digits.
    if (id.size() != 36) return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast matters because isxdigit is undefined for negative values, which a plain char
        // may hold for bytes outside ASCII.
        if (dash ? id[i] != '-' : !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
    }
    return true;
}

void ReadPlatform(Reader& r, const json& admob, const std::string& key, AdMobPlatformSettings& out) {
    // The full name is used only in messages, so a bad list under "ios" is reported as
    // admob.ios.bannerIds.
    const std::string base = "admob." + key;
    const json* p = r.object(admob, key, base);
    if (!p) {
        out = {};
        return;
    }
    r.adUnits(*p, "bannerIds", base + ".bannerIds", out.bannerIds);
    r.choice(*p, "bannerPosition", base + ".bannerPosition", out.bannerPosition, kAdMobPositions);
    r.choice(*p, "bannerType", base + ".bannerType", out.bannerType, kBannerTypes);
    r.string(*p, "rectangleId", base + ".rectangleId", out.rectangleId, true);
    r.choice(*p, "rectanglePosition", base + ".rectanglePosition", out.rectanglePosition, kAdMobPositions);
    r.adUnits(*p, "interstitialIds", base + ".interstitialIds", out.interstitialIds);
    r.adUnits(*p, "rewardedIds", base + ".rewardedIds", out.rewardedIds);
}

void ReadSandbox(Reader& r, const json& root, AdSandboxSettings& s) {
    // The whole section is optional: when it is absent nothing is reported and every sandbox
    // default stands. Each field below is also optional and judged by itself, so one bad value
    // does not discard its neighbours.
    const json* sb = r.find(root, "sandbox", "sandbox");
    if (!sb) return;
    if (!sb->is_object()) return r.problem("sandbox", "must be an object");
    double v = 0.0;
    if (r.number(*sb, "displayScale", "sandbox.displayScale", v)) {
        s.displayScale = static_cast<float>(v);
        // Kept as it is: adaptive banners, whose width divides by it, then fail to load.
        if (!(v > 0.0)) r.problem("sandbox.displayScale", "must be above 0; adaptive banners will fail to load");
    }
    if (r.number(*sb, "fillRate", "sandbox.fillRate", v)) {
        // Both ends are allowed; a value outside them is reported and the earlier rate stays.
        if (v < 0.0 || v > 1.0)
            r.problem("sandbox.fillRate", "must be between 0 and 1");
        else
            s.fillRate = v;
    }
    if (r.number(*sb, "latencyFrames", "sandbox.latencyFrames", v)) {
        // Comparing with the floor rejects fractions: 2.5 becomes 2 and differs, while 3.0 passes.
        // The upper bound also keeps the cast to int within range.
        if (v < 1.0 || v > 100000.0 || v != std::floor(v))
            r.problem("sandbox.latencyFrames", "must be a whole number of frames, at least 1");
        else
            s.latencyFrames = static_cast<int>(v);
    }
    if (r.number(*sb, "latencySeconds", "sandbox.latencySeconds", v)) {
        if (v < 0.0)
            r.problem("sandbox.latencySeconds", "must not be negative");
        else
            s.latencySeconds = v;
    }
    if (r.number(*sb, "rewardedCountdownSeconds", "sandbox.rewardedCountdownSeconds", v)) {
        if (v < 0.0)
            r.problem("sandbox.rewardedCountdownSeconds", "must not be negative");
        else
            s.rewardedCountdownSeconds = v;
    }
    if (r.number(*sb, "autoCloseSeconds", "sandbox.autoCloseSeconds", v)) s.autoCloseSeconds = v;
    if (r.number(*sb, "seed", "sandbox.seed", v)) {
        // A double holds whole numbers exactly up to 2^53, a little over 9.0e15, so every seed
        // accepted here converts without rounding.
        if (v < 0.0 || v != std::floor(v) || v > 9.0e15)
            r.problem("sandbox.seed", "must be a whole number, not negative");
        else
            s.seed = static_cast<std::uint64_t>(v);
    }
}

// The settings of a file read through JsonFile; its problems, when it could not be read, fail
// every advert request.
AdsSettingsLoad ReadAdsSettings(const JsonFile& file, const std::string& fileName) {
    // Declared before the reader, which writes into its problem list.
    AdsSettingsLoad load;
    Reader r(fileName, load.problems);
    if (!file.ok()) {
        const std::string& why = file.problem;
        // The wording depends on the exact texts JsonFile produces: a problem starting with "not
        // valid JSON" gets "is " in front, the top-level one is rephrased, and anything else is
        // passed on unchanged. If those texts change, they drop into the last case.
        load.problems.push_back(fileName + ": " +
                                (why.rfind("not valid JSON", 0) == 0      ? "is " + why
                                 : why == "expected an object at the top" ? std::string("must hold a JSON object")
                                                                          : why) +
                                "; every advert request will fail");
        // Returns default settings with this single problem, since there is no document to read
        // fields from.
        return load;
    }
    const json& root = file.document;
    AdsSettings& s = load.settings;

    // When the section is missing, that one problem is noted and both platforms keep their
    // defaults.
    if (const json* admob = r.object(root, "admob", "admob")) {
        ReadPlatform(r, *admob, "android", s.admobAndroid);
        ReadPlatform(r, *admob, "ios", s.admobIos);
        if (const json* ids = r.find(*admob, "testDeviceIds", "admob.testDeviceIds")) {
            if (!ids->is_array()) {
                r.problem("admob.testDeviceIds", "must be a list of device identifiers");
            } else {
                // Bad identifiers are left out, not kept as empty entries as in adUnits. A list
                // with a wrong second entry of three yields two identifiers and a problem naming
                // [1].
                for (std::size_t i = 0; i < ids->size(); ++i) {
                    const json& e = (*ids)[i];
                    if (e.is_string() && IsDeviceId(e.get<std::string>()))
                        s.testDeviceIds.push_back(e.get<std::string>());
                    else
                        r.problem("admob.testDeviceIds[" + std::to_string(i) + "]",
                                  "must be 32 hexadecimal digits grouped 8-4-4-4-12");
                }
            }
        }
    }

    if (const json* iron = r.object(root, "ironSource", "ironSource")) {
        // Only the Android key is required; a missing or empty iOS key passes without a problem.
        r.string(*iron, "appKeyAndroid", "ironSource.appKeyAndroid", s.ironSourceAppKeyAndroid, true);
        r.string(*iron, "appKeyIOS", "ironSource.appKeyIOS", s.ironSourceAppKeyIos, false);
        r.choice(*iron, "bannerPosition", "ironSource.bannerPosition", s.ironSourceBannerPosition,
                 kIronSourcePositions);
    }

    double timeout = 0.0;
    if (r.number(root, "requestTimeoutSeconds", "requestTimeoutSeconds", timeout)) {
        // 0 is rejected and 3600 accepted. A rejected timeout leaves the default, which
        // ApplyAdsSettings then gives to both networks.
        if (!(timeout > 0.0) || timeout > 3600.0)
            r.problem("requestTimeoutSeconds", "must be above 0 and at most 3600 seconds");
        else
            s.requestTimeoutSeconds = static_cast<float>(timeout);
    }

    ReadSandbox(r, root, s.sandbox);

    if (const json* debug = r.find(root, "debug", "debug")) {
        if (!debug->is_object()) {
            r.problem("debug", "must be an object");
        } else if (const json* shortcut = r.find(*debug, "rewardShortcut", "debug.rewardShortcut")) {
            if (shortcut->is_boolean())
                s.debugRewardShortcut = shortcut->get<bool>();
            else
                r.problem("debug.rewardShortcut", "must be true or false");
        }
    }
    return load;
}

}  // namespace

// `fileName` only labels the messages. Nothing is logged here, so the caller has to look at the
// returned problems itself.
AdsSettingsLoad ParseAdsSettings(std::string_view text, const std::string& fileName) {
    return ReadAdsSettings(JsonFile::parse(text), fileName);
}

AdsSettingsLoad LoadAdsSettings(const std::filesystem::path& file) {
    // Unlike ParseAdsSettings, this logs each problem, but it still returns them along with
    // whatever settings could be read.
    AdsSettingsLoad load = ReadAdsSettings(JsonFile::read(file), file.string());
    for (const std::string& p : load.problems) engine::log::error("Ads", p);
    return load;
}

// Both adapters share one timeout. The sandbox values and the debug shortcut flag are not passed
// on here; the former go through ApplySandboxSettings.
void ApplyAdsSettings(const AdsSettings& s, ZQAdmobImplementation& admob, ZQIronSourceImplementation& ironSource) {
    admob.android = s.admobAndroid;
    admob.ios = s.admobIos;
    admob.testDeviceIds = s.testDeviceIds;
    admob.requestTimeoutSeconds = s.requestTimeoutSeconds;

    ironSource.appKeyAndroid = s.ironSourceAppKeyAndroid;
    ironSource.appKeyIOS = s.ironSourceAppKeyIos;
    ironSource.bannerPosition = s.ironSourceBannerPosition;
    ironSource.requestTimeoutSeconds = s.requestTimeoutSeconds;
}

void ApplySandboxSettings(const AdsSettings& s, engine::ads::AdMobSandbox& admob,
                          engine::ads::IronSourceSandbox& ironSource) {
    engine::ads::Behaviour b;
    b.fillRate = s.sandbox.fillRate;
    b.latencyFrames = s.sandbox.latencyFrames;
    b.latencySeconds = s.sandbox.latencySeconds;
    // The casts give both kits the same base pointer type, which a braced list in a range-for
    // needs, so one loop can set what they have in common.
    for (engine::ads::AdSandbox* kit :
         {static_cast<engine::ads::AdSandbox*>(&admob), static_cast<engine::ads::AdSandbox*>(&ironSource)}) {
        kit->setBehaviour(b);
        kit->setRewardedCountdown(s.sandbox.rewardedCountdownSeconds);
        kit->setAutoClose(s.sandbox.autoCloseSeconds);
    }
    admob.seed(s.sandbox.seed);
    // The two kits get different seeds, yet one number in the file fixes both: 7 seeds AdMob with
    // 7 and ironSource with 8.
    ironSource.seed(s.sandbox.seed + 1);
    // Only the AdMob sandbox takes the display scale, and it may be zero or negative, because
    // ReadSandbox reports such a value but keeps it.
    admob.setDisplayScale(s.sandbox.displayScale);
}

}  // namespace game
