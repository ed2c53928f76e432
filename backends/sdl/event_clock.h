#pragma once
// SDL stamps each event with the milliseconds since it started
// (SDL_Event::common.timestamp, SDL_GetTicks: whole milliseconds, taken when
// SDL queues the event). This turns a stamp into seconds of the performance
// counter (AudioDevice::now()), the clock the frames read, so the host can
// place each event in its frame.
//
// SDL counts its milliseconds from the seconds and the nanoseconds of the
// same monotonic clock apart, so a stamp is up to a millisecond early or late
// of the counter: the lowest and highest differences seen between the two
// clocks bracket the true one, and their middle is taken. A stamp is good to
// about a millisecond either way.
#include <SDL.h>

namespace quorest::sdl {

class EventClock {
public:
    EventClock() { sample(); }
    // Reads both clocks side by side (every frame; cheap).
    void sample();
    // Seconds on the performance counter for an event stamped `ticks`.
    double momentOf(Uint32 ticks) const;
    // The stamp SDL gives at `moment` (tests that stamp events themselves).
    Uint32 ticksOf(double moment) const;

private:
    double offset() const { return (low_ + high_) / 2; }
    double low_ = 1e300, high_ = -1e300;  // counter minus ticks, seconds
};

}  // namespace quorest::sdl
