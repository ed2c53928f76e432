#pragma once
// The 16-bit samples of a long clip that arrive while it plays, for a
// frontend that keeps its songs compressed (the web page decodes them as they
// play). It holds the clip's first seconds whole, so every start from the
// top finds them at once, and a ring of the frames around the place played,
// which the frontend's feeder fills ahead of the mixer. A frame the mixer
// reads that is not here reads as silence, and is counted.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorest {

class SampleStream {
public:
    // 1 or 2 channels; `ringFrames` is rounded up to a power of two.
    SampleStream(long long frames, int channels, long long headFrames, long long ringFrames);

    long long frames() const { return frames_; }
    int channels() const { return channels_; }
    std::size_t sampleCount() const { return static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_); }

    // Sample i (interleaved); 0 when its frame is not here.
    std::int16_t operator[](std::size_t i) const {
        const auto frame = static_cast<long long>(i >> (channels_ - 1));  // 1 or 2 channels
        if (frame < headFilled_) return head_[i];
        if (frame >= from_ && frame < to_) return ring_[i & ringMask_];
        ++missed_;
        return 0;
    }

    // The head: frames [0, headFrames()), filled by the feeder up to headFilled().
    long long headFrames() const { return static_cast<long long>(head_.size()) / channels_; }
    std::int16_t* headData() { return head_.data(); }
    void setHeadFilled(long long frames);
    long long headFilled() const { return headFilled_; }

    // The ring: frame f lives at samples [slot(f), slot(f) + channels).
    long long ringFrames() const { return ringFrames_; }
    std::int16_t* ringData() { return ring_.data(); }
    std::size_t slot(long long frame) const {
        return (static_cast<std::size_t>(frame) * static_cast<std::size_t>(channels_)) & ringMask_;
    }
    // Frames [from, to) are in the ring (at most ringFrames of them).
    void setHeld(long long from, long long to);
    long long heldFrom() const { return from_; }
    long long heldTo() const { return to_; }
    // Writes `count` frames at frame `at` (into the head and the ring), and
    // holds them: the ring's part must follow what it holds (or start it anew).
    void put(long long at, const std::int16_t* samples, long long count);

    // Samples read that were not here (silence played instead).
    long long missed() const { return missed_; }

private:
    long long frames_;
    int channels_;
    std::vector<std::int16_t> head_;
    std::vector<std::int16_t> ring_;
    long long ringFrames_;
    std::size_t ringMask_;
    long long headFilled_ = 0;
    long long from_ = 0, to_ = 0;
    mutable long long missed_ = 0;
};

}  // namespace quorest
