/*
 * Keeps decoded samples of a long sound in two places: a head with its opening frames, and a ring
 * with a moving window of later ones. Decoded blocks go through put, which fills the head first,
 * sends the rest to the ring and then moves the window's bounds.
 */
#include "platform/audio/sample_stream.h"

#include <algorithm>

namespace quorest {

namespace {
// Doubles from 1, so 3000 gives 4096; the ring's index mask needs such a size.
long long powerOfTwoAtLeast(long long n) {
    long long p = 1;
    while (p < n) p <<= 1;
    return p;
}
}  // namespace

SampleStream::SampleStream(long long frames, int channels, long long headFrames, long long ringFrames)
    : frames_(std::max(0LL, frames)),
      channels_(std::clamp(channels, 1, 2)),
      head_(static_cast<std::size_t>(std::clamp(headFrames, 0LL, frames_)) * static_cast<std::size_t>(channels_)),
      ringFrames_(powerOfTwoAtLeast(std::max(1LL, ringFrames))),
      ringMask_(static_cast<std::size_t>(ringFrames_) * static_cast<std::size_t>(channels_) - 1) {
    // channels_ is 1 or 2, so a ring of 2^k frames holds 2^k or 2^(k+1) samples
    // and the mask keeps a frame's samples together.
    ring_.resize(ringMask_ + 1);
}

void SampleStream::setHeadFilled(long long frames) { headFilled_ = std::clamp(frames, 0LL, headFrames()); }

void SampleStream::setHeld(long long from, long long to) {
    to = std::clamp(to, 0LL, frames_);
    // The window spans at most one ring's length, as older frames have been overwritten.
    from = std::clamp(from, std::max(0LL, to - ringFrames_), to);
    from_ = from;
    to_ = to;
}

void SampleStream::put(long long at, const std::int16_t* samples, long long count) {
    if (at < 0 || count <= 0) return;
    count = std::min(count, frames_ - at);
    const auto ch = static_cast<std::size_t>(channels_);
    long long done = 0;
    // The head's part.
    for (; done < count && at + done < headFrames(); ++done)
        std::copy_n(samples + static_cast<std::size_t>(done) * ch, ch,
                    head_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(at + done) * ch));
    // Grows only when the block touches what is filled, so a gap never counts as filled.
    if (at + done > headFilled_ && at <= headFilled_) headFilled_ = at + done;
    if (done == count) return;
    const long long first = at + done;
    for (long long f = first; f < at + count; ++f)
        std::copy_n(samples + static_cast<std::size_t>(f - at) * ch, ch,
                    ring_.begin() + static_cast<std::ptrdiff_t>(slot(f)));
    // A block that joins the window extends it: 8 ring frames holding 10 to 18, given 3 more, hold
    // 13 to 21. After a jump the window starts afresh.
    if (first == to_ && to_ > from_) setHeld(from_, at + count);
    else setHeld(first, at + count);
}

}  // namespace quorest
