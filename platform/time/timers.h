#pragma once
// Repeating timers in scaled game time. A timer belongs to its owner (a
// behaviour, time_owner.h) and ends with it. Timers keep their leftover time, so a 0.67 s period stays on its grid.
#include <functional>
#include <memory>
#include <vector>

namespace quorest {

class TimeOwner;

class Timers {
public:
    // First call `first` seconds after now, then every `period` seconds.
    void start(TimeOwner* owner, double now, double first, double period, std::function<void()> fn);
    // Runs every timer that is due at game time `now`, in start order.
    // Callbacks of owners that are gone or inactive are skipped (inactive ones keep their schedule).
    // `atDue`, when given, is told the game time each call was due at, just
    // before it (so what the call starts counts from its moment).
    void runDue(double now, const std::function<void(double)>& atDue = {});
    void dropOwner(const TimeOwner* owner);
    std::size_t size() const { return timers_.size(); }

private:
    struct Entry {
        TimeOwner* owner;
        double next;
        double period;
        std::function<void()> fn;
        bool dead = false;
    };
    std::vector<std::unique_ptr<Entry>> timers_;
};

}  // namespace quorest
