#pragma once
// A PreferenceStore that lives only as long as the object: for tests, and as the fallback when
// the store file cannot be opened.

#include "engine/store/PreferenceStore.h"

#include <map>
#include <string>
#include <utility>
#include <variant>

namespace engine {

class MemoryStore : public PreferenceStore {
public:
    MemoryStore() = default;
    // A fallback store says why nothing is saved, so the game can tell the player.
    explicit MemoryStore(StoreStatus status) : status_(std::move(status)) {}

    StoreStatus status() const override { return status_; }

protected:
    int readInt(const std::string& key, int defaultValue) override;
    float readFloat(const std::string& key, float defaultValue) override;
    bool readHasKey(const std::string& key) override;
    std::vector<std::pair<std::string, std::string>> readEntries() override;
    std::optional<Value> readValue(const std::string& key) override;
    bool keep(const Values& values) override;

private:
    StoreStatus status_;
    std::map<std::string, Value> values_;
};

}  // namespace engine
