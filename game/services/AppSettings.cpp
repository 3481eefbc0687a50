#include "game/services/AppSettings.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/GameContext.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace game {
namespace {

using nlohmann::json;

struct Reader {
    const std::string file;
    const json& root;

    const json* at(const char* section, const char* field) const {
        auto s = root.find(section);
        if (s == root.end() || !s->is_object()) return nullptr;
        auto f = s->find(field);
        return f == s->end() ? nullptr : &*f;
    }
    void string(const char* section, const char* field, std::string& out) const {
        const json* v = at(section, field);
        if (!v) return;
        if (v->is_string())
            out = v->get<std::string>();
        else
            engine::log::error("Settings", file + ": " + section + "." + field + ": expected a string");
    }
    void millis(const char* section, const char* field, std::chrono::milliseconds& out) const {
        const json* v = at(section, field);
        if (!v) return;
        if (v->is_number_integer() && v->get<long long>() > 0)
            out = std::chrono::milliseconds(v->get<long long>());
        else
            engine::log::error("Settings", file + ": " + section + "." + field + ": expected a positive whole number of milliseconds");
    }
    void bytes(const char* section, const char* field, std::size_t& out) const {
        const json* v = at(section, field);
        if (!v) return;
        if (v->is_number_integer() && v->get<long long>() > 0)
            out = static_cast<std::size_t>(v->get<long long>());
        else
            engine::log::error("Settings", file + ": " + section + "." + field + ": expected a positive whole number of bytes");
    }
};

}  // namespace

AppSettings AppSettings::load(const std::filesystem::path& file) {
    AppSettings s;
    std::ifstream in(file);
    if (!in) {
        engine::log::error("Settings", file.string() + ": cannot be read; using built-in defaults");
        return s;
    }
    json root = json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::log::error("Settings", file.string() + ": not a JSON object; using built-in defaults");
        return s;
    }
    Reader r{file.string(), root};
    r.string("app", "version", s.version);
    r.string("app", "identifier", s.identifier);
    r.string("addresses", "storeAppDetails", s.storeAppDetailsAddress);
    r.string("addresses", "moreGames", s.moreGamesAddress);
    r.string("addresses", "privacyPolicy", s.privacyPolicyAddress);
    r.string("addresses", "crossPromo1", s.crossPromo1Address);
    r.string("addresses", "crossPromo2", s.crossPromo2Address);
    r.string("addresses", "crossPromoApp", s.crossPromoAppAddress);
    r.string("remoteConfig", "address", s.remoteConfigAddress);
    r.millis("remoteConfig", "connectTimeoutMs", s.remoteConnectTimeout);
    r.millis("remoteConfig", "totalTimeoutMs", s.remoteTotalTimeout);
    r.bytes("remoteConfig", "maxAnswerBytes", s.remoteMaxAnswerBytes);
    return s;
}

const AppSettings& Settings(engine::World& world) {
    if (auto* s = world.service<AppSettings>()) return *s;
    auto loaded = std::make_shared<AppSettings>(AppSettings::load(Context(world).contentDir / "settings.json"));
    world.setService<AppSettings>(loaded);
    return *loaded;
}

}  // namespace game
