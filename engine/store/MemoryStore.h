#pragma once
// A PreferenceStore that lives only as long as the object: for tests, and as the fallback when
// the store file cannot be opened.

#include "engine/store/PreferenceStore.h"

#include <map>
#include <utility>
#include <string>
#include <variant>

namespace engine {

class MemoryStore : public PreferenceStore {
public:
    MemoryStore() = default;
    // A fallback store says why nothing is saved, so the game can tell the player.
    explicit MemoryStore(StoreStatus status) : status_(std::move(status)) {}

    int getInt(const std::string& key, int defaultValue = 0) override;
    bool setInt(const std::string& key, int value) override;
    float getFloat(const std::string& key, float defaultValue = 0.0f) override;
    bool setFloat(const std::string& key, float value) override;
    bool hasKey(const std::string& key) override;
    std::vector<std::pair<std::string, std::string>> entries() override;
    StoreStatus status() const override { return status_; }

private:
    StoreStatus status_;
    std::map<std::string, std::variant<int, float>> values_;
};

}  // namespace engine
