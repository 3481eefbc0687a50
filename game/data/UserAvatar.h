#pragma once
// One avatar of the catalogue: a plain record, looked up by its ID.

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

struct UserAvatar {
    enum class BuyType : int {
        WATCH = 0,  // owned only through its stored key, never free by price
        SOFT = 1,   // priced in coins
        HARD = 2,   // priced in gems
    };

    std::int32_t ID = 0;  // also the picture's name in "Avatars-assets/" and the ownership key's suffix
    BuyType type = BuyType::SOFT;
    std::int32_t price = 0;  // coins (SOFT) or gems (HARD); 0 makes a SOFT or HARD avatar free
};

const char* BuyTypeName(UserAvatar::BuyType type);
std::optional<UserAvatar::BuyType> ParseBuyType(std::string_view name);

}  // namespace game
