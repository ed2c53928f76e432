#pragma once
// A soft limiter for the mixer's stereo sum: loud moments are turned down
// smoothly instead of being cut flat at full scale, and quiet ones pass
// untouched. A gain follower (fast attack, slow release) brings a loud sum
// back to the knee; a smooth curve above the knee catches what the follower
// is too slow for, so no sample ever reaches the ceiling.
namespace quorest {

class Limiter {
public:
    // Linear levels: below `knee` (0.7, about -3 dBFS) nothing changes; the
    // output never reaches `ceiling` (0.89, about -1 dBFS).
    explicit Limiter(float knee = 0.7f, float ceiling = 0.89f, int rate = 48000);

    // Processes `frames` interleaved stereo frames in place.
    void process(float* lr, int frames);
    // The follower's gain after the last frame (1 when nothing is turned down).
    float gain() const { return gain_; }

private:
    float shape(float v) const;
    float knee_, ceiling_;
    float attack_, release_;  // per-frame share of the way to the wanted gain
    float gain_ = 1;
};

}  // namespace quorest
