#pragma once
// Whether the store is keeping the player's progress, and if not, why: what the game shows the
// player so a lost save never goes unnoticed.

#include <string>

namespace engine {

enum class StoreHealth {
    Saving,      // every write reaches the file
    ReadOnly,    // the file or its folder cannot be written: values are read, writes live in memory
    CannotSave,  // writes fail (a full disk, no usable file): kept in memory and tried again
};

struct StoreStatus {
    StoreHealth health = StoreHealth::Saving;
    // One sentence for the player naming the cause they can act on; empty while saving.
    std::string message;

    bool saving() const { return health == StoreHealth::Saving; }
};

}  // namespace engine
