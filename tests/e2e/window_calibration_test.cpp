// The options' timing panel in the window (offscreen), on the real menu: the
// calibration from its start through the taps to "Keep" and "Done", with the
// keyboard, the mouse and a finger, each as SDL events pushed into the window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "backends/sdl/window_game.h"
#include "game/menus/click_zo.h"
#include "game/menus/timing_panel.h"
#include "game/state/settings_keys.h"
#include "tests/e2e/window_input.h"
#include "tests/support/game_fixture.h"
#include "tests/support/paths.h"

namespace quorest::sdl {
namespace {

using game::TimingPanel;

constexpr int kLateFrames = 5;  // each tap comes five frames (83 ms) after its click

enum class How { Key, Mouse, Finger };

const char* nameOf(How h) { return h == How::Key ? "keyboard" : h == How::Mouse ? "mouse" : "finger"; }

// Presses and releases the object (or the key bound to it) over two frames.
struct Press {
    std::string object;
    How how = How::Mouse;
};

class Player {
public:
    explicit Player(How how) : how_(how) {}

    // Run after every frame of the window.
    void after(WindowGame& w) {
        Runtime& rt = w.runtime();
        if (release_) {
            release_(rt);
            release_ = nullptr;
            return;
        }
        auto* cz =
            rt.scene().findAny("TextTitle") ? rt.scene().findAny("TextTitle")->behaviour<game::ClickZo>() : nullptr;
        auto* panel =
            rt.scene().findAny("CV_Timing") ? rt.scene().findAny("CV_Timing")->behaviour<TimingPanel>() : nullptr;
        if (!cz || !panel) return;
        switch (stage_) {
            case 0:  // the curtain is up: confirm the title word
                if (cz->GDtran == 1) press(rt, {"TextTitle", How::Mouse}), ++stage_;
                break;
            case 1:  // the level list is shown: the options, then their timing panel
                if (cz->GDtran == 3)
                    press(rt, {"TextCaiDat", how_ == How::Finger ? How::Finger : How::Mouse}), ++stage_;
                break;
            case 2:
                press(rt, {"Nut_Timing", how_ == How::Finger ? How::Finger : How::Mouse});
                ++stage_;
                break;
            case 3:
                press(rt, {"Calib_Start", how_ == How::Finger ? How::Finger : How::Mouse});
                ++stage_;
                break;
            case 4:  // tap along with each click
                if (panel->phase == TimingPanel::Phase::Listening) {
                    if (panel->clicksPlayed > seen_) {
                        seen_ = panel->clicksPlayed;
                        due_ = kLateFrames - 1;
                    } else if (due_ > 0) {
                        --due_;
                    } else if (due_ == 0) {
                        press(rt, {"Calib_Tap", how_});
                        due_ = -1;
                    }
                } else if (panel->phase == TimingPanel::Phase::Result) {
                    shownMedian = panel->medianMs;
                    press(rt, {"Calib_Keep", how_});
                    ++stage_;
                }
                break;
            case 5:
                if (panel->phase == TimingPanel::Phase::Idle) {
                    kept = panel->offsetMs;
                    press(rt, {"Timing_Done", how_ == How::Finger ? How::Finger : How::Mouse});
                    ++stage_;
                }
                break;
            default:
                break;
        }
    }

    int shownMedian = -1000, kept = -1000;
    bool finished() const { return stage_ == 6; }

private:
    void press(Runtime& rt, const Press& p) {
        const Vec2 at = centreOf(rt, p.object);
        switch (p.how) {
            case How::Key: {
                // Space taps along; Enter keeps (the first of its objects on screen).
                const SDL_Keycode key = p.object == "Calib_Keep" ? SDLK_RETURN : SDLK_SPACE;
                pushKey(SDL_KEYDOWN, key);
                release_ = [key](Runtime&) { pushKey(SDL_KEYUP, key); };
                break;
            }
            case How::Mouse:
                pushMouse(SDL_MOUSEBUTTONDOWN, at);
                release_ = [at](Runtime&) { pushMouse(SDL_MOUSEBUTTONUP, at); };
                break;
            case How::Finger:
                pushFinger(SDL_FINGERDOWN, 41, at, rt);
                release_ = [at](Runtime& r) { pushFinger(SDL_FINGERUP, 41, at, r); };
                break;
        }
    }

    How how_;
    int stage_ = 0, seen_ = 0, due_ = -1;
    std::function<void(Runtime&)> release_;
};

TEST(WindowCalibration, KeyboardMouseAndTouchCalibrateToKeep) {
    for (How how : {How::Key, How::Mouse, How::Finger}) {
        SCOPED_TRACE(nameOf(how));
        WindowSettings s = soundDrivenSettings("menu");
        s.fixedFps = 60;  // virtual time: no sound device
        s.maxFrames = 60 * 40;
        WindowGame game(test::gameRegistry(), s);
        Player player(how);
        game.afterFrame = [&](WindowGame& w) { player.after(w); };
        game.start();
        while (!player.finished() && game.step()) {
        }
        game.step();
        game.step();
        ASSERT_TRUE(player.finished()) << "the calibration did not come to Done";
        // Virtual time: each click is stamped where the mixer started its
        // sound, each tap at its frame's start, five frames (83.3 ms) after
        // the frame the click was heard from. (Real time, each tap at its own
        // moment: window_tap_timing_test.cpp.)
        EXPECT_NEAR(player.shownMedian, 83, 1);
        EXPECT_EQ(player.kept, player.shownMedian) << "Keep puts the median on the slider";
        EXPECT_EQ(game.runtime().store().getInt(game::keys::kAudioOffset), player.shownMedian) << "Done stores it";
    }
}

}  // namespace
}  // namespace quorest::sdl
