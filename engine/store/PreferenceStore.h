#pragma once
// The game's persistent key-value store: integers and floats under case-sensitive string keys.
// Every value keeps the type it was written with; reading it as the other type answers like an
// absent key, so a float never turns into a truncated int or the other way round.
// Used from the main thread only, like the rest of the game.

#include "engine/store/StoreStatus.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

class PreferenceStore {
public:
    PreferenceStore() = default;
    virtual ~PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The stored int, or defaultValue when the key is absent or holds a float.
    virtual int getInt(const std::string& key, int defaultValue = 0) = 0;
    // False when the value could not be kept; the failure is logged with its key.
    virtual bool setInt(const std::string& key, int value) = 0;

    // The stored float (bit for bit as written), or defaultValue when absent or holding an int.
    virtual float getFloat(const std::string& key, float defaultValue = 0.0f) = 0;
    // False when the value could not be kept (NaN is refused: it cannot be told apart from
    // "no value" once stored). The failure is logged with its key.
    virtual bool setFloat(const std::string& key, float value) = 0;

    // True when any value is stored under the key, whatever its type.
    virtual bool hasKey(const std::string& key) = 0;

    // Every stored key with its value as text, sorted by key: ints in decimal, floats in the
    // shortest form that reads back as the same float. For listing, not for reading values.
    virtual std::vector<std::pair<std::string, std::string>> entries() = 0;

    // Whether writes are being kept on disk; a store that lives in memory on purpose (tests)
    // counts as saving.
    virtual StoreStatus status() const { return {}; }

    // A message for the player, given once, about a repair made when the store opened (a damaged
    // file replaced by its last good copy); empty when there was none or it was taken already.
    virtual std::string takeNotice() { return {}; }
};

// Text forms used by entries(), shared so every back end prints values the same way.
std::string formatStoredInt(int value);
std::string formatStoredFloat(float value);

}  // namespace engine
