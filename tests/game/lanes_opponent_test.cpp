// The opponent's lanes: sing or miss by the draw, the miss cooldown, lit timers.
#include "tests/game/lanes_fixture.h"

namespace quorest::test::lanes {
namespace {

using game::Arrow_DOWN_1;
using game::Arrow_LEFT_1;

// Opponent chart (tests/fixtures/charts/lanes_opponent.json): 0 left, 1 down
// (about 20 steps after the left one), 2 up, 3 right, 4 down.
constexpr const char* kOpp = "Carrier_Opp";

struct DrawCase {
    int level;
    int draw;
    bool sings;
};

class OpponentDraw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(OpponentDraw, DrawOfTenOrLessSingsAboveTenMisses) {
    const DrawCase c = GetParam();
    LanesGame t({.level = c.level, .difficulty = c.level == 1 ? 5 : 1});
    t.carrier("Carrier_Ply").rise = 0;  // no player misses on the shared miss voice
    auto& lane = t.comp<Arrow_LEFT_1>("Arrow_L");
    auto& s = t.opponent();
    auto& light = t.light();
    light.sound.Audio_Miss_Player->clip = nullptr;

    t.stepUntilInside(t.note(kOpp, 0), "Arrow_L");
    if (c.level == 1) {
        // The singer follows every entering note, sung or missed, with the lane's voice.
        EXPECT_EQ(s.Lirabel_Status, 1);
        EXPECT_EQ(light.sound.Audio_Lirabel_1->clip, light.Lirabel_Vocal_L);
    }
    lane.RanDom_Nut = c.draw;  // decide the draw made at the entry
    s.BienDem = 333;
    t.step();

    if (c.sings) {
        EXPECT_TRUE(lane.BienDeml);
        EXPECT_EQ(t.spriteOf(lane.MuiTen), "art/battle/target_left_lit.svg");
        EXPECT_EQ(lane.SoDem, 0);
        EXPECT_EQ(s.Dorrak_Status, c.level == 1 ? 0 : 1);
        EXPECT_FALSE(s.Miss);
        EXPECT_EQ(light.score.Diem_Player, 500.0f);
        EXPECT_EQ(light.sound.Audio_Miss_Player->clip, nullptr);
    } else {
        EXPECT_FALSE(lane.BienDeml);
        EXPECT_EQ(t.spriteOf(lane.MuiTen), "art/battle/target_left_dark.svg");
        EXPECT_EQ(s.Dorrak_Status, 5);
        EXPECT_TRUE(s.Miss);
        EXPECT_EQ(s.SoDemMiss, 0);
        EXPECT_EQ(light.score.Diem_Player, 850.0f);
        EXPECT_EQ(light.sound.Audio_Miss_Player->clip, light.MissVoice);
        EXPECT_GE(light.sound.Audio_Miss_Player->pitch, 1.0f);
        EXPECT_LE(light.sound.Audio_Miss_Player->pitch, 1.7f);
    }
    // Every pose resets the hold counter (sung, missed, or the level-1 singer's).
    EXPECT_EQ(s.BienDem, 0);
    if (c.level == 1) {
        EXPECT_EQ(s.Lirabel_Status, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(ByLevelAndDraw, OpponentDraw,
                         ::testing::Values(DrawCase{2, 0, true}, DrawCase{2, 10, true}, DrawCase{2, 11, false},
                                           DrawCase{2, 79, false}, DrawCase{3, 7, true}, DrawCase{3, 40, false},
                                           DrawCase{1, 3, true}, DrawCase{1, 50, false}));

TEST(OpponentLanes, DrawStaysWithinTheMissRange) {
    // Difficulty 1: DoKho 80, so every draw is 0..79.
    LanesGame t({.level = 2, .difficulty = 1});
    t.carrier("Carrier_Ply").rise = 0;  // no player misses on the shared miss voice
    ASSERT_EQ(t.light().match.DoKho, 80);
    auto& lane = t.comp<Arrow_LEFT_1>("Arrow_L");
    for (int i = 0; i < 200; ++i) {
        lane.contactEnter(t.note(kOpp, 0));
        ASSERT_GE(lane.RanDom_Nut, 0);
        ASSERT_LT(lane.RanDom_Nut, 80);
    }
}

TEST(OpponentLanes, MissRangeZeroSingsEveryNoteAndNeverChangesThePoints) {
    LanesGame t({.level = 2, .difficulty = 5});
    t.carrier("Carrier_Ply").rise = 0;  // no player misses on the shared miss voice
    ASSERT_EQ(t.light().match.DoKho, 0);
    const char* targets[] = {"Arrow_L", "Arrow_D", "Arrow_U", "Arrow_R"};
    bool lit[4] = {};
    for (int i = 0; i < 400; ++i) {
        t.step();
        ASSERT_FALSE(t.opponent().Miss);
        ASSERT_EQ(t.light().score.Diem_Player, 500.0f);
        ASSERT_NE(t.opponent().Dorrak_Status, 5);
        lit[0] |= t.comp<game::Arrow_LEFT_1>(targets[0]).BienDeml;
        lit[1] |= t.comp<game::Arrow_DOWN_1>(targets[1]).BienDeml;
        lit[2] |= t.comp<game::Arrow_UP_1>(targets[2]).BienDeml;
        lit[3] |= t.comp<game::Arrow_RIGHT_1>(targets[3]).BienDeml;
    }
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(lit[k]) << targets[k] << " never lit up";
    // The last note has passed its target.
    EXPECT_FALSE(LanesGame::overlapping(t.note(kOpp, 4), t.obj("Arrow_D")));
}

TEST(OpponentLanes, MissDuringTheCooldownNeitherSingsNorMisses) {
    LanesGame t({.level = 2, .difficulty = 1});
    t.carrier("Carrier_Ply").rise = 0;  // no player misses on the shared miss voice
    auto& light = t.light();
    auto& s = t.opponent();
    auto& left = t.comp<Arrow_LEFT_1>("Arrow_L");

    t.stepUntilInside(t.note(kOpp, 0), "Arrow_L");
    left.RanDom_Nut = 50;
    t.step();
    ASSERT_TRUE(s.Miss);
    ASSERT_EQ(light.score.Diem_Player, 850.0f);
    const long long missStep = t.steps();

    // The down note arrives while the cooldown runs; its draw is above 10 too.
    light.sound.Audio_Miss_Player->clip = nullptr;
    t.stepUntilInside(t.note(kOpp, 1), "Arrow_D");
    ASSERT_LT(t.steps() - missStep, 50);
    s.RanDom_Nut = 30;
    s.BienDem = 123;
    s.Dorrak_Status = 0;
    t.stepUntilOutside(t.note(kOpp, 1), "Arrow_D");
    EXPECT_FALSE(s.BienDeml);
    EXPECT_EQ(t.spriteOf(s.MuiTen), "art/battle/target_down_dark.svg");
    EXPECT_EQ(s.Dorrak_Status, 0);
    EXPECT_EQ(s.BienDem, 123);
    EXPECT_EQ(light.score.Diem_Player, 850.0f);
    EXPECT_EQ(light.sound.Audio_Miss_Player->clip, nullptr);
}

TEST(OpponentLanes, CooldownLastsFiftyStepsAndAMissedNoteStillInsideMissesAgain) {
    LanesGame t({.level = 3, .difficulty = 1});
    t.carrier("Carrier_Ply").rise = 0;  // no player misses on the shared miss voice
    auto& light = t.light();
    auto& s = t.opponent();
    auto& left = t.comp<Arrow_LEFT_1>("Arrow_L");

    t.stepUntilInside(t.note(kOpp, 0), "Arrow_L");
    t.carrier(kOpp).rise = 0;  // the note stops inside the target
    left.RanDom_Nut = 50;
    t.step();
    ASSERT_EQ(light.score.Diem_Player, 850.0f);

    t.step(50);
    EXPECT_TRUE(s.Miss);
    EXPECT_EQ(s.SoDemMiss, 1000);
    EXPECT_EQ(light.score.Diem_Player, 850.0f);

    // The 51st step lifts the block, and the note's stay in that step misses again.
    light.sound.Audio_Miss_Player->clip = nullptr;
    t.step();
    EXPECT_TRUE(s.Miss);
    EXPECT_EQ(s.SoDemMiss, 0);
    EXPECT_EQ(light.score.Diem_Player, 1200.0f);
    EXPECT_EQ(light.sound.Audio_Miss_Player->clip, light.MissVoice);
}

TEST(OpponentLanes, NotesOfOtherTagsAreIgnored) {
    LanesGame t({.level = 2, .difficulty = 1});
    t.carrier("Carrier_Ply").rise = 0;  // no player misses on the shared miss voice
    auto& left = t.comp<Arrow_LEFT_1>("Arrow_L");
    left.RanDom_Nut = -1;
    // A down note and a player note touching the left target change nothing.
    left.contactEnter(t.note(kOpp, 1));
    left.contactStay(t.note(kOpp, 1));
    left.contactEnter(t.note("Carrier_Ply", 1));
    EXPECT_EQ(left.RanDom_Nut, -1);
    EXPECT_FALSE(left.BienDeml);
    EXPECT_FALSE(t.opponent().Miss);
}

// Steps a lit target stays lit: dark on the (threshold / 20 + 1)-th fixed step.
struct LitCase {
    int level;
    int darkOnStep;
};

class LitTimer : public ::testing::TestWithParam<LitCase> {};

TEST_P(LitTimer, OpponentTargetGoesDarkAfterTheLevelsLitTime) {
    const LitCase c = GetParam();
    LanesGame t({.level = c.level, .difficulty = 5});
    t.carrier("Carrier_Ply").rise = 0;  // no player misses on the shared miss voice
    auto& up = t.comp<game::Arrow_UP_1>("Arrow_U");
    up.BienDeml = true;
    up.SoDem = 0;
    up.MuiTen->sprite = up.MuiTen_Tim;
    t.step(c.darkOnStep - 1);
    EXPECT_TRUE(up.BienDeml);
    EXPECT_EQ(up.SoDem, (c.darkOnStep - 1) * 20);
    t.step();
    EXPECT_FALSE(up.BienDeml);
    EXPECT_EQ(up.SoDem, 0);
    EXPECT_EQ(t.spriteOf(up.MuiTen), "art/battle/target_up_dark.svg");
}

TEST_P(LitTimer, PlayerTargetGoesDarkAfterTheLevelsLitTime) {
    const LitCase c = GetParam();
    LanesGame t({.level = c.level, .difficulty = 5});
    t.carrier("Carrier_Ply").rise = 0;  // no player misses on the shared miss voice
    auto& right = t.comp<game::Arrow_RIGHT_2>("Arrow_Rr");
    right.BienDeml = true;
    right.SoDem = 0;
    right.MuiTen->sprite = right.MuiTen_Red;
    t.step(c.darkOnStep - 1);
    EXPECT_TRUE(right.BienDeml);
    t.step();
    EXPECT_FALSE(right.BienDeml);
    EXPECT_EQ(t.spriteOf(right.MuiTen), "art/battle/target_right_dark.svg");
}

INSTANTIATE_TEST_SUITE_P(ByLevel, LitTimer, ::testing::Values(LitCase{1, 21}, LitCase{2, 9}, LitCase{3, 6}));

TEST(OpponentLanes, SungNoteKeepsTheTargetLitWhileInside) {
    // Level 3's lit time (5 steps) is shorter than a note's stay: it lights again.
    LanesGame t({.level = 3, .difficulty = 5});
    t.carrier("Carrier_Ply").rise = 0;  // no player misses on the shared miss voice
    auto& right = t.comp<game::Arrow_RIGHT_1>("Arrow_R");
    t.stepUntilInside(t.note(kOpp, 3), "Arrow_R");
    t.step();
    int litSteps = 0;
    while (LanesGame::overlapping(t.note(kOpp, 3), t.obj("Arrow_R"))) {
        EXPECT_TRUE(right.BienDeml);
        litSteps += right.BienDeml;
        t.step();
    }
    EXPECT_GT(litSteps, 6);
    EXPECT_EQ(t.opponent().Dorrak_Status, 2);
}

}  // namespace
}  // namespace quorest::test::lanes
