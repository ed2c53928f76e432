/*
 * Keeps a running bracket of the difference between SDL's millisecond ticks and the performance
 * counter, and uses its middle to convert both ways.
 */
#include "backends/sdl/event_clock.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl/audio_device.h"

namespace quorest::sdl {

void EventClock::sample() {
    const double before = AudioDevice::now();
    const double ticks = static_cast<double>(SDL_GetTicks64()) / 1000.0;
    const double after = AudioDevice::now();
    low_ = std::min(low_, before - ticks);
    high_ = std::max(high_, after - ticks);
}

double EventClock::momentOf(Uint32 ticks) const {
    // The stamp's 32 bits wrap after 49 days: it lies within 24 days of now.
    const Uint64 now = SDL_GetTicks64();
    // Unsigned subtraction survives the wrap: a stamp of 4294967196 with now at 100 past the wrap
    // gives 200 ms ago. A stamp ahead of now gives a negative value.
    const auto ago = static_cast<Sint32>(static_cast<Uint32>(now) - ticks);
    const auto full = static_cast<Sint64>(now) - ago;
    return static_cast<double>(full) / 1000.0 + offset();
}

Uint32 EventClock::ticksOf(double moment) const {
    return static_cast<Uint32>(static_cast<Uint64>(std::llround(std::max(0.0, moment - offset()) * 1000.0)));
}

}  // namespace quorest::sdl
