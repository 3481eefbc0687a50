/*
 * Checks how JSON text is turned into a document or a one-line problem. Numbers too large for a
 * double must not fail the parse: they become markers that IsOutOfRangeNumber recognises and whose
 * original spelling it hands back. Text that is malformed, or whose top level is not an object,
 * gives ok() false and a problem instead.
 */
#include "game/data/JsonFile.h"

#include <gtest/gtest.h>

namespace {

using game::JsonFile;
using nlohmann::json;

TEST(JsonFile, NumbersBeyondEveryRangeBecomeMarkersAndTheRestParses) {
    struct Case {
        const char* text;
        const char* pointer;
        const char* literal;  // the marker's literal, or nullptr when the value stays as written
        // Marker cases put a JSON null here, which is never compared.
        json value;           // what the value is when not a marker
    };
    // Size is judged on the whole number: 30 digits with e300 come to about 1.2e329, past the
    // double limit of about 1.8e308, though the exponent alone would fit. Too small is not out of
    // range, so 1e-999 becomes 0.0. Strings stay strings, even one that resembles a marker beside
    // a real 1e999.
    const Case cases[] = {
        {R"({"a": 1e999, "b": 2})", "/b", nullptr, 2},
        {R"({"a": 1e999})", "/a", "1e999", nullptr},
        {R"({"a": -1E+999})", "/a", "-1E+999", nullptr},
        {R"({"a": [[{"b": 1e400}]]})", "/a/0/0/b", "1e400", nullptr},
        {R"({"a": 123456789012345678901234567890e300})", "/a", "123456789012345678901234567890e300", nullptr},
        {R"({"a": "1e999"})", "/a", nullptr, "1e999"},
        {R"({"a": "say \"1e999\"", "b": 1e999})", "/a", nullptr, "say \"1e999\""},
        {R"({"a": "\u0001out-of-range-0", "b": 1e999})", "/a", nullptr, "\x01out-of-range-0"},
        {R"({"a": 1e-999})", "/a", nullptr, 0.0},
        {R"({"a": 1.7976931348623157e308})", "/a", nullptr, 1.7976931348623157e308},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JsonFile f = JsonFile::parse(c.text);
        ASSERT_TRUE(f.ok()) << f.problem;
        // The pointer walks objects and arrays alike, so "/a/0/0/b" reaches a number inside two
        // nested arrays; at() throws if the path is absent.
        const json& v = f.document.at(json::json_pointer(c.pointer));
        std::string literal;
        if (c.literal) {
            EXPECT_TRUE(game::IsOutOfRangeNumber(v, &literal));
            EXPECT_EQ(literal, c.literal);
        } else {
            EXPECT_FALSE(game::IsOutOfRangeNumber(v));
            EXPECT_EQ(v, c.value);
        }
    }
}

TEST(JsonFile, TextThatIsNoObjectIsOneLine) {
    // "[1e999]" gets past the oversized number and fails only for being an array, while 1e999x is
    // no number at all and stays a syntax error. The 100000 nested arrays are valid JSON, so depth
    // must not exhaust the stack.
    for (const auto& [text, problem] : std::vector<std::pair<std::string, std::string>>{
             {"", "not valid JSON: "},
             {R"({"a": 1e999)", "not valid JSON: "},
             {R"({"a": 1e999x})", "not valid JSON: "},
             {"[1e999]", "expected an object at the top"},
             {"7", "expected an object at the top"},
             {std::string(100000, '[') + std::string(100000, ']'), "expected an object at the top"},
         }) {
        // Shortened so that a failure does not print 200000 brackets.
        SCOPED_TRACE(text.substr(0, 40));
        JsonFile f = JsonFile::parse(text);
        EXPECT_FALSE(f.ok());
        // rfind from position 0 tests for a prefix, leaving the parser's own detail after "not
        // valid JSON: " unchecked.
        EXPECT_EQ(f.problem.rfind(problem, 0), 0u) << f.problem;
    }
}

}  // namespace
