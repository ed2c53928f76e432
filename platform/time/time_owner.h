#pragma once
// What owns repeating timers and timed sequences (a behaviour): they end with
// it, and while it is not live they wait, keeping their schedule.
namespace quorest {

class TimeOwner {
public:
    // Called back now: active in its scene and not removed.
    virtual bool live() const = 0;

protected:
    ~TimeOwner() = default;
};

}  // namespace quorest
