#pragma once
// Opening the game's store with a safe fallback: the game always gets a store to run on, and the
// store's status() says when progress is not being saved.

#include "engine/store/PreferenceStore.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// The SQLite store at file; when no stored values can be read at all (folder or file unusable),
// an in-memory store whose status() names the cause, with a message on the log and stderr.
std::unique_ptr<PreferenceStore> openStoreOrMemory(const std::filesystem::path& file);

// The store at file read as it is, for listing: nothing is created, repaired or refreshed.
// nullptr, with why, when there is no store or it cannot be read.
std::unique_ptr<PreferenceStore> openStoreForListing(const std::filesystem::path& file, std::string& why);

}  // namespace engine
