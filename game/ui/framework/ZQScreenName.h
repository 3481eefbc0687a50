#pragma once
// The identity of every screen. The numbers are what the scenes store as a screen's name, so they
// never change; 10 and 16 are not used.

#include <optional>
#include <string_view>

namespace game {

enum class ZQScreenName : int {
    None = 0,
    PackageMain = 1,
    AdsDemo = 2,
    Temp = 3,
    RectangleDemo = 4,
    Main = 5,
    Garage = 6,
    ModeSelect = 7,
    LevelSelect = 8,
    Settings = 9,
    Hud = 11,
    Revive = 12,
    Win = 13,
    Lose = 14,
    Pause = 15,
    HudStart = 17,
    Avatar = 18,
    Loader = 19,
    RatingPopUp = 20,
    GameLoader = 21,
    AdLoading = 22,
    MidLevelWin = 23,
    Controls = 24,
};

// "Hud" for ZQScreenName::Hud; "unknown" for a number that names no screen.
std::string_view ToString(ZQScreenName name);
// For scene files, which store either the number or the name. Empty for anything else.
std::optional<ZQScreenName> ScreenNameFromInt(int value);
std::optional<ZQScreenName> ScreenNameFromString(std::string_view name);

}  // namespace game
