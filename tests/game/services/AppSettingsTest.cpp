// content/settings.json: read through the content checks, so each mistake names the file and the
// field, and a wrong field keeps its default.

#include "game/services/AppSettings.h"

#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Loads settings files through AppSettings::load and checks both the values that come back and the
// complaints in the log. The shipped file must load without a log line naming it. Broken files are
// written to a temporary folder, and a folder is put where the file should be; each must be
// reported, and the checked fields must equal those of a default-constructed AppSettings. The log
// capture has to exist before load runs, since the complaints are made during the load.
TEST(AppSettings, TheShippedFileReadsCleanlyAndTheVersionIsTheBuilds) {
    engine::log::Capture log;
    auto s = game::AppSettings::load(testsupport::sourceDir() / "content/settings.json");
    EXPECT_EQ(s.version, TANKER_VERSION) << "what --version prints is what the update check compares";
    EXPECT_EQ(s.identifier, "org.tankerhaul.game");
    EXPECT_FALSE(s.storeAppDetailsAddress.empty());
    EXPECT_FALSE(log.contains("settings.json"));
}

TEST(AppSettings, EachWrongFieldIsNamedAndKeepsItsDefault) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The expected texts begin with content/settings.json although the files lie in a temporary
    // folder, so the log must use that fixed name and not the real path. Each row has one mistake;
    // 1e999, for instance, is valid JSON but too large for a double.
    const Case cases[] = {
        {R"({"app": {"identifier": 5}})", "content/settings.json: app.identifier: expected a string"},
        {R"({"app": {"version": "9.9"}})",
         "content/settings.json: app.version: not read: the game's version is set when it is built"},
        {R"({"app": []})", "content/settings.json: app: expected an object"},
        {R"({"addresses": {"moreGames": 1e999}})",
         "content/settings.json: addresses.moreGames: number out of range (1e999)"},
        {R"({"addresses": {"moreGame": "x"}})", "content/settings.json: addresses.moreGame: unknown field"},
        {R"({"remoteConfig": {"connectTimeoutMs": 1e999}})",
         "content/settings.json: remoteConfig.connectTimeoutMs: number out of range"},
        {R"({"remoteConfig": {"totalTimeoutMs": -5}})",
         "content/settings.json: remoteConfig.totalTimeoutMs: must be above 0"},
        {R"({"remoteConfig": {"maxAnswerBytes": 99999999999}})",
         "content/settings.json: remoteConfig.maxAnswerBytes: expected a whole number that fits"},
        {R"({"remoteConfig": {"maxAnswerBytes": "big"}})",
         "content/settings.json: remoteConfig.maxAnswerBytes: expected a whole number"},
        {R"({"remoteConfig": {"address": null}})", "content/settings.json: remoteConfig.address: expected a string"},
        {R"({"remote": {}})", "content/settings.json: remote: unknown field"},
        {R"([1])", "content/settings.json: expected an object at the top; using built-in defaults"},
        {R"({"app": )", "content/settings.json: not valid JSON"},
    };
    const game::AppSettings defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::TempDir d;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before load opens the file.
        std::ofstream(d.file("settings.json")) << c.text;
        engine::log::Capture log;
        // Declared outside the macro, which runs its statement in a block of its own, so that the
        // checks below can see it.
        game::AppSettings s;
        ASSERT_NO_THROW(s = game::AppSettings::load(d.path() / "settings.json"));
        EXPECT_TRUE(log.contains(c.error)) << c.error;
        EXPECT_EQ(s.identifier, defaults.identifier);
        EXPECT_EQ(s.moreGamesAddress, defaults.moreGamesAddress);
        EXPECT_EQ(s.remoteConnectTimeout, defaults.remoteConnectTimeout);
        EXPECT_EQ(s.remoteTotalTimeout, defaults.remoteTotalTimeout);
        EXPECT_EQ(s.remoteMaxAnswerBytes, defaults.remoteMaxAnswerBytes);
        // Holds for the row that sets 9.9 too: the file cannot change the version.
        EXPECT_EQ(s.version, TANKER_VERSION);
    }
}

TEST(AppSettings, AFileThatIsAFolderGivesTheDefaults) {
    testsupport::TempDir d;
    std::filesystem::create_directories(d.path() / "settings.json");
    engine::log::Capture log;
    auto s = game::AppSettings::load(d.path() / "settings.json");
    EXPECT_TRUE(log.contains("content/settings.json: is a folder, not a file; using built-in defaults"));
    EXPECT_EQ(s.identifier, game::AppSettings().identifier);
}

}  // namespace
