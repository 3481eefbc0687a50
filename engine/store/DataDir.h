#pragma once
// Where the game keeps the player's files.

#include <filesystem>

namespace engine {

// The preferences file's name inside the data folder.
inline constexpr const char* kPrefsFileName = "prefs.db";

// $XDG_DATA_HOME/tanker-haul when XDG_DATA_HOME is set to an absolute path, otherwise
// $HOME/.local/share/tanker-haul.
std::filesystem::path defaultDataDir();

// Files the game can always make again (the synthesised sounds): $XDG_CACHE_HOME/tanker-haul when
// XDG_CACHE_HOME is an absolute path, otherwise $HOME/.cache/tanker-haul. Never the data folder,
// so the player's progress is not mixed with what may be thrown away.
std::filesystem::path defaultCacheDir();

}  // namespace engine
