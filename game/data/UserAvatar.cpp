/*
 * Converts an avatar's purchase type to its upper-case name and back, using the same three
 * spellings in both directions.
 */
#include "game/data/UserAvatar.h"

namespace game {

const char* BuyTypeName(UserAvatar::BuyType type) {
    switch (type) {
        case UserAvatar::BuyType::WATCH: return "WATCH";
        case UserAvatar::BuyType::SOFT: return "SOFT";
        case UserAvatar::BuyType::HARD: return "HARD";
    }
    return "?";
}

// The match is exact and case-sensitive: "SOFT" parses, while "soft" or "?" gives nullopt.
std::optional<UserAvatar::BuyType> ParseBuyType(std::string_view name) {
    if (name == "WATCH") return UserAvatar::BuyType::WATCH;
    if (name == "SOFT") return UserAvatar::BuyType::SOFT;
    if (name == "HARD") return UserAvatar::BuyType::HARD;
    return std::nullopt;
}

}  // namespace game
