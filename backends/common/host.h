#pragma once
// The host: one game run on a frontend. It owns what every frontend shares -
// the runtime built from the configuration, the store seeded from `--set`,
// the first scene, the frame's order around the runtime's frame, frame
// timing from the sound clock, recording and replay, and the report - and
// asks its frontend (frontend.h) only for what differs.
//
// One frame (frame()):
//   1. input from the frontend, or the recording's frame when replaying; a
//      press on an ad card does not reach the game, one on its close control
//      closes it (the overlay items of the draw list say where they are);
//   2. the screen's size (a change is recorded);
//   3. the ad card closed if its control was used (before the frame, as recorded);
//   4. the frame's delta: recorded, fixed, or from the sound clock (device_clock.h);
//   5. the runtime's frame, the frontend's presenter copying the picture at its step 7;
//   6. the frame recorded, the scene change noted;
//   7. the frontend draws, shows and paces (outside the mixer's lock).
#include <memory>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backends/common/device_clock.h"
#include "backends/common/frontend.h"
#include "backends/common/host_config.h"
#include "backends/common/input_moments.h"
#include "backends/common/input_record.h"
#include "platform/runtime/runtime.h"

namespace quorest::common {

class Host {
public:
    // Reads the recording `config.replay` names, if any, and takes the run's
    // start from it (seed, screen, device class, first scene, store); throws
    // std::runtime_error for a bad file. Call it before making the frontend,
    // which may size itself from the configuration.
    static std::optional<record::Recording> takeReplay(HostConfig& config);
    // Takes the run's start from a recording's header.
    static void startFrom(HostConfig& config, const record::Header& header);

    // Builds the runtime and seeds the store. `replay` is what takeReplay gave.
    Host(const ComponentRegistry& registry, HostConfig config, Frontend& frontend,
         std::optional<record::Recording> replay = std::nullopt);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Starts the recording and loads the first scene.
    void start();
    // One frame; false once the run is over (the frontend stopped it, or the replay ran out).
    bool frame();
    // Writes the recording's end state (once); also done by the destructor.
    void finish();
    // The game went to the background: the window was minimised or hidden,
    // the page hidden, or the app lost focus. Every frontend calls it when its
    // platform says so (at any time between frames). The next frame brings it
    // to the game as input, recorded like a key, so a replay pauses on the
    // same frame; in a battle the pause panel opens and the music pauses.
    void focusLost() { focusLost_ = true; }

    Runtime& runtime() { return *rt_; }
    const HostConfig& config() const { return config_; }
    std::uint64_t seed() const { return seed_; }
    bool replaying() const { return replay_.has_value(); }
    // The replay has run all its frames.
    bool replayDone() const { return replay_ && frames_ >= static_cast<long long>(replay_->frames.size()); }
    const std::optional<record::Recording>& replay() const { return replay_; }
    long long frames() const { return frames_; }
    const std::vector<std::string>& scenesVisited() const { return visited_; }

    // The last frame: its delta, whether the sound clock gave it, and the CPU
    // seconds the runtime's frame took (this thread, picture copy included;
    // measured only when asked, as reading the thread's clock is a system call).
    void timeFrames(bool on) { timeFrames_ = on; }
    double lastDelta() const { return lastDelta_; }
    bool deltaFromDevice() const { return fromDevice_; }
    double lastRunSeconds() const { return runSeconds_; }
    // The frontend's clock (now()) when the last frame's delta was read: the
    // moment the game time at that frame's end stands for (real-time frames).
    double frameMoment() const { return moments_.frameNow(); }

    // An overlay that takes presses (an ad card) covers the game now.
    bool overlayCovers() const;

    // The report (snapshot.h) with these fields watched.
    nlohmann::ordered_json report(const std::vector<std::string>& watch = {});
    // The state a recording ends with and a replay must reach.
    nlohmann::ordered_json endState();

private:
    double frameDelta(const record::Frame* recorded);
    double nextPeriod() const;
    void routeToOverlay(FrameInput& in);
    void placeInput(FrameInput& in, double delta);
    std::vector<DrawItem> overlay() const;

    HostConfig config_;
    Frontend& frontend_;
    std::optional<record::Recording> replay_;
    std::unique_ptr<Runtime> rt_;
    std::unique_ptr<record::Writer> recorder_;
    FrameTimer timer_;
    InputMoments moments_;
    double frameNow_ = -1;  // the frontend's clock at the last delta (negative: virtual time)
    std::uint64_t seed_ = 1;
    ScreenSize screen_;
    long long frames_ = 0;
    int sceneChanges_ = 0;
    std::vector<std::string> visited_;
    std::vector<int> coveredFingers_;  // fingers that went down on an ad card
    double lastDelta_ = 0, runSeconds_ = 0;
    bool fromDevice_ = false;
    bool timeFrames_ = false;
    bool finished_ = false;
    bool focusLost_ = false;
};

}  // namespace quorest::common
