// Presses that score only what the player played: a key presses once, on key
// down; a hovering mouse never presses, whatever else is held; nothing scores
// while the pause panel holds the game.
#include "tests/game/lanes_fixture.h"

namespace quorest::test::lanes {
namespace {

using game::Arrow_UP_2;
using game::Button_Up;

constexpr const char* kPly = "Carrier_Ply";
const Color kPressed{0, 0.7f, 1, 1};

// Steps until the first up note is in its target, then a few more (it stays in).
void bringTheUpNote(LanesGame& t) {
    t.stepUntilInside(t.note(kPly, 0), "Arrow_Ur");
    t.step(3);
    ASSERT_TRUE(LanesGame::overlapping(t.note(kPly, 0), t.obj("Arrow_Ur")));
}

TEST(FairPress, AKeyPressesOnceOnKeyDown) {
    LanesGame t({.level = 2, .difficulty = 5});
    auto& key = t.comp<Button_Up>("Key_Up");
    auto& up = t.comp<Arrow_UP_2>("Arrow_Ur");
    t.game().keyDown("Key_Up");  // held down before the note comes
    t.game().frame();
    EXPECT_FALSE(key.trangthai);
    EXPECT_TRUE(sameColour(key.MuiTen->color, kPressed));
    bringTheUpNote(t);
    EXPECT_TRUE(up.ChoPhepDo) << "a held key hit the note";
    EXPECT_EQ(t.light().Diem_Player, 500.0f);

    t.game().keyUp("Key_Up");
    t.game().frame();
    t.game().keyDown("Key_Up");
    t.game().frame();
    EXPECT_FALSE(up.ChoPhepDo);
    EXPECT_EQ(t.light().Diem_Player, 850.0f);
}

TEST(FairPress, AHoveringMouseNeverPressesWhateverIsHeld) {
    LanesGame t({.level = 2, .difficulty = 5});
    auto& up = t.comp<Arrow_UP_2>("Arrow_Ur");
    // A key held on another button, a finger resting on the screen away from
    // the buttons; the mouse passes over the up button.
    t.game().keyDown("Key_Left");
    t.game().fingerDown(1, "Pad");
    t.game().frame();
    t.game().mouseMove("Key_Up");
    t.game().frame();
    EXPECT_FALSE(t.comp<Button_Up>("Key_Up").trangthai);
    bringTheUpNote(t);
    EXPECT_TRUE(up.ChoPhepDo) << "the hovering mouse hit the note";
    EXPECT_EQ(t.light().Diem_Player, 500.0f);
}

TEST(FairPress, NothingScoresWhileThePausePanelHoldsTheGame) {
    LanesGame t({.level = 2, .difficulty = 5});
    auto& up = t.comp<Arrow_UP_2>("Arrow_Ur");
    bringTheUpNote(t);
    auto& time = t.game().runtime().time();
    time.setTimeScale(0);  // what the pause panel does
    t.game().tap("Key_Up");
    t.game().runFrames(2);
    t.game().keyDown("Key_Up");
    t.game().runFrames(2);
    t.game().keyUp("Key_Up");
    t.game().runFrames(2);
    EXPECT_TRUE(up.ChoPhepDo);
    EXPECT_EQ(t.light().Diem_Player, 500.0f);

    time.setTimeScale(1);  // continue: the note is still there to play
    t.game().tap("Key_Up");
    t.game().runFrames(2);
    EXPECT_FALSE(up.ChoPhepDo);
    EXPECT_EQ(t.light().Diem_Player, 850.0f);
}

}  // namespace
}  // namespace quorest::test::lanes
