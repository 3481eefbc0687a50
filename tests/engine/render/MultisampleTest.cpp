#include "engine/render/Multisample.h"

#include <gtest/gtest.h>

namespace {

TEST(Multisample, NearestOfferedCountInsteadOfNone) {
    struct Case {
        int wanted;
        std::vector<int> offered;
        int expected;
    };
    const Case cases[] = {
        {8, {4}, 4},                                         // software GL offers 4 only
        {2, {4}, 4},        {4, {4}, 4},       {0, {4}, 0},  // nothing asked, nothing given
        {1, {2, 4}, 0},     {8, {}, 0},                      // no multisampling at all
        {6, {4, 8}, 4},                                      // a tie goes to the cheaper count
        {16, {2, 4, 8}, 8}, {3, {8, 2, 4}, 2},               // order of the offer does not matter
    };
    for (const Case& c : cases) EXPECT_EQ(engine::nearestSampleCount(c.wanted, c.offered), c.expected) << c.wanted;
}

TEST(Multisample, WindowTriesTheWantedCountThenTheNearestThenNone) {
    EXPECT_EQ(engine::sampleCountsToTry(8), (std::vector<int>{8, 4, 2, 16, 0}));
    EXPECT_EQ(engine::sampleCountsToTry(2), (std::vector<int>{2, 4, 8, 16, 0}));
    EXPECT_EQ(engine::sampleCountsToTry(4), (std::vector<int>{4, 2, 8, 16, 0}));
    EXPECT_EQ(engine::sampleCountsToTry(0), (std::vector<int>{0}));
}

}  // namespace
