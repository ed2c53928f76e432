// The level selection: what the stored results open and show, the curtain and
// the confirm blink, the selection, the start button, the difficulty arrows,
// and the menu page's screen fitting.
#include <gtest/gtest.h>

#include "game/menus/bat_dau_choi.h"
#include "game/menus/chinh_kho.h"
#include "platform/store/settings_store.h"
#include "tests/game/menus_support.h"

namespace quorest::test::menus {
namespace {

// Runs the menu scene headlessly with chosen stored values, taps its objects by name and reads
// back sprites, texts, sounds and saved settings. The level component holds the shared state: the
// selected level, the difficulty and the phase of the opening. That phase goes from 0 to 1 when
// the curtain is up, to 2 once a confirmed title tap has blinked and the curtain has come down,
// and to 3 when it has risen again over the level list. Tests of the selection, start button and
// difficulty arrows therefore call openLevelList first. Timings are counted in fixed steps, so
// changing a speed or the order of work within a step shifts the expected numbers.
const char* const kStars[] = {"", "art/menu/stars_1.svg", "art/menu/stars_2.svg", "art/menu/stars_3.svg"};
const char* const kPadlock = "art/menu/padlock.svg";
const char* const kNoStar = "art/menu/no_star.svg";

std::string difficultySprite(int d) { return "art/menu/difficulty_" + std::to_string(d) + ".svg"; }

// The sets are put in the store before the menu opens. Both arrays go by level, with an empty
// string for no sprite; a padlock badge marks a level that is still closed.
struct ResultsCase {
    const char* name;
    Sets sets;
    const char* stars[3];
    const char* badges[3];
};

// Stars on one level open the next: 2 stars on level 1 remove the padlock from level 2 but not
// from level 3. A stored 4, the spectator result, counts as no stars despite the high score. The
// no-star badge appears in the row with both counters at 1000, but not on a first run, where
// nothing is stored.
TEST(LevelSelection, StarsAndBadgesFollowTheStoredResults) {
    const ResultsCase cases[] = {
        {"first run", {}, {"", "", ""}, {"", kPadlock, kPadlock}},
        {"level 1 with 2 stars",
         {{"SoSaoLv1", 2}, {"DiemPlayerLv1", 20500.0f}, {"DiemEnemyLv1", 8500.0f}},
         {kStars[2], "", ""},
         {"", "", kPadlock}},
        {"level 1 in spectator mode",
         {{"SoSaoLv1", 4}, {"DiemPlayerLv1", 40000.0f}, {"DiemEnemyLv1", 500.0f}},
         {"", "", ""},
         {"", kPadlock, kPadlock}},
        {"level 1 lost",
         {{"SoSaoLv1", 0}, {"DiemPlayerLv1", 3000.0f}, {"DiemEnemyLv1", 9000.0f}},
         {"", "", ""},
         {"", kPadlock, kPadlock}},
        {"level 1 ended level with the counters at 1000",
         {{"DiemPlayerLv1", 1000.0f}, {"DiemEnemyLv1", 1000.0f}},
         {"", "", ""},
         {kNoStar, kPadlock, kPadlock}},
        {"levels 1 and 2 with stars",
         {{"SoSaoLv1", 3},
          {"DiemPlayerLv1", 30500.0f},
          {"DiemEnemyLv1", 4000.0f},
          {"SoSaoLv2", 1},
          {"DiemPlayerLv2", 12000.0f},
          {"DiemEnemyLv2", 11000.0f}},
         {kStars[3], kStars[1], ""},
         {"", "", ""}},
    };
    for (const auto& c : cases) {
        auto g = open("menu", options(c.sets));
        auto& cz = level(*g);
        const SpriteRenderer* stars[] = {cz.SaoHienRa_1, cz.SaoHienRa_2, cz.SaoHienRa_3};
        const SpriteRenderer* badges[] = {cz.SaoHienRa_1n, cz.SaoHienRa_2n, cz.SaoHienRa_3n};
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(spritePath(stars[n]->sprite), c.stars[n]) << c.name << ", level " << n + 1;
            EXPECT_EQ(spritePath(badges[n]->sprite), c.badges[n]) << c.name << ", badge " << n + 1;
        }
    }
}

// The stored difficulty 3 and level 3 must not survive the opening: the menu starts on level 1 at
// difficulty 5 and writes the 5 back. The second game, with an empty store, shows that the 5 is
// also written when no value was there to replace.
TEST(LevelSelection, OpensOnLevelOneAtDifficultyFiveWithTheHighScore) {
    auto g = open("menu", options({{"DoKho", 3}, {"Level2", 3}, {"DiemCao", 1234}}));
    auto& cz = level(*g);
    SettingsStore& st = g->runtime().store();
    EXPECT_EQ(cz.Level, 1);
    EXPECT_EQ(cz.DoHard, 5);
    EXPECT_EQ(st.getInt("DoKho"), 5);
    EXPECT_EQ(spritePath(cz.DoJ->sprite), difficultySprite(5));
    EXPECT_EQ(cz.DiemCao_Text->text, "High Score: 1234");
    EXPECT_EQ(cz.Text_1->text, "Tutorial");
    EXPECT_EQ(cz.TenKeThu_Text->text, "");
    EXPECT_EQ(cz.TetMan_1->text, "Level 1: Tutorial");
    EXPECT_EQ(cz.TetMan_2->text, "Level 2: Mouse");
    EXPECT_EQ(cz.TetMan_3->text, "Level 3: Imposter");
    EXPECT_EQ(cz.ani_Ene->integer("SoTT"), 0);
    // The page: time scale back to 1, the build label, the page music.
    auto& page = component<game::MenuPage>(*g, "Bg_image");
    EXPECT_EQ(g->runtime().time().timeScale(), 1.0f);
    EXPECT_EQ(page.Text_ver->text, "Quorest 0.1\nbuild 0001");
    EXPECT_EQ(page.Text_ver->fontSize, 15);
    EXPECT_EQ(page.FMusic->clip, page.FirstMusic);
    EXPECT_TRUE(page.FMusic->loop);
    // The list waits behind the title word.
    EXPECT_TRUE(object(*g, "CV_TextTenBai").hidden());
    EXPECT_EQ(object(*g, "TextTitle").localScale, (Vec3{40, 30, 0}));

    auto first = open("menu");
    EXPECT_EQ(level(*first).DiemCao_Text->text, "High Score: 0");
    EXPECT_EQ(first->runtime().store().getInt("DoKho"), 5);
}

TEST(LevelSelection, CurtainBlinkAndLevelListTimings) {
    auto g = open("menu");
    auto& cz = level(*g);
    auto& page = component<game::MenuPage>(*g, "Bg_image");
    SceneObject& curtain = object(*g, "Bg_image2");
    SceneObject& title = object(*g, "TextTitle");
    // Phase 0: the curtain rises 15 a step from -11 and is up on step 42.
    runUntil(*g, [&] { return steps(*g) == 41; });
    EXPECT_EQ(cz.GDtran, 0);
    g->frame();
    EXPECT_EQ(cz.GDtran, 1);
    // Moves of 15 from -11 never land on 600 (41 of them give 604), so the exact value shows that
    // the curtain is set to its end position.
    EXPECT_EQ(curtain.localPosition, (Vec3{9.11f, 600, 0}));

    g->tap("TextTitle");
    g->frame();
    // The origin is taken after the frame that follows the tap, so the step numbers below are
    // counted from there and not from the tap call.
    const long long s0 = steps(*g);
    std::vector<long long> purple, white;
    long long phase2 = -1, phase3 = -1;
    while (steps(*g) - s0 < 200) {
        const Color before = cz.BGall->color;
        g->frame();
        const long long at = steps(*g) - s0;
        // Comparing the colour before and after the frame records changes, not the steps a colour
        // lasts. The list's arrival also turns the background purple; without the phase check that
        // change would be counted as an eleventh purple flash.
        if (cz.SoLan <= 20 && !same(before, cz.BGall->color) && cz.GDtran < 2)
            (same(cz.BGall->color, kFlashPurple) ? purple : white).push_back(at);
        if (cz.GDtran == 2 && phase2 < 0) {
            phase2 = at;
            // The list is switched in behind the curtain, with its music.
            EXPECT_EQ(curtain.localPosition.y, 4.0f);  // down at -11, then up again in the same step
            EXPECT_EQ(page.FMusic->clip, page.StartScreen);
            EXPECT_TRUE(page.FMusic->loop);
            EXPECT_EQ(object(*g, "CV_TextTenBai").localScale, (Vec3{1, 1, 0}));
            EXPECT_EQ(object(*g, "ManDau").localScale, (Vec3{45, 26, 0}));
            EXPECT_EQ(object(*g, "ManNen2").localScale, (Vec3{62.5f, 30, 0}));
            EXPECT_EQ(object(*g, "CV_Text").localScale, (Vec3{0.02f, 0.03f, 0}));
            EXPECT_TRUE(object(*g, "RerivText").hidden());
            EXPECT_TRUE(same(cz.BGall->color, kFlashPurple));
        }
        if (cz.GDtran == 3 && phase3 < 0) phase3 = at;
    }
    EXPECT_TRUE(cz.XacNhan);
    EXPECT_EQ(cz.FMusic->clip, page.StartScreen);
    // The blink repeats every 11 steps: purple at 6, 17 and so on to 105, white at 11, 22 and so
    // on to 110. These 20 changes are what SoLan has counted at the end. The list comes in 41
    // steps after the last white, at 151, and the curtain is up another 41 steps later, at 192.
    ASSERT_EQ(purple.size(), 10u);
    ASSERT_EQ(white.size(), 10u);
    EXPECT_EQ(purple.front(), 6);
    EXPECT_EQ(white.front(), 11);
    EXPECT_EQ(purple[1], 17);
    EXPECT_EQ(white.back(), 110);
    EXPECT_EQ(cz.SoLan, 20);
    EXPECT_EQ(phase2, 151);
    EXPECT_EQ(phase3, 192);
    EXPECT_EQ(curtain.localPosition, (Vec3{9.11f, 600, 0}));
    EXPECT_TRUE(title.hidden());
}

TEST(LevelSelection, ConfirmPlaysTheConfirmSoundOnce) {
    auto g = open("menu");
    auto& cz = level(*g);
    runUntil(*g, [&] { return cz.GDtran == 1; });
    tapNow(*g, "TextTitle");
    EXPECT_EQ(cz.FMusic->clip, cz.OKne);
    EXPECT_FALSE(cz.FMusic->loop);
    runUntil(*g, [&] { return cz.SoLan == 2; });  // white again: the word can be hit
    // A restarted clip would begin again from 0, so a position beyond this one shows that the
    // second tap left the sound running.
    const double pos = cz.FMusic->position();
    tapNow(*g, "TextTitle");
    EXPECT_GT(cz.FMusic->position(), pos);  // not restarted
    runUntil(*g, [&] { return cz.GDtran == 3; });
}

// A tap on the title word while the curtain is still rising used to leave the
// menu stuck in phase 0 for good; it is now ignored.
TEST(LevelSelection, TapWhileTheCurtainRisesIsIgnored) {
    auto g = open("menu");
    auto& cz = level(*g);
    auto& page = component<game::MenuPage>(*g, "Bg_image");
    runUntil(*g, [&] { return steps(*g) == 10; });
    tapNow(*g, "TextTitle");
    EXPECT_FALSE(cz.XacNhan);
    EXPECT_EQ(page.FMusic->clip, page.FirstMusic);
    EXPECT_TRUE(page.FMusic->loop);
    runUntil(*g, [&] { return steps(*g) == 42; });
    EXPECT_EQ(cz.GDtran, 1);
    EXPECT_EQ(object(*g, "Bg_image2").localPosition.y, 600.0f);
    // The next tap confirms as usual and the list comes in.
    tapNow(*g, "TextTitle");
    EXPECT_TRUE(cz.XacNhan);
    runUntil(
        *g, [&] { return cz.GDtran == 3; }, 400);
    EXPECT_FALSE(object(*g, "CV_TextTenBai").hidden());
}

// The values that must change together when a level is selected. The preview is the number given
// to the opponent's animator, and markerY is the height of the selection marker, whose x stays the
// same.
struct LevelDetails {
    int level;
    const char* title;
    const char* opponent;
    int preview;
    float markerY;
};

// Rows must stay in level order, because expectLevel finds level n at index n - 1. The marker
// heights are 78.6 and 77.2 apart, so they cannot be worked out from one spacing.
const LevelDetails kLevels[] = {
    {1, "Tutorial", "", 0, -136.0f},
    {2, "Mouse", "Velk Dorrak", 1, -57.4f},
    {3, "Imposter", "Skarnoth", 2, 19.8f},
};

void expectLevel(headless::HeadlessGame& g, int n) {
    auto& cz = level(g);
    const LevelDetails& d = kLevels[n - 1];
    EXPECT_EQ(cz.Level, n);
    EXPECT_EQ(cz.Text_1->text, d.title) << "level " << n;
    EXPECT_EQ(cz.TenKeThu_Text->text, d.opponent) << "level " << n;
    EXPECT_EQ(cz.ani_Ene->integer("SoTT"), d.preview) << "level " << n;
    EXPECT_EQ(object(g, "ManChon").localPosition, (Vec3{-114.4f, d.markerY, 0})) << "level " << n;
}

// Up counts 1, 2, 3 and wraps to 1; down from 1 wraps to 3. Both arrows play through the up
// arrow's audio source, so the clip found there tells which of them was pressed last.
TEST(LevelSelection, ArrowsMoveTheSelectionRoundTheThreeLevels) {
    auto g = open("menu");
    openLevelList(*g);
    auto& up = component<game::NutUpChonBai>(*g, "ChonBaiUp");
    expectLevel(*g, 1);
    for (int expected : {2, 3, 1}) {
        tapNow(*g, "ChonBaiUp");  // the marker lands in the step of the click's frame
        expectLevel(*g, expected);
        EXPECT_EQ(up.Nut_audi->clip, up.NutLen);
    }
    tapNow(*g, "ChonBaiDown");
    expectLevel(*g, 3);
    EXPECT_EQ(up.Nut_audi->clip, up.NutXuong);
    tapNow(*g, "ChonBaiDown");
    expectLevel(*g, 2);

    // Pressed arrows turn red until released.
    g->fingerDown(1, "ChonBaiDown");
    g->frame();
    EXPECT_TRUE(same(object(*g, "ChonBaiDown").part<Image>()->color, Color{1, 0.2f, 0, 1}));
    g->fingerUp(1);
    g->frame();
    EXPECT_TRUE(same(object(*g, "ChonBaiDown").part<Image>()->color, kWhite));
}

// Opens level 2 and leaves level 3 closed, as in the results table above.
const Sets kLevel1Done = {{"SoSaoLv1", 2}, {"DiemPlayerLv1", 20500.0f}, {"DiemEnemyLv1", 8500.0f}};

TEST(StartButton, ClosedLevelDoesNothing) {
    auto g = open("menu");
    openLevelList(*g);
    auto& cz = level(*g);
    tapNow(*g, "ChonBaiUp");  // level 2, closed on a first run
    const auto* music = cz.FMusic->clip;
    const int saves = g->runtime().store().saves();
    tapNow(*g, "ManChonGem");
    // An accepted tap reaches the battle after 110 steps, so 150 steps are enough for a wrongly
    // accepted one to show as a scene change.
    g->runSteps(150);
    EXPECT_FALSE(component<game::BatDauChoi>(*g, "ManChonGem").XacNhan);
    EXPECT_FALSE(g->runtime().store().hasKey("Level2"));
    EXPECT_EQ(g->runtime().store().saves(), saves);
    EXPECT_EQ(cz.FMusic->clip, music);
    EXPECT_EQ(g->runtime().scene().name(), "menu");
}

TEST(StartButton, OpenLevelLeadsToTheBattle110StepsAfterTheFirstAcceptedTap) {
    auto g = open("menu", options(kLevel1Done));
    openLevelList(*g);
    auto& cz = level(*g);
    auto& start = component<game::BatDauChoi>(*g, "ManChonGem");
    g->tap("ManChonGem");
    g->frame();
    const long long s0 = steps(*g);
    // The tap is seen as accepted after this second frame, while the count of 110 steps starts one
    // frame earlier.
    g->frame();
    EXPECT_TRUE(start.XacNhan);
    EXPECT_EQ(g->runtime().store().getInt("Level2"), 1);
    EXPECT_EQ(cz.FMusic->clip, cz.OKne);
    EXPECT_FALSE(cz.FMusic->loop);
    // Level 2 is open now; a second accepted tap stores it but keeps the blink going.
    tapNow(*g, "ChonBaiUp");
    runUntil(*g, [&] { return start.gdoan == 0; });  // the face is white, hence drawn and hittable
    tapNow(*g, "ManChonGem");
    EXPECT_EQ(g->runtime().store().getInt("Level2"), 2);
    EXPECT_EQ(cz.Level, 2);
    ASSERT_TRUE(runUntil(
        *g, [&] { return g->runtime().scene().name() == "battle"; }, 200));
    // The count still runs from the first tap: the second one changed the stored level from 1 to 2
    // without starting the wait again.
    EXPECT_EQ(steps(*g) - s0, 110);
    EXPECT_EQ(g->runtime().store().getInt("Level2"), 2);
    EXPECT_EQ(g->runtime().store().getInt("DoKho"), 5);
}

struct StepCase {
    int level;
    int from;
    const char* arrow;
    int to;
};

// On level 1 either arrow swaps 5 and 6. On levels 2 and 3 left goes down and right goes up within
// 1 to 6, so left from 1 gives 6 and right from 6 gives 1.
TEST(MenuDifficultyArrows, TutorialTogglesFiveAndSixOtherLevelsWrap) {
    const StepCase cases[] = {
        {1, 5, "DoKho_Arrow_L", 6}, {1, 6, "DoKho_Arrow_L", 5}, {1, 5, "DoKho_Arrow_R", 6},
        {1, 6, "DoKho_Arrow_R", 5}, {2, 1, "DoKho_Arrow_L", 6}, {2, 6, "DoKho_Arrow_R", 1},
        {2, 3, "DoKho_Arrow_L", 2}, {3, 4, "DoKho_Arrow_R", 5}, {3, 6, "DoKho_Arrow_L", 5},
    };
    auto g = open("menu", options({{"SoSaoLv1", 3},
                                   {"DiemPlayerLv1", 30500.0f},
                                   {"DiemEnemyLv1", 4000.0f},
                                   {"SoSaoLv2", 3},
                                   {"DiemPlayerLv2", 30500.0f},
                                   {"DiemEnemyLv2", 4000.0f}}));
    openLevelList(*g);
    auto& cz = level(*g);
    auto& left = component<game::ChinhKhoL>(*g, "DoKho_Arrow_L");
    SettingsStore& st = g->runtime().store();
    for (const auto& c : cases) {
        while (cz.Level != c.level) tapNow(*g, "ChonBaiUp");
        // Setting the field directly leaves the store and the sprite on their old values, so the
        // checks below see what the tap itself updates. Stopping the sound serves the same end: if
        // it is playing afterwards, this tap started it.
        cz.DoHard = c.from;
        left.ALphim->stop();
        const int saves = st.saves();
        tapNow(*g, c.arrow);
        EXPECT_EQ(cz.DoHard, c.to) << "level " << c.level << " from " << c.from << " " << c.arrow;
        EXPECT_EQ(st.getInt("DoKho"), c.to);
        EXPECT_GT(st.saves(), saves);
        EXPECT_EQ(spritePath(cz.DoJ->sprite), difficultySprite(c.to));
        EXPECT_EQ(left.ALphim->clip, left.AmThanh);  // both arrows sound on the left arrow's source
        EXPECT_TRUE(left.ALphim->isPlaying());
    }
}

// Selecting the tutorial does not itself correct the difficulty; a fixed step does. Holding time
// separates the two: after the click level 1 still shows and stores 2, and the first frame with
// time running again brings back 5.
TEST(MenuDifficultyArrows, TutorialTakesBackAnyOtherDifficultyOnTheNextStep) {
    auto g = open("menu", options(kLevel1Done));
    openLevelList(*g);
    auto& cz = level(*g);
    SettingsStore& st = g->runtime().store();
    tapNow(*g, "ChonBaiUp");                                  // level 2
    for (int i = 0; i < 3; ++i) tapNow(*g, "DoKho_Arrow_L");  // 5 -> 4 -> 3 -> 2
    ASSERT_EQ(cz.DoHard, 2);
    // With the game held, the click runs without a fixed step after it.
    g->runtime().time().setTimeScale(0);
    tapNow(*g, "ChonBaiDown");
    EXPECT_EQ(cz.Level, 1);
    EXPECT_EQ(cz.DoHard, 2);
    EXPECT_EQ(st.getInt("DoKho"), 2);
    EXPECT_EQ(spritePath(cz.DoJ->sprite), difficultySprite(2));
    g->runtime().time().setTimeScale(1);
    g->frame();
    EXPECT_EQ(cz.DoHard, 5);
    EXPECT_EQ(st.getInt("DoKho"), 5);
    EXPECT_EQ(spritePath(cz.DoJ->sprite), difficultySprite(5));
}

struct ScreenCase {
    int w, h;
    int requestW, requestH;  // 0: nothing requested
    bool longScreen;
};

// The camera's half height follows from a fixed view width of 14.3162: at 1280x720 it is about
// 4.03, at 1560x720 about 3.30. The long layout is tied to a range of aspects, not to a minimum:
// 2.17 gets it, but 3.33 keeps the normal list places and requests no resolution.
TEST(MenuPageScreen, AspectPicksResolutionCanvasAndListPlaces) {
    const ScreenCase cases[] = {
        {1280, 720, 1280, 720, false},  // 16:9, 1.78
        {1560, 720, 1280, 640, true},   // 19.5:9, 2.17
        {960, 720, 1280, 720, false},   // 4:3, 1.33
        {2400, 720, 0, 0, false},       // 3.33: left alone
    };
    for (const auto& c : cases) {
        auto o = options();
        o.width = c.w;
        o.height = c.h;
        auto g = open("menu", o);
        auto& page = component<game::MenuPage>(*g, "Bg_image");
        const Screen& scr = g->runtime().screen();
        const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_EQ(page.ManHinhDai, c.longScreen) << name;
        EXPECT_FLOAT_EQ(page.MainCame->halfHeight, 14.3162f / c.w * 0.5f * c.h) << name;
        EXPECT_TRUE(scr.neverSleep()) << name;
        if (c.requestW) {
            EXPECT_EQ(scr.requestedWidth(), c.requestW) << name;
            EXPECT_EQ(scr.requestedHeight(), c.requestH) << name;
            EXPECT_TRUE(scr.requestedFullscreen()) << name;
            EXPECT_EQ(page.Start_GameCV->referenceResolution, (Vec2{800, 600})) << name;
            EXPECT_EQ(page.Start_GameCV->match, 0.0f) << name;
        } else {
            EXPECT_EQ(scr.resolutionRequests(), 0) << name;
        }
        EXPECT_EQ(object(*g, "ManDau").localPosition.y, c.longScreen ? -70.8f : -95.4f) << name;
        EXPECT_EQ(object(*g, "CV_TextTenBai").localPosition, c.longScreen ? (Vec3{-7, 7.3f, 0}) : (Vec3{-3, -6, 0}))
            << name;
    }
}

// The background moves 0.25 a step: 190 steps take it from 23.75 to -23.75, and one more to -24.
// With the step already run on opening that makes 192. Quarters are exact in a float, so the
// positions can be compared without a tolerance, and the last 50 steps show that it stops there.
TEST(MenuPageScreen, BackgroundGlidesDownOverAbout192Steps) {
    auto g = open("menu");  // one step run
    SceneObject& bg = object(*g, "Bg_image");
    EXPECT_EQ(bg.localPosition, (Vec3{4.63f, 23.75f, 0}));
    g->runSteps(190);
    EXPECT_EQ(bg.localPosition.y, -23.75f);
    g->runSteps(1);
    EXPECT_EQ(bg.localPosition.y, -24.0f);
    g->runSteps(50);
    EXPECT_EQ(bg.localPosition, (Vec3{4.63f, -24, 0}));
}

}  // namespace
}  // namespace quorest::test::menus
