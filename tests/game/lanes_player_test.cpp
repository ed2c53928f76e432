// The player's lanes: hit permission, misses, the miss-voice cooldown, vocal muting.
#include "tests/game/lanes_fixture.h"

namespace quorest::test::lanes {
namespace {

using game::Arrow_DOWN_2;
using game::Arrow_LEFT_2;
using game::Arrow_UP_2;

// Player chart (tests/fixtures/charts/lanes_player.json): 0 up; 1 left, 2 down,
// 3 right, each about 10 steps after the one before; 4 up; 5 left.
constexpr const char* kPly = "Carrier_Ply";

TEST(PlayerLanes, TapWhileTheNoteIsInsideHits) {
    LanesGame t({.level = 2, .difficulty = 5});
    auto& light = t.light();
    auto& up = t.comp<Arrow_UP_2>("Arrow_Ur");
    auto& s = t.player();
    light.sound.Audio_Lirabel_1->volume = 0;

    t.stepUntilInside(t.note(kPly, 0), "Arrow_Ur");
    EXPECT_TRUE(up.ChoPhepDo);
    s.BienDem = 300;
    t.game().tap("Key_Up");
    t.game().frame();

    EXPECT_FALSE(up.ChoPhepDo);
    EXPECT_EQ(s.VS_Status, 3);
    EXPECT_EQ(s.BienDem, 0);
    EXPECT_TRUE(up.BienDeml);
    EXPECT_EQ(t.spriteOf(up.MuiTen), "art/battle/target_up_lit.svg");
    EXPECT_EQ(light.score.Diem_Player, 850.0f);
    EXPECT_EQ(light.sound.Audio_Lirabel_1->volume, light.sound.Vol_3);
    EXPECT_EQ(light.score.TongPhimBam_0, 1);
    EXPECT_EQ(light.popups.Chay_Status, "1");
    EXPECT_TRUE(light.popups.Chay[0]);
    EXPECT_EQ(light.popups.SoDem[0], "0001");

    // The hit note leaves without any effect.
    t.stepUntilOutside(t.note(kPly, 0), "Arrow_Ur");
    EXPECT_EQ(light.score.Diem_Enemy, 500.0f);
    EXPECT_EQ(light.score.Miss, 0);
    EXPECT_EQ(light.score.TongPhimBam_0, 1);
    EXPECT_EQ(s.VS_Status, 3);
}

TEST(PlayerLanes, NoteThatLeavesUnhitIsAMiss) {
    LanesGame t({.level = 2, .difficulty = 5});
    auto& light = t.light();
    auto& s = t.player();
    light.score.TongPhimBam_0 = 7;
    s.BienDem = 300;

    t.stepThrough(t.note(kPly, 0), "Arrow_Ur");

    EXPECT_FALSE(t.comp<Arrow_UP_2>("Arrow_Ur").ChoPhepDo);
    EXPECT_EQ(light.score.Diem_Enemy, 850.0f);
    EXPECT_EQ(light.score.Diem_Player, 500.0f);
    EXPECT_EQ(light.score.Miss, 1);
    EXPECT_EQ(light.score.TongPhimBam_0, 0);
    EXPECT_EQ(light.popups.Chay_Status, "1b");
    EXPECT_TRUE(light.popups.Chay[0]);
    EXPECT_EQ(s.VS_Status, 5);
    EXPECT_EQ(s.BienDem, 0);
    EXPECT_TRUE(s.Miss);
    EXPECT_EQ(light.sound.Audio_Miss_Player->clip, light.MissVoice);
    EXPECT_GE(light.sound.Audio_Miss_Player->pitch, 1.0f);
    EXPECT_LE(light.sound.Audio_Miss_Player->pitch, 1.7f);
}

TEST(PlayerLanes, OnlyTheFirstMissInFiftyStepsPlaysTheMissVoice) {
    // Level 1: the cooldown's end also brings the player's vocal track back.
    LanesGame t({.level = 1, .difficulty = 5});
    auto& light = t.light();
    auto& s = t.player();

    t.stepThrough(t.note(kPly, 0), "Arrow_Ur");  // miss 1 plays
    t.stepThrough(t.note(kPly, 1), "Arrow_Lr");
    ASSERT_EQ(light.score.Miss, 2);  // far from the first: plays again
    ASSERT_EQ(light.sound.Audio_Miss_Player->clip, light.MissVoice);
    const long long firstOfRun = t.steps();
    EXPECT_EQ(light.sound.Audio_Lirabel_2->volume, 0.0f);

    // The down and right notes leave 10 and 20 steps later: they count, silently.
    light.sound.Audio_Miss_Player->clip = nullptr;
    t.stepThrough(t.note(kPly, 3), "Arrow_Rr");
    ASSERT_LT(t.steps() - firstOfRun, 50);
    EXPECT_EQ(light.score.Miss, 4);
    EXPECT_EQ(light.score.Diem_Enemy, 500.0f + 4 * 350.0f);
    EXPECT_EQ(light.sound.Audio_Miss_Player->clip, nullptr);
    EXPECT_EQ(light.popups.Chay_Status, "4b");

    // 50 steps after the voice the block lifts and the vocal track returns.
    while (t.steps() - firstOfRun < 50) t.step();
    EXPECT_TRUE(s.Miss);
    EXPECT_EQ(light.sound.Audio_Lirabel_2->volume, 0.0f);
    t.step();
    EXPECT_FALSE(s.Miss);
    EXPECT_EQ(light.sound.Audio_Lirabel_2->volume, light.sound.Vol_3);

    // The next miss plays again.
    t.stepThrough(t.note(kPly, 4), "Arrow_Ur");
    EXPECT_EQ(light.sound.Audio_Miss_Player->clip, light.MissVoice);
}

struct MuteCase {
    int level;
    int turn;        // Luot_Di at the miss
    bool bodyMuted;  // "Body" (Audio_Lirabel_1)
    bool djMuted;    // "DJtable" (Audio_Lirabel_2)
};

class VocalMute : public ::testing::TestWithParam<MuteCase> {};

TEST_P(VocalMute, MissSilencesThePlayersVocalTrack) {
    const MuteCase c = GetParam();
    LanesGame t({.level = c.level, .difficulty = 5});
    auto& light = t.light();
    light.clock.Luot_Di = c.turn;
    light.sound.Audio_Lirabel_1->volume = 0.8f;
    light.sound.Audio_Lirabel_2->volume = 0.8f;
    t.stepThrough(t.note(kPly, 0), "Arrow_Ur");
    ASSERT_EQ(light.score.Miss, 1);
    EXPECT_EQ(light.sound.Audio_Lirabel_1->volume, c.bodyMuted ? 0.0f : 0.8f);
    EXPECT_EQ(light.sound.Audio_Lirabel_2->volume, c.djMuted ? 0.0f : 0.8f);
}

INSTANTIATE_TEST_SUITE_P(ByLevelAndTurn, VocalMute,
                         ::testing::Values(MuteCase{1, 2, false, true}, MuteCase{2, 1, true, false},
                                           MuteCase{2, 2, true, false}, MuteCase{2, 3, false, false},
                                           MuteCase{2, 4, false, false}, MuteCase{3, 3, true, false},
                                           MuteCase{3, 4, true, false}));

class DefeatPose : public ::testing::TestWithParam<int> {};

TEST_P(DefeatPose, HitsAndMissesLeaveTheDefeatPoseAlone) {
    const int pose = GetParam();
    LanesGame t({.level = 2, .difficulty = 5});
    auto& light = t.light();
    auto& s = t.player();
    s.VS_Status = pose;

    // A miss counts in full but keeps the pose.
    t.stepThrough(t.note(kPly, 0), "Arrow_Ur");
    EXPECT_EQ(light.score.Miss, 1);
    EXPECT_EQ(s.VS_Status, pose);

    // A hit scores but keeps the pose.
    t.stepUntilInside(t.note(kPly, 1), "Arrow_Lr");
    t.comp<game::Button_Left>("Key_Left").OnPointerDown1();
    EXPECT_EQ(light.score.Diem_Player, 850.0f);
    EXPECT_EQ(s.VS_Status, pose);
    EXPECT_EQ(s.BienDem, 0);
}

INSTANTIATE_TEST_SUITE_P(FallingAndDown, DefeatPose, ::testing::Values(7, 8));

TEST(PlayerLanes, WithSlotElevenBusyAMissCountsButClaimsNothing) {
    LanesGame t({.level = 2, .difficulty = 5});
    auto& light = t.light();
    light.popups.Chay[10] = true;
    light.popups.Chay_Status = "7";
    t.stepThrough(t.note(kPly, 0), "Arrow_Ur");
    EXPECT_EQ(light.score.Miss, 1);
    EXPECT_EQ(light.score.Diem_Enemy, 850.0f);
    EXPECT_EQ(light.popups.Chay_Status, "7");
    EXPECT_FALSE(light.popups.Chay[0]);
    EXPECT_EQ(t.player().VS_Status, 5);
}

TEST(PlayerLanes, OnePermissionPerLaneTheFirstExitLowersIt) {
    // Two notes of one lane inside at once: one exit counts as a miss, the other nothing.
    LanesGame t({.level = 2, .difficulty = 5});
    auto& left = t.comp<Arrow_LEFT_2>("Arrow_Lr");
    SceneObject& a = t.note(kPly, 1);
    SceneObject& b = t.note(kPly, 5);
    left.contactEnter(a);
    left.contactEnter(b);
    left.contactExit(a);
    left.contactExit(b);
    EXPECT_EQ(t.light().score.Miss, 1);
    EXPECT_FALSE(left.ChoPhepDo);
}

TEST(PlayerLanes, NotesOfOtherLanesAreIgnored) {
    LanesGame t({.level = 2, .difficulty = 5});
    auto& down = t.player();
    down.contactEnter(t.note(kPly, 0));           // an up note
    down.contactEnter(t.note("Carrier_Opp", 1));  // the opponent's down note
    EXPECT_FALSE(down.ChoPhepDo);
    down.ChoPhepDo = true;
    down.contactExit(t.note(kPly, 0));
    EXPECT_TRUE(down.ChoPhepDo);
    EXPECT_EQ(t.light().score.Miss, 0);
}

}  // namespace
}  // namespace quorest::test::lanes
