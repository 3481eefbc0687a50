#pragma once
// The world's language: a catalogue of translations read from a GNU gettext .mo file, and the
// choice of language from the environment the way gettext makes it. The texts the game builds
// its screens from stay in English (they are the catalogue's keys); what is drawn is looked up
// here as it is drawn, so a change of language relabels every open screen on the next frame.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Marks a literal for the catalogues (scripts/update-po finds it); the text itself is unchanged.
constexpr const char* N_(const char* msgid) { return msgid; }

class World;

class MessageCatalog {
public:
    // Empty when the bytes are a .mo file (either byte order); otherwise what is wrong. The
    // header entry and contexts are left out; of a plural entry the singular form is kept.
    std::string parse(std::string_view bytes);
    // Reads and parses the file; the problem names no file.
    std::string load(const std::filesystem::path& file);

    // The translation of msgid, or nullptr when the catalogue has none (or an empty one).
    const std::string* find(const std::string& msgid) const;
    std::size_t size() const { return entries_.size(); }
    const std::unordered_map<std::string, std::string>& entries() const { return entries_; }

private:
    std::unordered_map<std::string, std::string> entries_;
};

// Installed on a world as a service. Without one, or with an empty catalogue, texts are drawn as
// they are written.
class Translator {
public:
    std::string language;  // "de", ...; "en" is the game's own texts
    MessageCatalog catalog;

    const std::string& translate(const std::string& msgid) const {
        const std::string* found = catalog.find(msgid);
        return found ? *found : msgid;
    }
};

// The text as the world's language draws it.
const std::string& translate(const World& world, const std::string& msgid);

// The languages the environment asks for, most wanted first, each as "de_DE" and then "de": from
// LANGUAGE (a colon-separated list), but only when the locale is not C or POSIX, then from the
// first set of LC_ALL, LC_MESSAGES and LANG. The codeset and modifier ("de_DE.UTF-8@euro") are
// left off. Empty when the locale is C, POSIX or unset.
using EnvironmentLookup = std::function<const char*(const char*)>;
std::vector<std::string> systemLanguages(const EnvironmentLookup& env);

}  // namespace engine
