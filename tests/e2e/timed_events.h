#pragma once
// Events handed to a live window at their own moments, as the system would
// hand them: a thread queues each SDL event once its moment has come, stamped
// with that moment (SDL_PeepEvents keeps the stamp it is given;
// SDL_PushEvent would put the time of the push on it), while the game's
// thread may be standing still.
//
// Moments are given in game time: the thread maps them to the window's clock
// by the latest frame's pair (the clock reading its delta came from, the game
// time at its end), which the test notes after every frame, and the rate game
// time has run at against that clock: game time follows the sound device,
// and SDL's dummy device plays about 6% fast (it sleeps 10 ms for each
// 10.7 ms buffer), so a press on time is on time for what the device plays,
// as a player's is for what they hear.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "backends/sdl/audio_device.h"
#include "backends/sdl/event_clock.h"
#include "backends/sdl/window_game.h"

namespace quorest::sdl {

class TimedEvents {
public:
    TimedEvents() : thread_([this] { run(); }) {}
    ~TimedEvents() {
        stop_ = true;
        thread_.join();
    }
    TimedEvents(const TimedEvents&) = delete;
    TimedEvents& operator=(const TimedEvents&) = delete;

    // After each frame: its clock reading and the game time it ended at.
    void noteFrame(WindowGame& w) {
        std::lock_guard<std::mutex> l(m_);
        moment_ = w.host().frameMoment();
        gameTime_ = w.runtime().time().now();
        if (!known_) first_ = {moment_, gameTime_};
        // The rate over the run so far, once it spans a second.
        if (moment_ - first_.first > 1) rate_ = (gameTime_ - first_.second) / (moment_ - first_.first);
        known_ = true;
    }
    // Queues `e` when game time `at` comes (in the order given for equal times).
    void at(double gameTime, SDL_Event e) {
        std::lock_guard<std::mutex> l(m_);
        auto pos = std::upper_bound(events_.begin(), events_.end(), gameTime,
                                    [](double t, const auto& q) { return t < q.first; });
        events_.insert(pos, {gameTime, e});
    }
    bool empty() {
        std::lock_guard<std::mutex> l(m_);
        return events_.empty();
    }

private:
    void run() {
        while (!stop_) {
            {
                std::lock_guard<std::mutex> l(m_);
                clock_.sample();
                const double now = AudioDevice::now();
                while (known_ && !events_.empty()) {
                    const double moment = moment_ + (events_.front().first - gameTime_) / rate_;
                    if (moment > now) break;
                    SDL_Event e = events_.front().second;
                    e.common.timestamp = clock_.ticksOf(moment);
                    SDL_PeepEvents(&e, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
                    events_.erase(events_.begin());
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    EventClock clock_;  // its own: the window's is the window thread's
    std::mutex m_;
    std::vector<std::pair<double, SDL_Event>> events_;
    double moment_ = 0, gameTime_ = 0;
    std::pair<double, double> first_;  // the first frame's pair
    double rate_ = 1;                  // game seconds per second of the window's clock
    bool known_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace quorest::sdl
