// Button layouts: positions, scales and sizes per layout and screen class,
// the initial look, spectator hiding.
#include "tests/game/lanes_fixture.h"

namespace quorest::test::lanes {
namespace {

// This order (left, down, up, right) is the index used by the arrays in Place and LookCase, so a
// new table must list its values the same way.
const char* const kKeys[4] = {"Key_Left", "Key_Down", "Key_Up", "Key_Right"};

// Expected placement of the four buttons. Position differs per button, while scale and size are
// shared by all four. Depth is not listed because expectPlaced wants 0 for it in both position and
// scale.
struct Place {
    float x[4];  // left, down, up, right
    float y[4];
    float scale;
    float w, h;
};

struct LayoutCase {
    int layout;
    int width, height;  // screen pixels
    bool wide;          // expected TyLeManHinh
    Place place;
};

constexpr int kNarrowW = 1280, kNarrowH = 720;  // aspect 1.78: class 1
constexpr int kWideW = 2340, kWideH = 1080;     // aspect 2.17: class 2

class Layouts : public ::testing::TestWithParam<LayoutCase> {};

// Checks live objects rather than copies, so it can be called again after a step to see whether
// the buttons moved. The button's name is added to a failure because the loop index alone would
// not show it.
void expectPlaced(LanesGame& t, const Place& p) {
    for (int i = 0; i < 4; ++i) {
        const SceneObject& k = t.obj(kKeys[i]);
        EXPECT_FLOAT_EQ(k.localPosition.x, p.x[i]) << kKeys[i];
        EXPECT_FLOAT_EQ(k.localPosition.y, p.y[i]) << kKeys[i];
        EXPECT_FLOAT_EQ(k.localPosition.z, 0) << kKeys[i];
        EXPECT_FLOAT_EQ(k.localScale.x, p.scale) << kKeys[i];
        EXPECT_FLOAT_EQ(k.localScale.y, p.scale) << kKeys[i];
        EXPECT_FLOAT_EQ(k.localScale.z, 0) << kKeys[i];
        EXPECT_FLOAT_EQ(k.size.x, p.w) << kKeys[i];
        EXPECT_FLOAT_EQ(k.size.y, p.h) << kKeys[i];
    }
}

// The LanesGame constructor runs one frame and no fixed step, so the first placement check sees
// set-up alone. The second check follows a single fixed step and proves that the step writes the
// place again: in layout 1, Up must come back from (50, 50) to (0.2, 1.15).
TEST_P(Layouts, ButtonsTakeTheirLayoutsPlaceAtSetUpAndEveryStep) {
    const LayoutCase c = GetParam();
    LanesGame t({.level = 2, .difficulty = 5, .layout = c.layout, .width = c.width, .height = c.height});
    EXPECT_EQ(t.comp<game::Button_Left>("Key_Left").TyLeManHinh, c.wide);
    EXPECT_EQ(t.comp<game::Button_Right>("Key_Right").DangBanPhim, c.layout);
    expectPlaced(t, c.place);
    // Moved away, a button is put back on the next fixed step.
    t.obj("Key_Up").localPosition = {50, 50, 0};
    t.step();
    expectPlaced(t, c.place);
}

// Layout 1 at scale 1.6 and layout 3 at 1.85: at 1.8 and 2 neighbouring buttons overlapped.
const Place kLayout1{{-1.4f, 0.21f, 0.2f, 1.86f}, {-0.5f, -0.5f, 1.15f, -0.5f}, 1.6f, 1, 1};
// Layouts 2 and 3 share their columns within a screen class and differ only in height (6.5 against
// 0) and scale (1.5 against 1.85). A change to a column here belongs in the layout 3 row too.
const Place kLayout2Narrow{{-4.255f, -2.349f, -0.39f, 1.45f}, {6.5f, 6.5f, 6.5f, 6.5f}, 1.5f, 1, 1};
const Place kLayout2Wide{{-4.1f, -2.04f, 0.08f, 2.24f}, {6.5f, 6.5f, 6.5f, 6.5f}, 1.5f, 1, 1};
const Place kLayout3Narrow{{-4.255f, -2.349f, -0.39f, 1.45f}, {0, 0, 0, 0}, 1.85f, 1, 1};
const Place kLayout3Wide{{-4.1f, -2.04f, 0.08f, 2.24f}, {0, 0, 0, 0}, 1.85f, 1, 1};
const Place kLayout4Narrow{{-13.224f, -8.598f, -3.973f, 0.656f}, {3.58f, 3.58f, 3.58f, 3.58f}, 1.4f, 3.3f, 6.3f};
const Place kLayout4Wide{{-13.64f, -8.735f, -3.831f, 1.073f}, {3.5f, 3.5f, 3.5f, 3.5f}, 1.4f, 3.5f, 6.2f};

// Layout 1 expects the same place in both screen classes, so there only the TyLeManHinh flag tells
// the two cases apart.
INSTANTIATE_TEST_SUITE_P(LayoutAndScreen, Layouts,
                         ::testing::Values(LayoutCase{1, kNarrowW, kNarrowH, false, kLayout1},
                                           LayoutCase{1, kWideW, kWideH, true, kLayout1},
                                           LayoutCase{2, kNarrowW, kNarrowH, false, kLayout2Narrow},
                                           LayoutCase{2, kWideW, kWideH, true, kLayout2Wide},
                                           LayoutCase{3, kNarrowW, kNarrowH, false, kLayout3Narrow},
                                           LayoutCase{3, kWideW, kWideH, true, kLayout3Wide},
                                           LayoutCase{4, kNarrowW, kNarrowH, false, kLayout4Narrow},
                                           LayoutCase{4, kWideW, kWideH, true, kLayout4Wide},
                                           // 4:3 is class 1 as well
                                           LayoutCase{2, 1024, 768, false, kLayout2Narrow}));

// Screens outside both classes: 720 by 1280 has an aspect of 0.56, and 3200 by 900 has 3.56.
struct OddScreen {
    int width, height;
};

class OtherScreenClasses : public ::testing::TestWithParam<OddScreen> {};

TEST_P(OtherScreenClasses, UseTheNarrowValuesFromTheFirstStep) {
    const OddScreen c = GetParam();
    LanesGame t({.level = 2, .difficulty = 5, .layout = 2, .width = c.width, .height = c.height});
    // Not placed at set-up: the scene's placement stands until the first step.
    EXPECT_FLOAT_EQ(t.obj("Key_Left").localPosition.x, -5);
    // The flag stays false even at aspect 3.56, which is why the narrow values are expected there
    // and not the wide ones.
    EXPECT_FALSE(t.comp<game::Button_Left>("Key_Left").TyLeManHinh);
    t.step();
    expectPlaced(t, kLayout2Narrow);
}

INSTANTIATE_TEST_SUITE_P(AspectBelowOneOrThreeAndMore, OtherScreenClasses,
                         ::testing::Values(OddScreen{720, 1280}, OddScreen{3200, 900}));

// Setup leaves layout at 0, and the fixture then stores no "CaiDatDangPhim" at all, so the button
// has to supply the 1 itself.
TEST(Layout, NoStoredLayoutMeansLayoutOne) {
    LanesGame t({.level = 2, .difficulty = 5});
    EXPECT_EQ(t.comp<game::Buttton_Down>("Key_Down").DangBanPhim, 1);
    expectPlaced(t, kLayout1);
}

TEST(Layout, UnknownLayoutLeavesTheScenesButtonsWorking) {
    LanesGame t({.level = 2, .difficulty = 5, .layout = 7});
    // Several steps are run because placement is repeated in the fixed step; a place written there
    // for layout 7 would show up in the checks below.
    t.step(3);
    const SceneObject& k = t.obj("Key_Left");
    EXPECT_FLOAT_EQ(k.localPosition.x, -5);
    EXPECT_FLOAT_EQ(k.localPosition.y, -3);
    EXPECT_FLOAT_EQ(k.localScale.x, 1);
    auto& key = t.comp<game::Button_Left>("Key_Left");
    EXPECT_EQ(t.spriteOf(key.MuiTen), "art/ui/white.svg");
    EXPECT_TRUE(sameColour(key.MuiTen->color, Color{0.5f, 0.5f, 0.5f, 1}));
    // It still hits.
    t.comp<game::Arrow_LEFT_2>("Arrow_Lr").ChoPhepDo = true;
    // ChoPhepDo was set by hand in place of a note inside the target, so the tap can score without
    // waiting for the chart. The hit adds 350 to the starting 500.
    t.game().tap("Key_Left");
    t.game().frame();
    EXPECT_EQ(t.light().score.Diem_Player, 850.0f);
}

// 14.3162 units across (16:9), but never shorter than a 2:1 screen's view
// (19.5:9 sees more across instead).
TEST(Layout, CameraSpansTheViewWidth) {
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{2340, 1080}}) {
        LanesGame t({.level = 2, .difficulty = 5, .width = w, .height = h});
        auto& key = t.comp<game::Button_Up>("Key_Up");
        EXPECT_FLOAT_EQ(key.unitsPerPixel, 14.3162f / static_cast<float>(w));
        // Half the view height when 14.3162 units fill the width: about 4.03 at 1280 by 720, but
        // only 3.30 at 2340 by 1080. The second is below the floor of 14.3162 / 4, about 3.58, so
        // the floor is expected there.
        const float across = 14.3162f / static_cast<float>(w) * 0.5f * static_cast<float>(h);
        EXPECT_FLOAT_EQ(key.desiredHalfHeight, w == 1280 ? across : 14.3162f / 4);
        EXPECT_FLOAT_EQ(t.obj("Main Camera").part<Camera>()->halfHeight, key.desiredHalfHeight);
    }
}

// Expected look for one layout and difficulty, with sprites and colours in kKeys order. Difficulty
// 6 is spectator mode.
struct LookCase {
    int layout;
    int difficulty;
    std::string sprite[4];
    Color colour[4];
};

class InitialLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(InitialLook, SpriteAndColourAtCreation) {
    const LookCase c = GetParam();
    LanesGame t({.level = 2, .difficulty = c.difficulty, .layout = c.layout});
    // Each button is a component type of its own, so comp<T> cannot be called in the loop; the
    // image pointers are gathered first.
    const Image* imgs[4] = {t.comp<game::Button_Left>("Key_Left").MuiTen, t.comp<game::Buttton_Down>("Key_Down").MuiTen,
                            t.comp<game::Button_Up>("Key_Up").MuiTen, t.comp<game::Button_Right>("Key_Right").MuiTen};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t.spriteOf(imgs[i]), c.sprite[i]) << kKeys[i];
        EXPECT_TRUE(sameColour(imgs[i]->color, c.colour[i])) << kKeys[i];
    }
}

const std::string kWhiteSq = "art/ui/white.svg";
const std::string kPad = "art/battle/button_pad.svg";
const Color kWhite{1, 1, 1, 1};
const Color kGrey{0.5f, 0.5f, 0.5f, 1};
// Layout and difficulty are 0 only as fillers; look() sets both for each case.
const LookCase kOwnSprites{0,
                           0,
                           {"art/battle/button_left.svg", "art/battle/button_down.svg", "art/battle/button_up.svg",
                            "art/battle/button_right.svg"},
                           {kWhite, kWhite, kWhite, kWhite}};

// The base is taken by value, so filling in a case leaves the shared kOwnSprites unchanged.
LookCase look(int layout, int difficulty, LookCase base) {
    base.layout = layout;
    base.difficulty = difficulty;
    return base;
}

INSTANTIATE_TEST_SUITE_P(
    LayoutAndMode, InitialLook,
    ::testing::Values(look(1, 5, kOwnSprites), look(2, 5, kOwnSprites), look(3, 4, kOwnSprites),
                      // layout 1 takes its look in spectator mode too
                      look(1, 6, kOwnSprites),
                      // layout 4: the pad sprite, lane colour at alpha 0.2
                      LookCase{4,
                               5,
                               {kPad, kPad, kPad, kPad},
                               {{1, 0, 0.9f, 0.2f}, {0, 1, 0.2f, 0.2f}, {0.1f, 0, 1, 0.2f}, {1, 0.9f, 0, 0.2f}}},
                      // spectator mode in layouts 2 to 4: the scene's look stays
                      LookCase{2, 6, {kWhiteSq, kWhiteSq, kWhiteSq, kWhiteSq}, {kGrey, kGrey, kGrey, kGrey}},
                      LookCase{4, 6, {kWhiteSq, kWhiteSq, kWhiteSq, kWhiteSq}, {kGrey, kGrey, kGrey, kGrey}}));

// In layout 4 a press raises only the alpha, from 0.2 to 1, and keeps the lane's colour. A frame
// must run after each finger event before the colour is read.
TEST(Layout, PadColoursInLayoutFour) {
    LanesGame t({.level = 2, .difficulty = 5, .layout = 4});
    auto& key = t.comp<game::Buttton_Down>("Key_Down");
    t.game().fingerDown(1, "Key_Down");
    t.game().frame();
    EXPECT_TRUE(sameColour(key.MuiTen->color, Color{0, 1, 0.2f, 1}));
    t.game().fingerUp(1);
    t.game().frame();
    EXPECT_TRUE(sameColour(key.MuiTen->color, Color{0, 1, 0.2f, 0.2f}));
}

TEST(Layout, SpectatorModeHidesTheButtonsAndLeavingItShowsThemAgain) {
    LanesGame t({.level = 2, .difficulty = 6, .layout = 3});
    t.step();
    // Hiding is done through a zero scale, so the buttons come back once a step writes the
    // layout's 1.85 again.
    for (auto* k : kKeys) EXPECT_TRUE(t.obj(k).localScale.isZeroXY()) << k;
    // The spectator player's presses leave the pressed colour behind.
    auto& left = t.comp<game::Button_Left>("Key_Left");
    EXPECT_TRUE(sameColour(left.MuiTen->color, Color{0, 0.7f, 1, 1}));

    // The mode is switched on the live panel, not in the store, so this passes only if the fixed
    // step reads DoHard anew.
    t.panel().DoHard = 4;
    t.step();
    expectPlaced(t, kLayout3Narrow);
    EXPECT_EQ(t.spriteOf(left.MuiTen), kWhiteSq);  // the initial look was skipped at creation
    // Leaving spectator mode restores place and scale only; the colour of the last press stays.
    EXPECT_TRUE(sameColour(left.MuiTen->color, Color{0, 0.7f, 1, 1}));

    t.panel().DoHard = 6;
    t.step();
    for (auto* k : kKeys) EXPECT_TRUE(t.obj(k).localScale.isZeroXY()) << k;
}

}  // namespace
}  // namespace quorest::test::lanes
