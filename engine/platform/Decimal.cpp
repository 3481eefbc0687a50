#include "engine/platform/Decimal.h"

#include <charconv>
#include <cmath>

namespace engine {

std::optional<double> parseDecimal(std::string_view text) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    // from_chars refuses a '+' sign, but people write "+1.5" in hand-edited settings.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;

    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (error != std::errc{} || stop != end) return std::nullopt;
    // from_chars happily reads "nan" and "inf"; no setting means either.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace engine
