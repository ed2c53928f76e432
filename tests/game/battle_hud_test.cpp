// The heads-up display: health bar, labels, accuracy arithmetic, stars and
// chimes, icon faces and pulse, frame-rate label.
#include <regex>

#include "tests/game/battle_fixture.h"

using namespace quorest;
using namespace quorest::test::battle;

struct AccuracyCase {
    int level, miss, percent;
};

class BattleAccuracy : public ::testing::TestWithParam<AccuracyCase> {};

TEST_P(BattleAccuracy, SinglePrecisionArithmetic) {
    const auto& k = GetParam();
    bool ok = false;
    EXPECT_EQ(game::accuracyPercent(test::levelFacts(k.level), k.miss, ok), k.percent);
    EXPECT_TRUE(ok);
}

// 27 misses on level 1: 27 / -50 x 100 + 100 lies just below 46 in floats.
// More misses than notes (strict presses miss without a note) read 0, not below.
INSTANTIATE_TEST_SUITE_P(Cases, BattleAccuracy,
                         ::testing::Values(AccuracyCase{1, 3, 94}, AccuracyCase{1, 27, 45}, AccuracyCase{1, 60, 0},
                                           AccuracyCase{2, 3, 98}, AccuracyCase{3, 1, 99}));

TEST(BattleHud, AccuracyLabelThroughTheLoop) {
    Battle b(1, 5);
    auto& c = b.c();
    b.g->runSteps(1);
    EXPECT_EQ(b.text("DoChinhXac_text"), "Accuracy: 0 %");
    EXPECT_EQ(b.text("Miss_text"), "Misses: 0");  // the step's form, not the set-up's "Miss: 0"
    c.clock.MiniMap_Scale = true;                 // the song has started
    b.g->runSteps(1);
    EXPECT_EQ(b.text("DoChinhXac_text"), "Accuracy: 100 %");
    c.score.Miss = 27;
    b.g->runSteps(1);
    EXPECT_EQ(b.text("DoChinhXac_text"), "Accuracy: 45 %");
    EXPECT_EQ(c.score.CXac, 45);
    EXPECT_EQ(b.text("Miss_text"), "Misses: 27");
    c.score.Miss = 60;
    b.g->runSteps(1);
    EXPECT_EQ(b.text("DoChinhXac_text"), "Accuracy: 0 %");
}

TEST(BattleHud, AnotherLevelLeavesTheAccuracyLabel) {
    bool ok = true;
    game::accuracyPercent(test::levelFacts(test::pastLastLevel()), 3, ok);
    EXPECT_FALSE(ok);
    Battle b(test::pastLastLevel(), 5);
    b.c().score.Miss = 3;
    b.g->runSteps(1);
    EXPECT_EQ(b.text("DoChinhXac_text"), "Accuracy: 0 %");
}

TEST(BattleHud, OnePlayerHitMovesBarStarsAndLabels) {
    Battle b(1, 5);
    auto& c = b.c();
    b.g->runSteps(1);
    EXPECT_FALSE(c.stars.StarOK2);
    c.score.Diem_Player += 350;
    b.g->runSteps(1);
    EXPECT_FLOAT_EQ(b.part<Slider>("Slider").value(), 850.0f / 1350.0f * 100);
    EXPECT_FLOAT_EQ(c.score.Diem_All, 1350);
    EXPECT_EQ(b.text("Score_2"), "Score: 350");
    EXPECT_EQ(b.text("Score_1"), "Score: 0");
    EXPECT_EQ(b.text("Mau_text"), "Health: 50 %");  // the label lags the bar by one step
    b.g->runSteps(1);
    EXPECT_EQ(b.text("Mau_text"), "Health: 62 %");
    EXPECT_TRUE(c.stars.StarOK1);
    EXPECT_TRUE(c.stars.StarOK2);
    EXPECT_FALSE(c.stars.StarOK3);
    EXPECT_EQ(c.stars.SoStar, 2);
    b.g->frame();
    EXPECT_TRUE(b.part<Animator>("2star").boolean("ok"));
    EXPECT_FALSE(b.part<Animator>("3star").boolean("ok"));
}

namespace {
// Sets the points so the bar shows `share` percent after the next step.
void setShare(game::ControlLight& c, float share) {
    c.score.Diem_Player = share * 10;
    c.score.Diem_Enemy = (100 - share) * 10;
}
}  // namespace

TEST(BattleHud, EachStarChimesOnceEveryTimeTheShareRisesToIt) {
    Battle b(2, 5);
    auto& c = b.c();
    setShare(c, 65);
    b.g->runSteps(2);  // the bar, then the stars
    EXPECT_TRUE(c.stars.StarOK2);
    EXPECT_TRUE(c.sound.AudioStar2->isPlaying());
    EXPECT_EQ(c.sound.AudioStar2->clip->path, "sounds/StarSound.wav");
    EXPECT_FALSE(c.stars.StarOK2S);
    c.sound.AudioStar2->stop();
    b.g->runSteps(3);
    EXPECT_FALSE(c.sound.AudioStar2->isPlaying());  // no second chime while the share stays
    setShare(c, 55);
    b.g->runSteps(2);
    EXPECT_FALSE(c.stars.StarOK2);
    EXPECT_TRUE(c.stars.StarOK2S);
    EXPECT_EQ(c.stars.SoStar, 1);
    setShare(c, 60);
    b.g->runSteps(2);
    EXPECT_TRUE(c.stars.StarOK2);
    EXPECT_TRUE(c.sound.AudioStar2->isPlaying());
}

struct FaceCase {
    int level;
    float share;
    const char* player;
    const char* opponent;
};

class BattleIconFaces : public ::testing::TestWithParam<FaceCase> {};

TEST_P(BattleIconFaces, FacesChangeAt20And80) {
    const auto& k = GetParam();
    Battle b(k.level, 5);
    setShare(b.c(), k.share);
    b.g->runSteps(1);
    EXPECT_EQ(b.part<Image>("Handle").sprite->path, k.player);
    EXPECT_EQ(b.part<Image>("Handle _Enemy").sprite->path, k.opponent);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, BattleIconFaces,
    ::testing::Values(FaceCase{1, 20, "art/battle/icon_vs_losing.svg", "art/battle/icon_lirabel.svg"},
                      FaceCase{1, 21, "art/battle/icon_vs.svg", "art/battle/icon_lirabel.svg"},
                      FaceCase{2, 79, "art/battle/icon_vs.svg", "art/battle/icon_dorrak.svg"},
                      FaceCase{2, 80, "art/battle/icon_vs.svg", "art/battle/icon_dorrak_winning.svg"},
                      FaceCase{3, 90, "art/battle/icon_vs.svg", "art/battle/icon_skarnoth_winning.svg"}));

struct PulseCase {
    int level;
    float step;
    int pause;  // counter units
};

class BattleIconPulse : public ::testing::TestWithParam<PulseCase> {};

TEST_P(BattleIconPulse, GrowsShrinksAndRests) {
    const auto& k = GetParam();
    Battle b(k.level, 6);
    auto& c = b.c();
    if (k.level == 3) c.clock.BatDauGame = true;
    ASSERT_TRUE(b.runUntil([&] { return c.clock.MiniMap_Scale; }));
    EXPECT_FLOAT_EQ(c.icons.MNM_1X, 1);
    EXPECT_FLOAT_EQ(c.icons.MNM_2Y, 1.2f);
    // The song started on a tick after this frame's steps: the next step grows.
    b.g->runSteps(1);
    EXPECT_NEAR(c.icons.MNM_1X, 1 + k.step, 1e-5f);
    EXPECT_NEAR(c.icons.MNM_2Y, 1.2f + k.step, 1e-5f);
    EXPECT_EQ(b.obj("Handle _Enemy").localScale, (Vec3{c.icons.MNM_1X, c.icons.MNM_1Y, 0}));
    EXPECT_EQ(b.obj("Handle").localScale, (Vec3{c.icons.MNM_2X, c.icons.MNM_2Y, 0}));
    ASSERT_TRUE(b.runUntil([&] { return c.icons.MNM_Count == 3; }, 200));
    EXPECT_FLOAT_EQ(c.icons.MNM_1X, 1);
    EXPECT_FLOAT_EQ(c.icons.MNM_2Y, 1.2f);
    // The step that enters the rest already counts 20 of it.
    b.g->runSteps((k.pause + 19) / 20 - 1);
    EXPECT_EQ(c.icons.MNM_Count, 3);
    b.g->runSteps(1);
    EXPECT_EQ(c.icons.MNM_Count, 0);
    EXPECT_EQ(c.icons.MNM_Countb, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, BattleIconPulse,
                         ::testing::Values(PulseCase{1, 0.02f, 500}, PulseCase{2, 0.08f, 250},
                                           PulseCase{3, 0.02f, 500}));

TEST(BattleHud, FrameRateLabelFollowsTheClock) {
    Battle b(1, 5);
    b.g->runSeconds(0.9);
    EXPECT_EQ(b.text("Textfps"), "FPS: 0");  // the scene's text until the first tick
    b.g->runSeconds(0.2);
    EXPECT_EQ(b.text("Textfps"), "FPS: 60");
}

// The label counts the frames drawn in the last second: it reads the frame
// rate itself, not one more.
TEST(BattleHud, FrameRateLabelCountsTheFramesOfTheLastSecond) {
    for (const int fps : {30, 60, 144}) {
        auto o = battleOptions(1, 5);
        o.fps = fps;
        Battle b(o);
        b.g->runSeconds(2.5);
        EXPECT_EQ(b.text("Textfps"), "FPS: " + std::to_string(fps));
    }
}

TEST(BattleHud, BothCountersAtZeroShowHalf) {
    Battle b(1, 5);
    auto& c = b.c();
    c.score.Diem_Player = 0;
    c.score.Diem_Enemy = 0;
    b.g->runSteps(1);
    EXPECT_FLOAT_EQ(b.part<Slider>("Slider").value(), 50);
}
