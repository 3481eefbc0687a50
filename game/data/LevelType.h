#pragma once
// The three modes a level can belong to. Their capitalised names are part of the stored keys, so
// they are spelled here once.

#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class LevelType : int {
    FREE = 0,  // a random level of the free list, nothing unlocks
    EASY = 1,  // the easy list, unlocked one after another
    HARD = 2,  // the hard list, unlocked one after another
};

// "FREE", "EASY" or "HARD"; an out-of-range value (a bad stored int) gives "FREE" so that no key
// is ever built from garbage.
const char* LevelTypeName(LevelType type);

// The mode spelled exactly as in the keys, or nothing.
std::optional<LevelType> ParseLevelType(std::string_view name);

}  // namespace game
