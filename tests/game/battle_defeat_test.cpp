// Defeat: the trigger at a share of 10, the zoom, the falling and down
// states and the retry control; a whole level lost by letting every note pass.
#include "tests/game/battle_fixture.h"
#include "game/lanes/input_buttons.h"

using namespace quorest;
using namespace quorest::test::battle;

namespace {
constexpr Vec3 kZero{0, 0, 0};

// Points that make the bar show `share` percent.
void setShare(game::ControlLight& c, float share) {
    c.score.Diem_Player = share * 10;
    c.score.Diem_Enemy = (100 - share) * 10;
}
}  // namespace

struct TriggerCase {
    float share;
    int giay;  // the clock, within its minute
    bool defeated;
};

class BattleDefeatTrigger : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(BattleDefeatTrigger, StartsOnTheStepAfterTheBarShowsTenOrLess) {
    const auto& k = GetParam();
    Battle b(1, 5);
    auto& c = b.c();
    if (k.giay > 0) b.runUntilClock(0, k.giay);
    setShare(c, k.share);
    b.g->runSteps(1);  // the bar shows the share
    EXPECT_FALSE(c.defeat.VS_Chet_1);
    b.g->runSteps(1);
    EXPECT_EQ(c.defeat.VS_Chet_1, k.defeated);
}

INSTANTIATE_TEST_SUITE_P(Cases, BattleDefeatTrigger,
                         ::testing::Values(TriggerCase{10, 2, true}, TriggerCase{10.5f, 2, false},
                                           TriggerCase{5, 1, false}, TriggerCase{5, 0, false}));

TEST(BattleDefeat, WaitsForTheClockToPassItsFirstTicks) {
    Battle b(1, 5);
    auto& c = b.c();
    b.runUntilClock(0, 1);
    setShare(c, 5);
    b.g->runSteps(10);
    EXPECT_FALSE(c.defeat.VS_Chet_1);
    b.runUntilClock(0, 2);
    b.g->runSteps(1);
    EXPECT_TRUE(c.defeat.VS_Chet_1);
}

TEST(BattleDefeat, FallingThenDownWithTheRetryControlFromThe25thStep) {
    Battle b(2, 5);
    auto& c = b.c();
    b.runUntilClock(0, 8);  // the song runs
    ASSERT_TRUE(c.sound.AudioMusic->isPlaying());
    setShare(c, 8);
    b.g->runSteps(2);
    ASSERT_TRUE(c.defeat.VS_Chet_1);
    auto& p = b.ply();
    EXPECT_EQ(p.VS_Status, 7);
    EXPECT_EQ(p.BienDem, 100);
    EXPECT_EQ(c.clock.Luot_Di, 2);
    EXPECT_EQ(b.part<SpriteRenderer>("Player").order, 41);
    EXPECT_EQ(b.obj("Menu_4").localScale, kZero);
    EXPECT_EQ(b.part<Image>("Canvas_Camera").color, (Color{0, 0, 0, 1}));
    const std::string jingle = c.sound.AudioMusic->clip->path;
    EXPECT_TRUE(jingle == "sounds/Thua_Sound.wav" || jingle == "sounds/Thua_Sound_1.wav") << jingle;
    EXPECT_TRUE(c.sound.AudioMusic->isPlaying());
    EXPECT_FALSE(c.sound.Audio_Lirabel_1->isPlaying());
    EXPECT_FALSE(c.sound.Audio_Lirabel_2->isPlaying());
    // The trigger step also ran the sequence's first count.
    b.g->runSteps(23);
    EXPECT_EQ(b.obj("NutChoiLai").localScale, kZero);
    b.g->runSteps(1);  // the 25th step of the sequence
    EXPECT_EQ(b.obj("NutChoiLai").localScale, (Vec3{0.5f, 0.5f, 0}));
    EXPECT_FALSE(c.defeat.VS_Chet_2);
    b.g->runSteps(25);
    EXPECT_FALSE(c.defeat.VS_Chet_2);
    b.g->runSteps(1);
    EXPECT_TRUE(c.defeat.VS_Chet_2);
    EXPECT_EQ(p.VS_Status, 8);
    // The down state holds; the clock, carriers and pulse stand still.
    const int giay = c.clock.Giay;
    const float y = c.carriers.CV_Arrow_Y_1;
    b.g->runSeconds(3);
    EXPECT_EQ(p.VS_Status, 8);
    EXPECT_EQ(c.clock.Giay, giay);
    EXPECT_EQ(c.carriers.CV_Arrow_Y_1, y);
    EXPECT_EQ(b.obj("NutChoiLai").localScale, (Vec3{0.5f, 0.5f, 0}));
}

TEST(BattleDefeat, ZoomsInOnThePlayer) {
    Battle b(1, 5);
    auto& c = b.c();
    b.runUntilClock(0, 2);
    setShare(c, 5);
    b.g->runSteps(2);
    ASSERT_TRUE(c.defeat.VS_Chet_1);
    auto& cam = b.part<Camera>("Main Camera");
    SceneObject& player = b.obj("Player");
    b.g->runSteps(1);
    EXPECT_NEAR(c.camera.Cam_Size, 4 - 0.02f, 1e-5f);
    EXPECT_NEAR(cam.halfHeight, c.camera.Cam_Size, 1e-6f);
    EXPECT_NEAR(player.localScale.x, 0.605f, 1e-5f);
    b.g->runSteps(30);
    EXPECT_FLOAT_EQ(cam.halfHeight, 3.5f);
    EXPECT_EQ(player.localScale, (Vec3{0.64f, 0.64f, 0}));
}

TEST(BattleDefeat, DuringTheLevel2BreathHoldTheZoomJumpsThenRestartsFromTheRestHeight) {
    Battle b(2, 6);
    auto& c = b.c();
    const float h = c.camera.desiredHalfHeight;
    ASSERT_TRUE(b.runUntil([&] { return c.camera.Cam_SizeTT == 1; }));
    b.g->runSteps(3);
    ASSERT_EQ(c.camera.Cam_SizeTT, 1);
    c.CDK->DoHard = 5;  // stop the spectator play, then lose
    setShare(c, 5);
    b.g->runSteps(2);
    ASSERT_TRUE(c.defeat.VS_Chet_1);
    b.g->runSteps(1);  // the defeat zoom meets the hold's small count
    EXPECT_FLOAT_EQ(b.part<Camera>("Main Camera").halfHeight, 3.5f);
    b.g->runSteps(1);  // the hold ends at h + 0.02, the zoom-in takes 0.02 at once
    EXPECT_EQ(c.camera.Cam_SizeTT, 2);
    EXPECT_NEAR(c.camera.Cam_Size, h, 1e-5f);
    b.g->runSteps(1);
    EXPECT_NEAR(c.camera.Cam_Size, h - 0.02f, 1e-5f);
}

TEST(BattleDefeat, LettingEveryNotePassOnLevel2) {
    Battle b(2, 5);
    auto& c = b.c();
    ASSERT_TRUE(b.runUntil([&] { return c.defeat.VS_Chet_1; }, 60 * 60));
    // Twelve misses bring the share to 500 / 5200, under 10.
    EXPECT_EQ(c.score.Miss, 12);
    EXPECT_FLOAT_EQ(c.score.Diem_Enemy, 500 + 12 * 350);
    EXPECT_EQ(b.ply().VS_Status, 7);
    ASSERT_TRUE(b.runUntil([&] { return c.defeat.VS_Chet_2; }, 120));
    EXPECT_EQ(b.ply().VS_Status, 8);
    EXPECT_EQ(b.obj("NutChoiLai").localScale, (Vec3{0.5f, 0.5f, 0}));
    EXPECT_EQ(b.scene(), "battle");
}

// The defeat stops the carriers with a note in a player target: it stays
// there, neither missed nor hittable by a new press, while the lanes are off
// the screen; a button still held presses on every step and scores on it,
// leaving the defeat pose alone.
TEST(BattleDefeat, ANoteStoppedInItsTargetIsNoMissAndAHeldButtonStillScoresOnIt) {
    Battle b(2, 5);
    auto& c = b.c();
    auto& up = test::component<game::Arrow_UP_2>(*b.g, "Arrow_Ur");
    ASSERT_TRUE(b.runUntil([&] { return up.ChoPhepDo && c.clock.Giay > 1; }));
    const int misses = c.score.Miss;
    setShare(c, 5);
    b.g->runSteps(2);
    ASSERT_TRUE(c.defeat.VS_Chet_1);
    b.g->runSteps(100);  // fallen and down
    ASSERT_TRUE(c.defeat.VS_Chet_2);
    EXPECT_TRUE(up.ChoPhepDo);
    EXPECT_EQ(c.score.Miss, misses);
    EXPECT_TRUE(b.obj("Canvas_ArrowRight").hidden());
    const float points = c.score.Diem_Player;
    test::component<game::Button_Up>(*b.g, "Key_Up").trangthai = true;  // a finger that slid on before the fall
    b.g->runSteps(1);
    EXPECT_FALSE(up.ChoPhepDo);
    EXPECT_EQ(c.score.Diem_Player, points + 350);
    EXPECT_EQ(b.ply().VS_Status, 8);
}

// The fallen player is whole on the defeat screen on every screen shape: a
// narrow screen moves the camera's stop right, a wide one keeps the turn's.
class BattleDefeatShape : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(BattleDefeatShape, ShowsTheFallenPlayerWhole) {
    const auto [w, h] = GetParam();
    for (int level : {1, 2, 3}) {
        headless::SimOptions o = battleOptions(level, 5);
        o.width = w;
        o.height = h;
        Battle b(o);
        auto& c = b.c();
        c.clock.BatDauGame = true;  // level 3's dialogue is read
        b.runUntilClock(0, 2);
        setShare(c, 5);
        b.g->runSteps(200);  // zoom and turn are done
        ASSERT_TRUE(c.defeat.VS_Chet_1);
        auto& cam = b.part<Camera>("Main Camera");
        const float camX = b.obj("Main Camera").worldPosition().x;
        SceneObject& player = b.obj("Player");
        const auto& sprite = *b.part<SpriteRenderer>("Player").sprite;
        const float half = sprite.width * player.worldScale().x * 0.5f;
        const float x = player.worldPosition().x;
        const float viewHalf = cam.halfHeight * cam.aspect;
        EXPECT_GE(x - half, camX - viewHalf) << "level " << level << " at " << w << "x" << h;
        EXPECT_LE(x + half, camX + viewHalf) << "level " << level << " at " << w << "x" << h;
        if (w * 9 >= h * 16) {
            EXPECT_NEAR(camX, c.camera.Cam_2.x, 0.1f) << "a wide screen keeps about the turn's stop";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BattleDefeatShape,
                         ::testing::Values(std::pair{1024, 768}, std::pair{1920, 1080}, std::pair{2340, 1080},
                                           std::pair{2520, 1080}));
