// The headless runner's scripts: a stall and a focus loss read back as
// actions, and bad durations are refused with the line.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "backends/headless/script.h"

namespace quorest::headless {
namespace {

TEST(Script, StallAndFocusLossReadBack) {
    const auto s = parseScript("scene battle\n20s stall 0.5s\n21.5s stall 3\n120f focus-lost\n", "s");
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[1].kind, ScriptAction::Stall);
    EXPECT_DOUBLE_EQ(s[1].seconds, 20);
    EXPECT_DOUBLE_EQ(s[1].stall, 0.5);
    EXPECT_DOUBLE_EQ(s[2].stall, 3);
    EXPECT_EQ(s[3].kind, ScriptAction::FocusLost);
    EXPECT_EQ(s[3].frames, 120);
}

TEST(Script, ABadStallNamesItsLine) {
    for (const char* line : {"1s stall", "1s stall soon", "1s stall -1s", "1s stall 0.5ss", "1s stall 7200s"}) {
        try {
            parseScript(std::string("# first\n") + line + "\n", "bug.txt");
            ADD_FAILURE() << line << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("bug.txt:2: \"stall\" needs a duration"), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
}  // namespace quorest::headless
