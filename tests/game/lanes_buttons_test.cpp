// The input buttons: press routine, input guard, held press, pointer events.
#include "tests/game/lanes_fixture.h"

namespace quorest::test::lanes {
namespace {

using game::Arrow_DOWN_2;
using game::Arrow_LEFT_2;
using game::Arrow_UP_2;
using game::Button_Left;
using game::Button_Up;
using game::Buttton_Down;

constexpr const char* kPly = "Carrier_Ply";
const Color kPressed{0, 0.7f, 1, 1};
const Color kReleased{1, 1, 1, 1};

TEST(Buttons, PressWithoutANoteOnlyRecolours) {
    LanesGame t({.level = 2, .difficulty = 5});
    auto& key = t.comp<Button_Up>("Key_Up");
    auto& light = t.light();
    t.game().fingerDown(1, "Key_Up");
    t.game().frame();
    EXPECT_TRUE(sameColour(key.MuiTen->color, kPressed));
    EXPECT_TRUE(key.trangthai);
    EXPECT_EQ(light.score.Diem_Player, 500.0f);
    EXPECT_EQ(light.score.Diem_Enemy, 500.0f);
    EXPECT_EQ(t.player().VS_Status, 0);
    EXPECT_FALSE(light.popups.Chay[0]);
    t.game().fingerUp(1);
    t.game().frame();
    EXPECT_TRUE(sameColour(key.MuiTen->color, kReleased));
    EXPECT_FALSE(key.trangthai);  // a lifted finger leaves the button
}

TEST(Buttons, SecondPressOnTheSameNoteDoesNothingMore) {
    LanesGame t({.level = 2, .difficulty = 5});
    auto& light = t.light();
    t.stepUntilInside(t.note(kPly, 0), "Arrow_Ur");
    t.game().tap("Key_Up");
    t.game().frame();
    t.game().frame();
    ASSERT_EQ(light.score.Diem_Player, 850.0f);
    t.game().tap("Key_Up");
    t.game().frame();
    EXPECT_EQ(light.score.Diem_Player, 850.0f);
    EXPECT_EQ(light.score.TongPhimBam_0, 1);
    EXPECT_TRUE(sameColour(t.comp<Button_Up>("Key_Up").MuiTen->color, kPressed));
}

// A hit on a target still lit from the hit before starts its lit time over:
// it stays lit the level's whole lit time from the second hit.
TEST(Buttons, HitOnALitTargetStartsItsLitTimeOver) {
    LanesGame t({.level = 2, .difficulty = 5});
    auto& key = t.comp<Button_Up>("Key_Up");
    auto& lane = t.comp<Arrow_UP_2>("Arrow_Ur");
    SceneObject& first = t.note(kPly, 0);
    SceneObject& second = t.note(kPly, 4);                  // the next note of the up lane
    second.localPosition.y = first.localPosition.y - 0.6f;  // five steps' rise behind the first
    t.stepUntilInside(first, "Arrow_Ur");
    key.OnPointerDown1();
    t.stepUntilInside(second, "Arrow_Ur");
    ASSERT_TRUE(lane.BienDeml);  // still lit from the first hit,
    ASSERT_GT(lane.SoDem, 0);    // part of its lit time gone
    key.OnPointerDown1();
    ASSERT_EQ(t.light().score.Diem_Player, 1200.0f);  // both hit
    EXPECT_EQ(lane.SoDem, 0);
    int litSteps = 0;
    while (lane.BienDeml && litSteps < 100) {
        t.step();
        ++litSteps;
    }
    // 150 counter units on level 2 at 20 a step: dark on the ninth step.
    ASSERT_EQ(t.light().levelFacts()->litThreshold, 150);
    EXPECT_EQ(litSteps, 9);
}

struct GuardCase {
    bool handheld;
    int difficulty;
    int fingers;  // fingers on the screen while Key_Left is pressed
    bool hits;
    bool byKey = false;  // pressed by a key (or a pad's button) instead of a finger
};

class InputGuard : public ::testing::TestWithParam<GuardCase> {};

TEST_P(InputGuard, TwoFingersOnAHandheldBlockEveryPress) {
    const GuardCase c = GetParam();
    LanesGame t({.level = 2, .difficulty = c.difficulty, .handheld = c.handheld});
    EXPECT_EQ(t.player().LoaiThietBi, c.handheld ? 2 : 1);
    auto& key = t.comp<Button_Left>("Key_Left");
    auto& lane = t.comp<Arrow_LEFT_2>("Arrow_Lr");
    t.carrier(kPly).rise = 0;
    lane.ChoPhepDo = true;
    if (c.fingers == 2) {
        t.game().fingerDown(2, "Pad");
        t.game().frame();
    }
    const Color before = key.MuiTen->color;
    if (c.byKey) t.game().keyDown("Key_Left");
    else t.game().fingerDown(1, "Key_Left");
    t.game().frame();
    // The automatic presses of spectator mode are left out of this table.
    EXPECT_EQ(!lane.ChoPhepDo, c.hits);
    EXPECT_EQ(t.light().score.Diem_Player, c.hits ? 850.0f : 500.0f);
    EXPECT_EQ(key.trangthai, c.hits && !c.byKey);  // a key presses once, on its way down
    if (!c.hits) {
        EXPECT_TRUE(sameColour(key.MuiTen->color, before));
    }
}

INSTANTIATE_TEST_SUITE_P(DeviceAndFingers, InputGuard,
                         ::testing::Values(GuardCase{true, 5, 1, true}, GuardCase{true, 5, 2, false},
                                           GuardCase{false, 5, 2, true}, GuardCase{false, 5, 1, true},
                                           // A phone with a keyboard or a pad: no finger is down,
                                           // and the guard, which counts fingers, lets keys through.
                                           GuardCase{true, 5, 0, true, true}, GuardCase{true, 5, 2, true, true}));

TEST(Buttons, SecondFingerOnAHandheldStopsAHeldButtonToo) {
    LanesGame t({.level = 2, .difficulty = 5, .handheld = true});
    auto& key = t.comp<Button_Left>("Key_Left");
    auto& lane = t.comp<Arrow_LEFT_2>("Arrow_Lr");
    t.game().fingerDown(1, "Key_Left");
    t.game().frame();
    ASSERT_TRUE(key.trangthai);
    t.game().fingerDown(2, "Pad");
    t.game().frame();

    t.stepUntilInside(t.note(kPly, 1), "Arrow_Lr");
    t.carrier(kPly).rise = 0;
    t.step(5);
    EXPECT_TRUE(lane.ChoPhepDo);  // blocked: not hit
    EXPECT_TRUE(key.trangthai);   // and the held state is kept
    EXPECT_EQ(t.light().score.Diem_Player, 500.0f);

    t.game().fingerUp(2);
    t.step();
    EXPECT_FALSE(lane.ChoPhepDo);
    EXPECT_EQ(t.light().score.Diem_Player, 850.0f);
}

TEST(Buttons, HeldButtonHitsOnTheFirstStepAfterTheNoteEnters) {
    LanesGame t({.level = 2, .difficulty = 5});
    auto& down = t.player();
    t.game().fingerDown(1, "Key_Down");
    t.game().frame();
    ASSERT_TRUE(t.comp<Buttton_Down>("Key_Down").trangthai);

    t.stepUntilInside(t.note(kPly, 2), "Arrow_Dr");
    EXPECT_TRUE(down.ChoPhepDo);  // raised in this step's contact pass
    t.step();
    EXPECT_FALSE(down.ChoPhepDo);
    EXPECT_EQ(down.VS_Status, 4);
    EXPECT_EQ(t.light().score.Diem_Player, 850.0f);
    t.stepUntilOutside(t.note(kPly, 2), "Arrow_Dr");
    EXPECT_EQ(t.light().score.Miss, 2);  // only the up and left notes before it, never pressed
}

TEST(Buttons, SlidingOntoAButtonPressesIt) {
    LanesGame t({.level = 2, .difficulty = 5});
    auto& key = t.comp<Button_Left>("Key_Left");
    t.game().fingerDown(1, "Pad");
    t.game().frame();
    t.game().fingerMove(1, "Key_Left");
    t.game().frame();
    EXPECT_TRUE(key.trangthai);
    EXPECT_TRUE(sameColour(key.MuiTen->color, kPressed));
    t.game().fingerMove(1, "Pad");
    t.game().frame();
    EXPECT_FALSE(key.trangthai);
    EXPECT_TRUE(sameColour(key.MuiTen->color, kReleased));
}

TEST(Buttons, PointerUpWithoutLeavingKeepsPressingEveryStep) {
    LanesGame t({.level = 2, .difficulty = 5});
    auto& key = t.comp<Button_Up>("Key_Up");
    auto& up = t.comp<Arrow_UP_2>("Arrow_Ur");
    const Vec2 p = t.point("Key_Up");
    t.input({{InputEvent::MouseDown, -1, p, ""}});
    ASSERT_TRUE(key.trangthai);
    t.input({{InputEvent::MouseUp, -1, p, ""}});
    EXPECT_TRUE(key.trangthai);

    // The mouse stays on the button: every note of the lane is hit.
    t.stepUntilInside(t.note(kPly, 0), "Arrow_Ur");
    t.step();
    EXPECT_FALSE(up.ChoPhepDo);
    EXPECT_EQ(t.light().score.Diem_Player, 850.0f);
    EXPECT_TRUE(sameColour(key.MuiTen->color, kPressed));

    // Entering with the button up clears the held state.
    const Vec2 pad = t.point("Pad");
    t.input({{InputEvent::MouseMove, -1, pad, ""}});
    EXPECT_FALSE(key.trangthai);
    t.input({{InputEvent::MouseMove, -1, p, ""}});
    EXPECT_FALSE(key.trangthai);
    EXPECT_TRUE(sameColour(key.MuiTen->color, kReleased));
}

TEST(Buttons, FingerInTheFirstFrameBeforeSetUpIsDropped) {
    // Input is routed before set-up in a frame, so a finger already on the
    // screen when the battle starts reaches a button that is not bound yet.
    LanesGame t({.level = 2, .difficulty = 5, .firstFrame = false});
    t.game().fingerDown(1, "Key_Left");
    t.game().frame();
    auto& key = t.comp<Button_Left>("Key_Left");
    EXPECT_FALSE(key.trangthai);
    t.game().fingerMove(1, "Key_Up");
    t.game().frame();
    EXPECT_TRUE(t.comp<Button_Up>("Key_Up").trangthai);  // set up by now: works
}

}  // namespace
}  // namespace quorest::test::lanes
