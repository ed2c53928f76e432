// The battle clock and the song's timeline: countdown, song start, rising
// carriers, turn cues, target reveal, opening cover, pose holds, end of song.
#include "tests/game/battle_fixture.h"

using namespace quorest;
using namespace quorest::test::battle;

namespace {
const std::string clipOf(const AudioSource* a) { return a && a->clip ? a->clip->path : ""; }
}  // namespace

TEST(BattleClock, CountdownTicksOnLevel1) {
    Battle b(1, 5);
    struct Tick {
        int giay;
        const char* voice;
        int stage;
        const char* notice;
    };
    const Tick ticks[] = {{3, "sounds/Audio_3.wav", 4, ""},
                          {4, "sounds/Audio_2.wav", 3, "art/battle/notice_ready.svg"},
                          {5, "sounds/Audio_1.wav", 2, "art/battle/notice_set.svg"},
                          {6, "sounds/Audio_GO.wav", 1, "art/battle/notice_go.svg"}};
    for (const auto& t : ticks) {
        b.runUntilClock(0, t.giay);
        auto& c = b.c();
        EXPECT_EQ(clipOf(c.sound.AudioHeThongVoice), t.voice) << t.giay;
        EXPECT_TRUE(c.sound.AudioHeThongVoice->isPlaying());
        EXPECT_EQ(c.opening.DemSoBatDau, t.stage);
        b.g->runSteps(1);  // the notice sprite follows on the next fixed step
        const Sprite* s = b.part<SpriteRenderer>("ThongBao_Text").sprite;
        EXPECT_EQ(s ? s->path : "", t.notice) << t.giay;
    }
}

TEST(BattleClock, Level1SongStartsAtTheSeventhTick) {
    Battle b(1, 5);
    auto& c = b.c();
    ASSERT_TRUE(b.runUntil([&] { return c.sound.AudioMusic->isPlaying(); }));
    // 1 + 6 x 0.67 = 5.02 s after set-up (the first frame's time), within one frame.
    const double t = b.time().now() - 1.0 / 60;
    EXPECT_GE(t, 5.02 - 1e-6);
    EXPECT_LT(t, 5.02 + 1.0 / 60);
    EXPECT_EQ(c.clock.Giay, 7);
    EXPECT_EQ(clipOf(c.sound.AudioMusic), "sounds/HUONGDAN.wav");
    EXPECT_EQ(clipOf(c.sound.Audio_Lirabel_2), "sounds/vs_voice_1.wav");
    EXPECT_TRUE(c.sound.Audio_Lirabel_2->isPlaying());
    EXPECT_FALSE(c.sound.Audio_Lirabel_1->isPlaying());
    EXPECT_TRUE(c.clock.MiniMap_Scale);
    EXPECT_EQ(c.opening.DemSoBatDau, 4);
    EXPECT_EQ(b.obj("Handle").localScale, (Vec3{1, 1.2f, 0}));
}

TEST(BattleClock, CarriersWaitThenRiseTogether) {
    Battle b(2, 5);
    auto& c = b.c();
    SceneObject& opp = b.obj("Canvas_ArrowLeft_Fall_2");
    SceneObject& ply = b.obj("Canvas_ArrowRight_Fall_2");
    const Vec3 scenePos = opp.localPosition;
    b.runUntilClock(0, 6);
    EXPECT_EQ(opp.localPosition, scenePos);  // nothing moves before the song
    b.runUntilClock(0, 7);
    EXPECT_FLOAT_EQ(c.carriers.CV_Arrow_Y_1, -55);
    EXPECT_FLOAT_EQ(c.carriers.CV_Arrow_Y_2, -95.6f);
    EXPECT_EQ(clipOf(c.sound.AudioMusic), "sounds/Pendulo.wav");
    EXPECT_EQ(clipOf(c.sound.Audio_Lirabel_1), "sounds/Pendulo_Vocal.wav");
    EXPECT_FALSE(c.sound.Audio_Lirabel_2->isPlaying());
    b.g->runSteps(10);
    EXPECT_NEAR(c.carriers.CV_Arrow_Y_1, -55 + 10 * 0.15f, 1e-3f);
    EXPECT_NEAR(c.carriers.CV_Arrow_Y_2 - c.carriers.CV_Arrow_Y_1, -95.6f + 55, 1e-3f);
    EXPECT_EQ(opp.localPosition, (Vec3{-3.88f, c.carriers.CV_Arrow_Y_1, 1}));
    EXPECT_EQ(ply.localPosition, (Vec3{3.8f, c.carriers.CV_Arrow_Y_2, 1}));
    // The other levels' carriers stay where the scene put them.
    EXPECT_EQ(b.obj("Canvas_ArrowLeft_Fall_3").localPosition, scenePos);
}

TEST(BattleClock, TurnCuesOnLevels1And2) {
    Battle b(1, 5);
    b.runUntilClock(0, 19);
    EXPECT_EQ(b.c().clock.Luot_Di, 0);
    b.runUntilClock(0, 20);
    EXPECT_EQ(b.c().clock.Luot_Di, 1);
    b.runUntilClock(0, 27);
    EXPECT_EQ(b.c().clock.Luot_Di, 2);

    Battle b2(2, 6);  // spectator play: no miss, no defeat
    auto& c = b2.c();
    b2.runUntilClock(0, 19);
    EXPECT_EQ(c.clock.Luot_Di, 2);
    c.sound.Audio_Lirabel_1->volume = 0;  // a miss silenced the vocal track
    b2.runUntilClock(0, 27);              // 0:27 -> 1 (voice)
    EXPECT_EQ(c.clock.Luot_Di, 1);
    EXPECT_FLOAT_EQ(c.sound.Audio_Lirabel_1->volume, c.sound.Vol_3);
}

TEST(BattleClock, Level3WaitsForTheDialogueThenCountsDownFromTheFifthTick) {
    Battle b(3, 5);
    auto& c = b.c();
    b.g->runSeconds(6);
    EXPECT_EQ(c.clock.Giay, 0);
    EXPECT_EQ(c.sound.AudioHeThongVoice->clip, nullptr);
    c.clock.BatDauGame = true;  // what the dialogue does after its last line
    b.runUntilClock(0, 4);
    EXPECT_EQ(c.sound.AudioHeThongVoice->clip, nullptr);
    b.runUntilClock(0, 5);
    EXPECT_EQ(clipOf(c.sound.AudioHeThongVoice), "sounds/Audio_3.wav");
    b.runUntilClock(0, 9);
    EXPECT_EQ(clipOf(c.sound.AudioMusic), "sounds/Level3_Music.wav");
    EXPECT_EQ(clipOf(c.sound.Audio_Lirabel_1), "sounds/Level3_MusicVocal_1.wav");
    EXPECT_EQ(clipOf(c.sound.Audio_Lirabel_2), "sounds/Level3_MusicVocal_2.wav");
    EXPECT_FLOAT_EQ(c.carriers.CV_Arrow_Y_1, -375.7f);
    b.runUntilClock(1, 9);  // 1:09 -> turn 1 with the singer's pose 5
    EXPECT_EQ(c.clock.Luot_Di, 1);
    EXPECT_EQ(b.opp().Lirabel_Status, 5);
}

TEST(BattleClock, NoCueOnceDefeated) {
    Battle b(1, 5);
    auto& c = b.c();
    b.runUntilClock(0, 19);
    c.defeat.VS_Chet_1 = true;
    b.g->runSeconds(3);
    EXPECT_EQ(c.clock.Giay, 19);  // the clock stands still
    EXPECT_EQ(c.clock.Luot_Di, 0);
}

TEST(BattleClock, TargetsAppearOneAfterAnotherEveryTenSteps) {
    Battle b(1, 5);
    const char* order[] = {"Arrow_L", "Arrow_D", "Arrow_U", "Arrow_R", "Arrow_Lr", "Arrow_Dr", "Arrow_Ur", "Arrow_Rr"};
    for (int i = 0; i < 8; ++i) {
        b.g->runSteps(9);
        EXPECT_TRUE(b.obj(order[i]).hidden()) << order[i];
        b.g->runSteps(1);  // steps 10, 20, ... 80
        EXPECT_FALSE(b.obj(order[i]).hidden()) << order[i];
        const bool tall = i % 4 == 0 || i % 4 == 3;
        EXPECT_EQ(b.obj(order[i]).localScale, tall ? (Vec3{0.75f, 1, 0}) : (Vec3{1, 0.75f, 0}));
    }
    b.g->runSteps(20);
    EXPECT_EQ(b.c().opening.Dem_Arrow, 1600);
}

TEST(BattleClock, OpeningCoverClearsInFiftySteps) {
    Battle b(1, 5);
    b.g->runSteps(25);
    EXPECT_NEAR(b.part<Image>("Canvas_Camera").color.a, 0.5f, 1e-4f);
    b.g->runSteps(25);
    EXPECT_NEAR(b.part<Image>("Canvas_Camera").color.a, 0, 1e-4f);
    b.g->runSteps(2);  // float steps may overshoot below 0 for one step; then it rests at 0
    EXPECT_EQ(b.part<Image>("Canvas_Camera").color.a, 0);
}

struct HoldCase {
    int level;
    bool player;  // the player's pose, else the opponent's
    int steps;    // the pose returns to idle on this step
};

class BattlePoseHolds : public ::testing::TestWithParam<HoldCase> {};

TEST_P(BattlePoseHolds, PoseReturnsToIdleAfterItsHold) {
    const HoldCase& k = GetParam();
    Battle b(k.level, 5);
    auto& c = b.c();
    auto& pose = k.player ? b.ply().VS_Status : (k.level == 1 ? b.opp().Lirabel_Status : b.opp().Dorrak_Status);
    auto& hold = k.player ? b.ply().BienDem : b.opp().BienDem;
    c.sound.Audio_Lirabel_1->volume = 0;
    pose = 2;
    hold = 0;
    b.g->runSteps(k.steps - 1);
    EXPECT_EQ(pose, 2);
    b.g->runSteps(1);
    EXPECT_EQ(pose, 0);
    EXPECT_EQ(hold, 0);
    // On levels 2 and 3 the end of the player's hold brings the vocal track back.
    if (k.player && k.level != 1) {
        EXPECT_FLOAT_EQ(c.sound.Audio_Lirabel_1->volume, c.sound.Vol_3);
    }
    // The next pose, struck as a turn cue strikes one (the hold counter as the
    // last hold left it), holds exactly as long.
    pose = 3;
    b.g->runSteps(k.steps - 1);
    EXPECT_EQ(pose, 3);
    b.g->runSteps(1);
    EXPECT_EQ(pose, 0);
}

INSTANTIATE_TEST_SUITE_P(Holds, BattlePoseHolds,
                         ::testing::Values(HoldCase{1, false, 40}, HoldCase{2, false, 10}, HoldCase{3, false, 10},
                                           HoldCase{1, true, 50}, HoldCase{2, true, 25}, HoldCase{3, true, 50}));

TEST(BattleClock, DefeatPosesAreNotReturnedToIdle) {
    Battle b(1, 5);
    b.ply().VS_Status = 8;
    b.g->runSteps(60);
    EXPECT_EQ(b.ply().VS_Status, 8);
}

TEST(BattleClock, SongEndsAtItsEndTick) {
    Battle b(1, 5);
    auto& c = b.c();
    b.runUntilClock(1, 54);
    EXPECT_TRUE(c.clock.BatDauGame);
    EXPECT_EQ(b.scene(), "battle");
    // 1:55 is the 115th tick: 1 + 114 x 0.67 s after set-up.
    for (int i = 0; i < 200 && b.scene() == "battle"; ++i) b.g->frame();
    ASSERT_EQ(b.scene(), "results");
    EXPECT_NEAR(b.time().now() - 1.0 / 60, 1 + 114 * 0.67, 0.05);
    EXPECT_EQ(b.store().getInt("Level2"), 2);
}
