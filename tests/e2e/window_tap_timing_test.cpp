// The options' calibration in the window in real time, against SDL's dummy
// sound device: each click is stamped where the mixer started its sound, and
// each tap (Space) comes stamped 60 ms after its click, by a thread that
// hands SDL the events at their moments (timed_events.h). The calibration
// measures 60 ms, within 2, whatever the frame rate the menu runs at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <vector>

#include "backends/sdl/window_game.h"
#include "game/menus/click_zo.h"
#include "game/menus/timing_panel.h"
#include "tests/e2e/timed_events.h"
#include "tests/e2e/window_input.h"
#include "tests/support/game_fixture.h"
#include "tests/support/paths.h"

namespace quorest::sdl {
namespace {

using game::TimingPanel;

constexpr double kLate = 0.060;  // each tap after its click, seconds

struct Calibrated {
    int medianMs = -1000, spreadMs = -1;
    bool shown = false;
};

// Through the title to the timing panel by the mouse, then a tap on each click.
Calibrated calibrateAt(int fps) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    WindowSettings s;
    s.contentRoots = {test::contentDir(), test::generatedDir()};
    s.scene = "menu";
    s.seed = 1;
    s.quiet = true;
    s.software = true;
    s.width = 640;
    s.height = 360;
    WindowGame game(test::gameRegistry(), s);
    game.start();
    EXPECT_NE(game.audio(), nullptr) << "no sound device";
    Runtime& rt = game.runtime();
    rt.time().setTargetFrameRate(fps);
    TimedEvents taps;
    Calibrated out;
    int stage = 0;
    std::size_t clicksSeen = 0;
    std::function<void()> release;
    auto press = [&](const char* object) {
        const Vec2 at = centreOf(rt, object);
        pushMouse(SDL_MOUSEBUTTONDOWN, at);
        release = [at] { pushMouse(SDL_MOUSEBUTTONUP, at); };
    };
    game.afterFrame = [&](WindowGame& w) {
        taps.noteFrame(w);
        if (release) {
            release();
            release = nullptr;
            return;
        }
        auto* cz = rt.scene().findAny("TextTitle")->behaviour<game::ClickZo>();
        auto* panel = rt.scene().findAny("CV_Timing")->behaviour<TimingPanel>();
        switch (stage) {
            case 0:  // the curtain is up: the title word, then the options and their timing panel
                if (cz->GDtran == 1) press("TextTitle"), ++stage;
                break;
            case 1:
                if (cz->GDtran == 3) press("TextCaiDat"), ++stage;
                break;
            case 2:
                press("Nut_Timing"), ++stage;
                break;
            case 3:
                press("Calib_Start"), ++stage;
                break;
            case 4:
                // Each click known (its sound started on the mixer): its tap, 60 ms after it.
                for (; clicksSeen < panel->clickTimes.size(); ++clicksSeen) {
                    const double click = panel->clickTimes[clicksSeen];
                    taps.at(click + kLate, TimedEvents::key(SDL_KEYDOWN, SDLK_SPACE));
                    taps.at(click + kLate + 0.03, TimedEvents::key(SDL_KEYUP, SDLK_SPACE));
                }
                if (panel->phase == TimingPanel::Phase::Result) {
                    out = {panel->medianMs, panel->spreadMs, panel->measured};
                    ++stage;
                }
                break;
            default:
                break;
        }
    };
    for (int guard = 0; guard < 200000 && stage < 5 && game.step(); ++guard) {
    }
    EXPECT_EQ(stage, 5) << "the calibration did not come to its result at " << fps << " fps";
    return out;
}

TEST(WindowTapTiming, StampedTapsSixtyMsLateMeasureSixtyAtEveryFrameRate) {
    // Two frame rates far apart here; QUOREST_FPS="30 60 144 240" runs those (the figures).
    std::vector<int> rates = {30, 240};
    if (const char* asked = std::getenv("QUOREST_FPS")) {
        rates.clear();
        std::istringstream in(asked);
        for (int f = 0; in >> f;) rates.push_back(f);
    }
    for (const int fps : rates) {
        const Calibrated c = calibrateAt(fps);
        std::printf("window calibration at %d fps, taps 60 ms late: %d ms, spread %d ms\n", fps, c.medianMs,
                    c.spreadMs);
        EXPECT_TRUE(c.shown) << fps << " fps";
        EXPECT_NEAR(c.medianMs, 60, 2) << fps << " fps";
    }
}

}  // namespace
}  // namespace quorest::sdl
