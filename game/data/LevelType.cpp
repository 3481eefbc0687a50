/*
 * Converts between modes and their key names: unknown values become "FREE", while unknown or
 * differently cased text gives nothing, so callers can tell it apart.
 */
#include "game/data/LevelType.h"

namespace game {

const char* LevelTypeName(LevelType type) {
    switch (type) {
        case LevelType::EASY: return "EASY";
        case LevelType::HARD: return "HARD";
        case LevelType::FREE: break;
    }
    return "FREE";
}

std::optional<LevelType> ParseLevelType(std::string_view name) {
    if (name == "FREE") return LevelType::FREE;
    if (name == "EASY") return LevelType::EASY;
    if (name == "HARD") return LevelType::HARD;
    return std::nullopt;
}

}  // namespace game
