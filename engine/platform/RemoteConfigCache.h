#pragma once
// The last good remote answer, kept in a file so that a start without network still sees the
// published settings (marked as cached, not as a fresh answer).

#include "engine/platform/ConfigValues.h"

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

class RemoteConfigCache {
public:
    // An empty path means no cache: nothing is loaded and storing does nothing.
    RemoteConfigCache(std::string path, std::size_t maxBytes);

    // The stored settings, or nothing. `why` is left empty when there is simply no cache yet and
    // says what is wrong with a file that exists but cannot be used.
    std::optional<ConfigValues> load(std::string* why = nullptr) const;
    // Replaces the file in one step (a temporary file renamed over it), so a crash mid-write never
    // leaves half an answer behind.
    bool store(const ConfigValues& values, std::string* why = nullptr) const;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::size_t maxBytes_;
};

}  // namespace engine
