// The timing panel of the options: calibration by tapping along with the
// clicks (a key, the mouse or a finger), its median shown before it is kept,
// the offset slider and the strict-presses toggle stored by "Done".
#include <regex>

#include "game/menus/timing_panel.h"
#include "game/state/settings_keys.h"
#include "tests/game/menus_support.h"

namespace quorest::test::menus {
namespace {

using game::TimingPanel;

// Opens the level list, the options panel, then the timing panel.
TimingPanel& openTimingPanel(headless::HeadlessGame& g) {
    openLevelList(g);
    tapNow(g, "TextCaiDat");
    tapNow(g, "Nut_Timing");
    EXPECT_FALSE(object(g, "CV_Timing").hidden());
    return component<TimingPanel>(g, "CV_Timing");
}

// Taps along with every click, `lateFrames` frames after it plays, by `how`.
void tapAlong(headless::HeadlessGame& g, TimingPanel& p, const std::string& how, int lateFrames) {
    int seen = 0, due = -1;
    for (int frame = 0; frame < 2000 && p.phase == TimingPanel::Phase::Listening; ++frame) {
        if (p.clicksPlayed > seen) {
            seen = p.clicksPlayed;
            due = lateFrames;
        }
        if (due == 0) {
            if (how == "key") g.keyDown("Calib_Tap");
            else if (how == "mouse") g.click("Calib_Tap");
            else g.tap("Calib_Tap");
        }
        if (due == -1 && how == "key") g.keyUp("Calib_Tap");
        --due;
        g.frame();
    }
}

TEST(TimingPanel, CalibrationShowsTheMedianOfTheTapsThenKeepsIt) {
    for (const char* how : {"key", "mouse", "finger"}) {
        auto g = open("menu");
        TimingPanel& p = openTimingPanel(*g);
        tapNow(*g, "Calib_Start");
        ASSERT_EQ(p.phase, TimingPanel::Phase::Listening) << how;
        EXPECT_FALSE(object(*g, "Calib_Tap").hidden());
        tapAlong(*g, p, how, 5);  // five frames after each click
        ASSERT_EQ(p.phase, TimingPanel::Phase::Result) << how;
        EXPECT_EQ(p.clicksPlayed, TimingPanel::kClicks);
        EXPECT_NEAR(p.medianMs, 5000.0 / kFps, 1000.0 / kFps) << how;  // within a frame
        // Shown before it is kept: the slider has not moved yet.
        const std::string shown = object(*g, "Calib_Tap").part<Label>()->text;
        EXPECT_NE(shown.find("+" + std::to_string(p.medianMs) + " ms"), std::string::npos) << shown;
        EXPECT_EQ(p.offsetMs, 0);
        EXPECT_FALSE(object(*g, "Calib_Keep").hidden());
        tapNow(*g, "Calib_Keep");
        EXPECT_EQ(p.offsetMs, p.medianMs) << how;
        EXPECT_TRUE(object(*g, "Calib_Tap").hidden());
        tapNow(*g, "Timing_Done");
        EXPECT_EQ(g->runtime().store().getInt(game::keys::kAudioOffset), p.medianMs) << how;
        EXPECT_TRUE(object(*g, "CV_Timing").hidden());
    }
}

TEST(TimingPanel, TooFewTapsGiveNoOffsetToKeep) {
    auto g = open("menu");
    TimingPanel& p = openTimingPanel(*g);
    tapNow(*g, "Calib_Start");
    while (p.phase == TimingPanel::Phase::Listening) g->frame();
    EXPECT_TRUE(object(*g, "Calib_Keep").hidden());
    EXPECT_FALSE(object(*g, "Calib_Retry").hidden());
    tapNow(*g, "Calib_Retry");
    EXPECT_EQ(p.phase, TimingPanel::Phase::Listening);
}

TEST(TimingPanel, SliderAndStrictToggleAreStoredByDone) {
    auto g = open("menu", options({{game::keys::kAudioOffset, std::int32_t{-120}}}));
    TimingPanel& p = openTimingPanel(*g);
    EXPECT_EQ(p.offsetMs, -120);
    EXPECT_EQ(object(*g, "Offset_Value").part<Label>()->text, "-120 ms");
    EXPECT_EQ(object(*g, "Strict_Toggle").part<Label>()->text, "Strict presses: Off");
    tapNow(*g, "Strict_Toggle");
    EXPECT_EQ(object(*g, "Strict_Toggle").part<Label>()->text, "Strict presses: On");
    object(*g, "Slider_Offset").part<Slider>()->setValue(45);
    g->frame();
    EXPECT_EQ(object(*g, "Offset_Value").part<Label>()->text, "+45 ms");
    EXPECT_FALSE(g->runtime().store().hasKey(game::keys::kStrictPresses));  // nothing stored before Done
    tapNow(*g, "Timing_Done");
    EXPECT_EQ(g->runtime().store().getInt(game::keys::kAudioOffset), 45);
    EXPECT_EQ(g->runtime().store().getInt(game::keys::kStrictPresses), 1);
}

TEST(TapErrors, MedianOfTheTapsNearTheirNearestClick) {
    const std::vector<double> clicks = {1.0, 1.5, 2.0, 2.5};
    int used = 0;
    // Two taps 0.04 late, one 0.06 late, one early, one far from any click.
    EXPECT_EQ(game::medianTapErrorMs(clicks, {1.04, 1.54, 2.06, 2.49, 3.2}, 0.25, used), 40);
    EXPECT_EQ(used, 4);
    EXPECT_EQ(game::medianTapErrorMs(clicks, {}, 0.25, used), 0);
    EXPECT_EQ(used, 0);
}

}  // namespace
}  // namespace quorest::test::menus
