#include "platform/time/timers.h"

#include <algorithm>

#include "platform/time/time_owner.h"

namespace quorest {

void Timers::start(TimeOwner* owner, double now, double first, double period, std::function<void()> fn) {
    auto e = std::make_unique<Entry>();
    e->owner = owner;
    e->next = now + first;
    e->period = period > 0 ? period : 0;
    e->fn = std::move(fn);
    timers_.push_back(std::move(e));
}

void Timers::runDue(double now, const std::function<void(double)>& atDue) {
    // Timers started by a callback join the list but wait for the next pass.
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count && i < timers_.size(); ++i) {
        Entry* e = timers_[i].get();
        // A timer whose owner is inactive keeps its schedule without calling.
        int guard = 0;
        while (!e->dead && e->next <= now + 1e-9 && guard++ < 64) {
            // The next call stays on the grid: add the period to the planned time.
            const double due = e->next;
            e->next += e->period > 0 ? e->period : 1e30;
            if (e->owner && !e->owner->live()) continue;
            if (atDue) atDue(due < now ? due : now);
            e->fn();
        }
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](auto& e) { return e->dead; }), timers_.end());
}

void Timers::dropOwner(const TimeOwner* owner) {
    for (auto& e : timers_)
        if (e->owner == owner) {
            e->dead = true;
            e->owner = nullptr;
            e->fn = nullptr;
        }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](auto& e) { return e->dead; }), timers_.end());
}

}  // namespace quorest
