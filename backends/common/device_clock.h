#pragma once
// The sound device's playback position as a clock, and the frame deltas taken
// from it. No platform library here, so tests can drive it with a simulated
// device, and every frontend with a sound clock (the window, the browser)
// shares it.
//
// The device thread reports each buffer it is handed (its frames, and the
// performance-counter time of the callback). The position at a callback is
// everything handed before that buffer; between callbacks it runs on with the
// performance counter, but never past the end of the buffer being played and
// never backwards. Game time built from this clock cannot drift from the
// music, which the same buffers carry.
#include <algorithm>
#include <mutex>

namespace quorest::common {

class DeviceClock {
public:
    explicit DeviceClock(int rate = 48000) : rate_(rate) {}

    // Device thread: a buffer of `frames` was handed to the device at time `now` (seconds).
    void handed(long long frames, double now) {
        std::lock_guard<std::mutex> l(m_);
        before_ = total_;
        total_ += frames;
        stamp_ = now;
        ++callbacks_;
    }

    // Position in seconds at time `now`: frames before the buffer now playing,
    // plus the time since its callback, capped at the end of that buffer.
    double position(double now) {
        std::lock_guard<std::mutex> l(m_);
        if (callbacks_ == 0) return last_;
        const double start = static_cast<double>(before_) / rate_;
        const double end = static_cast<double>(total_) / rate_;
        const double p = std::clamp(start + (now - stamp_), start, end);
        last_ = std::max(last_, p);
        return last_;
    }

    // The device is running: it has called back, the last time within `stall` seconds.
    bool running(double now, double stall = 0.25) const {
        std::lock_guard<std::mutex> l(m_);
        return callbacks_ > 0 && now - stamp_ <= stall;
    }

    long long framesHanded() const {
        std::lock_guard<std::mutex> l(m_);
        return total_;
    }
    long long callbacks() const {
        std::lock_guard<std::mutex> l(m_);
        return callbacks_;
    }
    int rate() const { return rate_; }

private:
    mutable std::mutex m_;
    int rate_;
    long long before_ = 0, total_ = 0, callbacks_ = 0;
    double stamp_ = 0;
    double last_ = 0;
};

// Frame deltas. While the device runs, the frames' clock is the device's
// position (plus a fixed offset taken when the device starts), so the sum of
// the deltas is the device's advance. When the device does not run - no
// device, or no callback for a while - the wall clock stands in (capped, so a
// stall of the whole program does not fast-forward the game). When the device
// comes back after the wall clock ran ahead of it, the frames wait for it
// (zero deltas) if it is a short way behind, and take it as it is (a new
// offset) if it is far behind: a frozen game is worse than a late song.
class FrameTimer {
public:
    static constexpr double kMaxWallDelta = 0.25;
    static constexpr double kMaxWait = 0.1;  // the most the game waits for the device, seconds

    // `device` is the device position (seconds) when the device runs, or a negative number.
    double next(double wall, double device) {
        double d = 0;
        if (first_) {
            first_ = false;
        } else if (device >= 0) {
            if (!anchored_) {
                offset_ = clock_ - device;  // the device starts (or comes back): from here on
                anchored_ = true;
            }
            const double target = device + offset_;
            if (clock_ - target > kMaxWait) offset_ = clock_ - device;  // far behind: taken as it is
            d = std::max(0.0, device + offset_ - clock_);
            fromDevice_ = true;
        } else {
            d = std::clamp(wall - lastWall_, 0.0, kMaxWallDelta);
            fromDevice_ = false;
        }
        lastWall_ = wall;
        clock_ += d;
        return d;
    }
    bool fromDevice() const { return fromDevice_; }
    // The sum of the deltas given.
    double clock() const { return clock_; }

private:
    bool first_ = true;
    bool fromDevice_ = false;
    bool anchored_ = false;
    double lastWall_ = 0;
    double clock_ = 0, offset_ = 0;
};

}  // namespace quorest::common
