// The battle panel's difficulty arrows and the spectator player.
#include "game/lanes/chuyen_kho.h"
#include "game/menus/difficulty_step.h"
#include "platform/store/settings_store.h"
#include "tests/game/lanes_fixture.h"

namespace quorest::test::lanes {
namespace {

using game::StepDirection;

struct StepCase {
    int level;
    int d;
    StepDirection dir;
    int expected;  // 0: the arrow does nothing
};

class SteppingRule : public ::testing::TestWithParam<StepCase> {};

TEST_P(SteppingRule, GivesTheNextDifficulty) {
    const StepCase c = GetParam();
    const auto r = game::stepDifficulty(levelTable(), c.level, c.d, c.dir);
    if (c.expected == 0) {
        EXPECT_FALSE(r.has_value());
    } else {
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, c.expected);
    }
}

constexpr auto L = StepDirection::Left;
constexpr auto R = StepDirection::Right;

INSTANTIATE_TEST_SUITE_P(LevelAndDifficulty, SteppingRule,
                         ::testing::Values(StepCase{2, 1, L, 6}, StepCase{2, 6, R, 1}, StepCase{2, 3, L, 2},
                                           StepCase{3, 3, R, 4}, StepCase{2, 0, L, 6}, StepCase{2, 9, R, 1},
                                           StepCase{4, 5, R, 6}, StepCase{1, 5, L, 6}, StepCase{1, 5, R, 6},
                                           StepCase{1, 6, L, 5}, StepCase{1, 6, R, 5}, StepCase{1, 3, L, 0},
                                           StepCase{1, 4, R, 0}, StepCase{0, 3, R, 0}, StepCase{-1, 5, L, 0}));

// Opens the difficulty panel and clicks one of its arrows.
void clickArrow(LanesGame& t, const char* arrow) {
    t.game().click("Menu_2");
    t.game().runFrames(2);
    t.game().click(arrow);
    t.game().runFrames(2);
}

struct ArrowCase {
    int level;
    int start;
    const char* arrow;
    int expected;
};

class BattleArrows : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(BattleArrows, StepThePanelAndStoreTheDifficulty) {
    const ArrowCase c = GetParam();
    LanesGame t({.level = c.level, .difficulty = c.start});
    const int savesBefore = t.game().runtime().store().saves();
    clickArrow(t, c.arrow);
    EXPECT_EQ(t.panel().DoHard, c.expected);
    EXPECT_EQ(t.game().runtime().store().getInt("DoKho"), c.expected);
    if (c.expected == c.start) {
        EXPECT_EQ(t.game().runtime().store().saves(), savesBefore);
    } else EXPECT_GT(t.game().runtime().store().saves(), savesBefore);
}

INSTANTIATE_TEST_SUITE_P(LevelAndArrow, BattleArrows,
                         ::testing::Values(ArrowCase{2, 1, "DoKho_L", 6}, ArrowCase{2, 6, "DoKho_R", 1},
                                           ArrowCase{3, 4, "DoKho_L", 3}, ArrowCase{2, 2, "DoKho_R", 3},
                                           ArrowCase{1, 5, "DoKho_L", 6}, ArrowCase{1, 6, "DoKho_R", 5},
                                           // level 1 at another difficulty: nothing, no refresh
                                           ArrowCase{1, 3, "DoKho_R", 3}));

TEST(BattleArrows, ChangeAppliesToTheConductorAtOnce) {
    LanesGame t({.level = 2, .difficulty = 5});
    ASSERT_EQ(t.light().match.DoKho, 0);
    clickArrow(t, "DoKho_L");  // 5 -> 4, "Hard"
    EXPECT_EQ(t.light().match.DoKho, 20);
    EXPECT_EQ(t.light().caption.Inform_TextSTR, "Song: Pendulo \n Difficulty: Hard");
}

TEST(SpectatorPlay, PressesDownLeftRightUpOnEveryStep) {
    // Spectator chart: pairs down+left, left+right, right+up, then all four,
    // each pair entering its targets in the same step. The pose left behind is
    // the lane pressed last.
    LanesGame t({.level = 2, .difficulty = 6, .scene = "fixtures/lanes_spectator.json"});
    auto& light = t.light();
    auto& s = t.player();
    const struct {
        int note;  // a note of the group, to wait for
        const char* target;
        int lastPose;  // left 1, right 2, up 3
        int hits;      // hits so far
    } groups[] = {{0, "Arrow_Dr", 1, 2}, {2, "Arrow_Lr", 2, 4}, {4, "Arrow_Rr", 3, 6}, {6, "Arrow_Dr", 3, 10}};
    for (auto& g : groups) {
        t.stepUntilInside(t.note("Carrier_Ply", g.note), g.target);
        t.step();
        EXPECT_EQ(s.VS_Status, g.lastPose) << "group of note " << g.note;
        EXPECT_EQ(light.score.TongPhimBam_0, g.hits);
        EXPECT_EQ(light.score.Diem_Player, 500.0f + 350.0f * g.hits);
    }
    t.step(200);
    EXPECT_EQ(light.score.Miss, 0);
    EXPECT_EQ(light.popups.Chay_Status, "10");
}

TEST(SpectatorPlay, SwitchingDuringTheSongStartsAndStopsTheAutomaticPresses) {
    LanesGame t({.level = 2, .difficulty = 5});
    auto& light = t.light();
    // The first (up) note passes unpressed: a miss.
    t.stepThrough(t.note("Carrier_Ply", 0), "Arrow_Ur");
    ASSERT_EQ(light.score.Miss, 1);

    clickArrow(t, "DoKho_R");  // 5 -> 6
    ASSERT_EQ(t.panel().DoHard, 6);
    t.step();
    EXPECT_TRUE(t.obj("Key_Left").localScale.isZeroXY());
    // Left, down and right notes: all hit by the spectator player.
    t.stepThrough(t.note("Carrier_Ply", 3), "Arrow_Rr");
    EXPECT_EQ(light.score.Miss, 1);
    EXPECT_EQ(light.score.Diem_Player, 500.0f + 3 * 350.0f);

    // Back to 5: the buttons show again and the next note is missed.
    t.game().click("DoKho_L");
    t.game().runFrames(2);
    ASSERT_EQ(t.panel().DoHard, 5);
    t.step();
    EXPECT_FALSE(t.obj("Key_Left").localScale.isZeroXY());
    t.stepThrough(t.note("Carrier_Ply", 4), "Arrow_Ur");
    EXPECT_EQ(light.score.Miss, 2);
}

}  // namespace
}  // namespace quorest::test::lanes
