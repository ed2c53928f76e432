#include "game/battle/conductor_records.h"

#include "platform/view/parts.h"

namespace quorest::game {

void CaptionRecord::show() {
    if (Inform_Text) Inform_Text->text = Inform_TextSTR;
}

void FrameRate::drawn(float scaled, float unscaled, bool paused) {
    if (!paused) deltaTimee += (scaled - deltaTimee) * 0.1f;
    // The rate is the count of frames drawn in the last second of real time
    // (a smoothed 1 / frame time reads 61 at a steady 60). A microsecond's
    // slack keeps the frame exactly one second back out of the count.
    realClock_ += unscaled;
    drawnAt_.push_back(realClock_);
    while (!drawnAt_.empty() && drawnAt_.front() <= realClock_ - 1.0 + 1e-6) drawnAt_.pop_front();
    fps = static_cast<float>(drawnAt_.size());
}

}  // namespace quorest::game
