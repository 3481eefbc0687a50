/*
 * Settings are held as a list of shared, read-only JSON objects searched front to back, so an
 * earlier layer wins. The static makers build at most one layer from a JSON value, a map or text,
 * and over() joins two lists without copying the documents. The typed getters walk the layers and
 * take the first value of a type they accept, so an unusable value in front uncovers the one
 * behind it.
 */
#include "engine/platform/ConfigValues.h"

#include "engine/platform/Decimal.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

ConfigValues::ConfigValues() = default;

ConfigValues::ConfigValues(std::vector<std::shared_ptr<const nlohmann::json>> layers) : layers_(std::move(layers)) {}

ConfigValues ConfigValues::fromJson(const nlohmann::json& object) {
    if (!object.is_object()) return ConfigValues();
    // The object is copied into shared storage, so later changes by the caller do not reach these
    // settings.
    return ConfigValues({std::make_shared<const nlohmann::json>(object)});
}

ConfigValues ConfigValues::fromMap(const std::map<std::string, ConfigValue>& values) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& entry : values)
        std::visit([&object, &key = entry.first](const auto& v) { object[key] = v; }, entry.second);
    return fromJson(object);
}

// Counts brackets without recursion, so deep input costs no stack here. With stopAbove 2, "[[[["
// returns 3 at the third bracket and the rest is not read.
int jsonNestingDepth(std::string_view text, int stopAbove) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // In "a\"[" the escaped quote leaves the string open, so the bracket after it is not
            // counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
            if (deepest > stopAbove) return deepest;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

std::optional<ConfigValues> ConfigValues::parse(std::string_view jsonText, std::string* why, bool* wasJson) {
    // Settings are a flat object. A hostile answer nested thousands deep would exhaust the
    // stack of whoever walks or writes the document later, so it is refused before it is read.
    if (jsonNestingDepth(jsonText, kMaxNesting) > kMaxNesting) {
        if (wasJson) *wasJson = false;  // counted as malformed, not as some other JSON value
        if (why) *why = "nested deeper than " + std::to_string(kMaxNesting) + " levels";
        return std::nullopt;
    }
    // Without exceptions: bad text from a file or the network is an ordinary outcome here.
    nlohmann::json parsed = nlohmann::json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    // Set before both checks below: for the text [1] it is true, though the call still fails with
    // "a JSON array, not an object".
    if (wasJson) *wasJson = !parsed.is_discarded();
    if (parsed.is_discarded()) {
        if (why) *why = "not valid JSON";
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        if (why) *why = std::string("a JSON ") + parsed.type_name() + ", not an object";
        return std::nullopt;
    }
    return fromJson(parsed);
}

// This object's layers go first and so win. With {"a":"x"} over {"a":2}, getString("a") gives "x"
// and getNumber("a") gives 2.
ConfigValues ConfigValues::over(const ConfigValues& defaults) const {
    auto layers = layers_;
    layers.insert(layers.end(), defaults.layers_.begin(), defaults.layers_.end());
    return ConfigValues(std::move(layers));
}

// The pointer reaches into the layer and is good only while that layer lives. A key stored as JSON
// null still gives a non-null pointer, so has() counts it.
const nlohmann::json* ConfigValues::find(const nlohmann::json& layer, std::string_view key) const {
    auto it = layer.find(std::string(key));
    return it == layer.end() ? nullptr : &*it;
}

std::optional<double> ConfigValues::getNumber(std::string_view key) const {
    for (const auto& layer : layers_) {
        const nlohmann::json* v = find(*layer, key);
        if (v && v->is_number()) {
            double d = v->get<double>();
            // The JSON reader turns an out-of-range literal such as 1e999 into infinity.
            if (std::isfinite(d)) return d;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ConfigValues::getString(std::string_view key) const {
    for (const auto& layer : layers_) {
        const nlohmann::json* v = find(*layer, key);
        if (v && v->is_string()) return v->get<std::string>();
    }
    return std::nullopt;
}

std::optional<bool> ConfigValues::getBool(std::string_view key) const {
    for (const auto& layer : layers_) {
        const nlohmann::json* v = find(*layer, key);
        if (v && v->is_boolean()) return v->get<bool>();
    }
    return std::nullopt;
}

// Unlike in getNumber(), a string can answer here. If the front layer holds "1.0.3", which does
// not parse, the search goes on to the next layer.
std::optional<double> ConfigValues::getDecimal(std::string_view key) const {
    for (const auto& layer : layers_) {
        const nlohmann::json* v = find(*layer, key);
        if (!v) continue;
        if (v->is_number()) {
            double d = v->get<double>();
            if (std::isfinite(d)) return d;
        } else if (v->is_string()) {
            if (auto d = parseDecimal(v->get_ref<const std::string&>())) return d;
        }
    }
    return std::nullopt;
}

bool ConfigValues::has(std::string_view key) const {
    return std::any_of(layers_.begin(), layers_.end(), [&](const auto& layer) { return find(*layer, key) != nullptr; });
}

std::vector<std::string> ConfigValues::keys() const {
    std::vector<std::string> all;
    for (const auto& layer : layers_)
        for (const auto& item : layer->items()) all.push_back(item.key());
    // unique() drops only equal neighbours, so the sort must come first.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

// After over(), settings found only in the defaults are left out, unless this side had no layers:
// then the defaults' first layer is the front one.
std::string ConfigValues::topAsJsonText() const {
    if (layers_.empty()) return "{}";
    // Strings from fromMap() may hold bytes that are not UTF-8; dump() would throw on them.
    return layers_.front()->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
