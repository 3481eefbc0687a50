#include "engine/platform/Decimal.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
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
        {"1.5", 1.5},  {"1.10", 1.1},  {"0", 0.0},    {"-2.25", -2.25}, {" 1.4\t", 1.4}, {"+1.5", 1.5},
        {"3", 3.0},    {"1e2", 100.0}, {"1.0.3", {}}, {"1,5", {}},      {"", {}},        {"  ", {}},
        {"abc", {}},   {"1.5x", {}},   {"nan", {}},   {"NaN", {}},      {"inf", {}},     {"-infinity", {}},
        {"1e999", {}}, {"+", {}},      {"+-1", {}},   {"0x10", {}},     {"1 5", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        auto got = engine::parseDecimal(c.text);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.expected);
        }
    }
}

// A locale whose decimal separator is a comma must not change how "1.5" reads. A machine with
// only the C locales gets one made for this test from the system's locale sources (Debian's
// "locales" package, which scripts/setup installs) into a folder of its own.
TEST(Decimal, IgnoresTheCLocale) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* const installed[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"};
    std::string chosen;
    for (const char* name : installed)
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    testsupport::TempDir made;
    if (chosen.empty()) {
        const auto r = testsupport::runShell("localedef -i de_DE -f UTF-8 '" + made.file("de_DE.UTF-8") + "' 2>&1");
        ASSERT_TRUE(std::filesystem::exists(made.path() / "de_DE.UTF-8"))
            << "could not make a locale with a decimal comma (scripts/setup installs the locale sources): " << r.out;
        ::setenv("LOCPATH", made.path().c_str(), 1);
        const char* set = std::setlocale(LC_ALL, "de_DE.UTF-8");
        ::unsetenv("LOCPATH");
        ASSERT_NE(set, nullptr) << "the locale made in " << made.path() << " does not load";
        chosen = "de_DE.UTF-8 (made here)";
    }
    // The C library itself now reads a comma, so a parser that went through it would be caught.
    const std::string separator = std::localeconv()->decimal_point;
    const double libraryReads = std::strtod("1,5", nullptr);

    auto dot = engine::parseDecimal("1.5");
    auto comma = engine::parseDecimal("1,5");
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_EQ(separator, ",") << chosen;
    ASSERT_DOUBLE_EQ(libraryReads, 1.5) << chosen;
    ASSERT_TRUE(dot.has_value()) << chosen;
    EXPECT_DOUBLE_EQ(*dot, 1.5);
    EXPECT_FALSE(comma.has_value()) << chosen;
}

}  // namespace
