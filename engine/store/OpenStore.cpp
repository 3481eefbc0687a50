/*
 * Opens the SQLite store in one of two ways: for play, where a failure is reported and replaced by
 * an in-memory store, and for listing, where a failure goes back to the caller as nullptr.
 */
#include "engine/store/OpenStore.h"

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

#include <cstdio>

namespace engine {

std::unique_ptr<PreferenceStore> openStoreOrMemory(const std::filesystem::path& file) {
    std::string why;
    if (auto store = SqliteStore::open(file, StoreAccess::Play, &why)) return store;
    const std::string text = "the preferences file " + file.string() + " cannot be used (" + why +
                             "); playing on with an in-memory store, so nothing saved in this session will be kept "
                             "after the game closes";
    log::error("Store", text);
    std::fprintf(stderr, "%s\n", text.c_str());
    // The new store starts empty, so reads give their defaults until something is set.
    return std::make_unique<MemoryStore>(
        StoreStatus{StoreHealth::CannotSave, "Progress cannot be saved: " + why + "."});
}

std::unique_ptr<PreferenceStore> openStoreForListing(const std::filesystem::path& file, std::string& why) {
    // No fallback here: an empty in-memory store would list like a real one without values.
    return SqliteStore::open(file, StoreAccess::Inspect, &why);
}

}  // namespace engine
