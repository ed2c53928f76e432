// The options panel: sliders at the stored volumes, live volume on the menu's
// sources, the layout ticks, and storing only on exit.
#include <gtest/gtest.h>

#include "game/menus/bo_cuc.h"
#include "game/menus/tuy_chon.h"
#include "platform/store/settings_store.h"
#include "tests/game/menus_support.h"

namespace quorest::test::menus {
namespace {

const char* const kTick = "art/ui/tick.svg";

// The tick shown on exactly one row (1..4), 0 when none.
int tickedRow(headless::HeadlessGame& g) {
    int shown = 0;
    for (int n = 1; n <= 4; ++n) {
        const Image& tick = *object(g, "Option_" + std::to_string(n) + "a").part<Image>();
        if (tick.sprite) {
            EXPECT_EQ(spritePath(tick.sprite), kTick);
            EXPECT_TRUE(same(tick.color, kWhite));
            if (shown) ADD_FAILURE() << "ticks on rows " << shown << " and " << n;
            shown = n;
        } else {
            EXPECT_TRUE(same(tick.color, Color{1, 1, 1, 0})) << "row " << n;
        }
    }
    return shown;
}

struct StoredCase {
    const char* name;
    Sets sets;
    float music, effects, voices;
    int layout;
};

TEST(OptionsPanel, SlidersTicksAndVolumesStartFromTheStore) {
    const StoredCase cases[] = {
        {"first run", {}, 0.5f, 0.5f, 0.5f, 1},
        {"stored",
         {{"AmLuongNhac", 0.2f}, {"AmLuongHieuUng", 0.7f}, {"AmLuongGiong", 0.9f}, {"CaiDatDangPhim", 3}},
         0.2f,
         0.7f,
         0.9f,
         3},
    };
    for (const auto& c : cases) {
        auto g = open("menu", options(c.sets));
        auto& tc = component<game::TuyChon>(*g, "TextCaiDat");
        const Slider* sliders[] = {tc.Volume_1, tc.Volume_2, tc.Volume_3};
        const float values[] = {c.music, c.effects, c.voices};
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(sliders[i]->value(), values[i]) << c.name << ", slider " << i + 1;
            EXPECT_EQ(sliders[i]->minValue, 0.0f);
            EXPECT_EQ(sliders[i]->maxValue, 1.0f);
        }
        EXPECT_EQ(tc.DangBanPhim, c.layout) << c.name;
        EXPECT_EQ(tickedRow(*g), c.layout) << c.name;
        // From the first fixed step the sliders drive the menu's sources.
        EXPECT_FLOAT_EQ(tc.aduo->volume, c.music) << c.name;
        EXPECT_FLOAT_EQ(tc.aduo2->volume, c.effects) << c.name;
        EXPECT_FLOAT_EQ(tc.aduo3->volume, c.effects) << c.name;
        // The panel waits hidden; its backing is placed.
        EXPECT_TRUE(object(*g, "CV_TuyChon").hidden());
        EXPECT_EQ(object(*g, "CV_TuyChon").localPosition, (Vec3{-3, -6, 0}));
        EXPECT_EQ(object(*g, "BackMenu").localScale, (Vec3{40, 26, 0}));
    }
}

TEST(OptionsPanel, SlidersDriveTheMenuSoundsAtOnce) {
    auto g = open("menu");
    openLevelList(*g);
    auto& tc = component<game::TuyChon>(*g, "TextCaiDat");
    auto& page = component<game::MenuPage>(*g, "Bg_image");
    tapNow(*g, "TextCaiDat");
    EXPECT_EQ(object(*g, "CV_TuyChon").localScale, (Vec3{1, 1, 0}));
    // The music slider goes to 0 and the effects slider to 0.8 (set
    // directly; the drag itself is the test below).
    tc.Volume_1->setValue(0);
    tc.Volume_2->setValue(0.8f);
    g->frame();
    EXPECT_EQ(page.FMusic->volume, 0.0f);
    EXPECT_FLOAT_EQ(object(*g, "ChonBaiUp").part<AudioSource>()->volume, 0.8f);
    EXPECT_FLOAT_EQ(object(*g, "DoKho_Arrow_L").part<AudioSource>()->volume, 0.8f);
    EXPECT_EQ(tc.Vol_1, 0.0f);
    EXPECT_FLOAT_EQ(tc.Vol_2, 0.8f);
}

TEST(OptionsPanel, LeavingWithoutExitStoresNothing) {
    auto g = open("menu");
    openLevelList(*g);
    auto& tc = component<game::TuyChon>(*g, "TextCaiDat");
    tapNow(*g, "TextCaiDat");
    tc.Volume_1->setValue(0);
    tapNow(*g, "Option_3a");
    EXPECT_EQ(tc.DangBanPhim, 3);
    // The panel stays open; the menu is left (as by a level start) and opened again.
    g->runtime().scenes().load(2);
    g->frame();
    ASSERT_EQ(g->runtime().scene().name(), "battle");
    const SettingsStore& st = g->runtime().store();
    for (const char* key : {"AmLuongNhac", "AmLuongHieuUng", "AmLuongGiong", "CaiDatDangPhim"})
        EXPECT_FALSE(st.hasKey(key)) << key;
    g->runtime().scenes().load(1);
    g->frame();
    g->frame();
    auto& again = component<game::TuyChon>(*g, "TextCaiDat");
    EXPECT_FLOAT_EQ(again.Volume_1->value(), 0.5f);
    EXPECT_FLOAT_EQ(component<game::MenuPage>(*g, "Bg_image").FMusic->volume, 0.5f);
    EXPECT_EQ(tickedRow(*g), 1);
}

TEST(OptionsPanel, LayoutChoiceMovesTheTickAndExitStoresEverything) {
    auto g = open("menu");
    openLevelList(*g);
    auto& tc = component<game::TuyChon>(*g, "TextCaiDat");
    auto& choice = component<game::BoCuc_3>(*g, "Option_3a");
    SettingsStore& st = g->runtime().store();
    tapNow(*g, "TextCaiDat");
    tapNow(*g, "TextCaiDat");  // already shown: nothing changes
    EXPECT_EQ(object(*g, "CV_TuyChon").localScale, (Vec3{1, 1, 0}));

    // The row face tints while pressed.
    g->fingerDown(1, "Option_3a");
    g->frame();
    EXPECT_TRUE(same(choice.OBam->color, Color{0, 0.8f, 1, 1}));
    g->fingerUp(1);
    g->frame();
    EXPECT_TRUE(same(choice.OBam->color, kWhite));
    EXPECT_EQ(tc.DangBanPhim, 3);
    EXPECT_EQ(tickedRow(*g), 3);
    EXPECT_EQ(choice.AT->clip, choice.CZ->NutLen);
    EXPECT_TRUE(choice.AT->isPlaying());
    EXPECT_FALSE(st.hasKey("CaiDatDangPhim"));

    tc.Volume_3->setValue(0.25f);
    g->fingerDown(1, "ThoatTuyChon");
    g->frame();
    EXPECT_TRUE(same(object(*g, "ThoatTuyChon").part<Image>()->color, Color{1, 0.17f, 0, 1}));
    const int saves = st.saves();
    g->fingerUp(1);
    g->frame();
    EXPECT_EQ(st.saves(), saves + 1);
    EXPECT_FLOAT_EQ(st.getFloat("AmLuongNhac"), 0.5f);
    EXPECT_FLOAT_EQ(st.getFloat("AmLuongHieuUng"), 0.5f);
    EXPECT_FLOAT_EQ(st.getFloat("AmLuongGiong"), 0.25f);
    EXPECT_EQ(st.getInt("CaiDatDangPhim"), 3);
    EXPECT_TRUE(object(*g, "CV_TuyChon").hidden());
    EXPECT_TRUE(same(object(*g, "ThoatTuyChon").part<Image>()->color, kWhite));
}

// The player's own hands: a finger drags the music slider's knob down to a
// fifth, then a tap on the row "Layout 3" (its face, not the tick box) and a
// tap on Close store both.
TEST(OptionsPanel, FingerDragOnTheMusicSliderAndTheLayoutRowAreStoredOnClose) {
    auto g = open("menu");
    openLevelList(*g);
    auto& tc = component<game::TuyChon>(*g, "TextCaiDat");
    auto& page = component<game::MenuPage>(*g, "Bg_image");
    const SettingsStore& st = g->runtime().store();
    tapNow(*g, "TextCaiDat");

    const auto span = g->runtime().sliderSpan(object(*g, "Slider_vol_1"));
    ASSERT_TRUE(span);
    const Vec2 knob = *g->screenPointOf("Knob_vol_1");
    const float target = span->left + 0.2f * (span->right - span->left);
    auto step = [&](const std::vector<InputEvent>& events) { g->runtime().frame(1.0 / kFps, events); };
    step({{InputEvent::FingerDown, 1, knob, ""}});
    EXPECT_FLOAT_EQ(tc.Volume_1->value(), 0.5f);  // taking the knob does not move it
    for (int i = 1; i <= 4; ++i)
        step({{InputEvent::FingerMove, 1, {knob.x + (target - knob.x) * static_cast<float>(i) / 4, knob.y + 3}, ""}});
    EXPECT_NEAR(tc.Volume_1->value(), 0.2f, 1e-4);
    EXPECT_NEAR(page.FMusic->volume, 0.2f, 1e-4);  // the music follows at once
    // The knob rides the new value.
    EXPECT_NEAR(g->screenPointOf("Knob_vol_1")->x, target, 0.5);
    step({{InputEvent::FingerUp, 1, {target, knob.y + 3}, ""}});

    tapNow(*g, "BoCuc_3");
    EXPECT_EQ(tc.DangBanPhim, 3);
    EXPECT_EQ(tickedRow(*g), 3);
    EXPECT_FALSE(st.hasKey("AmLuongNhac"));
    tapNow(*g, "ThoatTuyChon");
    EXPECT_NEAR(st.getFloat("AmLuongNhac"), 0.2f, 1e-4);
    EXPECT_LT(st.getFloat("AmLuongNhac"), 0.5f);
    EXPECT_EQ(st.getInt("CaiDatDangPhim"), 3);
}

// The same by keys alone: Tab takes the focus to the music slider, Right and
// Left step it by a twentieth (the music follows), Up and Down still move
// the focus; Close stores the new volume.
TEST(OptionsPanel, TheArrowsStepAFocusedSliderAndUpAndDownStillMoveTheFocus) {
    auto g = open("menu");
    openLevelList(*g);
    auto& tc = component<game::TuyChon>(*g, "TextCaiDat");
    auto& page = component<game::MenuPage>(*g, "Bg_image");
    tapNow(*g, "TextCaiDat");
    Runtime& rt = g->runtime();
    auto step = [&](FocusStep s) {
        g->focusStep(s);
        g->frame();
    };
    auto focused = [&] { return rt.focus().focused() ? rt.focus().focused()->name() : std::string(); };
    for (int i = 0; i < 8 && focused() != "Slider_vol_1"; ++i) step(FocusStep::Next);
    ASSERT_EQ(focused(), "Slider_vol_1");
    for (int i = 0; i < 3; ++i) step(FocusStep::Right);
    EXPECT_NEAR(tc.Volume_1->value(), 0.65f, 1e-4);
    EXPECT_NEAR(page.FMusic->volume, 0.65f, 1e-4);
    step(FocusStep::Left);
    EXPECT_NEAR(tc.Volume_1->value(), 0.6f, 1e-4);
    for (int i = 0; i < 12; ++i) step(FocusStep::Right);  // held at the end of its range
    EXPECT_FLOAT_EQ(tc.Volume_1->value(), 1.0f);
    EXPECT_EQ(focused(), "Slider_vol_1");
    step(FocusStep::Down);
    EXPECT_EQ(focused(), "Slider_vol_2");
    EXPECT_FLOAT_EQ(tc.Volume_2->value(), 0.5f);
    step(FocusStep::Up);
    EXPECT_EQ(focused(), "Slider_vol_1");
    tapNow(*g, "ThoatTuyChon");
    EXPECT_FLOAT_EQ(rt.store().getFloat("AmLuongNhac"), 1.0f);
}

TEST(OptionsPanel, EveryLayoutRowChoosesItsLayout) {
    auto g = open("menu");
    openLevelList(*g);
    auto& tc = component<game::TuyChon>(*g, "TextCaiDat");
    tapNow(*g, "TextCaiDat");
    for (int n : {2, 4, 1, 3}) {
        const std::string row = "BoCuc_" + std::to_string(n);
        g->fingerDown(1, row);
        g->frame();
        EXPECT_TRUE(same(object(*g, row).part<Image>()->color, Color{0, 0.8f, 1, 1})) << row;
        g->fingerUp(1);
        g->frame();
        EXPECT_EQ(tc.DangBanPhim, n) << row;
        EXPECT_EQ(tickedRow(*g), n) << row;
    }
}

// The open panel holds every press: a tap on START (under the panel) does
// not start the battle, a tap outside the panel (on its dim) closes it as
// Close does, so the layout just chosen is stored; a key bound to START
// reaches nothing while the panel is open, and START again once it is closed.
TEST(OptionsPanel, HoldsEveryPressWhileOpenAndATapOutsideClosesIt) {
    auto o = options();
    o.width = 2340;  // a phone: the panel leaves the sides of the view free
    o.height = 1080;
    auto g = open("menu", o);
    openLevelList(*g);
    Runtime& rt = g->runtime();
    const SceneObject& start = object(*g, "ManChonGem");
    ASSERT_TRUE(rt.pressable(start));
    tapNow(*g, "TextCaiDat");
    ASSERT_FALSE(object(*g, "CV_TuyChon").hidden());
    EXPECT_FALSE(rt.pressable(start));
    EXPECT_FALSE(rt.pressable(object(*g, "ChonBaiUp")));
    EXPECT_TRUE(rt.pressable(object(*g, "ThoatTuyChon")));
    EXPECT_EQ(rt.firstPressable({"Calib_Keep", "Calib_Tap", "ManChonGem", "TextTitle"}), nullptr);

    // Enter's binding, as the window and the page send it: nothing happens.
    g->keyDown("ManChonGem");
    g->frame();
    g->keyUp("ManChonGem");
    for (int i = 0; i < 100; ++i) g->frame();
    ASSERT_EQ(rt.scene().name(), "menu");
    EXPECT_FALSE(object(*g, "CV_TuyChon").hidden());

    // A tap where START stands, under the panel (on what the panel shows
    // there), starts nothing; the layout chosen after it is the one stored.
    tapNow(*g, "ManChonGem");
    for (int i = 0; i < 100; ++i) g->frame();
    ASSERT_EQ(rt.scene().name(), "menu");
    ASSERT_FALSE(object(*g, "CV_TuyChon").hidden());
    tapNow(*g, "Option_3a");
    ASSERT_EQ(component<game::TuyChon>(*g, "TextCaiDat").DangBanPhim, 3);
    EXPECT_FALSE(rt.store().hasKey("CaiDatDangPhim"));
    // The view's left edge, beside the panel: on the dim.
    g->frontend().queue({InputEvent::FingerDown, 1, {4, 540}, ""});
    g->frontend().queueNext({InputEvent::FingerUp, 1, {4, 540}, ""});
    g->frame();
    g->frame();
    EXPECT_TRUE(object(*g, "CV_TuyChon").hidden());
    EXPECT_EQ(rt.store().getInt("CaiDatDangPhim"), 3);
    EXPECT_TRUE(rt.pressable(start));
}

}  // namespace
}  // namespace quorest::test::menus
