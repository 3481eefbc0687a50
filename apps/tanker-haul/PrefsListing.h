#pragma once
// --prefs: every stored value of the player's progress as KEY=VALUE, sorted by key.

#include <filesystem>

namespace cmdline {

// Only reads: no folder or store is created, nothing repaired, the last good copy left as it is,
// so it is safe while a game runs on the same folder. 0 after the listing, 1 when the store
// cannot be read (with a line on standard error saying why).
int PrintPrefs(const std::filesystem::path& dataDir);

}  // namespace cmdline
