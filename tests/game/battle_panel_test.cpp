// The battle's difficulty panel (ChinhDoKho on "Menu_2", Exit_DoKho on its
// close button): refresh, store, opening and closing.
#include "tests/game/battle_fixture.h"

#include "platform/store/settings_store.h"

using namespace quorest;
using namespace quorest::test::battle;

namespace {
// A missing sprite reads as an empty path, so a lost badge fails the comparison instead of
// dereferencing null.
std::string badge(Battle& b) {
    const Sprite* s = b.part<SpriteRenderer>("DoKho_Text").sprite;
    return s ? s->path : "";
}
}  // namespace

TEST(BattlePanel, AbsentDifficultyTakesFiveAndStoresIt) {
    Battle b(2, std::nullopt);
    EXPECT_EQ(b.cdk().DoHard, 5);
    EXPECT_EQ(badge(b), "art/ui/difficulty_5.svg");
    // The same name holds two different things: match.DoKho is the miss range derived from the
    // difficulty, 0 at difficulty 5, while the store key "DoKho" holds the difficulty itself.
    EXPECT_EQ(b.c().match.DoKho, 0);
    EXPECT_EQ(b.store().getInt("DoKho"), 5);
    // Closed means scaled to zero; the object keeps its place at (0, 40, 0).
    EXPECT_EQ(b.obj("CV_ChinhDoKho").localScale, (Vec3{0, 0, 0}));
    EXPECT_EQ(b.obj("CV_ChinhDoKho").localPosition, (Vec3{0, 40, 0}));
    EXPECT_EQ(b.part<Image>("Menu_2").color, (Color{1, 1, 1, 1}));
}

struct RefreshCase {
    int level, doHard, missRange;
    const char* badge;
    const char* caption;
};

class BattlePanelRefresh : public ::testing::TestWithParam<RefreshCase> {};

TEST_P(BattlePanelRefresh, AppliesTheDifficultyAndSavesIt) {
    const auto& k = GetParam();
    // Every case starts at difficulty 5, so the out-of-range 7 has a known badge, range and
    // caption to leave standing.
    Battle b(k.level, 5);
    // Set-up may write to the store too, so the count is taken after it; only the refresh's single
    // save is measured.
    const int saves = b.store().saves();
    b.cdk().DoHard = k.doHard;
    b.cdk().ChinhMucDo();
    EXPECT_EQ(b.c().match.DoKho, k.missRange);
    EXPECT_EQ(badge(b), k.badge);
    EXPECT_EQ(b.c().caption.Inform_TextSTR, k.caption);
    EXPECT_EQ(b.text("Inform_Text"), k.caption);
    EXPECT_EQ(b.store().getInt("DoKho"), k.doHard);
    EXPECT_EQ(b.store().saves(), saves + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BattlePanelRefresh,
    ::testing::Values(RefreshCase{2, 3, 40, "art/ui/difficulty_3.svg", "Song: Pendulo \n Difficulty: Normal"},
                      RefreshCase{2, 1, 80, "art/ui/difficulty_1.svg", "Song: Pendulo \n Difficulty: Extreme Easy"},
                      RefreshCase{3, 4, 20, "art/ui/difficulty_4.svg", "Song: Vesperline \n Difficulty: Hard"},
                      RefreshCase{1, 6, 0, "art/ui/difficulty_6.svg", "Song: Tutorial \n Difficulty: Spectator Mode"},
                      // Outside 1..6: badge, miss range and caption stay; the value is stored back.
                      RefreshCase{2, 7, 0, "art/ui/difficulty_5.svg", "Song: Pendulo \n Difficulty: Extreme Hard"}));

TEST(BattlePanel, EighteenCaptions) {
    const char* titles[] = {"Tutorial", "Pendulo", "Vesperline"};
    const char* names[] = {"Extreme Easy", "Easy", "Normal", "Hard", "Extreme Hard", "Spectator Mode"};
    for (int l = 1; l <= 3; ++l)
        for (int d = 1; d <= 6; ++d)
            EXPECT_EQ(game::captionText(test::levelFacts(l), d),
                      std::string("Song: ") + titles[l - 1] + " \n Difficulty: " + names[d - 1]);
    // Level 0 or difficulty 0 gives an empty caption, not a partly filled one.
    EXPECT_EQ(game::captionText(test::levelFacts(0), 3), "");
    EXPECT_EQ(game::captionText(test::levelFacts(2), 0), "");
}

TEST(BattlePanel, OpensFromThePausePanelAndClosesStoringTheDifficulty) {
    Battle b(2, 3);
    b.g->click("Pausebutt");
    // A click needs two frames, one for the press and one for the release.
    b.g->runFrames(2);
    ASSERT_FALSE(b.obj("CV_Menu").hidden());
    // The press and release are sent separately here, because the pressed tint exists only between
    // them.
    b.g->fingerDown(1, "Menu_2");
    b.g->frame();
    EXPECT_EQ(b.part<Image>("Menu_2").color, (Color{0, 0.5f, 1, 1}));
    b.g->fingerUp(1);
    b.g->frame();
    EXPECT_EQ(b.part<Image>("Menu_2").color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(b.obj("CV_ChinhDoKho").localScale, (Vec3{50, 50, 0}));
    b.cdk().DoHard = 2;  // as an arrow would have stepped it
    // The store is set to 3 while the panel holds 2, so the 2 read at the end can only have been
    // written by closing.
    b.store().setInt("DoKho", 3);
    b.g->click("DoKho_Exit");
    b.g->runFrames(2);
    EXPECT_EQ(b.obj("CV_ChinhDoKho").localScale, (Vec3{0, 0, 0}));
    EXPECT_EQ(b.store().getInt("DoKho"), 2);
}
