#pragma once
// The null frontend: a screen of a given size that shows nothing, no sound
// device (playback advances with the frames), a fixed virtual frame rate, and
// input queued by hand or by a script. Runs repeat exactly: same seed, same
// input, same report. It is as much a frontend as the window: the same host
// runs it (backends/common/host.h).
#include <vector>

#include "backends/common/frontend.h"

namespace quorest::headless {

class NullFrontend : public common::Frontend {
public:
    NullFrontend(int width, int height, int fps, bool handheld = false)
        : size_{width, height}, fps_(fps < 1 ? 1 : fps), handheld_(handheld) {}

    // Input for the coming frame, and for the one after it (the up of a tap).
    void queue(const InputEvent& e) { queued_.push_back(e); }
    void queueNext(const InputEvent& e) { next_.push_back(e); }
    // The next frame comes `seconds` late: the program stood still that long
    // (a slow phone, a switched-away page) while the sound device played on.
    void stall(double seconds) { stallNext_ += seconds; }
    // The screen changes size before the next frame.
    void resize(int width, int height) { size_ = {width, height}; }
    int fps() const { return fps_; }

    common::ScreenSize screenSize() const override { return size_; }
    bool handheld() const override { return handheld_; }
    bool takeInput(common::FrameInput& in) override {
        in.events.insert(in.events.end(), queued_.begin(), queued_.end());
        queued_.clear();
        queued_.swap(next_);
        stallNow_ = stallNext_;
        stallNext_ = 0;
        return true;
    }
    // This frame's delta: the virtual frame, and a stall if one came before it.
    double fixedDelta() const override { return 1.0 / fps_ + stallNow_; }
    bool endFrame(Runtime&, double) override { return true; }

private:
    common::ScreenSize size_;
    int fps_;
    bool handheld_;
    std::vector<InputEvent> queued_, next_;
    double stallNext_ = 0, stallNow_ = 0;
};

}  // namespace quorest::headless
