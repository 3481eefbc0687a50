/*
 * Converts screen identities to text and back through one table of value and name pairs. Each
 * lookup scans that table from the front, and a value or text that matches no row gives "unknown"
 * or an empty optional.
 */
#include "game/ui/framework/ZQScreenName.h"

#include <array>
#include <utility>

namespace game {
namespace {

// One row for each enumerator, 23 in all. A new screen needs its row and a larger count here, or
// the lookups treat it as unknown.
constexpr std::array<std::pair<ZQScreenName, std::string_view>, 23> kNames{{
    {ZQScreenName::None, "None"},
    {ZQScreenName::PackageMain, "PackageMain"},
    {ZQScreenName::AdsDemo, "AdsDemo"},
    {ZQScreenName::Temp, "Temp"},
    {ZQScreenName::RectangleDemo, "RectangleDemo"},
    {ZQScreenName::Main, "Main"},
    {ZQScreenName::Garage, "Garage"},
    {ZQScreenName::ModeSelect, "ModeSelect"},
    {ZQScreenName::LevelSelect, "LevelSelect"},
    {ZQScreenName::Settings, "Settings"},
    {ZQScreenName::Hud, "Hud"},
    {ZQScreenName::Revive, "Revive"},
    {ZQScreenName::Win, "Win"},
    {ZQScreenName::Lose, "Lose"},
    {ZQScreenName::Pause, "Pause"},
    {ZQScreenName::HudStart, "HudStart"},
    {ZQScreenName::Avatar, "Avatar"},
    {ZQScreenName::Loader, "Loader"},
    {ZQScreenName::RatingPopUp, "RatingPopUp"},
    {ZQScreenName::GameLoader, "GameLoader"},
    {ZQScreenName::AdLoading, "AdLoading"},
    {ZQScreenName::MidLevelWin, "MidLevelWin"},
    {ZQScreenName::Controls, "Controls"},
}};

}  // namespace

std::string_view ToString(ZQScreenName name) {
    for (const auto& [value, text] : kNames)
        if (value == name) return text;
    return "unknown";
}

std::optional<ZQScreenName> ScreenNameFromInt(int value) {
    // Searched rather than cast, so a number without a screen is refused: 11 gives Hud, 10 gives
    // an empty result.
    for (const auto& [name, text] : kNames)
        if (static_cast<int>(name) == value) return name;
    return std::nullopt;
}

std::optional<ZQScreenName> ScreenNameFromString(std::string_view text) {
    // The match is exact, case included: "Hud" is found, "hud" is not.
    for (const auto& [name, t] : kNames)
        if (t == text) return name;
    return std::nullopt;
}

}  // namespace game
