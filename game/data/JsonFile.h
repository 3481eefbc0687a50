#pragma once
// The one way the game reads a JSON file of its content folder or its settings. Whatever is on
// disk, reading gives either an object or one line saying what is wrong, and never throws:
//   - a missing file, a folder, a device or pipe, a broken or looping symbolic link, a file too
//     large for content, or one that cannot be read;
//   - text that is not JSON, or JSON whose top is not an object;
//   - a number too large for a double (1e999): the parser would refuse the whole file for it,
//     so such a number is kept as an out-of-range marker in place of its value, and the reader
//     of that field names it ("levels[3].levelTime: number out of range (1e999)") while every
//     other field of the file still counts.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace game {

// Content files are a few kilobytes; anything near this is not one.
constexpr std::size_t kMaxJsonFileBytes = 16 * 1024 * 1024;

// The check cannot see that the implicit move goes through the JSON library's own noexcept move.
struct JsonFile {  // NOLINT(bugprone-exception-escape)
    enum class Need { Required, Optional };

    nlohmann::json document;  // an object when ok()
    bool absent = false;      // an optional file that is not there (not a mistake)
    std::string problem;      // what is wrong, without the file's name; empty when read

    bool ok() const { return problem.empty() && !absent; }

    static JsonFile read(const std::filesystem::path& path, Need need = Need::Required,
                         std::size_t maxBytes = kMaxJsonFileBytes);
    static JsonFile parse(std::string_view text);
};

// True when the value stands for a number that was out of range in the file; `literal` gets the
// number as written.
bool IsOutOfRangeNumber(const nlohmann::json& value, std::string* literal = nullptr);

}  // namespace game
