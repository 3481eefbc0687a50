#pragma once
// The game's sound effects. Values start at 1; there is no 0. Callers often pass the number
// (Play(1) for a button click).

namespace game {

enum class SoundType : int {
    BUTTON = 1,
    Coins = 2,
    GameStart = 3,
    Fail = 4,
    Win = 5,
    LetsGo = 6,
    Star = 7,
    WinFire = 8,
    PressureBrake = 9,
    MessageNotification = 10,
};

inline constexpr SoundType kAllSoundTypes[] = {SoundType::BUTTON,        SoundType::Coins,
                                               SoundType::GameStart,     SoundType::Fail,
                                               SoundType::Win,           SoundType::LetsGo,
                                               SoundType::Star,          SoundType::WinFire,
                                               SoundType::PressureBrake, SoundType::MessageNotification};

// The enumeration's own name ("BUTTON", "Coins", ...); "unknown" for a number outside 1..10.
constexpr const char* SoundTypeName(SoundType type) {
    switch (type) {
        case SoundType::BUTTON: return "BUTTON";
        case SoundType::Coins: return "Coins";
        case SoundType::GameStart: return "GameStart";
        case SoundType::Fail: return "Fail";
        case SoundType::Win: return "Win";
        case SoundType::LetsGo: return "LetsGo";
        case SoundType::Star: return "Star";
        case SoundType::WinFire: return "WinFire";
        case SoundType::PressureBrake: return "PressureBrake";
        case SoundType::MessageNotification: return "MessageNotification";
    }
    return "unknown";
}

}  // namespace game
