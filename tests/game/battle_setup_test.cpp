// Battle set-up: store values, the difficulty correction, the level's
// configuration, notes in their lane columns and the screen fitting.
#include <algorithm>

#include "tests/game/battle_fixture.h"

#include "platform/view/screen.h"

using namespace quorest;
using namespace quorest::test::battle;

namespace {
constexpr Vec3 kZero{0, 0, 0};
}

TEST(BattleSetUp, FirstRunUsesTheDefaults) {
    Battle b(std::nullopt, std::nullopt);
    auto& c = b.c();
    EXPECT_EQ(c.match.Level, 1);
    EXPECT_FLOAT_EQ(c.sound.Vol_1, 0.5f);
    EXPECT_FLOAT_EQ(c.sound.Vol_2, 0.5f);
    EXPECT_FLOAT_EQ(c.sound.Vol_3, 0.5f);
    EXPECT_EQ(b.cdk().DoHard, 5);
    EXPECT_EQ(b.store().getInt("DoKho"), 5);
    EXPECT_EQ(c.match.DoKho, 0);
    EXPECT_EQ(c.caption.Inform_TextSTR, "Song: Tutorial \n Difficulty: Extreme Hard");
    EXPECT_EQ(b.text("Inform_Text"), c.caption.Inform_TextSTR);
    EXPECT_FLOAT_EQ(c.score.Diem_Player, 500);
    EXPECT_FLOAT_EQ(c.score.Diem_Enemy, 500);
    EXPECT_EQ(b.text("Score_1"), "Score: 0");
    EXPECT_EQ(b.text("Score_2"), "Score: 0");
    EXPECT_EQ(b.text("Miss_text"), "Miss: 0");
    EXPECT_EQ(b.text("Mau_text"), "Health: 50 %");
    EXPECT_EQ(b.text("DoChinhXac_text"), "Accuracy: 0 %");
    EXPECT_TRUE(b.g->runtime().screen().neverSleep());
    EXPECT_EQ(b.time().targetFrameRate(), 360);
    EXPECT_FALSE(b.time().vsync());
}

TEST(BattleSetUp, HidesTargetsAndDefeatControlAndBlacksOutTheScreen) {
    Battle b(2, 3);
    for (const char* t : {"Arrow_L", "Arrow_D", "Arrow_U", "Arrow_R", "Arrow_Lr", "Arrow_Dr", "Arrow_Ur", "Arrow_Rr"})
        EXPECT_EQ(b.obj(t).localScale, kZero) << t;
    EXPECT_EQ(b.part<Image>("Canvas_Camera").color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(b.obj("NutChoiLai").localScale, kZero);
    EXPECT_EQ(b.obj("NutChoiLai").localPosition, (Vec3{-525.43f, -300.18f, 0}));
    EXPECT_EQ(b.obj("Menu_4").localScale, (Vec3{1.5f, 1.5f, 0}));
    EXPECT_EQ(b.part<SpriteRenderer>("Player").order, 9);
    EXPECT_EQ(b.obj("Handle").localScale, (Vec3{1, 1.21f, 0}));
    EXPECT_EQ(b.obj("Handle _Enemy").localScale, (Vec3{1, 1, 0}));
    EXPECT_EQ(b.part<Image>("Handle").sprite, b.c().MiniMap_1);
}

struct LevelCase {
    int level;
    int doKho;
    const char* caption;
    const char* enemy;
    bool clock;
    float fromX, fromY, toX, toY, cam1X, cam2X;
    float lightAlpha;
    Vec3 topScale, enemyScale;
    float playerSpeed, bodySpeed;
    float ghostAlpha;
};

class BattleSetUpLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(BattleSetUpLevels, AppliesTheLevelsColumn) {
    const LevelCase& k = GetParam();
    Battle b(k.level, k.doKho);
    auto& c = b.c();
    EXPECT_EQ(c.caption.Inform_TextSTR, k.caption);
    EXPECT_EQ(c.match.EnemySTR, k.enemy);
    EXPECT_EQ(c.clock.BatDauGame, k.clock);
    EXPECT_FLOAT_EQ(c.camera.From_CamY, k.fromY);
    EXPECT_FLOAT_EQ(c.camera.To_CamX, k.toX);
    EXPECT_FLOAT_EQ(c.camera.To_CamY, k.toY);
    EXPECT_FLOAT_EQ(c.camera.Cam_1.x, k.cam1X);
    EXPECT_FLOAT_EQ(c.camera.Cam_2.x, k.cam2X);
    EXPECT_FLOAT_EQ(b.part<SpriteRenderer>("LightAll3 (3)").color.a, k.lightAlpha);
    EXPECT_EQ(b.obj("Background_top").localScale, k.topScale);
    EXPECT_EQ(b.obj("Enemy").localScale, k.enemyScale);
    EXPECT_FLOAT_EQ(b.part<Animator>("Player").speed, k.playerSpeed);
    EXPECT_FLOAT_EQ(b.part<Animator>("Body").speed, k.bodySpeed);
    EXPECT_FLOAT_EQ(b.part<SpriteRenderer>("Minion2").color.a, k.ghostAlpha);
    // Level 3 waits for the dialogue: its camera stays at the start; levels 1
    // and 2 pan 0.2 a 1/360 s from the start: six moves in the first frame
    // (1/60 s).
    const float x = b.obj("Main Camera").localPosition.x;
    EXPECT_NEAR(x, k.level == 3 ? k.fromX : k.fromX + 6 * 0.2f, 1e-5f);
    EXPECT_NEAR(b.obj("Main Camera").localPosition.y, k.level == 3 ? k.fromY : k.toY, 1e-5f);
}

// The camera's rests: level 1 -2.47 and -0.53, level 2 -4.24 and -0.53,
// level 3 -6.08 and -0.11 (opponent, player).
INSTANTIATE_TEST_SUITE_P(Levels, BattleSetUpLevels,
                         ::testing::Values(LevelCase{1,
                                                     6,
                                                     "Song: Tutorial \n Difficulty: Spectator Mode",
                                                     "Lirabel",
                                                     true,
                                                     -4.34f,
                                                     -2.94f,
                                                     -0.53f,
                                                     -2.94f,
                                                     -2.47f,
                                                     -0.53f,
                                                     0,
                                                     {1, 1, 0},
                                                     {0, 0, 0},
                                                     1,
                                                     1,
                                                     0.5f},
                                           LevelCase{2,
                                                     4,
                                                     "Song: Pendulo \n Difficulty: Hard",
                                                     "Dorrak",
                                                     true,
                                                     -4.34f,
                                                     -2.94f,
                                                     -0.53f,
                                                     -2.94f,
                                                     -4.24f,
                                                     -0.53f,
                                                     0,
                                                     {1, 1, 0},
                                                     {0.7f, 0.8f, 0},
                                                     1.5f,
                                                     3,
                                                     0.5f},
                                           LevelCase{3,
                                                     6,
                                                     "Song: Vesperline \n Difficulty: Spectator Mode",
                                                     "Skarnoth",
                                                     false,
                                                     -3.27f,
                                                     0.11f,
                                                     -3.27f,
                                                     -3.21f,
                                                     -6.08f,
                                                     -0.11f,
                                                     0.5f,
                                                     {0, 0, 0},
                                                     {0.7f, 0.8f, 0},
                                                     1.5f,
                                                     3,
                                                     1}));

// Each level stands its two singers where its camera rests show both whole
// (the level table's places), seats the speakers with their singer where no
// one stands on her face (on level 3, 0.8 right of their group's place), and
// the pop-up slots keep their place above the player's head.
TEST(BattleSetUp, PlacesTheSingersByTheLevelAndThePopupsWithThePlayer) {
    const Vec3 players[] = {{1.3f, -3.7f, 0}, {1.3f, -3.7f, 0}, {-0.3f, -4.0f, 0}};
    const Vec3 enemies[] = {{-7.6f, -3.9f, 0}, {-5.6f, -3.9f, 0}, {-5.25f, -3.9f, 0}};
    const float seats[] = {0, 0, 0.8f};
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        Battle b(level, 5);
        const Vec3 player = b.obj("PlayerStand").localPosition;
        EXPECT_EQ(player, players[level - 1]);
        EXPECT_EQ(b.obj("EnemyStand").localPosition, enemies[level - 1]);
        // The scene seats the singer 0.8 above the group's place, the speakers 1.8 below it.
        EXPECT_EQ(b.obj("Body").localPosition, (Vec3{seats[level - 1], 0.8f, 0}));
        EXPECT_EQ(b.obj("Speakers").localPosition, (Vec3{seats[level - 1], -1.8f, 0}));
        // The scene's pop-ups stand (-0.2, 2.25) from its player's place.
        const Vec3 popups = b.obj("Popups").localPosition;
        EXPECT_NEAR(popups.x - player.x, -0.2f, 1e-5f);
        EXPECT_NEAR(popups.y - player.y, 2.25f, 1e-5f);
    }
}

struct DifficultyCase {
    std::optional<int> stored;
    int level;
    int doHard;
};

class BattleSetUpDifficulty : public ::testing::TestWithParam<DifficultyCase> {};

// The check uses the level the conductor was created with (0 in the scene),
// not the stored one: only a stored 0 is corrected, and an absent key gives 5.
TEST_P(BattleSetUpDifficulty, CorrectsByTheCreationLevel) {
    const DifficultyCase& k = GetParam();
    Battle b(k.level, k.stored);
    EXPECT_EQ(b.cdk().DoHard, k.doHard);
    EXPECT_EQ(b.store().getInt("DoKho"), k.doHard);
}

INSTANTIATE_TEST_SUITE_P(Cases, BattleSetUpDifficulty,
                         ::testing::Values(DifficultyCase{std::nullopt, 2, 5}, DifficultyCase{0, 2, 5},
                                           DifficultyCase{3, 2, 3}, DifficultyCase{6, 1, 6}, DifficultyCase{3, 1, 3}));

TEST(BattleSetUp, DifficultyConductorValueFollowsThePanel) {
    for (int d = 1; d <= 6; ++d) {
        Battle b(2, d);
        const int expected[] = {80, 60, 40, 20, 0, 0};
        EXPECT_EQ(b.c().match.DoKho, expected[d - 1]) << d;
    }
}

TEST(BattleSetUp, EveryNoteMovesToItsLaneColumnKeepingItsHeight) {
    Battle b(1, 5, false);
    auto& scene = b.g->runtime().scene();
    std::map<const SceneObject*, float> heights;
    for (auto& o : scene.objects())
        if (o->name() == "Note") heights[o.get()] = o->localPosition.y;
    ASSERT_FALSE(heights.empty());
    b.g->frame();
    const std::map<std::string, float> column = {{"Arrow_Left_1", -2.2596f},    {"Arrow_Left_2", -2.2596f},
                                                 {"Arrow_Down_1", -0.7596002f}, {"Arrow_Down_2", -0.7596002f},
                                                 {"Arrow_Up_1", 0.7403998f},    {"Arrow_Up_2", 0.7403998f},
                                                 {"Arrow_Right_1", 2.2f},       {"Arrow_Right_2", 2.2f}};
    int sides[2] = {0, 0};
    for (auto& [note, y] : heights) {
        EXPECT_EQ(note->localPosition.x, column.at(note->tag())) << note->tag();
        EXPECT_EQ(note->localPosition.y, y);
        EXPECT_EQ(note->localPosition.z, 0);
        ++sides[note->tag().back() == '1' ? 0 : 1];
    }
    EXPECT_GT(sides[0], 0);
    EXPECT_GT(sides[1], 0);
}

TEST(BattleSetUp, AnotherLevelNumberConfiguresNothingAndStaysInItsOpening) {
    Battle b(test::pastLastLevel(), 5);
    auto& c = b.c();
    EXPECT_EQ(c.match.Level, test::pastLastLevel());
    EXPECT_FALSE(c.clock.BatDauGame);
    EXPECT_EQ(c.caption.Inform_TextSTR, "");
    EXPECT_EQ(b.obj("Main Camera").localPosition, (Vec3{0, 0, -10}));
    b.g->runSeconds(8);
    EXPECT_EQ(c.clock.Giay, 0);
    EXPECT_FALSE(c.sound.AudioMusic->isPlaying());
    EXPECT_FALSE(c.clock.MiniMap_Scale);
}

struct ScreenCase {
    int width, height;
    int requests;  // resolution requests
    int requestW, requestH;
    float match;
    Vec3 leftPos, leftScale, rightPos;
};

class BattleScreenFitting : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(BattleScreenFitting, FitsByTheAspectClass) {
    const ScreenCase& k = GetParam();
    auto o = battleOptions(1, 5);
    o.width = k.width;
    o.height = k.height;
    Battle b(o, false);
    const Vec3 scenePosL = b.obj("Canvas_ArrowLeft").localPosition;
    b.g->frame();
    auto& c = b.c();
    const float upp = 14.3162f / static_cast<float>(k.width);
    EXPECT_FLOAT_EQ(c.camera.unitsPerPixel, upp);
    // 14.3162 units across, but never shorter than a 2:1 screen's view
    // (half-height 3.579): wider screens see more across instead of losing
    // the singers' feet and chests.
    EXPECT_FLOAT_EQ(c.camera.desiredHalfHeight, std::max(upp * 0.5f * static_cast<float>(k.height), 14.3162f / 4));
    EXPECT_FLOAT_EQ(b.part<Camera>("Main Camera").halfHeight, c.camera.desiredHalfHeight);
    const Screen& s = b.g->runtime().screen();
    EXPECT_EQ(s.resolutionRequests(), k.requests);
    if (k.requests == 0) {
        EXPECT_EQ(b.obj("Canvas_ArrowLeft").localPosition, scenePosL);
        return;
    }
    EXPECT_EQ(s.requestedWidth(), k.requestW);
    EXPECT_EQ(s.requestedHeight(), k.requestH);
    EXPECT_TRUE(s.requestedFullscreen());
    EXPECT_FLOAT_EQ(b.part<CanvasScaler>("Canvas_Camera").match, k.match);
    EXPECT_EQ(b.part<CanvasScaler>("Canvas_Camera").referenceResolution, (Vec2{800, 600}));
    auto near = [](const Vec3& a, const Vec3& e) {
        EXPECT_NEAR(a.x, e.x, 1e-3f);
        EXPECT_NEAR(a.y, e.y, 1e-3f);
        EXPECT_NEAR(a.z, e.z, 1e-3f);
    };
    near(b.obj("Canvas_ArrowLeft").localPosition, k.leftPos);
    near(b.obj("Canvas_ArrowLeft").localScale, k.leftScale);
    near(b.obj("Canvas_ArrowRight").localPosition, k.rightPos);
    near(b.obj("Canvas_ArrowRight").localScale, k.leftScale);
}

INSTANTIATE_TEST_SUITE_P(
    Aspects, BattleScreenFitting,
    ::testing::Values(
        // 16:9: the view's top is 259.8 canvas units above the centre; the
        // caption's box (two lines at the reader's size and the pause
        // button's band, 88 units under it) ends at 171.8, so both sides come
        // down by the 39.3 units their targets' tops (183 + 28.1) reach into it.
        ScreenCase{
            1280, 720, 1, 1280, 720, 0.5f, {-250, 143.6767f, 0}, {64, 56.26186f, 0}, {244.8f, 143.6767f, 0}},  // 1.78
        // 4:3 shows 800 canvas units across: the outer left target would reach
        // 426.6 units from the centre, so both sides shrink by 394 / 426.6
        // (6 units kept from the edge) about the centre; 300 units tall, the
        // view leaves the caption above the shrunk targets.
        ScreenCase{
            1024, 768, 1, 1280, 720, 0.5f, {-230.888f, 183, 0}, {59.1072f, 51.9607f, 0}, {226.085f, 183, 0}},  // 1.33
        // 19.5:9: the view's top is 253.1 canvas units above the centre, so
        // the caption's box ends at 165.1, 46 units into the targets' tops:
        // both sides come down by that.
        ScreenCase{2340,
                   1080,
                   1,
                   1280,
                   640,
                   0.65f,
                   {-282.5f, 136.9868f, 0},
                   {71, 56.26186f, 0},
                   {273.1f, 136.9868f, 0}},               // 2.17
        ScreenCase{720, 1280, 0, 0, 0, 0, {}, {}, {}}));  // 0.56
