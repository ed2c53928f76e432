// Presses in the window keep their own moment: the lanes' keys come stamped
// with the moment each note meets its target, and the game's thread stands
// still for a while in the middle of the song, the sound device playing on.
// Every press, those that came while nothing ran included, is judged where
// the notes were when it came: no miss. Real time against SDL's dummy sound
// device, the events handed over by a thread (timed_events.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

#include "backends/sdl/window_game.h"
#include "game/battle/control_light.h"
#include "game/lanes/timing_mark.h"
#include "game/state/settings_keys.h"
#include "tests/e2e/timed_events.h"
#include "tests/e2e/window_input.h"
#include "tests/support/game_fixture.h"
#include "tests/support/paths.h"

namespace quorest::sdl {
namespace {

struct Lane {
    const char* tag;
    const char* target;
    SDL_Keycode key;
};
constexpr Lane kLanes[] = {{"Arrow_Left_2", "Arrow_Lr", SDLK_LEFT},
                           {"Arrow_Down_2", "Arrow_Dr", SDLK_DOWN},
                           {"Arrow_Up_2", "Arrow_Ur", SDLK_UP},
                           {"Arrow_Right_2", "Arrow_Rr", SDLK_RIGHT}};

struct Note {
    double at;  // game time its centre meets its target's
    int lane;
};

WindowSettings battleSettings(int level) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    WindowSettings s;
    s.contentRoots = {test::contentDir(), test::generatedDir()};
    s.scene = "battle";
    // Strict presses: a press that meets no note is a miss, and each hit's
    // error is kept, so an early or late press shows.
    s.sets = {{game::keys::kLevel, std::int32_t{level}},
              {game::keys::kDifficulty, std::int32_t{5}},
              {game::keys::kStrictPresses, std::int32_t{1}}};
    s.seed = 1;
    s.quiet = true;
    s.software = true;
    s.width = 640;
    s.height = 360;
    return s;
}

// Every player note's time: once the carriers rise, each note's distance to
// its target over its rise per step.
std::vector<Note> noteTimes(WindowGame& g) {
    Runtime& rt = g.runtime();
    std::vector<std::pair<SceneObject*, int>> notes;
    for (int i = 0; i < 4; ++i)
        for (SceneObject* n : rt.scene().findByTag(kLanes[i].tag)) notes.emplace_back(n, i);
    if (notes.empty()) return {};
    SceneObject* probe = notes.front().first;
    auto waitForAStep = [&] {
        const float y = probe->worldPosition().y;
        const long long steps = rt.time().fixedSteps();
        for (int guard = 0; guard < 100000 && probe->worldPosition().y == y; ++guard) g.step();
        return std::pair{probe->worldPosition().y - y, rt.time().fixedSteps() - steps};
    };
    // The carriers are placed, then wait for the countdown: the rise is
    // steady once two moves in a row give the same rate.
    double perStep = 0;
    for (int tries = 0; tries < 1000; ++tries) {
        const auto [rise, steps] = waitForAStep();
        const double rate = rise / static_cast<double>(std::max(1LL, steps));
        if (rate > 0 && std::fabs(rate - perStep) < 1e-4 * rate) break;
        perStep = rate;
    }
    const double now = rt.time().stepTime();
    std::vector<Note> out;
    out.reserve(notes.size());
    for (auto [n, lane] : notes) {
        const double below = rt.scene().find(kLanes[lane].target)->worldPosition().y - n->worldPosition().y;
        out.push_back({now + below / perStep * 0.02, lane});
    }
    std::sort(out.begin(), out.end(), [](const Note& a, const Note& b) { return a.at < b.at; });
    return out;
}

struct StallRun {
    int misses = 0, hits = 0, inside = 0, judged = 0;
    int worstMs = 0;  // the hit furthest from its note's moment
};

// Taps every note from the first on its moment (up 30 ms later, sooner when
// the lane's next note comes first), stalls the game's thread for `stall`
// seconds just before the note `from` the start, and plays on to 1.5 s after.
StallRun tapThroughAStall(int level, std::size_t from, double stall) {
    WindowGame game(test::gameRegistry(), battleSettings(level));
    game.start();
    EXPECT_NE(game.audio(), nullptr) << "no sound device";
    Runtime& rt = game.runtime();
    auto& light = *rt.scene().find("Light")->behaviour<game::ControlLight>();
    const std::vector<Note> notes = noteTimes(game);
    StallRun run;
    if (notes.size() <= from) {
        ADD_FAILURE() << "level " << level << " has " << notes.size() << " notes";
        return run;
    }
    // The stall starts 0.1 s before the note, of the six from `from` on, that
    // puts the most notes inside it.
    auto insideFrom = [&](std::size_t k) {
        return std::count_if(notes.begin(), notes.end(), [&](const Note& n) {
            return n.at > notes[k].at - 0.1 && n.at < notes[k].at - 0.1 + stall;
        });
    };
    std::size_t best = from;
    for (std::size_t k = from; k < notes.size() && k < from + 6; ++k)
        if (insideFrom(k) > insideFrom(best)) best = k;
    const double stallAt = notes[best].at - 0.1, end = stallAt + stall + 1.5;
    TimedEvents taps;
    for (std::size_t i = 0; i < notes.size() && notes[i].at < end; ++i) {
        double up = notes[i].at + 0.03;
        for (std::size_t j = i + 1; j < notes.size(); ++j)
            if (notes[j].lane == notes[i].lane) {
                up = std::min(up, (notes[i].at + notes[j].at) / 2);
                break;
            }
        taps.at(notes[i].at, keyEvent(SDL_KEYDOWN, kLanes[notes[i].lane].key));
        taps.at(up, keyEvent(SDL_KEYUP, kLanes[notes[i].lane].key));
        run.inside += notes[i].at > stallAt && notes[i].at < stallAt + stall ? 1 : 0;
        run.judged += notes[i].at < end - 0.3 ? 1 : 0;
    }
    bool stalled = false;
    game.afterFrame = [&](WindowGame& w) {
        taps.noteFrame(w);
        if (!stalled && rt.time().now() >= stallAt) {
            stalled = true;
            std::this_thread::sleep_for(std::chrono::duration<double>(stall));
        }
    };
    while (rt.time().now() < end && game.step()) {
    }
    EXPECT_TRUE(stalled);
    run.misses = light.score.Miss;
    const auto& errors = rt.scene().find("TimingMark")->behaviour<game::TimingMark>()->songErrorsMs;
    run.hits = static_cast<int>(errors.size());
    for (int e : errors) run.worstMs = std::max(run.worstMs, std::abs(e));
    return run;
}

TEST(WindowStamps, EveryNoteTappedOnTimeThroughAStallIsHit) {
    // QUOREST_STALLS="0.5 1 3 10" plays those stalls instead (the figures).
    std::vector<double> stalls = {1.0};
    if (const char* asked = std::getenv("QUOREST_STALLS")) {
        stalls.clear();
        std::istringstream in(asked);
        for (double s = 0; in >> s;) stalls.push_back(s);
    }
    for (const double stall : stalls) {
        const int level = 2;
        const StallRun r = tapThroughAStall(level, 3, stall);
        std::printf(
            "window, level %d, %4.1f s stall (%d notes tapped inside it): %d misses, %d hits of %d notes, the worst "
            "%d ms off\n",
            level, stall, r.inside, r.misses, r.hits, r.judged, r.worstMs);
        EXPECT_GT(r.inside, 0) << stall << " s";
        EXPECT_EQ(r.misses, 0) << stall << " s stall";
        EXPECT_GE(r.hits, r.judged) << stall << " s stall: every note tapped is hit";
        // A stamp is good to a millisecond; the frames' clock follows the
        // device within a buffer. Presses taken at their frame's start are
        // up to a frame late, those of the stall up to the whole stall.
        EXPECT_LE(r.worstMs, 20) << stall << " s stall";
    }
}

}  // namespace
}  // namespace quorest::sdl
