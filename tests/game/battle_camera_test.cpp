// Camera direction: opening pans, level-3 descent, turn following and the
// breathing zoom.
#include "tests/game/battle_fixture.h"

using namespace quorest;
using namespace quorest::test::battle;

namespace {
Vec3 camera(Battle& b) { return b.obj("Main Camera").localPosition; }

// The camera makes one move per 1/360 s of game time: at the 360 frames a
// second the battle asks for, one a frame.
headless::SimOptions atAskedRate(int level, int doKho, int fps = 360) {
    auto o = battleOptions(level, doKho);
    o.fps = fps;
    return o;
}
}  // namespace

TEST(BattleCamera, Level1PansInStepsOfAFifthAndRestsAtItsTarget) {
    Battle b(atAskedRate(1, 5));  // the set-up frame made the first step
    EXPECT_NEAR(camera(b).x, -4.14f, 1e-4f);
    for (int i = 2; i <= 20; ++i) b.g->frame();
    EXPECT_NEAR(camera(b).x, -0.34f, 1e-4f);  // past the target for one frame
    b.g->frame();
    EXPECT_EQ(camera(b), (Vec3{-0.53f, -2.94f, -10}));
    b.g->runFrames(30);
    EXPECT_EQ(camera(b), (Vec3{-0.53f, -2.94f, -10}));
    EXPECT_EQ(b.c().clock.Luot_Di, 0);
}

TEST(BattleCamera, Level2EndsItsPanWithTheOpponentsTurn) {
    Battle b(atAskedRate(2, 5));
    b.g->runFrames(19);
    EXPECT_EQ(b.c().clock.Luot_Di, 0);
    EXPECT_NEAR(camera(b).x, -0.34f, 1e-4f);
    // The frame that ends the pan gives turn 1, and the turn following starts
    // in the same frame: from -0.53 toward the opponent's rest at -4.24 in
    // steps of 0.5.
    b.g->frame();
    EXPECT_EQ(b.c().clock.Luot_Di, 1);
    EXPECT_NEAR(camera(b).x, -1.03f, 1e-4f);
    b.g->runFrames(7);
    EXPECT_NEAR(camera(b).x, -4.53f, 1e-4f);  // past the target by less than 0.5 for one frame
    b.g->frame();
    EXPECT_FLOAT_EQ(camera(b).x, -4.24f);
}

struct TurnCase {
    int level;
    int turn;
    float from;
    std::vector<float> path;
};

class BattleCameraTurns : public ::testing::TestWithParam<TurnCase> {};

TEST_P(BattleCameraTurns, FollowsTheTurnHalfAUnitPerFrame) {
    const auto& k = GetParam();
    Battle b(atAskedRate(k.level, 5));
    b.g->runFrames(25);  // the opening pan is over
    auto& c = b.c();
    c.clock.Luot_Di = k.turn;
    b.obj("Main Camera").localPosition.x = k.from;
    for (float x : k.path) {
        b.g->frame();
        EXPECT_NEAR(camera(b).x, x, 1e-4f);
        EXPECT_FLOAT_EQ(camera(b).z, -10);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Turns, BattleCameraTurns,
    ::testing::Values(TurnCase{1, 1, -1.0f, {-1.5f, -2.0f, -2.5f, -2.47f, -2.47f}},
                      TurnCase{1, 2, -2.47f, {-1.97f, -1.47f, -0.97f, -0.47f, -0.53f}},
                      TurnCase{2, 3, -4.24f, {-3.74f, -3.24f, -3.27f}},
                      TurnCase{2, 4, -0.53f, {-1.03f, -1.53f, -2.03f, -2.53f, -3.03f, -3.53f, -3.27f}},
                      TurnCase{2, 1, -2.36f, {-2.86f, -3.36f, -3.86f, -4.36f, -4.24f}},
                      TurnCase{3, 1, -3.27f, {-3.77f, -4.27f, -4.77f, -5.27f, -5.77f, -6.27f, -6.08f}},
                      TurnCase{3, 2, -3.44f, {-2.94f, -2.44f, -1.94f, -1.44f, -0.94f, -0.44f, 0.06f, -0.11f}}));

TEST(BattleCamera, Level3WaitsForTheDialogueThenDescendsPansAndTurnsToThePlayer) {
    Battle b(atAskedRate(3, 5));
    auto& c = b.c();
    b.g->runFrames(60);
    EXPECT_EQ(camera(b), (Vec3{-3.27f, 0.11f, -10}));
    EXPECT_EQ(b.obj("Background_top").localScale, (Vec3{0, 0, 0}));
    c.clock.BatDauGame = true;
    b.g->frame();
    EXPECT_NEAR(camera(b).y, 0.06f, 1e-4f);
    ASSERT_TRUE(b.runUntil([&] { return c.camera.From_CamY <= c.camera.To_CamY; }, 200));
    b.g->frame();  // the descent's end puts the camera at its target and shows the top backdrop
    EXPECT_EQ(b.obj("Background_top").localScale, (Vec3{1, 1, 0}));
    ASSERT_TRUE(b.runUntil([&] { return c.clock.Luot_Di == 2; }, 200));
    EXPECT_FLOAT_EQ(c.camera.From_CamX, -6.78f);
    EXPECT_NEAR(camera(b).y, -3.21f, 1e-4f);
    ASSERT_TRUE(b.runUntil([&] { return camera(b).x == -0.11f; }, 40));
}

// The same path in game time at any frame rate: the level-1 pan ends, and the
// level-3 descent, pan and turn reach the player, at the same game time
// (within a frame), and a pause holds the camera still.
TEST(BattleCamera, MovesOnGameTimeAtAnyFrameRate) {
    double levelThreeAt360 = 0;
    for (int fps : {360, 10, 30, 60, 144, 240}) {
        SCOPED_TRACE(std::to_string(fps) + " fps");
        Battle one(atAskedRate(1, 5, fps));
        ASSERT_TRUE(one.runUntil([&] { return camera(one) == Vec3{-0.53f, -2.94f, -10}; }, 2000));
        EXPECT_NEAR(one.time().now(), 21.0 / 360, 1.0 / fps + 1e-9);  // the 21st move ends the pan
        Battle three(atAskedRate(3, 5, fps));
        three.c().clock.BatDauGame = true;
        const double from = three.time().now();
        ASSERT_TRUE(three.runUntil([&] { return camera(three).x == -0.11f; }, 20000));
        const double took = three.time().now() - from;
        if (fps == 360) levelThreeAt360 = took;
        EXPECT_NEAR(took, levelThreeAt360, 1.0 / fps + 1.0 / 360);
        EXPECT_GT(took, 0.35);  // descent, pan and turn: about 150 moves
        three.time().setTimeScale(0);
        const Vec3 still = camera(three);
        three.c().clock.Luot_Di = 1;
        three.g->runFrames(10);
        EXPECT_EQ(camera(three), still);
    }
}

TEST(BattleCamera, Level2BreathesFromTheSongsStart) {
    Battle b(2, 6);
    auto& c = b.c();
    const float h = c.camera.desiredHalfHeight;
    EXPECT_NEAR(h, 4.0264f, 1e-3f);
    auto& cam = b.part<Camera>("Main Camera");
    b.runUntilClock(0, 6);
    b.g->runSteps(20);
    EXPECT_FLOAT_EQ(cam.halfHeight, h);  // no breath before the song
    ASSERT_TRUE(b.runUntil([&] { return c.clock.MiniMap_Scale; }));
    // The first breath starts from the creation value 4 and widens 0.01 a step.
    b.g->runSteps(1);
    EXPECT_NEAR(cam.halfHeight, 4.01f, 1e-4f);
    ASSERT_TRUE(b.runUntil([&] { return c.camera.Cam_SizeTT == 1; }, 200));
    EXPECT_NEAR(cam.halfHeight, h + 0.02f, 1e-4f);
    // Hold: Cam_Size counts 0 to 0.5 in 0.02 steps, the view stays wide.
    b.g->runSteps(20);
    EXPECT_EQ(c.camera.Cam_SizeTT, 1);
    EXPECT_NEAR(cam.halfHeight, h + 0.02f, 1e-4f);
    ASSERT_TRUE(b.runUntil([&] { return c.camera.Cam_SizeTT == 2; }, 20));
    ASSERT_TRUE(b.runUntil([&] { return c.camera.Cam_SizeTT == 0; }, 20));
    EXPECT_FLOAT_EQ(cam.halfHeight, h);
    // Later breaths widen from h to h + 0.02.
    b.g->runSteps(1);
    EXPECT_NEAR(cam.halfHeight, h + 0.01f, 1e-4f);
}

TEST(BattleCamera, Level3SmokeAndBreathStartAtOneTen) {
    Battle b(3, 6);
    auto& c = b.c();
    c.clock.BatDauGame = true;
    b.runUntilClock(1, 9);
    b.g->runSteps(5);
    EXPECT_EQ(c.camera.Status_Smoke, 0);
    EXPECT_EQ(c.camera.Cam_SizeTT, 0);
    EXPECT_FLOAT_EQ(c.camera.Cam_Size, 4);
    b.runUntilClock(1, 10);
    b.g->runSteps(1);
    EXPECT_EQ(c.camera.Status_Smoke, 1);
    EXPECT_NEAR(c.camera.Cam_Size, 4.02f, 1e-5f);
    b.g->frame();
    EXPECT_EQ(b.part<Animator>("Smoke").integer("Status_Smoke"), 1);
}
