/*
 * Builds the settings from a JSON file, starting from built-in defaults that only values found in
 * the file replace. The load goes section by section through ContentFields, with small helpers
 * that screen the numbers. The first request for the settings stores the result as a world
 * service, and later requests return that object without reading the file again.
 */
#include "game/services/AppSettings.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/ContentFields.h"
#include "game/data/GameContext.h"
#include "game/data/JsonFile.h"

namespace game {
namespace {

using Presence = ContentFields::Presence;

// On 0 or less the field is reported, but value already holds the rejected number, so callers must
// test the result before using it.
bool positive(ContentFields& f, const char* name, int& value) {
    if (!f.integer(name, value, Presence::Optional)) return false;
    if (value > 0) return true;
    f.fail(name, "must be above 0");
    return false;
}

// Writes out only on success: 2500 becomes 2500 ms, while 0, a negative number or an absent field
// leaves the default standing.
void readMillis(ContentFields& f, const char* name, std::chrono::milliseconds& out) {
    int ms = 0;
    if (positive(f, name, ms)) out = std::chrono::milliseconds(ms);
}

}  // namespace

AppSettings AppSettings::load(const std::filesystem::path& file, const std::string& label) {
    AppSettings s;
    std::vector<std::string> problems;  // logged as they are found
    JsonFile read = JsonFile::read(file);
    if (!read.ok()) {
        engine::log::error("Content", label + ": " + read.problem + "; using built-in defaults");
        return s;
    }
    ContentFields root(read.document, label, problems);
    root.rejectUnknown({"notes", "app", "addresses", "remoteConfig"});
    if (auto app = root.section("app", Presence::Optional)) {
        // A version in the file is reported and s.version keeps the build's value. The name still
        // counts as known below, so this message is the one it gets.
        if (app->field("version", Presence::Optional))
            app->fail("version",
                      std::string("not read: the game's version is set when it is built (") + TANKER_VERSION + ")");
        app->text("identifier", s.identifier, Presence::Optional);
        app->rejectUnknown({"identifier", "version"});
    }
    if (auto addresses = root.section("addresses", Presence::Optional)) {
        addresses->text("storeAppDetails", s.storeAppDetailsAddress, Presence::Optional);
        addresses->text("moreGames", s.moreGamesAddress, Presence::Optional);
        addresses->text("privacyPolicy", s.privacyPolicyAddress, Presence::Optional);
        addresses->text("crossPromo1", s.crossPromo1Address, Presence::Optional);
        addresses->text("crossPromo2", s.crossPromo2Address, Presence::Optional);
        addresses->text("crossPromoApp", s.crossPromoAppAddress, Presence::Optional);
        addresses->rejectUnknown(
            {"storeAppDetails", "moreGames", "privacyPolicy", "crossPromo1", "crossPromo2", "crossPromoApp"});
    }
    if (auto remote = root.section("remoteConfig", Presence::Optional)) {
        remote->text("address", s.remoteConfigAddress, Presence::Optional);
        readMillis(*remote, "connectTimeoutMs", s.remoteConnectTimeout);
        readMillis(*remote, "totalTimeoutMs", s.remoteTotalTimeout);
        int bytes = 0;
        // The value is above 0 here, so the cast cannot turn a negative number into a huge limit.
        if (positive(*remote, "maxAnswerBytes", bytes)) s.remoteMaxAnswerBytes = static_cast<std::size_t>(bytes);
        remote->rejectUnknown({"address", "connectTimeoutMs", "totalTimeoutMs", "maxAnswerBytes"});
    }
    return s;
}

const AppSettings& Settings(engine::World& world) {
    if (auto* s = world.service<AppSettings>()) return *s;
    auto loaded = std::make_shared<AppSettings>(AppSettings::load(Context(world).contentDir / "settings.json"));
    // The world's share of the pointer keeps the object alive for the returned reference once the
    // local one is gone.
    world.setService<AppSettings>(loaded);
    return *loaded;
}

}  // namespace game
