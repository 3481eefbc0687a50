#include "engine/store/OpenStore.h"

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

namespace engine {

std::unique_ptr<PreferenceStore> openStoreOrMemory(const std::filesystem::path& file) {
    if (auto store = SqliteStore::open(file)) return store;
    log::error("Store", "the preferences file " + file.string() +
                            " cannot be used; playing on with an in-memory store, so nothing saved in this session "
                            "will be kept after the game closes");
    return std::make_unique<MemoryStore>();
}

}  // namespace engine
