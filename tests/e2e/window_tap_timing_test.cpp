// The options' calibration in the window in real time, against SDL's dummy
// sound device: each click is stamped where the mixer started its sound, and
// each tap (Space; at the fastest rate Space, the mouse, a finger and the
// pad's A in turn) comes stamped 60 ms after its click, by a thread that
// hands SDL the events at their moments (timed_events.h). The calibration
// measures 60 ms, within 2, whatever the frame rate the menu runs at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <utility>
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

// A tap on the calibration's button: Space, the mouse, a finger, or the
// pad's A (a confirm: the tap button is the first it presses then).
std::pair<SDL_Event, SDL_Event> tapEvents(std::size_t kind, Vec2 at, Runtime& rt) {
    switch (kind) {
        case 1:
            return {mouseEvent(SDL_MOUSEBUTTONDOWN, at), mouseEvent(SDL_MOUSEBUTTONUP, at)};
        case 2:
            return {fingerEvent(SDL_FINGERDOWN, 41, at, rt), fingerEvent(SDL_FINGERUP, 41, at, rt)};
        case 3:
            return {padEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
                    padEvent(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A)};
        default:
            return {keyEvent(SDL_KEYDOWN, SDLK_SPACE), keyEvent(SDL_KEYUP, SDLK_SPACE)};
    }
}

struct Calibrated {
    int medianMs = -1000, spreadMs = -1;
    bool shown = false;
    std::size_t clicks = 0, taps = 0;
};

// Through the title to the timing panel by the mouse, then a tap on each
// click: by Space, or with `kinds` by Space, the mouse, a finger and the pad in turn.
Calibrated calibrateAt(int fps, bool kinds) {
    WindowGame game(test::gameRegistry(), soundDrivenSettings("menu"));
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
                    const auto [down, up] = tapEvents(kinds ? clicksSeen % 4 : 0, centreOf(rt, "Calib_Tap"), rt);
                    taps.at(click + kLate, down);
                    taps.at(click + kLate + 0.03, up);
                }
                if (panel->phase == TimingPanel::Phase::Result) {
                    out = {panel->medianMs, panel->spreadMs, panel->measured, panel->clickTimes.size(),
                           panel->tapTimes.size()};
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
        // The fastest rate taps by every kind of input in turn.
        const bool kinds = fps == rates.back();
        const Calibrated c = calibrateAt(fps, kinds);
        std::printf("window calibration at %d fps, taps 60 ms late%s: %d ms, spread %d ms\n", fps,
                    kinds ? " (keys, mouse, finger, pad)" : "", c.medianMs, c.spreadMs);
        EXPECT_TRUE(c.shown) << fps << " fps";
        EXPECT_NEAR(c.medianMs, 60, 2) << fps << " fps";
        EXPECT_EQ(c.taps, c.clicks) << fps << " fps: every tap reached the calibration";
    }
}

}  // namespace
}  // namespace quorest::sdl
