#pragma once
// Reading decimal numbers from text the same way on every machine. Remote settings and version
// strings ("1.5") are written with a dot whatever the player's locale says, so the C locale's
// decimal separator must never play a part.

#include <optional>
#include <string_view>

namespace engine {

// The finite number that the whole of `text` spells, or nothing. Surrounding spaces and tabs are
// ignored and a leading '+' is accepted; "1.0.3", "1,5", "", "nan" and "inf" give nothing.
std::optional<double> parseDecimal(std::string_view text);

}  // namespace engine
