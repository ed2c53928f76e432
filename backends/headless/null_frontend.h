#pragma once
// The null frontend: a screen of a given size that shows nothing, no sound
// device (playback advances with the frames), a fixed virtual frame rate, and
// input queued by hand or by a script. Runs repeat exactly: same seed, same
// input, same report. It is as much a frontend as the window: the same host
// runs it (backends/common/host.h).
#include <cmath>
#include <functional>
#include <mutex>
#include <vector>

#include "backends/common/frontend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"

namespace quorest::headless {

// Receives what a sound device would play: `frames` stereo frames, L R interleaved.
using SoundSink = std::function<void(const float* samples, int frames)>;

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
    // The stall the coming frame carries so far (seconds).
    double pendingStall() const { return stallNext_; }
    // With a sink the frontend is a sound device: after each frame it pulls
    // the frame's time of sound from the mixer (a stall's as well) and hands
    // it over, as a real device would have played it.
    void setSoundSink(SoundSink sink) { sink_ = std::move(sink); }

    common::ScreenSize screenSize() const override { return size_; }
    // A phone of the screen's size: its short side 360 CSS px (the smallest
    // landscape phones), so a 2340 x 1080 screen is a 6.5-inch phone at 396 ppi.
    float dpi() const override {
        const int shortSide = size_.width < size_.height ? size_.width : size_.height;
        return static_cast<float>(shortSide) / 360.0f * 132.0f;
    }
    bool handheld() const override { return handheld_; }
    bool playsSound() const override { return static_cast<bool>(sink_); }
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
    bool endFrame(Runtime& rt, double) override {
        if (sink_) pullSound(rt);
        return true;
    }

private:
    void pullSound(Runtime& rt) {
        // Whole device frames, the fraction carried to the next frame.
        owed_ += fixedDelta() * AudioClip::kRate;
        const int n = static_cast<int>(std::floor(owed_));
        owed_ -= n;
        buffer_.assign(2 * static_cast<std::size_t>(n), 0.0f);
        {
            std::lock_guard<std::mutex> l(rt.mixer().lock());
            rt.mixer().render(buffer_.data(), n);
        }
        sink_(buffer_.data(), n);
    }

    common::ScreenSize size_;
    int fps_;
    bool handheld_;
    std::vector<InputEvent> queued_, next_;
    double stallNext_ = 0, stallNow_ = 0;
    SoundSink sink_;
    std::vector<float> buffer_;
    double owed_ = 0;
};

}  // namespace quorest::headless
