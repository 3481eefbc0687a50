/*
 * Answers the base class's reads from one in-memory map that only keep() fills, so values set
 * inside a transaction arrive here at its commit.
 */
#include "engine/store/MemoryStore.h"

namespace engine {

int MemoryStore::readInt(const std::string& key, int defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Null when the key holds a float, so a stored 2.0f reads as defaultValue, not 2.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float MemoryStore::readFloat(const std::string& key, float defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

bool MemoryStore::keep(const Values& values) {
    // Assignment replaces the old value together with its type.
    for (const auto& [key, value] : values) values_[key] = value;
    return true;
}

std::optional<PreferenceStore::Value> MemoryStore::readValue(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemoryStore::readHasKey(const std::string& key) { return values_.count(key) > 0; }

std::vector<std::pair<std::string, std::string>> MemoryStore::readEntries() {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(values_.size());
    // Map order supplies the sorting entries() promises, as it returns this list untouched when
    // nothing is held.
    for (const auto& [key, value] : values_) out.emplace_back(key, formatStoredValue(value));
    return out;
}

}  // namespace engine
