/*
 * Keeps ints and floats in one sorted map whose variant remembers the type last written. A set
 * replaces value and type together, and a getter falls back to its default both for an absent key
 * and for one holding the other type. The listing walks the map, so it comes out in key order.
 */
#include "engine/store/MemoryStore.h"

#include "engine/core/Log.h"

#include <cmath>

namespace engine {

int MemoryStore::getInt(const std::string& key, int defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // get_if gives null on the other type: after setFloat("a", 2.0f), getInt("a", 7) returns 7.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

bool MemoryStore::setInt(const std::string& key, int value) {
    values_[key] = value;
    return true;
}

float MemoryStore::getFloat(const std::string& key, float defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

bool MemoryStore::setFloat(const std::string& key, float value) {
    // Refused here too so that both back ends behave alike (the file store cannot keep NaN).
    if (std::isnan(value)) {
        log::error("Store", "not saving \"" + key + "\": the value is not a number");
        return false;
    }
    values_[key] = value;
    return true;
}

bool MemoryStore::hasKey(const std::string& key) { return values_.count(key) > 0; }

std::vector<std::pair<std::string, std::string>> MemoryStore::entries() {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        // The variant has just two types, so what is not an int must be a float and std::get
        // cannot throw.
        if (const int* i = std::get_if<int>(&value))
            out.emplace_back(key, formatStoredInt(*i));
        else
            out.emplace_back(key, formatStoredFloat(std::get<float>(value)));
    }
    return out;
}

}  // namespace engine
