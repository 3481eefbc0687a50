/*
 * Takes typed values out of one JSON object: each reader fetches the raw value through field(),
 * checks its type and range, and assigns the caller's variable as its last step. Refusals go
 * through fail(), which marks this reader as bad and appends to an error list shared with the
 * caller, so a record can be read to its end and then judged once by ok(). The record and the list
 * are held by reference and must outlive the reader.
 */
#include "game/data/ContentFields.h"

#include "engine/core/Log.h"
#include "game/data/JsonFile.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

void ReportContentError(std::vector<std::string>& errors, std::string line) {
    // Logged before the push, because the move leaves line without its text.
    engine::log::error("Content", line);
    errors.push_back(std::move(line));
}

ContentFields::ContentFields(const nlohmann::json& record, std::string where, std::vector<std::string>& errors)
    // A record inside a list reads "file: list[3].field"; the file's own top level "file: field".
    : record_(record), where_(std::move(where)), errors_(errors), nested_(!where_.empty() && where_.back() == ']') {}

std::string ContentFields::at(const char* name) const { return where_ + (nested_ ? "." : ": ") + name; }

std::optional<ContentFields> ContentFields::section(const char* name, Presence presence) {
    const nlohmann::json* j = field(name, presence);
    if (!j) return std::nullopt;
    if (!j->is_object()) {
        fail(name, "expected an object");
        return std::nullopt;
    }
    ContentFields inner(*j, at(name), errors_);
    // The new prefix ends in a field name, not in ']', so the constructor would choose ": "; this
    // makes it ".". The inner reader has its own ok_: a mistake inside the section does not turn
    // this reader's ok() false.
    inner.nested_ = true;
    return inner;
}

void ContentFields::rejectUnknown(const std::set<std::string>& known) {
    for (const auto& [key, value] : record_.items())
        if (!known.count(key)) fail(key.c_str(), "unknown field");
}

void ContentFields::fail(const char* name, const std::string& problem) {
    ok_ = false;
    ReportContentError(errors_, at(name) + ": " + problem);
}

const nlohmann::json* ContentFields::field(const char* name, Presence presence) {
    // find on a value that is not an object gives end(), so such a record reads as one without
    // fields.
    auto it = record_.find(name);
    if (it == record_.end()) {
        if (presence == Presence::Required) fail(name, "missing");
        return nullptr;
    }
    if (std::string literal; IsOutOfRangeNumber(*it, &literal)) {
        fail(name, "number out of range (" + literal + ")");
        return nullptr;
    }
    return &*it;
}

bool ContentFields::number(const char* name, float& out, Presence presence) {
    const nlohmann::json* j = field(name, presence);
    if (!j) return false;
    if (!j->is_number()) {
        fail(name, "expected a number");
        return false;
    }
    const double v = j->get<double>();
    // Compared as double, before the cast: 1e39 is finite here but above the largest float, about
    // 3.4e38.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
        fail(name, "expected a finite number");
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool ContentFields::integer(const char* name, int& out, Presence presence) {
    const nlohmann::json* j = field(name, presence);
    if (!j) return false;
    if (!j->is_number_integer()) {
        fail(name, "expected a whole number");
        return false;
    }
    // Unsigned and signed values are each compared in their own type: 18446744073709551615 read as
    // int64 would become -1 and seem to fit. 5.0 is stored as floating point and was refused
    // above.
    const bool fits = j->is_number_unsigned()
                          ? j->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                          : j->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                j->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
        fail(name, "expected a whole number that fits 32 bits");
        return false;
    }
    out = static_cast<int>(j->get<std::int64_t>());
    return true;
}

bool ContentFields::boolean(const char* name, bool& out, Presence presence) {
    const nlohmann::json* j = field(name, presence);
    if (!j) return false;
    if (!j->is_boolean()) {
        fail(name, "expected true or false");
        return false;
    }
    out = j->get<bool>();
    return true;
}

bool ContentFields::text(const char* name, std::string& out, Presence presence) {
    const nlohmann::json* j = field(name, presence);
    if (!j) return false;
    if (!j->is_string()) {
        fail(name, "expected a string");
        return false;
    }
    // size() counts bytes, so a two-byte UTF-8 letter counts twice; 2048 passes, 2049 is refused.
    if (j->get_ref<const std::string&>().size() > kMaxContentTextChars) {
        fail(name, "a text of at most " + std::to_string(kMaxContentTextChars) + " characters, got " +
                       std::to_string(j->get_ref<const std::string&>().size()));
        return false;
    }
    out = j->get<std::string>();
    return true;
}

}  // namespace game
