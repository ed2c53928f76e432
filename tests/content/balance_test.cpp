// Balance, measured by the balance tool's scripted player on the real
// battles: nobody earns a star by not playing, and a fair player gets through the
// first song at the normal difficulty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
