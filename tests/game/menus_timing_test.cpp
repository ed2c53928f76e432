// The timing panel of the options: calibration by tapping along with the
// clicks (a key, the mouse or a finger) at any frame rate, its result and
// spread shown before it is kept or refused, the offset slider and the
// strict-presses toggle stored by "Done".
#include <cmath>
#include <functional>
#include <regex>

#include "game/lanes/timing_mark.h"
#include "game/menus/tap_calibration.h"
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

// Taps along with every click, `late(i)` seconds (0 or more) after click i is
// heard, by `how` ("key", "mouse" or "finger"), each tap stamped with its
// moment inside its frame; NaN: no tap. The null device plays the sound a
// frame starts from the frame's end: that is when the player hears the click.
template <class Late>
void tapAlong(headless::HeadlessGame& g, TimingPanel& p, const std::string& how, Late late) {
    std::vector<double> due;
    bool keyHeld = false;
    for (int frame = 0; frame < 20000 && p.phase == TimingPanel::Phase::Listening; ++frame) {
        const double start = g.runtime().time().now();
        const double end = start + g.frontend().fixedDelta();
        if (keyHeld) g.keyUp("Calib_Tap");
        keyHeld = false;
        for (auto it = due.begin(); it != due.end();) {
            if (*it >= end) {
                ++it;
                continue;
            }
            g.inputAt(*it - start);
            if (how == "key") {
                g.keyDown("Calib_Tap");
                keyHeld = true;
            } else if (how == "mouse") g.click("Calib_Tap");
            else g.tap("Calib_Tap");
            it = due.erase(it);
            break;  // one press a frame: its release comes with the next
        }
        const int before = p.clicksPlayed;
        g.frame();
        for (int i = before; i < p.clicksPlayed; ++i) {
            const double d = late(i);
            if (!std::isnan(d)) due.push_back(g.runtime().time().now() + d);
        }
    }
}

TimingPanel& calibrate(headless::HeadlessGame& g) {
    TimingPanel& p = openTimingPanel(g);
    tapNow(g, "Calib_Start");
    EXPECT_EQ(p.phase, TimingPanel::Phase::Listening);
    return p;
}

headless::SimOptions at(int fps) {
    auto o = options();
    o.fps = fps;
    return o;
}

// Taps a fixed time after every click give that time, to the millisecond, at
// every frame rate: each click counts from the sample where the mixer started
// it and each tap from the moment it landed. A late headset's 300 ms is not
// taken for an early tap.
TEST(Calibration, MeasuresTheTapsLatenessAtEveryFrameRate) {
    for (double late : {0.060, 0.300, 0.0}) {
        for (int fps : {30, 60, 144, 240}) {
            auto g = open("menu", at(fps));
            TimingPanel& p = calibrate(*g);
            tapAlong(*g, p, "finger", [&](int) { return late; });
            ASSERT_EQ(p.phase, TimingPanel::Phase::Result);
            EXPECT_TRUE(p.measured) << fps << " fps";
            EXPECT_EQ(p.answered, TimingPanel::kClicks);
            EXPECT_NEAR(p.medianMs, late * 1000, 2) << late << " s late at " << fps << " fps";
            EXPECT_LE(p.spreadMs, 2);
        }
    }
}

// The same uneven taps (a player's few milliseconds either way, and one click
// missed) give the same result at every frame rate.
TEST(Calibration, TheSameTapsGiveTheSameResultAtEveryFrameRate) {
    const double jitter[] = {0.012, -0.020, 0.004, 0.031, -0.008, 0.0, 0.017, -0.026, 0.009, 0.0, -0.013, 0.022};
    std::vector<int> results;
    for (int fps : {30, 60, 144, 240}) {
        auto g = open("menu", at(fps));
        TimingPanel& p = calibrate(*g);
        tapAlong(*g, p, "finger", [&](int i) { return i == 4 ? std::nan("") : 0.080 + jitter[i]; });
        ASSERT_TRUE(p.measured) << fps << " fps";
        EXPECT_EQ(p.answered, TimingPanel::kClicks - 1);
        results.push_back(p.medianMs);
    }
    for (int r : results) EXPECT_NEAR(r, results.front(), 2);
    EXPECT_NEAR(results.front(), 84, 2);  // the median of the eleven taps: 80 + 4
}

TEST(Calibration, RefusesScatteredTapsAndTooFewWithoutAnOffsetToKeep) {
    struct Case {
        const char* name;
        std::function<double(int)> late;
        const char* says;
    };
    const std::vector<Case> cases{
        {"half at +60 ms, half 200 and 300 ms later", [](int i) { return i % 2 ? 0.060 : (i % 4 ? 0.260 : 0.360); },
         "too uneven"},
        {"taps anywhere after the clicks", [](int i) { return std::fmod(i * 0.371, 0.4); }, "too uneven"},
        {"five clicks answered", [](int i) { return i < 5 ? 0.05 : std::nan(""); }, "Only 5 of 12 clicks"},
        {"no taps", [](int) { return std::nan(""); }, "Only 0 of 12 clicks"},
    };
    for (const Case& c : cases) {
        auto g = open("menu");
        TimingPanel& p = calibrate(*g);
        tapAlong(*g, p, "finger", c.late);
        ASSERT_EQ(p.phase, TimingPanel::Phase::Result) << c.name;
        EXPECT_FALSE(p.measured) << c.name;
        const std::string shown = object(*g, "Calib_Text").part<Label>()->text;
        EXPECT_NE(shown.find(c.says), std::string::npos) << c.name << ": " << shown;
        EXPECT_NE(shown.find("Try again"), std::string::npos) << shown;
        EXPECT_TRUE(object(*g, "Calib_Keep").hidden()) << c.name;
        EXPECT_FALSE(object(*g, "Calib_Retry").hidden());
        p.keep();  // nothing to keep
        EXPECT_EQ(p.offsetMs, 0);
        tapNow(*g, "Calib_Retry");
        EXPECT_EQ(p.phase, TimingPanel::Phase::Listening);
    }
}

TEST(Calibration, ShowsTheResultWithItsSpreadThenKeepsIt) {
    for (const char* how : {"key", "mouse", "finger"}) {
        auto g = open("menu");
        TimingPanel& p = calibrate(*g);
        EXPECT_FALSE(object(*g, "Calib_Tap").hidden());
        tapAlong(*g, p, how, [](int i) { return 0.070 + (i % 3 - 1) * 0.010; });
        ASSERT_EQ(p.phase, TimingPanel::Phase::Result) << how;
        EXPECT_EQ(p.clicksPlayed, TimingPanel::kClicks);
        EXPECT_NEAR(p.medianMs, 70, 2) << how;
        EXPECT_NEAR(p.spreadMs, 10, 2) << how;
        // Shown before it is kept: the slider has not moved yet.
        const std::string shown = object(*g, "Calib_Text").part<Label>()->text;
        EXPECT_NE(shown.find("+" + std::to_string(p.medianMs) + " ms"), std::string::npos) << shown;
        EXPECT_NE(shown.find("give or take " + std::to_string(p.spreadMs) + " ms"), std::string::npos) << shown;
        EXPECT_EQ(p.offsetMs, 0);
        EXPECT_FALSE(object(*g, "Calib_Keep").hidden());
        tapNow(*g, "Calib_Keep");
        EXPECT_EQ(p.offsetMs, p.medianMs) << how;
        EXPECT_TRUE(object(*g, "Calib_Result").hidden());
        EXPECT_FALSE(object(*g, "Timing_Done").hidden());
        tapNow(*g, "Timing_Done");
        EXPECT_EQ(g->runtime().store().getInt(game::keys::kAudioOffset), p.medianMs) << how;
        EXPECT_TRUE(object(*g, "CV_Timing").hidden());
    }
}

TEST(TimingPanel, SlidersAndStrictToggleAreStoredByDone) {
    auto g = open("menu", options({{game::keys::kAudioOffset, std::int32_t{-120}}}));
    TimingPanel& p = openTimingPanel(*g);
    EXPECT_EQ(p.offsetMs, -120);
    EXPECT_EQ(object(*g, "Offset_Value").part<Label>()->text, "-120 ms");
    EXPECT_EQ(object(*g, "Strict_Toggle").part<Label>()->text, "Strict: Off");
    tapNow(*g, "Strict_Toggle");
    EXPECT_EQ(object(*g, "Strict_Toggle").part<Label>()->text, "Strict: On");
    object(*g, "Slider_Offset").part<Slider>()->setValue(45);
    object(*g, "Slider_Visual").part<Slider>()->setValue(-30);
    g->frame();
    EXPECT_EQ(object(*g, "Offset_Value").part<Label>()->text, "+45 ms");
    EXPECT_EQ(object(*g, "Visual_Value").part<Label>()->text, "-30 ms");
    EXPECT_FALSE(g->runtime().store().hasKey(game::keys::kStrictPresses));  // nothing stored before Done
    tapNow(*g, "Timing_Done");
    EXPECT_EQ(g->runtime().store().getInt(game::keys::kAudioOffset), 45);
    EXPECT_EQ(g->runtime().store().getInt(game::keys::kVisualOffset), -30);
    EXPECT_EQ(g->runtime().store().getInt(game::keys::kStrictPresses), 1);
}

// The last strict song's mean error is offered as a change of the audio
// offset: applied once on the slider, stored by Done, then not offered again.
TEST(TimingPanel, OffersTheLastSongsMeanAsTheOffset) {
    auto g = open("menu", options({{game::keys::kAudioOffset, std::int32_t{10}},
                                   {game::keys::kTimingHits, std::int32_t{40}},
                                   {game::keys::kTimingMeanMs, std::int32_t{35}}}));
    TimingPanel& p = openTimingPanel(*g);
    EXPECT_EQ(object(*g, "Timing_Apply").part<Label>()->text, "Song: +35 ms");
    tapNow(*g, "Timing_Apply");
    EXPECT_EQ(p.offsetMs, 45);
    EXPECT_EQ(object(*g, "Offset_Value").part<Label>()->text, "+45 ms");
    EXPECT_EQ(object(*g, "Timing_Apply").part<Label>()->text, "Applied");
    tapNow(*g, "Timing_Apply");  // once only
    EXPECT_EQ(p.offsetMs, 45);
    tapNow(*g, "Timing_Done");
    EXPECT_EQ(g->runtime().store().getInt(game::keys::kAudioOffset), 45);
    EXPECT_EQ(g->runtime().store().getInt(game::keys::kTimingHits), 0);
    tapNow(*g, "Nut_Timing");
    EXPECT_EQ(object(*g, "Timing_Apply").part<Label>()->text, "Song: none");
    tapNow(*g, "Timing_Apply");
    EXPECT_EQ(p.offsetMs, 45);
    // Too few hits to go by: nothing offered.
    auto few = open("menu", options({{game::keys::kTimingHits, std::int32_t{TimingPanel::kEnoughSongHits - 1}},
                                     {game::keys::kTimingMeanMs, std::int32_t{35}}}));
    openTimingPanel(*few);
    EXPECT_EQ(object(*few, "Timing_Apply").part<Label>()->text, "Song: none");
}

TEST(SongTiming, MeanAndSpreadOfTheHits) {
    EXPECT_EQ(game::songTiming({}).hits, 0);
    const game::SongTiming t = game::songTiming({-20, 10, 40});
    EXPECT_EQ(t.hits, 3);
    EXPECT_EQ(t.meanMs, 10);
    EXPECT_EQ(t.spreadMs, 24);  // sqrt((900 + 0 + 900) / 3)
    EXPECT_EQ(game::songTiming({-7, -7}).meanMs, -7);
    EXPECT_EQ(game::songTiming({-7, -7}).spreadMs, 0);
}

struct MeasureCase {
    const char* name;
    std::vector<double> taps;
    game::TapMeasure::Verdict verdict;
    int answered, medianMs, spreadMs;
};

// The measure itself: each tap to its nearest click within 0.45 s, one tap a
// click at most (a click with two is left out), the median and its spread.
TEST(TapMeasure, CountsOneTapPerClickToTheNearest) {
    using V = game::TapMeasure::Verdict;
    std::vector<double> clicks;
    clicks.reserve(10);
    for (int i = 0; i < 10; ++i) clicks.push_back(1.0 + i);
    auto each = [&](auto f) {
        std::vector<double> t;
        for (int i = 0; i < 10; ++i) f(t, clicks[i], i);
        return t;
    };
    const std::vector<MeasureCase> cases{
        {"all 40 ms late", each([](auto& t, double c, int) { t.push_back(c + 0.04); }), V::Measured, 10, 40, 0},
        {"all 400 ms early", each([](auto& t, double c, int) { t.push_back(c - 0.4); }), V::Measured, 10, -400, 0},
        {"400 ms late", each([](auto& t, double c, int) { t.push_back(c + 0.4); }), V::Measured, 10, 400, 0},
        {"two taps on two clicks", each([](auto& t, double c, int i) {
             t.push_back(c + 0.03);
             if (i < 2) t.push_back(c + 0.2);
         }),
         V::Measured, 8, 30, 0},
        {"half a second off: no click's", each([](auto& t, double c, int) { t.push_back(c + 0.5); }), V::TooFew, 0, 0,
         0},
        {"seven answered", each([](auto& t, double c, int i) {
             if (i < 7) t.push_back(c + 0.05);
         }),
         V::TooFew, 7, 50, 0},
        {"uneven", each([](auto& t, double c, int i) { t.push_back(c + (i % 2 ? 0.06 : -0.2)); }), V::TooScattered, 10,
         -70, 130},
        {"a few ms either way", each([](auto& t, double c, int i) { t.push_back(c + 0.1 + (i % 3 - 1) * 0.01); }),
         V::Measured, 10, 100, 10},
    };
    for (const auto& k : cases) {
        const game::TapMeasure m = game::measureTaps(clicks, k.taps);
        EXPECT_EQ(m.verdict, k.verdict) << k.name;
        EXPECT_EQ(m.answered, k.answered) << k.name;
        if (m.answered) {
            EXPECT_EQ(m.medianMs, k.medianMs) << k.name;
            EXPECT_EQ(m.spreadMs, k.spreadMs) << k.name;
        }
    }
}

}  // namespace
}  // namespace quorest::test::menus
