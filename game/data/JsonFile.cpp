/*
 * Turns JSON text into a document or a one-line problem, while letting numbers too large for a
 * double survive the parser. The text is first rewritten so that such numbers become tagged
 * strings, then parsed, and the tagged strings are finally swapped for binary values that carry
 * the number as written. The tag and the list of literals made by the first pass are what the last
 * pass needs to find its way back. Reading from disk only adds the file checks in front of that
 * path.
 */
#include "game/data/JsonFile.h"

#include "engine/core/RegularFile.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace game {
namespace {

using nlohmann::json;

// Marks out-of-range numbers with a subtype no JSON text can produce.
constexpr std::uint64_t kOutOfRangeSubtype = 0x7e;

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest says where.
std::string plainParseMessage(const std::string& what) {
    const auto close = what.find("] ");
    return close == std::string::npos ? what : what.substr(close + 2);
}

bool overflows(const std::string& number) {
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise count. ERANGE also covers underflow, hence the isinf test: 1e-999 is left for the
    // parser, 1e999 and -1e999 are marked.
    errno = 0;
    const double v = std::strtod(number.c_str(), nullptr);
    return errno == ERANGE && std::isinf(v);
}

// Replaces each number literal that overflows a double by a string that no content holds
// (`tag` followed by its position in `literals`), so the rest of the file still parses.
std::string markOutOfRange(std::string_view text, std::string& tag, std::vector<std::string>& literals) {
    // The first six characters are the JSON escape for the control character 1, written out as
    // text; substr(6) is the readable rest. That rest grows by a dash while the file already
    // contains it: a file holding "out-of-range-" gets a tag ending in two dashes.
    tag = "\\u0001out-of-range-";
    while (text.find(tag.substr(6)) != std::string_view::npos) tag += '-';
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            // Strings are copied whole, so digits inside them are not taken for numbers. A
            // backslash skips two characters, which keeps an escaped quote from ending the string.
            std::size_t j = i + 1;
            while (j < text.size() && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
            // An unterminated string can push j past the end. The clamp keeps the copy in bounds
            // and leaves the error for the parser to report.
            j = std::min(j + 1, text.size());
            out.append(text.substr(i, j - i));
            i = j;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            // Takes the longest run of number characters without checking its grammar. A malformed
            // run such as 1-2 does not overflow and is copied unchanged, for the parser to refuse.
            std::size_t j = i + 1;
            while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '.' ||
                                       text[j] == 'e' || text[j] == 'E' || text[j] == '+' || text[j] == '-'))
                ++j;
            std::string number(text.substr(i, j - i));
            if (overflows(number)) {
                // The index is taken before the push, so it names the slot filled next. The first
                // overflow in a file, 1e999, becomes a string of the tag followed by 0, and
                // literals[0] holds "1e999".
                out.append("\"").append(tag).append(std::to_string(literals.size())).append("\"");
                literals.push_back(std::move(number));
            } else {
                out.append(number);
            }
            i = j;
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

// Puts the markers in place of the tagged strings. Walks without recursion, since a document may
// nest deeper than a stack.
void restoreMarkers(json& document, const std::string& tag, const std::vector<std::string>& literals) {
    // Parsing has turned the six-character escape into one character, so the prefix to look for is
    // rebuilt in its decoded form.
    const std::string decoded = "\x01" + tag.substr(6);
    // The pointers into the document stay valid because values are replaced in place and no
    // container changes size during the walk.
    std::vector<json*> pending{&document};
    while (!pending.empty()) {
        json* v = pending.back();
        pending.pop_back();
        if (v->is_structured()) {
            for (auto& child : *v) pending.push_back(&child);
        } else if (v->is_string()) {
            const std::string& s = v->get_ref<const std::string&>();
            if (s.size() <= decoded.size() || s.compare(0, decoded.size(), decoded) != 0) continue;
            const std::size_t index = std::strtoul(s.c_str() + decoded.size(), nullptr, 10);
            if (index >= literals.size()) continue;
            const std::string& literal = literals[index];
            *v = json::binary(std::vector<std::uint8_t>(literal.begin(), literal.end()), kOutOfRangeSubtype);
        }
    }
}

}  // namespace

// JSON text cannot produce a binary value, so binary plus the subtype identifies a marker. When
// the answer is false, `literal` is not touched.
bool IsOutOfRangeNumber(const json& value, std::string* literal) {
    if (!value.is_binary()) return false;
    const auto& bytes = value.get_binary();
    if (!bytes.has_subtype() || bytes.subtype() != kOutOfRangeSubtype) return false;
    if (literal) literal->assign(bytes.begin(), bytes.end());
    return true;
}

JsonFile JsonFile::parse(std::string_view text) {
    JsonFile f;
    std::string tag;
    std::vector<std::string> literals;
    const std::string marked = markOutOfRange(text, tag, literals);
    try {
        f.document = json::parse(marked);
    } catch (const json::exception& e) {
        f.problem = "not valid JSON: " + plainParseMessage(e.what());
        f.document = json();
        return f;
    }
    // A file consisting of just 1e999 also ends here, since its top is a tagged string by now.
    if (!f.document.is_object()) {
        f.problem = "expected an object at the top";
        f.document = json();
        return f;
    }
    if (!literals.empty()) restoreMarkers(f.document, tag, literals);
    return f;
}

JsonFile JsonFile::read(const std::filesystem::path& path, Need need, std::size_t maxBytes) {
    JsonFile f;
    engine::files::ReadResult file = engine::files::readRegularFile(path, maxBytes);
    // Tested before ok() so that a missing optional file sets `absent` and leaves `problem` empty.
    // JsonFile::ok() is false in both cases; `absent` tells them apart.
    if (file.missing) {
        if (need == Need::Optional)
            f.absent = true;
        else
            f.problem = "cannot be read (no such file)";
        return f;
    }
    if (!file.ok()) {
        f.problem = file.problem;
        return f;
    }
    return parse(file.bytes);
}

}  // namespace game
