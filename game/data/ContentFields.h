#pragma once
// Reads the fields of one JSON record of a content file and collects every mistake as a line
// that names the file, the record and the field:
//   content/levels/easy.json: levels[3].levelTime: expected a number
// A field that is wrong leaves the target untouched; a value of any type, or a number beyond
// every range (see JsonFile.h), is a named mistake and never an exception.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace game {

// The longest text a content field holds (a name, an address, an identifier): texts are shown,
// stored and quoted in messages, so one far longer is a mistake.
constexpr std::size_t kMaxContentTextChars = 2048;

class ContentFields {
public:
    enum class Presence { Required, Optional };

    // where: "content/levels/easy.json: levels[3]" (or just the file's name for a top-level record).
    ContentFields(const nlohmann::json& record, std::string where, std::vector<std::string>& errors);

    bool number(const char* name, float& out, Presence presence = Presence::Required);
    bool integer(const char* name, int& out, Presence presence = Presence::Required);
    bool boolean(const char* name, bool& out, Presence presence = Presence::Required);
    bool text(const char* name, std::string& out, Presence presence = Presence::Required);
    // The raw field, or nullptr (reported as missing when required).
    const nlohmann::json* field(const char* name, Presence presence = Presence::Required);
    // The fields of an object inside this record ("app" of settings.json gives
    // "content/settings.json: app.version"); nothing when it is absent or not an object (reported).
    std::optional<ContentFields> section(const char* name, Presence presence = Presence::Required);
    // Reports each field of the record that is not in `known`: a misspelt name would otherwise
    // be ignored without a word.
    void rejectUnknown(const std::set<std::string>& known);

    // Reports a mistake of a field that was read.
    void fail(const char* name, const std::string& problem);
    // The line prefix for a field: "<where>.<name>" (or "<where>: <name>" at the top).
    std::string at(const char* name) const;

    // False once any mistake was reported for this record.
    bool ok() const { return ok_; }

private:
    const nlohmann::json& record_;
    std::string where_;
    std::vector<std::string>& errors_;
    bool nested_;  // fields read "where.name" rather than "where: name"
    bool ok_ = true;
};

// Reports one line: logs it as an error and keeps it for the caller.
void ReportContentError(std::vector<std::string>& errors, std::string line);

}  // namespace game
