#include "engine/store/PreferenceStore.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {

int addSaturated(int value, std::int64_t delta) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    // The delta is clamped first, so the 64-bit sum itself cannot overflow either.
    const std::int64_t sum = static_cast<std::int64_t>(value) + std::clamp(delta, lo - hi, hi - lo);
    return static_cast<int>(std::clamp(sum, lo, hi));
}

std::uint64_t PreferenceStore::nextRevision() {
    // The store is used from the main thread only; the counter is atomic so that stores in
    // worlds on other threads (tests) never share a number.
    static std::atomic<std::uint64_t> clock{0};
    return ++clock;
}

bool PreferenceStore::addInt(const std::string& key, std::int64_t delta, int defaultValue) {
    return setInt(key, addSaturated(getInt(key, defaultValue), delta));
}

std::string formatStoredInt(int value) { return std::to_string(value); }

std::string formatStoredFloat(float value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc{}) return "?";
    std::string text(buf, end);
    // A whole float keeps a ".0" so a listing shows it is a float and not an int.
    if (text.find_first_of(".eni") == std::string::npos) text += ".0";
    return text;
}

std::string formatStoredValue(const PreferenceStore::Value& value) {
    if (const int* i = std::get_if<int>(&value)) return formatStoredInt(*i);
    return formatStoredFloat(std::get<float>(value));
}

int PreferenceStore::getInt(const std::string& key, int defaultValue) {
    if (auto it = held_.find(key); it != held_.end()) {
        const int* v = std::get_if<int>(&it->second);
        return v ? *v : defaultValue;
    }
    return readInt(key, defaultValue);
}

float PreferenceStore::getFloat(const std::string& key, float defaultValue) {
    if (auto it = held_.find(key); it != held_.end()) {
        const float* v = std::get_if<float>(&it->second);
        return v ? *v : defaultValue;
    }
    return readFloat(key, defaultValue);
}

bool PreferenceStore::hasKey(const std::string& key) { return held_.count(key) > 0 || readHasKey(key); }

std::vector<std::pair<std::string, std::string>> PreferenceStore::entries() {
    if (held_.empty()) return readEntries();
    std::map<std::string, std::string> merged;
    for (auto& [key, text] : readEntries()) merged[key] = std::move(text);
    for (const auto& [key, value] : held_) merged[key] = formatStoredValue(value);
    return {merged.begin(), merged.end()};
}

bool PreferenceStore::keptAlready(const std::string& key, const Value& value) {
    const std::optional<Value> stored = readValue(key);
    if (!stored || stored->index() != value.index()) return false;
    if (const int* i = std::get_if<int>(&value)) return std::get<int>(*stored) == *i;
    // Compared bit for bit: -0.0 is kept as written, not as the 0.0 it compares equal to.
    return std::bit_cast<std::uint32_t>(std::get<float>(*stored)) ==
           std::bit_cast<std::uint32_t>(std::get<float>(value));
}

// Every start and every level sets values that have not changed (the settings, a level's
// unlock, the next level); each durable write costs the disk a sync, so only changes are kept.
bool PreferenceStore::setInt(const std::string& key, int value) {
    changed();
    if (depth_ > 0) {
        held_[key] = value;
        return true;
    }
    if (keptAlready(key, value)) return true;
    return keep({{key, value}});
}

bool PreferenceStore::setFloat(const std::string& key, float value) {
    // SQLite stores NaN as NULL, which would read back as "no value": refused openly instead, by
    // every back end alike.
    if (std::isnan(value)) {
        log::error("Store", "not saving \"" + key + "\": the value is not a number");
        return false;
    }
    changed();
    if (depth_ > 0) {
        held_[key] = value;
        return true;
    }
    if (keptAlready(key, value)) return true;
    return keep({{key, value}});
}

bool PreferenceStore::transaction(const std::function<void()>& fn) {
    // Whatever fn set has been seen by the game, so it is kept even when fn leaves by an
    // exception: the batch's destructor commits it then.
    Batch batch(*this);
    if (fn) fn();
    return batch.commit();
}

bool PreferenceStore::Batch::commit() {
    PreferenceStore* s = std::exchange(store_, nullptr);
    if (!s || --s->depth_ > 0) return true;
    return s->commitHeld();
}

bool PreferenceStore::commitHeld() {
    changed();
    Values values;
    for (auto& [key, value] : held_)
        if (!keptAlready(key, value)) values.emplace_back(key, value);
    held_.clear();
    if (values.empty()) return true;
    return keep(values);
}

int KeptValue::getInt(PreferenceStore& store, const std::string& key, int defaultValue) {
    if (!fresh(store)) keep(store, store.getInt(key, defaultValue));
    return std::get<int>(value_);
}

float KeptValue::getFloat(PreferenceStore& store, const std::string& key, float defaultValue) {
    if (!fresh(store)) keep(store, store.getFloat(key, defaultValue));
    return std::get<float>(value_);
}

void KeptValue::keep(const PreferenceStore& store, PreferenceStore::Value value) {
    value_ = value;
    from_ = &store;
    at_ = store.revision();
}

}  // namespace engine
