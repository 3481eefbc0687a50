// content/ads.json: the shipped file, and the checks that name the file and the field.

#include "game/ads/AdsSettings.h"

#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

using nlohmann::json;

// Loads the shipped settings from disk, then damages parsed copies of them and reads the changed
// text back through ParseAdsSettings. Each damaging test or round starts from a new copy, so one
// edit cannot leak into the next. The results are judged by two things together: the list of
// problems, which must name the file and the field, and the settings that survive beside the bad
// value. The last test covers input that gives no usable settings at all: a missing file, broken
// JSON, a wrong top-level type and a folder.
json Shipped() {
    std::ifstream in(testsupport::sourceDir() / "content" / "ads.json");
    return json::parse(in);
}

// Both fragments have to stand in the same problem, so a file name in one message and a field in
// another do not count as a match.
bool Mentions(const game::AdsSettingsLoad& load, const std::string& fragment) {
    for (const auto& p : load.problems)
        if (p.find("ads.json: ") != std::string::npos && p.find(fragment) != std::string::npos) return true;
    return false;
}

TEST(AdsSettings, TheShippedFileIsComplete) {
    // The capture has to exist before the load, because the check at the end of the test looks for
    // lines about ads.json written while the file is read.
    engine::log::Capture log;
    auto load = game::LoadAdsSettings(testsupport::sourceDir() / "content" / "ads.json");
    EXPECT_TRUE(load.ok()) << (load.problems.empty() ? "" : load.problems.front());
    const auto& s = load.settings;
    // Three entries per list match the three positions each kind of advert has on AdMob before the
    // waterfall moves on.
    for (const auto* list : {&s.admobAndroid.bannerIds, &s.admobAndroid.interstitialIds, &s.admobAndroid.rewardedIds,
                             &s.admobIos.bannerIds, &s.admobIos.interstitialIds, &s.admobIos.rewardedIds})
        EXPECT_EQ(list->size(), 3u);
    EXPECT_FALSE(s.admobAndroid.rectangleId.empty());
    EXPECT_FALSE(s.ironSourceAppKeyAndroid.empty());
    ASSERT_EQ(s.testDeviceIds.size(), 6u);
    int upper = 0, lower = 0;
    // Sorts the ids by the case of their hexadecimal letters. An id with mixed case, or with
    // digits alone, adds to neither counter, so 4 + 2 = 6 also proves that each of the six ids has
    // letters of a single case.
    for (const auto& id : s.testDeviceIds) {
        bool hasLower = id.find_first_of("abcdef") != std::string::npos;
        bool hasUpper = id.find_first_of("ABCDEF") != std::string::npos;
        upper += hasUpper && !hasLower;
        lower += hasLower && !hasUpper;
    }
    EXPECT_EQ(upper, 4);
    EXPECT_EQ(lower, 2);
    EXPECT_GT(s.sandbox.displayScale, 0.0f);
    EXPECT_EQ(s.sandbox.fillRate, 1.0);
    EXPECT_FALSE(log.contains("ads.json"));
}

// One way to damage the shipped file. The spoil function edits a parsed copy, and field is a piece
// of the expected problem text, cut short where the exact wording does not matter.
struct BadCase {
    const char* name;
    std::function<void(json&)> spoil;
    const char* field;
};

class BadSettings : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadSettings, NameTheFileAndTheField) {
    json j = Shipped();
    GetParam().spoil(j);
    // The text is handed over directly, and the second argument is the name that the problems
    // carry. It has to end in ads.json, or Mentions would find no match.
    auto load = game::ParseAdsSettings(j.dump(), "content/ads.json");
    EXPECT_FALSE(load.ok());
    EXPECT_TRUE(Mentions(load, GetParam().field)) << (load.problems.empty() ? "(none)" : load.problems.front());
}

INSTANTIATE_TEST_SUITE_P(
    Ads, BadSettings,
    ::testing::Values(BadCase{"ShortBannerList", [](json& j) { j["admob"]["android"]["bannerIds"].erase(2); },
                              "admob.android.bannerIds needs at least three"},
                      BadCase{"ShortRewardedList",
                              [](json& j) { j["admob"]["ios"]["rewardedIds"] = json::array({"only-one"}); },
                              "admob.ios.rewardedIds needs at least three"},
                      BadCase{"MissingInterstitialList",
                              [](json& j) { j["admob"]["android"].erase("interstitialIds"); },
                              "admob.android.interstitialIds is missing"},
                      BadCase{"EmptyEntry", [](json& j) { j["admob"]["android"]["interstitialIds"][1] = ""; },
                              "admob.android.interstitialIds[1]"},
                      BadCase{"DisplayScaleZero", [](json& j) { j["sandbox"]["displayScale"] = 0; },
                              "sandbox.displayScale must be above 0"},
                      BadCase{"UnknownPosition", [](json& j) { j["admob"]["android"]["bannerPosition"] = "Middle"; },
                              "admob.android.bannerPosition must be one of"},
                      BadCase{"UnknownBannerType", [](json& j) { j["admob"]["android"]["bannerType"] = 2; },
                              "admob.android.bannerType"},
                      BadCase{"BadDeviceId", [](json& j) { j["admob"]["testDeviceIds"][3] = "not-a-device"; },
                              "admob.testDeviceIds[3]"},
                      BadCase{"MissingAppKey", [](json& j) { j["ironSource"].erase("appKeyAndroid"); },
                              "ironSource.appKeyAndroid is missing"},
                      BadCase{"ZeroTimeout", [](json& j) { j["requestTimeoutSeconds"] = 0; }, "requestTimeoutSeconds"},
                      BadCase{"FillRateAboveOne", [](json& j) { j["sandbox"]["fillRate"] = 2; }, "sandbox.fillRate"},
                      BadCase{"NoAdMobPart", [](json& j) { j.erase("admob"); }, "admob is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

// A number beyond every range (which the JSON parser refuses for the whole file) is named with its
// field, and every other field of the file still counts.
TEST(AdsSettings, ANumberOutOfRangeIsNamedAndTheRestIsKept) {
    // Pairs the place of a value with the beginning of its problem. List entries are addressed as
    // /0 in a JSON pointer but reported as [0], which is why the expected text is written out and
    // not derived from the pointer.
    const std::vector<std::pair<json::json_pointer, std::string>> fields = {
        {json::json_pointer("/requestTimeoutSeconds"), "requestTimeoutSeconds is a number out of range (1e999)"},
        {json::json_pointer("/sandbox/displayScale"), "sandbox.displayScale is a number out of range (1e999)"},
        {json::json_pointer("/sandbox/fillRate"), "sandbox.fillRate is a number out of range"},
        {json::json_pointer("/sandbox/latencyFrames"), "sandbox.latencyFrames is a number out of range"},
        {json::json_pointer("/sandbox/latencySeconds"), "sandbox.latencySeconds is a number out of range"},
        {json::json_pointer("/sandbox/rewardedCountdownSeconds"), "sandbox.rewardedCountdownSeconds is a number out"},
        {json::json_pointer("/sandbox/autoCloseSeconds"), "sandbox.autoCloseSeconds is a number out of range"},
        {json::json_pointer("/sandbox/seed"), "sandbox.seed is a number out of range"},
        {json::json_pointer("/admob/android/rectangleId"), "admob.android.rectangleId"},
        {json::json_pointer("/admob/android/bannerPosition"), "admob.android.bannerPosition is a number out of range"},
        {json::json_pointer("/admob/ios/bannerIds/0"), "admob.ios.bannerIds[0]"},
        {json::json_pointer("/ironSource/appKeyAndroid"), "ironSource.appKeyAndroid is a number out of range"},
        {json::json_pointer("/debug/rewardShortcut"), "debug.rewardShortcut is a number out of range"},
    };
    for (const auto& [pointer, problem] : fields) {
        SCOPED_TRACE(pointer.to_string());
        json j = Shipped();
        // A double cannot hold 1e999, and the library writes an infinite number as null, so the
        // number cannot be put into the json object itself. A marker string takes its place until
        // the text exists.
        j[pointer] = "@@huge@@";
        std::string text = j.dump();
        // The replaced length of 10 is the 8 characters of the marker plus its two quotes. Taking
        // the quotes away as well leaves a bare number in the text instead of a string.
        text.replace(text.find("\"@@huge@@\""), 10, "1e999");
        game::AdsSettingsLoad load;
        ASSERT_NO_THROW(load = game::ParseAdsSettings(text, "content/ads.json"));
        // Exactly one problem shows that the bad number did not make other fields fail too. The
        // assertion also protects the access to problems[0] below.
        ASSERT_EQ(load.problems.size(), 1u) << ::testing::PrintToString(load.problems);
        EXPECT_TRUE(Mentions(load, problem)) << load.problems[0];
        EXPECT_EQ(load.settings.admobAndroid.interstitialIds.size(), 3u) << "good fields are kept";
    }
}

TEST(AdsSettings, ABadEntryKeepsAValueUnderWhichItsRequestsFail) {
    json j = Shipped();
    // Three different kinds of damage in one copy: a list cut from three entries to two, a number
    // outside its range, and one malformed entry in a list. Each has to be reported without hiding
    // the others.
    j["admob"]["android"]["bannerIds"].erase(2);
    j["sandbox"]["displayScale"] = 0;
    j["admob"]["testDeviceIds"][0] = "nope";
    auto load = game::ParseAdsSettings(j.dump(), "content/ads.json");
    EXPECT_EQ(load.problems.size(), 3u);
    // The short list stays at two entries and is not filled up, and the scale stays at 0, so
    // requests that depend on them fail. The malformed device id is dropped instead, which leaves
    // 6 - 1 = 5.
    EXPECT_EQ(load.settings.admobAndroid.bannerIds.size(), 2u);
    EXPECT_EQ(load.settings.sandbox.displayScale, 0.0f);
    EXPECT_EQ(load.settings.testDeviceIds.size(), 5u);
    EXPECT_EQ(load.settings.admobAndroid.interstitialIds.size(), 3u) << "good fields are kept";
}

TEST(AdsSettings, AnUnreadableOrMalformedFileIsReportedNotThrown) {
    testsupport::TempDir dir;
    engine::log::Capture log;
    // The temporary folder is still empty here, so this is the case of a file that does not exist.
    // The problem has to appear both in the result and in the log.
    auto missing = game::LoadAdsSettings(dir.path() / "ads.json");
    ASSERT_EQ(missing.problems.size(), 1u);
    EXPECT_NE(missing.problems[0].find("ads.json: cannot be read"), std::string::npos);
    EXPECT_TRUE(log.contains("ads.json: cannot be read"));

    { std::ofstream(dir.file("ads.json")) << "{ \"admob\": ["; }
    // The stream in the block above is a temporary that closes at the end of its statement, so the
    // cut-off text is on disk before it is read.
    auto broken = game::LoadAdsSettings(dir.path() / "ads.json");
    ASSERT_FALSE(broken.ok());
    EXPECT_NE(broken.problems[0].find("is not valid JSON"), std::string::npos);
    EXPECT_TRUE(broken.settings.admobAndroid.bannerIds.empty());

    // An array is valid JSON, so parsing succeeds and the wrong top-level type has to be caught as
    // a separate problem.
    auto notObject = game::ParseAdsSettings("[1, 2]", "ads.json");
    EXPECT_FALSE(notObject.ok());

    // The path exists but is no file, and it gets its own message, different from the one for a
    // missing file.
    std::filesystem::create_directories(dir.path() / "folder.json");
    auto folder = game::LoadAdsSettings(dir.path() / "folder.json");
    ASSERT_EQ(folder.problems.size(), 1u);
    EXPECT_NE(folder.problems[0].find("folder.json: is a folder, not a file"), std::string::npos) << folder.problems[0];
}

}  // namespace
