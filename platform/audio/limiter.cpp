#include "platform/audio/limiter.h"

#include <cmath>

namespace quorest {

namespace {
// follower times: a loud hit is caught within a couple of milliseconds, and
// the level comes back over a tenth of a second, too slow to be heard pumping
constexpr float kAttackSeconds = 0.002f;
constexpr float kReleaseSeconds = 0.15f;
}  // namespace

Limiter::Limiter(float knee, float ceiling, int rate)
    : knee_(knee),
      ceiling_(ceiling),
      attack_(1.0f - std::exp(-1.0f / (kAttackSeconds * static_cast<float>(rate)))),
      release_(1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(rate)))) {}

float Limiter::shape(float v) const {
    const float a = std::fabs(v);
    if (a <= knee_) return v;
    // tanh bends the excess over the knee toward the ceiling and never reaches it
    const float room = ceiling_ - knee_;
    const float out = knee_ + room * std::tanh((a - knee_) / room);
    return std::copysign(std::fmin(out, ceiling_ * 0.9999f), v);
}

void Limiter::process(float* lr, int frames) {
    for (int i = 0; i < frames; ++i) {
        float& l = lr[2 * i];
        float& r = lr[2 * i + 1];
        // a NaN from a broken clip must not poison the gain for good
        if (!std::isfinite(l)) l = 0;
        if (!std::isfinite(r)) r = 0;
        const float peak = std::fmax(std::fabs(l), std::fabs(r));
        const float want = peak > knee_ ? knee_ / peak : 1.0f;
        gain_ += (want - gain_) * (want < gain_ ? attack_ : release_);
        l = shape(l * gain_);
        r = shape(r * gain_);
    }
}

}  // namespace quorest
