#pragma once
// The game's deployment settings from content/settings.json: its identifier, the addresses it
// opens, and where the remote configuration lives. None of these are built into the code, so a
// release changes them without a rebuild. The version is the one exception: it is the build's
// (TANKER_VERSION, from the project's CMake version), so what --version prints and what the
// update check compares are one value.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {
class World;
}

namespace game {

struct AppSettings {
    std::string version = TANKER_VERSION;
    std::string identifier = "org.tankerhaul.game";
    std::string storeAppDetailsAddress;  // the application identifier is appended
    std::string moreGamesAddress;
    std::string privacyPolicyAddress;
    // Other titles of the publisher, opened from the main menu: two store web pages and one link
    // in the store application's own form.
    std::string crossPromo1Address;
    std::string crossPromo2Address;
    std::string crossPromoAppAddress;
    std::string remoteConfigAddress;  // empty: no remote configuration
    std::chrono::milliseconds remoteConnectTimeout{5000};
    std::chrono::milliseconds remoteTotalTimeout{10000};
    std::size_t remoteMaxAnswerBytes = 64 * 1024;

    // Reads the file; a missing or bad file or field is logged (naming file and field) and that
    // value keeps its default. `label` names the file in those lines.
    static AppSettings load(const std::filesystem::path& file, const std::string& label = "content/settings.json");
};

// The world's settings, loaded from its content folder on first use.
const AppSettings& Settings(engine::World& world);

}  // namespace game
