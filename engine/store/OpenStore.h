#pragma once
// Opening the game's store with a safe fallback: the game always gets a store to run on.

#include "engine/store/PreferenceStore.h"

#include <filesystem>
#include <memory>

namespace engine {

// The SQLite store at file; when that cannot be used at all (folder or file unusable), an
// in-memory store, with a log line saying that values will not be kept this session.
std::unique_ptr<PreferenceStore> openStoreOrMemory(const std::filesystem::path& file);

}  // namespace engine
