// Rating pop-ups: codes, the four-digit combo, slot lifetime and the
// animation parameter.
#include "tests/game/battle_fixture.h"

using namespace quorest;
using namespace quorest::test::battle;

// Shorter numbers are padded with zeros to four digits, but longer ones are not cut: 12345 stays
// five characters. The cut to four happens when a slot shows its digits.
TEST(BattlePopups, ComboTextHasFourDigits) {
    const std::pair<int, const char*> cases[] = {{0, "0000"},   {1, "0001"},   {9, "0009"},    {42, "0042"},
                                                 {100, "0100"}, {999, "0999"}, {1234, "1234"}, {12345, "12345"}};
    for (auto& [n, text] : cases) EXPECT_EQ(game::comboText(n), text) << n;
}

namespace {
std::string path(const Sprite* s) { return s ? s->path : ""; }

// The four digit sprites of slot k (1..11), as their digit characters ('-' for none).
std::string digits(Battle& b, int k) {
    auto& c = b.c();
    std::string out;
    // The renderers are read from thousands down to units, so the result reads like the number on
    // screen. Slots count from 1 and the arrays from 0, hence k - 1.
    for (auto* r : {c.Nghin_C_s[k - 1], c.Tram_C_s[k - 1], c.Chuc_C_s[k - 1], c.DV_C_s[k - 1]}) {
        const std::string p = path(r->sprite);
        // The digit stands just before the four characters of ".svg", so it is fifth from the end.
        out += p.empty() ? '-' : p[p.size() - 5];  // ".../digit_7.svg"
    }
    return out;
}
}  // namespace

// A bare number as code shows a hit in that slot, and a "b" after it shows a miss. Combo 98765
// appears as "9876": the four sprites take the leading digits.
struct PopupCase {
    const char* code;
    int combo;
    int slot;
    const char* word;
    const char* digits;
};

class BattlePopupCodes : public ::testing::TestWithParam<PopupCase> {};

TEST_P(BattlePopupCodes, ChayNaoShowsTheCodesSlot) {
    const PopupCase& k = GetParam();
    Battle b(1, 5);
    auto& c = b.c();
    c.score.TongPhimBam_0 = k.combo;
    c.popups.Chay_Status = k.code;
    c.ChayNao();
    // Slot 6 starts with the good sprite, so its case passes only if the call really changes the
    // word to great.
    EXPECT_EQ(path(c.Khen_s[k.slot - 1]->sprite), k.word);
    EXPECT_EQ(digits(b, k.slot), k.digits);
}

INSTANTIATE_TEST_SUITE_P(Codes, BattlePopupCodes,
                         ::testing::Values(PopupCase{"1", 1, 1, "art/battle/rating_good.svg", "0001"},
                                           PopupCase{"5", 42, 5, "art/battle/rating_good.svg", "0042"},
                                           PopupCase{"6", 100, 6, "art/battle/rating_great.svg", "0100"},
                                           PopupCase{"11", 1234, 11, "art/battle/rating_great.svg", "1234"},
                                           PopupCase{"2", 98765, 2, "art/battle/rating_good.svg", "9876"},
                                           PopupCase{"3b", 7, 3, "art/battle/rating_miss.svg", "----"}));

// Slots are reused, so a miss must blank the digits an earlier hit left, or the old combo would
// stand beside the miss word.
TEST(BattlePopups, AMissClearsTheDigitsShownThereBefore) {
    Battle b(1, 5);
    auto& c = b.c();
    c.score.TongPhimBam_0 = 12;
    c.popups.Chay_Status = "3";
    c.ChayNao();
    EXPECT_EQ(digits(b, 3), "0012");
    c.popups.Chay_Status = "3b";
    c.ChayNao();
    EXPECT_EQ(digits(b, 3), "----");
    EXPECT_EQ(c.popups.SoDem[2], "0012");  // the combo text is not touched by a miss
}

TEST(BattlePopups, CodesThatNameNoSlotChangeNothing) {
    Battle b(1, 5);
    auto& c = b.c();
    // The codes cover empty text, numbers outside 1..11, a wrong or doubled suffix, a leading zero
    // and stray letters. They run on one battle, so a change made by any of them would remain for
    // the check below.
    for (const char* code : {"", "0", "12", "1c", "b", "01", "x1", "11bb"}) {
        c.popups.Chay_Status = code;
        c.ChayNao();
    }
    for (int k = 1; k <= 11; ++k) {
        // These are the sprites the slots start with.
        EXPECT_EQ(path(c.Khen_s[k - 1]->sprite), k <= 6 ? "art/battle/rating_good.svg" : "art/battle/rating_great.svg");
        EXPECT_EQ(digits(b, k), "----");
    }
}

TEST(BattlePopups, ASlotRunsSeventyStepsAndDrivesItsFiveAnimators) {
    Battle b(1, 5);
    auto& c = b.c();
    // Slot 4 has index 3, and its five objects carry the same zero-based number in their names,
    // "(3)".
    c.popups.BienDem[3] = 0;
    c.popups.Chay[3] = true;  // what a claim of slot 4 does
    b.g->runSteps(1);
    for (const char* o : {"Khen (3)", "Number_Ngan (3)", "Number_Tram (3)", "Number_Chuc (3)", "Number_DV (3)"})
        EXPECT_TRUE(b.part<Animator>(o).boolean("Chay")) << o;
    // With the step above this makes 69 steps at 20 each, so the counter stands at 1380 and the
    // slot is still running.
    b.g->runSteps(68);
    EXPECT_TRUE(c.popups.Chay[3]);
    EXPECT_EQ(c.popups.BienDem[3], 1380);
    b.g->runSteps(2);  // the counter reaches 1400 on step 70; the slot frees on the next
    EXPECT_FALSE(c.popups.Chay[3]);
    EXPECT_EQ(c.popups.BienDem[3], 0);
    EXPECT_FALSE(b.part<Animator>("Khen (3)").boolean("Chay"));
    EXPECT_FALSE(b.part<Animator>("Number_DV (3)").boolean("Chay"));
}
