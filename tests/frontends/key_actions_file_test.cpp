// The bindings file's actions: the game's six read with their labels, store
// keys and defaults; a damaged one is refused with its place.
#include <gtest/gtest.h>

#include <stdexcept>

#include "backends/common/key_file.h"
#include "tests/support/paths.h"

namespace quorest::common {
namespace {

// Checks readKeyActions() from both sides. The bindings file the game ships with is parsed first,
// and its action names and some default keys are compared with fixed lists. Then small damaged
// texts go through the same function, which must throw a std::runtime_error whose message gives
// the path inside the JSON and the reason.
TEST(KeyActionsFile, TheGamesActionsReadWithTheirDefaults) {
    const std::string file = test::contentDir() + "/input.json";
    const auto text = test::fileText(file);
    const std::vector<KeyAction> a = readKeyActions(text, file);
    std::vector<std::string> names;
    names.reserve(a.size());
    for (const KeyAction& x : a) names.push_back(x.name);
    // The order counts as well as the names: the actions come back as the file lists them, not
    // sorted, and the checks below rely on it, a[0] being "left" and a[5] "confirm".
    EXPECT_EQ(names, (std::vector<std::string>{"left", "down", "up", "right", "pause", "confirm"}));
    EXPECT_EQ(a[0].defaults, (std::vector<std::string>{"Left", "D"}));
    EXPECT_EQ(a[5].defaults, (std::vector<std::string>{"Return", "Keypad Enter"}));
}

// Each text has one thing wrong. For a clash between two actions the later one is named: with "A"
// bound in both "a" and "b", the place is /actions/b/keys.
TEST(KeyActionsFile, DamagedActionsAreRefusedWithThePlace) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"scenes": {}, "actions": []})", "/actions: expected"},
        {R"({"scenes": {}, "actions": {"left": {"label": "L", "store": "S"}}})", "/actions/left/keys: expected a list"},
        {R"({"scenes": {}, "actions": {"left": {"label": "", "store": "S", "keys": ["A"]}}})",
         "/actions/left/label: expected a text"},
        {R"({"scenes": {}, "actions": {"left": {"label": "L", "store": "S", "keys": ["Lefty"]}}})",
         "/actions/left/keys/0: \"Lefty\" is not a key"},
        {R"({"scenes": {}, "actions": {"left": {"label": "L", "store": "S", "keys": ["A"], "hold": 1}}})",
         "/actions/left/hold: unknown field"},
        {R"({"scenes": {}, "actions": {"a": {"label": "L", "store": "S", "keys": ["A"]}, "b": {"label": "M", "store": "T", "keys": ["A"]}}})",
         "/actions/b/keys: \"A\" is also a key of \"a\""},
        {R"({"scenes": {}, "actions": {"a": {"label": "L", "store": "S", "keys": ["A"]}, "b": {"label": "M", "store": "S", "keys": ["B"]}}})",
         "/actions/b/store: the store key \"S\" is another action's"},
    };
    for (auto& c : cases) {
        try {
            readKeyActions(c.text, "input.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            // Only the place and the start of the reason have to appear, so the wording around
            // them can change freely.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace quorest::common
