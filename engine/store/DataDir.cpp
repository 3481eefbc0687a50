#include "engine/store/DataDir.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

constexpr const char* kAppFolder = "tanker-haul";

// A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored like an unset one.
std::filesystem::path absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return {};
    std::filesystem::path p(value);
    return p.is_absolute() ? p : std::filesystem::path{};
}

std::filesystem::path homeDir() {
    if (auto home = absoluteEnv("HOME"); !home.empty()) return home;
    // Without HOME (some service managers) the account database still knows the folder.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    std::error_code ec;
    return std::filesystem::current_path(ec);
}

}  // namespace

std::filesystem::path defaultDataDir() {
    if (auto xdg = absoluteEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / kAppFolder;
    return homeDir() / ".local" / "share" / kAppFolder;
}

std::filesystem::path defaultCacheDir() {
    if (auto xdg = absoluteEnv("XDG_CACHE_HOME"); !xdg.empty()) return xdg / kAppFolder;
    return homeDir() / ".cache" / kAppFolder;
}

}  // namespace engine
