/*
 * Reads a gettext .mo file into a map from English text to translation, and turns locale variables
 * into an ordered list of languages. load hands the file's bytes to parse, which fills entries_,
 * where find looks texts up. The free translate goes through the world's Translator service and
 * falls back to the text it was given.
 */
#include "engine/core/Translator.h"

#include "engine/core/RegularFile.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

// Far larger than the game's catalogues (tens of kilobytes).
constexpr std::size_t kMaxCatalogueBytes = 4 * 1024 * 1024;
constexpr std::uint32_t kMagic = 0x950412de;
// The magic is first read low byte first, so this value means a file written high byte first:
// bytes 95 04 12 de give 0xde120495.
constexpr std::uint32_t kMagicSwapped = 0xde120495;

// Checks no range: the caller must know that at + 4 lies within bytes.
std::uint32_t word(std::string_view bytes, std::size_t at, bool swapped) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const auto b = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]));
        v |= swapped ? b << (8 * (3 - i)) : b << (8 * i);
    }
    return v;
}

void addLanguage(std::vector<std::string>& out, std::string name) {
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return;
    auto add = [&out](const std::string& n) {
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    };
    add(name);
    if (auto underscore = name.find('_'); underscore != std::string::npos) add(name.substr(0, underscore));
}

}  // namespace

std::string MessageCatalog::parse(std::string_view bytes) {
    entries_.clear();
    if (bytes.size() < 28) return "is too short for a message catalogue";
    const std::uint32_t magic = word(bytes, 0, false);
    if (magic != kMagic && magic != kMagicSwapped) return "is not a message catalogue";
    const bool swapped = magic == kMagicSwapped;
    // The upper 16 bits hold the major revision: 0 and 1 pass, 0x00020000 is refused.
    if (word(bytes, 4, swapped) >> 16 > 1) return "is a message catalogue of an unknown revision";
    // Held in 64 bits so the sums below cannot wrap: 0x20000000 entries times 8 would be 0 in 32
    // bits.
    const std::uint64_t count = word(bytes, 8, swapped);
    const std::uint64_t originals = word(bytes, 12, swapped), translations = word(bytes, 16, swapped);
    if (originals + count * 8 > bytes.size() || translations + count * 8 > bytes.size())
        return "has a table past its end";
    auto stringAt = [&](std::uint64_t table, std::uint64_t i, std::string_view& out) {
        const std::uint64_t length = word(bytes, static_cast<std::size_t>(table + i * 8), swapped);
        const std::uint64_t offset = word(bytes, static_cast<std::size_t>(table + i * 8 + 4), swapped);
        if (offset + length >= bytes.size()) return false;  // the terminating NUL must be there too
        out = bytes.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
        return true;
    };
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string_view id, text;
        if (!stringAt(originals, i, id) || !stringAt(translations, i, text)) {
            entries_.clear();
            return "has a text past its end";
        }
        // The header (msgid "") and entries with a context (msgctxt, before a \x04) are not texts
        // the game draws.
        if (id.empty() || id.find('\x04') != std::string_view::npos) continue;
        // A plural entry's forms are separated by NULs; both sides keep what stands before the
        // first.
        id = id.substr(0, id.find('\0'));
        text = text.substr(0, text.find('\0'));
        if (!text.empty()) entries_.emplace(std::string(id), std::string(text));
    }
    return {};
}

std::string MessageCatalog::load(const std::filesystem::path& file) {
    entries_.clear();
    files::ReadResult read = files::readRegularFile(file, kMaxCatalogueBytes);
    if (!read.ok()) return read.problem;
    return parse(read.bytes);
}

// The pointer leads into entries_, so it holds only until the next parse or load.
const std::string* MessageCatalog::find(const std::string& msgid) const {
    auto it = entries_.find(msgid);
    return it == entries_.end() ? nullptr : &it->second;
}

// The result may be msgid itself, so a caller that keeps the reference must keep msgid alive too.
const std::string& translate(const World& world, const std::string& msgid) {
    const Translator* t = world.service<Translator>();
    return t ? t->translate(msgid) : msgid;
}

std::vector<std::string> systemLanguages(const EnvironmentLookup& env) {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = env(name);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    std::vector<std::string> out;
    const std::string bare = locale.substr(0, locale.find_first_of(".@"));
    if (bare.empty() || bare == "C" || bare == "POSIX") return out;
    if (const char* list = env("LANGUAGE"); list && *list) {
        std::string all = list;
        // With "de:fr" the items start at 0 and 3, then start becomes 6, past the size of 5, and
        // the loop ends. Empty items are dropped by addLanguage.
        for (std::size_t start = 0; start <= all.size();) {
            const std::size_t end = std::min(all.find(':', start), all.size());
            addLanguage(out, all.substr(start, end - start));
            start = end + 1;
        }
    }
    // The locale comes last and repeats are skipped: LANGUAGE "fr:de" with LANG "de_DE.UTF-8"
    // gives fr, de, de_DE.
    addLanguage(out, locale);
    return out;
}

}  // namespace engine
