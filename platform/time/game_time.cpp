#include "platform/time/game_time.h"

#include <cmath>

namespace quorest {

void GameTime::beginFrame(double unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    unscaledDelta_ = static_cast<float>(unscaledDelta);
    delta_ = static_cast<float>(unscaledDelta * timeScale_);
    now_ += unscaledDelta * timeScale_;
    ++frames_;
}

void GameTime::steerToward(double reference, double fraction, double snapAbove) {
    const double error = reference - now_;
    double next = now_;
    if (std::fabs(error) > snapAbove) next = reference;
    else next = now_ + error * fraction;
    if (next > now_) now_ = next;  // never backwards
}

}  // namespace quorest
