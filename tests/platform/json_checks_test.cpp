// The look over JSON text before it is parsed: keys given twice in one
// object and nesting too deep, with their line; everything else passes.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/json_checks.h"

namespace quorest::json_checks_test {
namespace {

using json_checks::describe;
using json_checks::scan;

// One text for the scan and the exact message wanted back; the name in front is only traced, so a
// failure tells which row it came from.
struct Case {
    const char* what;
    std::string text;
    std::string problem;  // describe()'s text; "" for none
};

TEST(JsonChecks, DuplicateKeysAndDepthWithTheirLine) {
    const std::string deep = std::string(9, '[') + std::string(9, ']');
    const Case cases[] = {
        {"plain", R"({"a": 1, "b": {"a": 2}, "c": [{"a": 1}, {"a": 2}]})", ""},
        {"a key twice", "{\n\"name\": 1,\n\"name\": 2}", "line 3: the key \"name\" appears twice in one object"},
        {"twice in a nested object", R"({"a": {"x": 1, "y": 2, "x": 3}})",
         "line 1: the key \"x\" appears twice in one object"},
        {"the same key once escaped", R"({"ab": 1, "\u0061b": 2})",
         "line 1: the key \"ab\" appears twice in one object"},
        {"values are not keys", R"({"a": "a", "b": ["a", "a"]})", ""},
        {"brackets inside strings", R"({"a": "[[[[[[[[[[{{{{{{", "b\"": "}"})", ""},
        {"at the bound", std::string(8, '[') + std::string(8, ']'), ""},
        {"past the bound", "\n" + deep, "line 2: lists and objects nested deeper than 8 levels"},
        {"not JSON at all", "{\"a\": \"unterminated", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto p = scan(c.text, 8);
        // No finding compares as "", which is also what the unterminated string expects: broken
        // syntax is not reported here.
        EXPECT_EQ(p ? describe(*p) : "", c.problem);
    }
}

TEST(JsonChecks, AMillionLevelsAreLookedOverWithoutRecursion) {
    // A scan that called itself once per level could run out of stack on this text.
    const std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
    // Without a second argument the default bound holds, 128 levels as the message says.
    const auto p = scan(deep);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->what, "lists and objects nested deeper than 128 levels");
}

}  // namespace
}  // namespace quorest::json_checks_test
