// Balance, measured by the balance tool's scripted player on the real
// battles: nobody earns a star by not playing, and a fair player gets through the
// first song at the normal difficulty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/support/paths.h"
#include "tools/balance/play.h"
#include "tools/balance/players.h"

using namespace quorest::balance;

namespace {

Roots roots() { return {quorest::test::contentDir(), quorest::test::generatedDir()}; }

PlayResult play(int level, int difficulty, double share) {
    const auto times = playerNoteTimes(roots().generated, level);
    return playLevel(roots(), level, difficulty, planHits(times, share, Model::Even));
}

}  // namespace

// Level 2 opens with a beginner's turn of 9 notes, under the 12 misses that
// defeat an idle player by themselves: on its easier difficulties the
// opponent's misses in its first turn then keep the idle player's share above
// the line, and the song ends with no star (no star opens no level).
TEST(Balance, AnIdlePlayerNeverEarnsAStar) {
    for (int level = 1; level <= levelCount(roots()); ++level)
        for (int d = firstDifficulty(roots(), level); d <= 5; ++d) {
            const PlayResult r = play(level, d, 0.0);
            EXPECT_TRUE(r.defeated || r.stars == 0) << "level " << level << ", difficulty " << d << ": " << r.stars
                                                    << " stars, health at the end " << r.endHealth;
            // at the normal difficulty, and on the levels whose first turn holds 12 notes, he falls
            if (d == 5 || level != 2) {
                EXPECT_TRUE(r.defeated) << "level " << level << ", difficulty " << d;
            }
            EXPECT_EQ(r.hits, 0);
        }
}

TEST(Balance, APlayerHittingSeventyPercentSurvivesLevelOneAtDifficultyFive) {
    const PlayResult r = play(1, 5, 0.7);
    EXPECT_FALSE(r.defeated) << "defeated at tick " << r.endTick;
    EXPECT_EQ(r.notes, static_cast<int>(playerNoteTimes(roots().generated, 1).size()));
    EXPECT_EQ(r.hits, 35);
    EXPECT_EQ(r.misses, 15);
    EXPECT_GT(r.minHealth, 10.0);
    EXPECT_GE(r.stars, 1);
}

TEST(Balance, EachLevelAsksForQuickerTapsThanTheOneBefore) {
    // the slowest player who still hits 70 % of the notes: the tap gap he needs
    double before = 10;
    for (int level = 1; level <= levelCount(roots()); ++level) {
        const double gap = gapForShare(playerNoteTimes(roots().generated, level), 0.7);
        EXPECT_LT(gap, before) << "level " << level;
        before = gap;
    }
}

TEST(BalancePlayers, APlayerWhoTapsSlowlyHitsOnlyTheNotesHeReaches) {
    const std::vector<double> times = {1.0, 1.2, 1.4, 1.6, 2.0, 3.0};
    EXPECT_EQ(planReach(times, 0.3), (std::vector<bool>{true, false, true, false, true, true}));
    EXPECT_EQ(planReach(times, 0.1), std::vector<bool>(6, true));
    EXPECT_DOUBLE_EQ(gapForShare(times, 1.0), 0.2);
    EXPECT_DOUBLE_EQ(gapForShare(times, 0.5), 1.0);  // 1.0, 2.0, 3.0
}

TEST(BalancePlayers, PlansHitTheAskedShareAndQuickNotesGoFirst) {
    const std::vector<double> times = {1.0, 2.0, 2.2, 3.0, 3.1, 4.0, 5.0, 6.0, 7.0, 8.0};
    for (double share : {0.0, 0.3, 0.7, 1.0})
        for (Model m : {Model::Even, Model::QuickFirst}) {
            const auto plan = planHits(times, share, m);
            EXPECT_EQ(std::count(plan.begin(), plan.end(), true), std::lround(share * 10)) << share << modelName(m);
        }
    // 80 %: the two notes closest after their predecessors (3.1 and 2.2) are missed
    const auto quick = planHits(times, 0.8, Model::QuickFirst);
    EXPECT_FALSE(quick[4]);
    EXPECT_FALSE(quick[2]);
    EXPECT_TRUE(quick[0]);
    // even at 50 %: every other note
    const auto even = planHits(times, 0.5, Model::Even);
    for (std::size_t i = 0; i < even.size(); ++i) EXPECT_EQ(even[i], i % 2 == 1) << i;
}

// The tool reads a chart as the game does: each bad chart refused with one
// message naming the file and what is wrong.
TEST(BalancePlayers, ABadChartIsRefusedNamingTheFile) {
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"key twice", R"({"notes": [{"t": 1.0, "t": 2.0}]})", "line 1: the key \"t\" appears twice in one object"},
        {"too deep", R"({"notes": )" + deep + "}", "line 1: lists and objects nested deeper than 128 levels"},
        {"not JSON", "{\"notes\": [", "parse error"},
        {"no notes", R"({"lanes": []})", "key 'notes' not found"},
        {"a time that is no number", R"({"notes": [{"t": "soon"}]})", "type must be number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = quorest::test::tempDir("balance-charts");
        std::filesystem::create_directories(dir + "/charts");
        const std::string chart = dir + "/charts/level1_player.json";
        std::ofstream(chart) << c.text;
        try {
            playerNoteTimes(dir, 1);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind(chart + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
    // Not a file at all.
    const std::string dir = quorest::test::tempDir("balance-charts");
    std::filesystem::create_directories(dir + "/charts/level1_player.json");
    try {
        playerNoteTimes(dir, 1);
        ADD_FAILURE() << "a folder accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), dir + "/charts/level1_player.json: cannot read the chart: is a folder");
    }
}
