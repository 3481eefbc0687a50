/*
 * Pins every screen name to its number and checks the conversions between number, enum and text in
 * both directions, including what they do with values that have no screen.
 */
#include "game/ui/framework/ZQScreenName.h"

#include <gtest/gtest.h>

using game::ZQScreenName;

TEST(ZQScreenName, ValuesAreFixedAndTenAndSixteenAreUnused) {
    const std::pair<int, const char*> table[] = {
        {0, "None"},       {1, "PackageMain"},  {2, "AdsDemo"},    {3, "Temp"},         {4, "RectangleDemo"},
        {5, "Main"},       {6, "Garage"},       {7, "ModeSelect"}, {8, "LevelSelect"},  {9, "Settings"},
        {11, "Hud"},       {12, "Revive"},      {13, "Win"},       {14, "Lose"},        {15, "Pause"},
        {17, "HudStart"},  {18, "Avatar"},      {19, "Loader"},    {20, "RatingPopUp"}, {21, "GameLoader"},
        {22, "AdLoading"}, {23, "MidLevelWin"}, {24, "Controls"},
    };
    // The ASSERT has to come first, because the lines after it dereference the optional.
    for (const auto& [value, name] : table) {
        auto fromInt = game::ScreenNameFromInt(value);
        ASSERT_TRUE(fromInt) << value;
        EXPECT_EQ(static_cast<int>(*fromInt), value);
        EXPECT_EQ(game::ToString(*fromInt), name);
        EXPECT_EQ(game::ScreenNameFromString(name), fromInt);
    }
    // The table ties numbers to texts only; these two lines tie the enumerators themselves.
    EXPECT_EQ(static_cast<int>(ZQScreenName::Hud), 11);
    EXPECT_EQ(static_cast<int>(ZQScreenName::HudStart), 17);
    // The two gaps, and the numbers just outside either end of the range.
    for (int unused : {10, 16, -1, 25}) EXPECT_FALSE(game::ScreenNameFromInt(unused)) << unused;
    EXPECT_EQ(game::ToString(static_cast<ZQScreenName>(10)), "unknown");
    EXPECT_FALSE(game::ScreenNameFromString("hud"));  // names are matched exactly
}
