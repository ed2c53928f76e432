#include "platform/time/sequence.h"

#include <algorithm>
#include <utility>

#include "platform/time/time_owner.h"

namespace quorest {

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (h_) h_.destroy();
}

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.waiting = true;
    // Counts from the scheduler's current time, not the planned wake: a 0.04 s wait begun in a
    // pass at 1.01 ends at 1.05.
    p.wakeAt = (p.scheduler ? p.scheduler->now() : 0) + seconds;
}

Sequences::~Sequences() {
    for (auto h : running_) h.destroy();
}

void Sequences::start(TimeOwner* owner, Sequence seq) {
    auto h = seq.release();
    if (!h) return;
    h.promise().scheduler = this;
    h.promise().owner = owner;
    running_.push_back(h);
    resume(h);
}

void Sequences::resume(Sequence::Handle h) {
    h.promise().waiting = false;
    h.resume();
    if (auto error = std::exchange(h.promise().error, nullptr)) std::rethrow_exception(error);
}

void Sequences::runDue(double now) {
    now_ = now;
    // Sequences started during this pass begin at once (in start()); they are
    // checked again on the next pass.
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count && i < running_.size(); ++i) {
        auto h = running_[i];
        if (!h || h.done()) continue;
        auto& p = h.promise();
        if (p.owner && !p.owner->live()) continue;  // inactive owners hold their sequences
        // A sequence wakes at the moment its wait ended, not when this pass
        // came: its next wait counts from there, and every wait that ends by
        // `now` runs in this pass (a slow frame types as many characters as a
        // fast one). A wait of no time yields until the next pass.
        for (int guard = 0; p.waiting && p.wakeAt <= now + 1e-9 && guard < kMaxWakesPerPass; ++guard) {
            const double due = p.wakeAt;
            now_ = std::min(due, now);
            resume(h);
            if (h.done() || p.wakeAt <= due) break;
            if (p.owner && !p.owner->live()) break;
        }
        now_ = now;
    }
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [](Sequence::Handle h) {
                                      if (h.done()) {
                                          h.destroy();
                                          return true;
                                      }
                                      return false;
                                  }),
                   running_.end());
}

void Sequences::dropOwner(const TimeOwner* owner) {
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [owner](Sequence::Handle h) {
                                      if (h.promise().owner == owner) {
                                          h.destroy();
                                          return true;
                                      }
                                      return false;
                                  }),
                   running_.end());
}

}  // namespace quorest
