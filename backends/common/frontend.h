#pragma once
// What a frontend does for the host (docs/frontends.md): the parts that
// differ between the window, the browser and the headless runner. Everything
// else - configuration, store seeding, the first scene, the frame's order,
// the report, record and replay, frame timing - is the host's.
//
// The host calls, per run:
//   screenSize(), handheld(), freshSeed(), storePath(), playsSound()  while it sets up
//   attach(rt)                                     once the runtime exists
//   begin(rt)                                      after the first scene is loaded
// and per frame:
//   takeInput(in)      the frame's events; false ends the run (the player quit)
//   screenSize()       the screen now (a change is recorded), and its dpi()
//   fixedDelta(), or now() and soundPosition()      the frame's delta
//   presenter()        copies the frame at its step 7 (may be null)
//   endFrame(rt, p)    draw, show, wait until the next frame is due; false ends the run
#include <cstdint>
#include <string>

#include "backends/common/host_config.h"
#include "platform/input/pointers.h"
#include "platform/runtime/runtime.h"

namespace quorest::common {

// One frame's input as the frontend took it.
struct FrameInput {
    std::vector<InputEvent> events;
    // When each event happened on the clock now() reads (seconds; negative or
    // missing: not known). A frontend whose frames take real time fills it;
    // the host turns it into each event's place in the frame (InputEvent::at,
    // input_moments.h). Virtual-time runs ignore it, so they repeat.
    std::vector<double> moments;
    bool adClose = false;  // the house-ad card's close control was used
};

struct ScreenSize {
    int width = 1280, height = 720;
    bool operator==(const ScreenSize&) const = default;
};

class Frontend {
public:
    virtual ~Frontend() = default;

    // --- set-up ---------------------------------------------------------------
    // The game's screen in pixels now.
    virtual ScreenSize screenSize() const = 0;
    // The screen's physical density in pixels per inch now (0: not known).
    virtual float dpi() const { return 0; }
    // The device is a phone or tablet (touch first, `handheld`).
    virtual bool handheld() const { return false; }
    // A seed when the configuration gives none: 1 where runs must repeat, else fresh.
    virtual std::uint64_t freshSeed() { return 1; }
    // Where the store lives ("" in memory); by default where the configuration says.
    virtual std::string storePath(const HostConfig& config) const { return config.storePath; }
    // A sound device plays the mixer (it pulls the samples). Without one the
    // mixer's playback advances with the frames.
    virtual bool playsSound() const { return false; }
    // The runtime exists: attach the mixer, read key bindings, make the picture.
    virtual void attach(Runtime&) {}
    // The first scene is loaded: start the sound, note the time.
    virtual void begin(Runtime&) {}

    // --- each frame -----------------------------------------------------------
    // Appends the input gathered since the last frame; false ends the run.
    virtual bool takeInput(FrameInput& in) = 0;
    // > 0: every frame is this many seconds (virtual time, repeatable runs).
    // 0: frames take real time, from now() and the sound clock.
    virtual double fixedDelta() const = 0;
    // Seconds of a steady clock (real-time frontends).
    virtual double now() const { return 0; }
    // The sound device's playback position in seconds at `now`, or negative
    // while no device runs (the wall clock stands in).
    virtual double soundPosition(double /*now*/) { return -1; }
    // Copies what the frame shows at its step 7, under the mixer's lock; null shows nothing.
    virtual Presenter* presenter() { return nullptr; }
    // After the frame, outside the mixer's lock: draw and show it, then wait
    // until the next frame is due, `period` seconds after this one began
    // (0: no wait). False ends the run (a screenshot taken, a frame limit).
    virtual bool endFrame(Runtime& rt, double period) = 0;
};

}  // namespace quorest::common
