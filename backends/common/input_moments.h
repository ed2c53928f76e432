#pragma once
// Where in a frame each input event happened, from its moment on the
// frontend's clock (the clock Frontend::now() reads, seconds). A frame's
// delta stands for the time since the last frame read that clock; an event
// at a moment between the two readings is placed at the same fraction of the
// delta (InputEvent::at), so the runtime applies it between the fixed steps
// it fell between. While the delta follows the sound device the fraction is
// the moment itself; when the wall clock stood in and was capped, the events
// keep their order and their spacing in proportion.
//
// Bounds: a moment before the last frame's reading (an event the browser or
// the system handed over late) is placed before the frame's start, as far
// before it as it was (at most kOldest): the runtime applies it at once at
// its moment, though never before its last fixed step nor the input before
// it; one after this frame's reading (a clock that ran ahead) at its end; and
// no event is placed before the one before it, so stamps never reorder what
// the frontend gave in order. An unknown moment (negative) takes the place of
// the event before it (the frame's start for the first).
namespace quorest::common {

class InputMoments {
public:
    // The earliest place: an event this long (seconds) before the frame's start.
    static constexpr double kOldest = 1.0;
    // The frame's clock was read at `now` and gave `delta` seconds.
    void frame(double now, double delta);
    // Seconds into the frame (up to delta; below 0 before its start) for an
    // event that happened at `moment`; call in the order the events came.
    double place(double moment);
    // The clock reading of the frame being placed (0 before the first).
    double frameNow() const { return now_; }

private:
    double start_ = -1;  // the last frame's reading (negative: none yet)
    double now_ = 0;
    double delta_ = 0;
    double last_ = 0;      // where the event before was placed (the frame's start for none)
    bool placed_ = false;  // an event of this frame has been placed
};

}  // namespace quorest::common
