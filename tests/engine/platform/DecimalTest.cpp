/*
 * Holds parseDecimal() to one rule: the text is a whole, finite decimal number or there is no
 * result. One test walks a table of texts, the other repeats two of them under a locale that
 * writes decimals with a comma.
 */
#include "engine/platform/Decimal.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

namespace {

// An empty `expected` means the text must be refused.
struct Case {
    const char* text;
    std::optional<double> expected;
};

TEST(Decimal, ReadsOnlyWholeFiniteNumbers) {
    const Case cases[] = {
        {"1.5", 1.5},     {"1.10", 1.1},   {"0", 0.0},       {"-2.25", -2.25}, {" 1.4\t", 1.4}, {"+1.5", 1.5},
        {"3", 3.0},       {"1e2", 100.0},  {"1.0.3", {}},    {"1,5", {}},      {"", {}},        {"  ", {}},
        {"abc", {}},      {"1.5x", {}},    {"nan", {}},      {"NaN", {}},      {"inf", {}},     {"-infinity", {}},
        {"1e999", {}},    {"+", {}},       {"+-1", {}},      {"0x10", {}},     {"1 5", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        auto got = engine::parseDecimal(c.text);
        // Stops at the first mismatch, so both optionals hold a value when they are dereferenced
        // below.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.expected);
        }
    }
}

// A locale whose decimal separator is a comma must not change how "1.5" reads.
TEST(Decimal, IgnoresTheCLocale) {
    const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR", "ru_RU.UTF-8"};
    // Copied at once, because a later setlocale() call may overwrite the text behind the pointer.
    std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* chosen = nullptr;
    for (const char* name : candidates)
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    if (!chosen) GTEST_SKIP() << "no locale with a decimal comma is installed";

    auto dot = engine::parseDecimal("1.5");
    auto comma = engine::parseDecimal("1,5");
    // Restored before the checks: a failing ASSERT returns at once and would leave the comma
    // locale to later tests.
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_TRUE(dot.has_value()) << chosen;
    EXPECT_DOUBLE_EQ(*dot, 1.5);
    EXPECT_FALSE(comma.has_value()) << chosen;
}

}  // namespace
