/*
 * Checks that settings read from JSON come back only in the type they were written in, and that a
 * miss shows as an empty optional, not as a converted value or an exception. The tests build a
 * ConfigValues from text, from a JSON value or from a map, and over() lays one set on top of a
 * second that serves as defaults. A lookup falls through to the lower set when the upper one lacks
 * the key or holds it in an unusable form.
 */
#include "engine/platform/ConfigValues.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <limits>

namespace {

using engine::ConfigValues;

// After a failed parse this goes on with an empty set, so the test reports the text and its later
// checks instead of reading an empty optional.
ConfigValues parsed(const char* text) {
    auto values = ConfigValues::parse(text);
    EXPECT_TRUE(values.has_value()) << text;
    return values.value_or(ConfigValues());
}

TEST(ConfigValues, ReadsEachTypeOnlyAsItself) {
    ConfigValues v = parsed(R"({"n": 1.5, "i": 3, "s": "1.5", "b": true, "z": null, "o": {"x": 1}, "a": [1]})");
    EXPECT_EQ(v.getNumber("n"), 1.5);
    // An integer in the JSON is still a number: 3 reads as 3.0, whereas a numeric string does not
    // pass here.
    EXPECT_EQ(v.getNumber("i"), 3.0);
    EXPECT_EQ(v.getString("s"), "1.5");
    EXPECT_EQ(v.getBool("b"), true);

    EXPECT_FALSE(v.getNumber("s"));
    EXPECT_FALSE(v.getNumber("b"));
    EXPECT_FALSE(v.getString("n"));
    EXPECT_FALSE(v.getBool("i"));
    for (const char* key : {"z", "o", "a", "missing"}) {
        EXPECT_FALSE(v.getNumber(key)) << key;
        EXPECT_FALSE(v.getString(key)) << key;
        EXPECT_FALSE(v.getBool(key)) << key;
    }
    // has() asks only whether the key is there, so a null counts although no getter returns a
    // value for it.
    EXPECT_TRUE(v.has("z"));
    EXPECT_FALSE(v.has("missing"));
}

TEST(ConfigValues, DecimalAcceptsNumbersAndNumericStrings) {
    ConfigValues v = parsed(R"({"num": 1.5, "str": "1.9", "bad": "1.0.3", "nan": "nan", "flag": true})");
    EXPECT_EQ(v.getDecimal("num"), 1.5);
    EXPECT_EQ(v.getDecimal("str"), 1.9);
    // The string must be a number as a whole; its leading "1.0" is not taken.
    EXPECT_FALSE(v.getDecimal("bad"));
    EXPECT_FALSE(v.getDecimal("nan"));
    EXPECT_FALSE(v.getDecimal("flag"));
}

// JSON text cannot spell NaN or infinity (the reader refuses 1e999), but a document built in code
// can hold them; they must read as absent, and let the defaults show through.
TEST(ConfigValues, NonFiniteNumbersCountAsAbsent) {
    nlohmann::json doc = {{"nan", std::numeric_limits<double>::quiet_NaN()},
                          {"inf", -std::numeric_limits<double>::infinity()}};
    // "inf" stands in both layers, so 2.0 can come only from the lower one, while "nan" has
    // nothing beneath it and stays empty.
    ConfigValues v = ConfigValues::fromJson(doc).over(ConfigValues::fromMap({{"inf", 2.0}}));
    EXPECT_FALSE(v.getNumber("nan"));
    EXPECT_FALSE(v.getDecimal("nan"));
    EXPECT_EQ(v.getNumber("inf"), 2.0);
    EXPECT_FALSE(ConfigValues::parse(R"({"huge": 1e999})"));
}

TEST(ConfigValues, FallsBackToDefaultsForMissingOrWrongTypedValues) {
    ConfigValues defaults = ConfigValues::fromMap({{"UpdatedVersion", 0.0}, {"title", std::string("x")}, {"on", true}});
    ConfigValues v = parsed(R"({"UpdatedVersion": "oops", "on": false})").over(defaults);
    EXPECT_EQ(v.getNumber("UpdatedVersion"), 0.0);  // wrong type above: the default shows through
    EXPECT_EQ(v.getString("title"), "x");
    EXPECT_EQ(v.getBool("on"), false);
    // Keys of both layers are merged, with "UpdatedVersion" listed once although both hold it.
    EXPECT_EQ(v.keys(), (std::vector<std::string>{"UpdatedVersion", "on", "title"}));
    // Only the answer itself goes to a cache, never the defaults under it.
    EXPECT_EQ(nlohmann::json::parse(v.topAsJsonText()),
              nlohmann::json::parse(R"({"UpdatedVersion": "oops", "on": false})"));
}

TEST(ConfigValues, RejectsTextThatIsNotAnObject) {
    struct Case {
        const char* text;
        const char* why;
    };
    for (Case c : {Case{"{\"a\": ", "not valid JSON"}, Case{"", "not valid JSON"}, Case{"[1, 2]", "array"},
                   Case{"42", "number"}, Case{"\"s\"", "string"}, Case{"null", "null"}}) {
        std::string why;
        EXPECT_FALSE(ConfigValues::parse(c.text, &why)) << c.text;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.text << " -> " << why;
    }
    // fromJson() returns a plain set, not an optional, so a document that is no object turns into
    // an empty one.
    EXPECT_TRUE(ConfigValues::fromJson(nlohmann::json::array()).empty());
}

}  // namespace
