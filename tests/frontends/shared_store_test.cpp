// Games and the settings file they share: two at once each apply their own
// keys on top of what the other saved, so neither result is lost; a file the
// game can neither read nor keep aside is left as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/store/settings_store.h"
#include "tests/support/paths.h"
#include "tests/support/run_program.h"

namespace quorest::test {
namespace {

std::vector<std::string> playLevel(const std::string& store, int level) {
    return {"sim",     "--quiet",     "--store",       store,
            "--scene", "battle",      "--set",         "int:Level2=" + std::to_string(level),
            "--set",   "int:DoKho=6", "--until-scene", "results"};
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

int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// The player's folder holds a settings file of another owner that they may
// not read (mode 000, owned by root), and a good backup. A whole game to its
// results (a save of the seeded keys, a save of the result) runs on the
// backup, says once that nothing is saved, and writes nothing anywhere.
TEST(SharedStore, AStoreTheGameCanNeitherReadNorKeepAsideIsLeftAsItIs) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to make a file of another owner";
    const int player = 65534;
    const std::string dir = tempDir("unreadable-store"), file = dir + "/settings";
    const std::string theirs = "quorest-settings 1\nint SoSaoLv3 3\n", backup = "quorest-settings 1\nint Level2 2\n";
    std::ofstream(file) << theirs;
    std::ofstream(file + ".bak") << backup;
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    ASSERT_EQ(::chown(dir.c_str(), player, player), 0);
    ASSERT_EQ(::chown((file + ".bak").c_str(), player, player), 0);

    ProgramSetup as;
    as.user = player;
    as.stdoutTo = tempDir("unreadable-store-report") + "/report.json";
    const ProgramRun run = runProgram(quorestProgram(), playLevel(file, 1), as);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = nlohmann::json::parse(fileText(as.stdoutTo));
    EXPECT_EQ(report["scene"], "results");
    EXPECT_EQ(report["store"]["SoSaoLv1"]["value"], 4);  // the result, in this run's memory only
    // That nothing is saved, once, and that the backup serves the run.
    const std::string warnings = report["warnings"].dump();
    EXPECT_EQ(report["warnings"].size(), 2u) << warnings;
    EXPECT_EQ(countOf(warnings, "it is left untouched, and nothing this run changes is saved"), 1) << warnings;

    EXPECT_EQ(fileText(file), theirs);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0u);
    EXPECT_EQ(fileText(file + ".bak"), backup);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"settings", "settings.bak"}));
}

}  // namespace
}  // namespace quorest::test
