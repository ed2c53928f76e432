// The results screen: what it shows from the stored result, the score's
// count-up with its tick, the high score, the star animation and the screen
// fitting. Runs the real results scene at 50 frames a second.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/results/scene_kq.h"
#include "platform/anim/animation.h"
#include "platform/view/parts.h"
#include "platform/view/screen.h"
#include "tests/game/screens_support.h"

namespace quorest::test::results {
namespace {

using game::SceneKQ;
using screens::sameColour;
using Sets = std::vector<std::pair<std::string, SettingsStore::Value>>;

std::pair<std::string, SettingsStore::Value> I(const char* key, int v) { return {key, std::int32_t{v}}; }
std::pair<std::string, SettingsStore::Value> F(const char* key, float v) { return {key, v}; }

const Color kWhite{1, 1, 1, 1};
const Color kDarkGrey{0.2f, 0.2f, 0.2f, 1};

struct Screen {
    std::unique_ptr<headless::HeadlessGame> game;
    // Started, not yet set up: the first frame sets up and runs one fixed step.
    explicit Screen(Sets sets,
                    headless::SimOptions o = screens::options({"sounds/score_tick.wav", "sounds/results_open.wav"})) {
        o.sets = std::move(sets);
        game = startScene("results", o);
        savesBefore = store().saves();  // the runner saves the keys it was given
    }
    int savesBefore = 0;
    SceneKQ& kq() { return component<SceneKQ>(*game, "KQ_BG"); }
    SettingsStore& store() { return game->runtime().store(); }
};

TEST(ResultsScreen, ShowsTheStoredResultInItsFourLabels) {
    Screen s({I("Level2", 2), I("SoDiem", 1550), I("SoMiss", 3), I("SoCXac", 92), I("SoSaoLV", 2), I("DoKho", 5),
              I("DiemCao", 2100)});
    s.game->runFrames(200);  // past the count-up
    auto& kq = s.kq();
    EXPECT_EQ(kq.Text_1->text,
              "<size=100%><color=#FFFF00>LEVEL1:</color> \n\n <size=100%>Song: \n<size=80%>Tutorial"
              "\n<size=100%> Score: \n<size=80%>1050\n<size=100%> Misses: \n<size=80%>3"
              "\n<size=100%> Accuracy: \n<size=80%>92%");
    EXPECT_EQ(kq.Text_2->text, "<size=100%><color=#FFFF00>DIFFICULTY:</color> \n\n<size=80%>Extreme Hard");
    EXPECT_EQ(kq.Text_3->text, "<color=#FFFF00>RATE:</color>");
    EXPECT_EQ(kq.Text_4->text, "<size=100%><color=#FFFF00>HIGH SCORE:</color><size=80%>2100");
    // Placed by the set-up.
    EXPECT_EQ(object(*s.game, "KQ_2").localPosition, (Vec3{204.7f, -230, 0}));
    EXPECT_EQ(object(*s.game, "Star").localPosition, (Vec3{0.21f, -4, 0}));
    EXPECT_TRUE(s.game->runtime().screen().neverSleep());
}

// With strict presses the song's timing stands under the rest, which reads
// as without it; without strict presses, or without hits, the line is empty.
TEST(ResultsScreen, TimingLineUnderTheTextsWithStrictPresses) {
    const Sets result{I("Level2", 2),  I("SoDiem", 1550), I("SoMiss", 3),      I("SoCXac", 92),
                      I("SoSaoLV", 2), I("DoKho", 5),     I("TimingHits", 57), I("TimingSpreadMs", 18)};
    struct Case {
        int strict, mean;
        const char* line;
    };
    const std::vector<Case> cases{
        {1, -12, "<size=100%><color=#FFFF00>TIMING:</color>\n<size=80%>12 ms early\n<size=80%>spread 18 ms"},
        {1, 23, "<size=100%><color=#FFFF00>TIMING:</color>\n<size=80%>23 ms late\n<size=80%>spread 18 ms"},
        {1, 0, "<size=100%><color=#FFFF00>TIMING:</color>\n<size=80%>on time\n<size=80%>spread 18 ms"},
        {0, 23, ""},
    };
    Screen plain(result);
    plain.game->runFrames(200);
    for (const Case& c : cases) {
        Sets sets = result;
        sets.push_back(I("StrictPresses", c.strict));
        sets.push_back(I("TimingMeanMs", c.mean));
        Screen s(sets);
        s.game->runFrames(200);
        EXPECT_EQ(object(*s.game, "Text_Timing").part<Label>()->text, c.line);
        for (const char* text : {"Text_1", "Text_2", "Text_3", "Text_4"})
            EXPECT_EQ(object(*s.game, text).part<Label>()->text, object(*plain.game, text).part<Label>()->text) << text;
    }
    Sets none = result;
    none.push_back(I("StrictPresses", 1));
    none[6] = I("TimingHits", 0);
    Screen s(none);
    s.game->frame();
    EXPECT_EQ(object(*s.game, "Text_Timing").part<Label>()->text, "");
}

// A song played at more than one difficulty says why its score is no high
// score, under the timing line when there is one; the texts read as they do.
TEST(ResultsScreen, AMixedDifficultySongSaysItIsNoHighScore) {
    const Sets result{I("Level2", 2),      I("SoDiem", 1550),       I("SoMiss", 3),
                      I("SoCXac", 92),     I("SoSaoLV", 2),         I("DoKho", 1),
                      I("TimingHits", 57), I("TimingSpreadMs", 18), I("TimingMeanMs", 23)};
    const char* note = "<size=80%>Difficulty changed:\n<size=80%>no high score";
    const std::string timing =
        "<size=100%><color=#FFFF00>TIMING:</color>\n<size=80%>23 ms late\n<size=80%>spread 18 ms";
    Screen plain(result);
    plain.game->runFrames(200);
    struct Case {
        int strict, mixed;
        std::string line;
    };
    for (const Case& c : {Case{0, 1, note}, Case{1, 1, timing + "\n" + note}, Case{1, 0, timing}}) {
        Sets sets = result;
        sets.push_back(I("StrictPresses", c.strict));
        sets.push_back(I("DoiDoKho", c.mixed));
        Screen s(sets);
        s.game->runFrames(200);
        EXPECT_EQ(object(*s.game, "Text_Timing").part<Label>()->text, c.line);
        for (const char* text : {"Text_1", "Text_2", "Text_3"})
            EXPECT_EQ(object(*s.game, text).part<Label>()->text, object(*plain.game, text).part<Label>()->text) << text;
        // The first result ever: the high score is this song's, or none.
        EXPECT_EQ(object(*s.game, "Text_4").part<Label>()->text,
                  std::string("<size=100%><color=#FFFF00>HIGH SCORE:</color><size=80%>") + (c.mixed ? "0" : "1050"));
    }
}

struct ShownCase {
    Sets sets;
    int level;
    const char* song;
    const char* difficulty;
    const char* starSprite;  // nullptr: no picture
    bool nextLit;
    Vec3 nextScale;
};
void PrintTo(const ShownCase& c, std::ostream* os) {
    *os << "level " << c.level << " \"" << c.song << "\" \"" << c.difficulty << "\"";
}

class ResultsShown : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ResultsShown, LevelSongDifficultyStarsAndTheNextButton) {
    const auto& c = GetParam();
    Screen s(c.sets);
    s.game->runFrames(3);
    auto& kq = s.kq();
    EXPECT_EQ(kq.Level, c.level);
    EXPECT_EQ(kq.Song_Name, c.song);
    EXPECT_EQ(kq.Kho_Name, c.difficulty);
    EXPECT_NE(kq.Text_1->text.find("LEVEL" + std::to_string(c.level) + ":"), std::string::npos);
    EXPECT_NE(kq.Text_1->text.find("Song: \n<size=80%>" + std::string(c.song) + "\n"), std::string::npos);
    EXPECT_EQ(kq.Text_2->text,
              std::string("<size=100%><color=#FFFF00>DIFFICULTY:</color> \n\n<size=80%>") + c.difficulty);
    if (c.starSprite) {
        ASSERT_NE(kq.STARR->sprite, nullptr);
        EXPECT_EQ(kq.STARR->sprite->path, c.starSprite);
    } else {
        EXPECT_EQ(kq.STARR->sprite, nullptr);
    }
    EXPECT_TRUE(sameColour(kq.Nut->color, c.nextLit ? kWhite : kDarkGrey));
    EXPECT_EQ(object(*s.game, "KQ_2").localScale, c.nextScale);
    // The star animation follows the stored stars on every frame.
    EXPECT_EQ(kq.Star_Ani->integer("Status"), kq.SoSaoLV);
}

const Vec3 kShown{53, 53, 0};
const Vec3 kHidden{0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Results, ResultsShown,
    ::testing::Values(
        ShownCase{{I("Level2", 2), I("SoSaoLV", 2), I("DoKho", 5)},
                  1,
                  "Tutorial",
                  "Extreme Hard",
                  "art/results/stars_2.svg",
                  true,
                  kShown},
        ShownCase{{I("Level2", 3), I("SoSaoLV", 1), I("DoKho", 1)},
                  2,
                  "Pendulo",
                  "Extreme Easy",
                  "art/results/stars_1.svg",
                  true,
                  kShown},
        // the last level of the table shows no next-song button
        ShownCase{{I("Level2", 4), I("SoSaoLV", 3), I("DoKho", 4)},
                  3,
                  "Vesperline",
                  "Hard",
                  "art/results/stars_3.svg",
                  true,
                  levelTable().isLast(3) ? kHidden : kShown},
        // Spectator mode stores 4: no picture, a dark next button.
        ShownCase{
            {I("Level2", 2), I("SoSaoLV", 4), I("DoKho", 6)}, 1, "Tutorial", "Spectator Mode", nullptr, false, kShown},
        ShownCase{{I("Level2", 3), I("SoSaoLV", 0), I("DoKho", 3)}, 2, "Pendulo", "Normal", nullptr, false, kShown},
        ShownCase{{I("Level2", 2), I("SoSaoLV", 2), I("DoKho", 2)},
                  1,
                  "Tutorial",
                  "Easy",
                  "art/results/stars_2.svg",
                  true,
                  kShown},
        // Nothing stored: level 1, difficulty 1, no stars.
        ShownCase{{}, 1, "Tutorial", "Extreme Easy", nullptr, false, kShown},
        // Out of range: empty song and difficulty lines, the button left at full
        // size, the scene's own star picture kept.
        ShownCase{{I("Level2", 8), I("SoSaoLV", 7), I("DoKho", 9)}, 7, "", "", "art/results/stars_1.svg", true, kShown},
        ShownCase{
            {I("Level2", 0), I("SoSaoLV", -1), I("DoKho", 0)}, -1, "", "", "art/results/stars_1.svg", true, kShown}));

// --- high score ------------------------------------------------------------------

struct HighScoreCase {
    std::optional<int> stored;  // "DiemCao" before the screen opens
    int storedScore;            // "SoDiem" (with the starting 500)
    int shown;
    std::optional<int> storedAfterSetUp;
    int savesAtSetUp;
    int stars = 1;  // "SoSaoLV"; 4 is a song the game played itself
};
void PrintTo(const HighScoreCase& c, std::ostream* os) {
    *os << "DiemCao " << (c.stored ? std::to_string(*c.stored) : "absent") << ", SoDiem " << c.storedScore;
}

class ResultsHighScore : public ::testing::TestWithParam<HighScoreCase> {};

TEST_P(ResultsHighScore, ShownAndStoredAtSetUp) {
    const auto& c = GetParam();
    Sets sets{I("SoDiem", c.storedScore), I("Level2", 2), I("SoSaoLV", c.stars)};
    if (c.stored) sets.push_back(I("DiemCao", *c.stored));
    Screen s(sets);
    s.game->frame();
    auto& kq = s.kq();
    EXPECT_EQ(kq.HS, c.stored.has_value());
    EXPECT_EQ(kq.diemcaoS, c.shown);
    EXPECT_EQ(kq.diemcao, c.shown);
    EXPECT_EQ(kq.Text_4->text, "<size=100%><color=#FFFF00>HIGH SCORE:</color><size=80%>" + std::to_string(c.shown));
    EXPECT_EQ(s.store().hasKey("DiemCao"), c.storedAfterSetUp.has_value());
    if (c.storedAfterSetUp) {
        EXPECT_EQ(s.store().getInt("DiemCao"), *c.storedAfterSetUp);
    }
    EXPECT_EQ(s.store().saves() - s.savesBefore, c.savesAtSetUp);
}

INSTANTIATE_TEST_SUITE_P(Results, ResultsHighScore,
                         ::testing::Values(
                             // First result ever: the song's score is shown, nothing is written yet.
                             HighScoreCase{std::nullopt, 1550, 1050, std::nullopt, 0},
                             HighScoreCase{std::nullopt, 500, 0, std::nullopt, 0},
                             // A lower score leaves the stored one; a higher one replaces it at once.
                             HighScoreCase{2100, 1550, 2100, 2100, 1}, HighScoreCase{700, 1550, 1050, 1050, 1},
                             HighScoreCase{1050, 1550, 1050, 1050, 1},
                             // A negative song score never lowers it.
                             HighScoreCase{0, 300, 0, 0, 1},
                             // Spectator play is no score of the player's: it neither sets nor raises it.
                             HighScoreCase{std::nullopt, 1550, 0, std::nullopt, 0, 4},
                             HighScoreCase{700, 1550, 700, 700, 1, 4}));

// --- count-up --------------------------------------------------------------------

struct CountCase {
    std::optional<int> storedScore;  // "SoDiem"; absent reads as a score of 0
    int score;
    int ticks;     // fixed steps that played the tick
    int settleAt;  // fixed step on which the shown score first equals the score
    int highest;   // the highest value shown on the way
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << "score " << c.score; }

class ResultsCountUp : public ::testing::TestWithParam<CountCase> {};

TEST_P(ResultsCountUp, StepsOfAHundredFiftiethWithATickEachThenTheExactScore) {
    const auto& c = GetParam();
    Sets sets{I("Level2", 2)};
    if (c.storedScore) sets.push_back(I("SoDiem", *c.storedScore));
    Screen s(sets);
    int ticks = 0, settleAt = -1, highest = 0;
    for (int step = 1; step <= 260; ++step) {
        s.game->frame();  // one fixed step per frame
        auto& kq = s.kq();
        ASSERT_EQ(s.game->runtime().time().fixedSteps(), step);
        if (screens::restartedThisFrame(*kq.Diem_Audio)) {
            ++ticks;
            EXPECT_EQ(kq.Diem_Audio->clip, kq.audio_Diem);
        }
        highest = std::max(highest, kq.SoDiemPhu);
        if (settleAt < 0 && kq.SoDiemPhu == kq.SoDiem) settleAt = step;
        // The score line always shows the current count.
        EXPECT_NE(kq.Text_1->text.find("Score: \n<size=80%>" + std::to_string(kq.SoDiemPhu) + "\n"), std::string::npos);
    }
    EXPECT_EQ(s.kq().SoDiem, c.score);
    EXPECT_EQ(s.kq().SoDiemPhu, c.score);
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_EQ(settleAt, c.settleAt);
    EXPECT_EQ(highest, c.highest);
}

INSTANTIATE_TEST_SUITE_P(
    Results, ResultsCountUp,
    ::testing::Values(CountCase{1550, 1050, 150, 150, 1050},  // +7 a step, lands exactly
                      CountCase{850, 350, 175, 175, 350},     // +2 a step
                      CountCase{1900, 1400, 156, 157, 1404},  // +9 passes 1400; the next step sets it
                      CountCase{4000, 3500, 153, 154, 3519},  // +23 passes 3500 on the 153rd step
                      CountCase{2600, 2100, 150, 150, 2100}, CountCase{500, 0, 0, 1, 0},  // nothing to count: no tick
                      CountCase{std::nullopt, 0, 0, 1, 0},
                      CountCase{300, -200, 0, 1, 0},  // negative: set at once on the first step
                      // Under 150 a 150th is 0: it counts by 1 rather than ticking for ever at 0.
                      CountCase{600, 100, 100, 100, 100}));

TEST(ResultsCountUp, PlaysTheOpeningSoundOnceOnItsOwnSource) {
    Screen s({I("Level2", 2), I("SoDiem", 1550)});
    s.game->frame();
    auto& kq = s.kq();
    EXPECT_EQ(kq.Star_Audio->clip, kq.StarAudio);
    EXPECT_TRUE(kq.Star_Audio->isPlaying());
    s.game->runFrames(20);
    EXPECT_NEAR(kq.Star_Audio->position(), 21.0 / screens::kFps, 1e-9);  // never restarted
    EXPECT_NE(kq.Star_Audio, kq.Diem_Audio);
}

TEST(ResultsCountUp, SourcesTakeTheEffectsVolume) {
    Screen s({F("AmLuongHieuUng", 0.25f)});
    s.game->frame();
    EXPECT_EQ(s.kq().Vol_2, 0.25f);
    EXPECT_EQ(s.kq().Star_Audio->volume, 0.25f);
    EXPECT_EQ(s.kq().Diem_Audio->volume, 0.25f);
    Screen d({});
    d.game->frame();
    EXPECT_EQ(d.kq().Star_Audio->volume, 0.5f);
}

// --- screen fitting ----------------------------------------------------------------

struct FitCase {
    int w, h;
    int requests;  // resolution requests at set-up
    int reqW, reqH;
    float match;  // the canvas's width-or-height match after set-up
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.w << "x" << c.h; }

class ResultsFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(ResultsFit, ViewFourteenUnitsWideAndAResolutionPerAspectClass) {
    const auto& c = GetParam();
    auto o = screens::options();
    o.width = c.w;
    o.height = c.h;
    Screen s({}, o);
    s.game->frame();
    auto& kq = s.kq();
    const float upp = 14.3162f / static_cast<float>(c.w);
    EXPECT_EQ(kq.unitsPerPixel, upp);
    EXPECT_EQ(kq.desiredHalfHeight, upp * 0.5f * static_cast<float>(c.h));
    EXPECT_EQ(kq.MainCame->halfHeight, kq.desiredHalfHeight);
    const auto& screen = s.game->runtime().screen();
    EXPECT_EQ(screen.resolutionRequests(), c.requests);
    if (c.requests) {
        EXPECT_EQ(screen.requestedWidth(), c.reqW);
        EXPECT_EQ(screen.requestedHeight(), c.reqH);
        EXPECT_TRUE(screen.requestedFullscreen());
        EXPECT_EQ(kq.Start_GameCV->referenceResolution, (Vec2{800, 600}));
    }
    EXPECT_FLOAT_EQ(kq.Start_GameCV->match, c.match);
}

INSTANTIATE_TEST_SUITE_P(Results, ResultsFit,
                         ::testing::Values(FitCase{1280, 720, 1, 1280, 720, 0.61f},   // 1.78
                                           FitCase{1024, 768, 1, 1280, 720, 0.61f},   // 1.33
                                           FitCase{2340, 1080, 1, 1280, 640, 0.72f},  // 2.17
                                           FitCase{1280, 640, 1, 1280, 640, 0.72f},   // 2.0
                                           FitCase{720, 1280, 0, 0, 0, 0.61f},        // portrait: the scene's own
                                           FitCase{3000, 900, 0, 0, 0, 0.61f}));      // 3.33

}  // namespace
}  // namespace quorest::test::results
