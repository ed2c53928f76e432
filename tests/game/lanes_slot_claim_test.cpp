// The pop-up slot claim shared by misses and hits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/control_light.h"
#include "tests/game/lanes_fixture.h"

namespace quorest::test::lanes {
namespace {

// Tests which pop-up slot a hit or miss takes, first on a bare PopupSlots and then through key
// presses in a running LanesGame. The table marks some slots busy, calls claim once and compares
// the flags, counters and status code with their state before the call. The in-play tests press
// the up key's handler directly and read the score, combo and pop-up text that follow from the
// claim. Slots are numbered from 1 to 11 here, while the arrays behind them start at index 0.
struct ClaimCase {
    std::vector<int> busy;  // busy slots, 1..11
    bool hit;
    int slot;          // expected claim, 0 for none
    std::string code;  // expected Chay_Status
};

class SlotClaim : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(SlotClaim, ClaimsTheSlotAboveTheHighestBusyOne) {
    const ClaimCase c = GetParam();
    game::PopupSlots slots;
    slots.Chay_Status = "before";
    // A nonzero start value makes the claimed slot's reset to 0 visible and shows that the other
    // counters were left alone.
    slots.BienDem.fill(560);
    for (int k : c.busy) slots.Chay[k - 1] = true;
    const auto busyBefore = slots.Chay;

    EXPECT_EQ(slots.claim(c.hit), c.slot);
    EXPECT_EQ(slots.Chay_Status, c.code);
    // An expected slot of 0 matches no k, so the loop then demands that nothing changed. With
    // slots 1 and 3 busy, slot 4 must become busy with counter 0, while slot 2 stays free at 560.
    for (int k = 1; k <= 11; ++k) {
        const bool claimed = k == c.slot;
        EXPECT_EQ(slots.Chay[k - 1], busyBefore[k - 1] || claimed) << "slot " << k;
        EXPECT_EQ(slots.BienDem[k - 1], claimed ? 0 : 560) << "slot " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(BusySlots, SlotClaim,
                         ::testing::Values(ClaimCase{{}, true, 1, "1"}, ClaimCase{{}, false, 1, "1b"},
                                           ClaimCase{{1}, true, 2, "2"}, ClaimCase{{1, 2, 3, 4, 5}, true, 6, "6"},
                                           // a freed slot below a busy one is not reused
                                           ClaimCase{{1, 3}, false, 4, "4b"}, ClaimCase{{7}, true, 8, "8"},
                                           ClaimCase{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false, 11, "11b"},
                                           ClaimCase{{10}, true, 11, "11"},
                                           // slot 11 busy: nothing claimed, nothing written
                                           ClaimCase{{11}, true, 0, "before"},
                                           ClaimCase{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, false, 0, "before"}));

TEST(SlotClaimInPlay, HitWithSlotElevenBusyScoresButKeepsTheCombo) {
    LanesGame t({.level = 2, .difficulty = 5});
    auto& light = t.light();
    light.popups.Chay[10] = true;
    light.popups.Chay_Status = "11";
    // A combo of 12 differs from both a reset to 0 and an advance to 13, so either would be
    // noticed.
    light.score.TongPhimBam_0 = 12;
    light.sound.Audio_Lirabel_1->volume = 0;
    t.stepUntilInside(t.note("Carrier_Ply", 0), "Arrow_Ur");
    t.comp<game::Button_Up>("Key_Up").OnPointerDown1();
    EXPECT_EQ(light.score.Diem_Player, 850.0f);
    EXPECT_EQ(light.score.TongPhimBam_0, 12);
    EXPECT_EQ(light.popups.Chay_Status, "11");
    EXPECT_TRUE(t.comp<game::Arrow_UP_2>("Arrow_Ur").BienDeml);
    EXPECT_EQ(t.player().VS_Status, 3);
    EXPECT_EQ(light.sound.Audio_Lirabel_1->volume, light.sound.Vol_3);
}

TEST(SlotClaimInPlay, QuickHitsClimbThroughTheSlots) {
    LanesGame t({.level = 2, .difficulty = 5});
    auto& light = t.light();
    auto& up = t.comp<game::Arrow_UP_2>("Arrow_Ur");
    auto& key = t.comp<game::Button_Up>("Key_Up");
    // Six hits while no pop-up expires (the stand-in conductor frees none).
    for (int i = 1; i <= 6; ++i) {
        // A hit uses up the lane's permission, so it is raised by hand before the next press
        // instead of waiting for another note.
        up.ChoPhepDo = true;
        key.OnPointerDown1();
        EXPECT_EQ(light.popups.Chay_Status, std::to_string(i));
    }
    EXPECT_EQ(light.score.TongPhimBam_0, 6);
    EXPECT_EQ(light.popups.SoDem[5], "0006");
}

}  // namespace
}  // namespace quorest::test::lanes
