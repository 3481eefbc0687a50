#include "engine/store/PreferenceStore.h"

#include <charconv>
#include <system_error>

namespace engine {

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

}  // namespace engine
