#pragma once
// The game in a window: the window frontend on the shared host
// (backends/common/host.h). It gives the host SDL2's picture, sound device,
// mouse, touch and keyboard, frame pacing and screenshots; the host runs the
// frame, its timing from the sound device's clock, recording and replay.
//
// One loop iteration (step): window events become input; the host takes the
// frame's delta (from the sound device's clock while it runs) and runs the
// frame, the picture copied at its step 7; then, outside the mixer's lock, the
// picture is drawn and shown, and the loop sleeps until the frame rate the
// game asks for is met.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/common/frontend.h"
#include "backends/common/host.h"
#include "backends/common/host_config.h"
#include "backends/common/key_router.h"
#include "backends/common/pad_stick.h"
#include "backends/sdl/audio_device.h"
#include "backends/sdl/event_clock.h"
#include "backends/sdl/key_bindings.h"
#include "backends/sdl/picture.h"
#include "platform/runtime/runtime.h"

namespace quorest::sdl {

// The shared configuration (width and height: the window's size; no seed
// given: one from the clock, recorded), and what only the window has.
struct WindowSettings : common::HostConfig {
    bool fullscreen = false;    // the full desktop instead of width x height
    std::string screenshot;     // write this PNG ...
    long long afterSteps = -1;  // ... once this many fixed steps have run, then stop
    int fixedFps = 0;           // > 0: virtual time, 1/fixedFps seconds a frame, no pacing, no sound device
    int audioFrames = 512;      // sound device buffer asked for, frames
    bool audio = true;          // open a sound device
    bool software = false;      // the software renderer
    long long maxFrames = -1;   // stop after this many frames (tests, benches)
};

class WindowGame : public common::Frontend {
public:
    // Opens the window, the renderer and the sound device; throws
    // std::runtime_error with a message when there is no window to be had.
    WindowGame(const ComponentRegistry& registry, WindowSettings settings);
    ~WindowGame();
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;

    // Loads the first scene.
    void start();
    // One frame; false once the game is over (window closed, screenshot
    // written, replay finished, frame limit reached).
    bool step();
    // start(), then step() until over; the process exit code.
    int run();
    // Writes the recording's end state (once); done by run() and the destructor.
    void finish();

    Runtime& runtime() { return host_->runtime(); }
    common::Host& host() { return *host_; }
    Picture& picture() { return *picture_; }
    AudioDevice* audio() { return audio_ && audio_->open() ? audio_.get() : nullptr; }
    SDL_Window* window() { return window_; }
    SDL_Renderer* renderer() { return renderer_; }
    int exitCode() const { return exitCode_; }
    long long frames() const { return host_->frames(); }

    // CPU time of the last frame's parts, seconds (this thread only).
    struct FrameTimes {
        double game = 0;          // the runtime's frame, picture copy included
        double draw = 0;          // drawing the copied picture
        double present = 0;       // showing it
        double delta = 0;         // the frame's delta
        bool fromDevice = false;  // the delta came from the sound device's clock
    };
    const FrameTimes& lastFrame() const { return times_; }
    // Called after every frame (benches, tests).
    std::function<void(WindowGame&)> afterFrame;
    // Input for the next frame besides the window's own (benches, tests); recorded like it.
    void queueInput(const InputEvent& e) { queued_.push_back(e); }
    // Turns SDL's event stamps into moments on now()'s clock (tests stamp with it).
    const EventClock& eventClock() const { return eventClock_; }

    // The frontend's side of the host (backends/common/frontend.h).
    common::ScreenSize screenSize() const override;
    bool handheld() const override;
    float dpi() const override;
    std::uint64_t freshSeed() override;
    bool playsSound() const override { return audio_ && audio_->open(); }
    void attach(Runtime& rt) override;
    void begin(Runtime& rt) override;
    bool takeInput(common::FrameInput& in) override;
    double fixedDelta() const override { return s_.fixedFps > 0 ? 1.0 / s_.fixedFps : 0.0; }
    double now() const override { return AudioDevice::now(); }
    double soundPosition(double now) override;
    Presenter* presenter() override { return picture_.get(); }
    bool endFrame(Runtime& rt, double period) override;

private:
    void pollEvents(common::FrameInput& in);
    void handleEvent(const SDL_Event& e, std::vector<InputEvent>& input, bool& adClose);
    void onKey(const SDL_KeyboardEvent& k, std::vector<InputEvent>& input, bool& adClose);
    void onPadButton(const SDL_ControllerButtonEvent& b, std::vector<InputEvent>& input, bool& adClose);
    // The left stick, as the d-pad: each axis's lean holds its direction.
    void onPadAxis(const SDL_ControllerAxisEvent& a, std::vector<InputEvent>& input);
    void routeDown(const std::string& name, int id, bool shift, std::vector<InputEvent>& input);
    Vec2 toScreen(float windowX, float windowY) const;
    int fingerNumber(SDL_FingerID id, bool release);
    void fitPicture(Runtime& rt);
    void pace(double period);
    void applyVsync();

    WindowSettings s_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<Picture> picture_;
    std::unique_ptr<common::Host> host_;  // after the window, the device and the picture it uses
    KeyBindings keys_;
    EventClock eventClock_;
    FrameTimes times_;
    std::vector<InputEvent> queued_;
    common::KeyRouter router_;                                   // keys and pad buttons into the game's input
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;  // open game controllers
    std::map<int, common::StickAxis> sticks_;                    // each pad's stick axes, by their first key number
    std::map<SDL_FingerID, int> fingers_;                        // SDL finger -> our finger number
    long long frameNo_ = 0;
    double frameStart_ = 0;  // thread CPU when the frame's drawing began
    int vsyncSet_ = -1;
    bool quit_ = false;
    bool screenSaverOff_ = false;
    int exitCode_ = 0;
    double nextDeadline_ = 0;
};

// The entry of `quorest` with the window: runs the game; the process exit code.
int runWindow(WindowSettings settings, const ComponentRegistry& registry);

}  // namespace quorest::sdl
