// A stall in the window against a sound device that plays in real time (SDL's
// dummy driver): the main thread stands still for half a second in a level-1
// battle while the device plays on. After it the notes are where they were
// against the music: the frame after the stall runs every step it owed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "backends/sdl/window_game.h"
#include "platform/audio/audio_source.h"
#include "tests/e2e/window_input.h"
#include "tests/support/game_fixture.h"
#include "tests/support/paths.h"

namespace quorest::sdl {
namespace {

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

TEST(WindowStall, NotesKeepTheirPlaceInTheMusicAfterAHalfSecondStall) {
    WindowSettings s = soundDrivenSettings("battle");
    s.sets = {{"Level2", std::int32_t{1}}, {"DoKho", std::int32_t{6}}};  // the game plays the notes
    WindowGame game(test::gameRegistry(), s);
    game.start();
    ASSERT_NE(game.audio(), nullptr) << "no sound device";
    Runtime& rt = game.runtime();
    AudioSource* music = rt.scene().find("Music_All")->part<AudioSource>();

    constexpr double kStallAt = 2.0, kStall = 0.5, kEnd = 4.5;  // seconds of the song
    auto rendered = [&rt] {
        std::lock_guard<std::mutex> l(rt.mixer().lock());
        return rt.mixer().framesRendered();
    };
    // Where the notes stand against the music on each frame: the game time the
    // frame moved the notes to, less the song's place on the device when the
    // frame began (up to one buffer ahead of what plays).
    long long steps0 = 0, begin = 0;
    double acc0 = 0;
    bool started = false, stalled = false;
    std::vector<double> before, after;
    for (long long frame = 0; frame < 20000; ++frame) {
        const long long handed = rendered();
        ASSERT_TRUE(game.step());
        if (!started) {
            if (!music->isPlaying()) continue;
            started = true;
            steps0 = rt.time().fixedSteps();
            acc0 = rt.time().accumulator;
            begin = rendered() - static_cast<long long>(music->positionFrames());
            continue;
        }
        const double song = static_cast<double>(handed - begin) / AudioClip::kRate;
        const double notes = static_cast<double>(rt.time().fixedSteps() - steps0) * GameTime::kFixedStep +
                             (rt.time().accumulator - acc0);
        if (song >= 0.5 && !stalled) before.push_back(notes - song);
        if (stalled) after.push_back(notes - song);
        if (!stalled && song >= kStallAt) {
            stalled = true;
            std::this_thread::sleep_for(std::chrono::duration<double>(kStall));
        }
        if (song >= kEnd) break;
    }
    ASSERT_TRUE(stalled) << "the song did not reach " << kStallAt << " s";
    ASSERT_GT(before.size(), 30u);
    ASSERT_GT(after.size(), 30u);
    const double was = median(before), is = median(after);
    double worst = 0;
    for (double x : after) worst = std::max(worst, std::fabs(x - was));
    std::printf(
        "notes against the music: %.2f ms before the stall, %.2f ms after it (median); worst single frame after it "
        "%.2f ms off\n",
        was * 1e3, is * 1e3, worst * 1e3);
    // Without the steps owed the notes would stand 350 ms behind; a frame's
    // place wobbles by up to a buffer and a step.
    EXPECT_LT(std::fabs(is - was), 0.005);
    EXPECT_LT(worst, 0.035);
}

}  // namespace
}  // namespace quorest::sdl
