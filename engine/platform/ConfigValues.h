#pragma once
// A read-only set of named settings: the remote configuration's answer laid over the in-app
// defaults. Every read is type-checked: a value of the wrong type, or a number that is not
// finite, counts as absent in its layer, and the lookup falls through to the defaults.
// Copies are cheap (the documents are shared and never change), and reads are safe from any thread.

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using ConfigValue = std::variant<bool, double, std::string>;

// The deepest nesting of arrays and objects in JSON text (strings are skipped), counting no
// further than one past `stopAbove`.
int jsonNestingDepth(std::string_view text, int stopAbove);

class ConfigValues {
public:
    // Deeper documents are refused as malformed.
    static constexpr int kMaxNesting = 32;

    ConfigValues();  // no settings at all

    // Settings from a JSON object; anything else gives no settings.
    static ConfigValues fromJson(const nlohmann::json& object);
    static ConfigValues fromMap(const std::map<std::string, ConfigValue>& values);
    // Settings from JSON text; nothing when the text is not a JSON object, with the reason in
    // `why` and in `wasJson` whether it was JSON at all.
    static std::optional<ConfigValues> parse(std::string_view jsonText, std::string* why = nullptr,
                                             bool* wasJson = nullptr);

    // These settings, falling back to `defaults` for what they lack or hold with the wrong type.
    ConfigValues over(const ConfigValues& defaults) const;

    std::optional<double> getNumber(std::string_view key) const;
    std::optional<std::string> getString(std::string_view key) const;
    std::optional<bool> getBool(std::string_view key) const;
    // A number given either as a JSON number or as a string such as "1.5" (read with parseDecimal),
    // since published versions arrive in both shapes.
    std::optional<double> getDecimal(std::string_view key) const;

    bool has(std::string_view key) const;   // present in some layer, whatever its type
    std::vector<std::string> keys() const;  // sorted, without repeats
    bool empty() const { return keys().empty(); }

    // The topmost layer as compact JSON text (what a cache stores).
    std::string topAsJsonText() const;

private:
    explicit ConfigValues(std::vector<std::shared_ptr<const nlohmann::json>> layers);
    const nlohmann::json* find(const nlohmann::json& layer, std::string_view key) const;

    // Searched front to back; each is a JSON object.
    std::vector<std::shared_ptr<const nlohmann::json>> layers_;
};

}  // namespace engine
