/*
 * Turns each frame's real duration into game time, carrying what exceeds the per-frame limit over
 * to later frames, and can redo the current frame at a new scale.
 */
#include "platform/time/game_time.h"

#include <algorithm>
#include <cmath>

namespace quorest {

void GameTime::beginFrame(double unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    unscaledDelta_ = static_cast<float>(unscaledDelta);
    // Saved before take() changes them, so retakeFrame() doesn't count the frame's time or its
    // drop twice.
    frameBacklog_ = backlog_;
    frameDropped_ = dropped_;
    frameDelta_ = unscaledDelta;
    take();
    ++frames_;
}

void GameTime::retakeFrame() {
    if (timeScale_ == frameScale_) return;
    // Must precede take(), which overwrites taken_.
    now_ -= taken_;
    backlog_ = frameBacklog_;
    dropped_ = frameDropped_;
    take();
}

void GameTime::take() {
    frameScale_ = timeScale_;
    const double unscaledDelta = frameDelta_;
    const double owed = backlog_ + unscaledDelta * timeScale_;
    // Paused, nothing is taken: what a hitch left owed waits for the game to go on.
    const double taken = timeScale_ > 0 ? std::min(owed, kMaxCatchUp) : 0.0;
    backlog_ = owed - taken;
    // With nothing owed before, a 70 s frame at scale 1 takes 5, leaves 65, drops 5 and keeps 60.
    if (backlog_ > kMaxBacklog) {
        dropped_ += backlog_ - kMaxBacklog;
        backlog_ = kMaxBacklog;
    }
    taken_ = taken;
    delta_ = static_cast<float>(taken);
    now_ += taken;
}

}  // namespace quorest
