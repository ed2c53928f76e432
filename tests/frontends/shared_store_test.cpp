// Two games on one settings file at once: each save applies its own keys on
// top of what the other saved, so neither result is lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/store/settings_store.h"
#include "tests/support/paths.h"
#include "tests/support/run_program.h"

namespace quorest::test {
namespace {

std::vector<std::string> playLevel(const std::string& store, int level) {
    return {"sim",         "--quiet", "--store",   store,          "--scene", "battle", "--set",
            "int:Level2=" + std::to_string(level), "--set", "int:DoKho=6", "--until-scene", "results"};
}

TEST(SharedStore, TwoGamesAtOnceBothKeepTheirResults) {
    const std::string dir = tempDir("shared-store");
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string file = dir + "/settings-" + std::to_string(round);
        const StartedProgram one = startProgram(quorestProgram(), playLevel(file, 1));
        const StartedProgram two = startProgram(quorestProgram(), playLevel(file, 2));
        const ProgramRun a = finishProgram(one), b = finishProgram(two);
        ASSERT_EQ(a.status, 0) << a.err;
        ASSERT_EQ(b.status, 0) << b.err;

        Log log;
        log.echo = false;
        SettingsStore s(file, &log);
        s.load();
        // Spectator play: each level's stars are 4 and its score is above the start's 500.
        for (const char* key : {"SoSaoLv1", "SoSaoLv2"}) EXPECT_EQ(s.getInt(key), 4) << key;
        for (const char* key : {"DiemPlayerLv1", "DiemPlayerLv2"}) EXPECT_GT(s.getFloat(key), 500.0f) << key;
        EXPECT_TRUE(log.lines().empty());
    }
}

}  // namespace
}  // namespace quorest::test
