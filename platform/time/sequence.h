#pragma once
// Timed sequences: C++20 coroutines that wait in scaled game time.
//
//   Sequence reveal() {
//       for (int i = 0; i < n; ++i) { ...; co_await waitSeconds(0.04); }
//   }
//   start(reveal());   // from a behaviour: runs at once up to the first wait
#include "platform/time/coroutine.h"
#include <exception>
#include <memory>
#include <vector>

namespace quorest {

class TimeOwner;
class Sequences;

class Sequence {
public:
    struct promise_type {
        Sequences* scheduler = nullptr;
        TimeOwner* owner = nullptr;
        double wakeAt = 0;
        bool waiting = false;
        Sequence get_return_object() { return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // A fault inside the sequence ends it and is thrown again to whoever
        // resumed it (start() in a set-up, or the frame loop), as one from
        // set-up would be.
        void unhandled_exception() { error = std::current_exception(); }
        std::exception_ptr error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    ~Sequence();

    Handle release() {
        auto h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_;
};

// Awaitable: resume after `seconds` of scaled game time.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
inline WaitSeconds waitSeconds(double s) { return WaitSeconds{s}; }

class Sequences {
public:
    ~Sequences();
    // Starts a sequence owned by `owner`: runs it now until its first wait.
    void start(TimeOwner* owner, Sequence seq);
    // Resumes every sequence whose wait has ended by game time `now`, each at
    // the moment its wait ended (now() reads that moment meanwhile), as often
    // as its waits end by `now`.
    void runDue(double now);
    void dropOwner(const TimeOwner* owner);
    // The game time of what runs now: waits started now count from it.
    double now() const { return now_; }
    void setNow(double now) { now_ = now; }
    std::size_t size() const { return running_.size(); }

private:
    void resume(Sequence::Handle h);
    static constexpr int kMaxWakesPerPass = 100000;
    std::vector<Sequence::Handle> running_;
    double now_ = 0;
};

}  // namespace quorest
