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
// Bounds: a moment before the last frame's reading (the time its steps
// already stand for) is placed at the frame's start; one after this frame's
// reading (a clock that ran ahead) at its end; and no event is placed before
// the one before it, so stamps never reorder what the frontend gave in order.
// An unknown moment (negative) takes the place of the event before it.
namespace quorest::common {

class InputMoments {
public:
    // The frame's clock was read at `now` and gave `delta` seconds.
    void frame(double now, double delta);
    // Seconds into the frame (0 to delta) for an event that happened at
    // `moment`; call in the order the events came.
    double place(double moment);
    // The clock reading of the frame being placed (0 before the first).
    double frameNow() const { return now_; }

private:
    double start_ = -1;  // the last frame's reading (negative: none yet)
    double now_ = 0;
    double delta_ = 0;
    double last_ = 0;  // where the event before was placed
};

}  // namespace quorest::common
