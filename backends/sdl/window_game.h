#pragma once
// The game in a window: SDL2 picture, sound device, mouse, touch and keyboard,
// frame pacing, screenshots, and recording and replay of a play.
//
// One loop iteration (step): window events become input; the frame's delta is
// taken (from the sound device's clock while it runs, see device_clock.h); the
// runtime runs the frame, copying the picture at its step 7; then, outside the
// mixer's lock, the picture is drawn and shown, and the loop sleeps until the
// frame rate the game asks for is met.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "backends/sdl/audio_device.h"
#include "backends/sdl/device_clock.h"
#include "backends/sdl/input_record.h"
#include "backends/sdl/key_bindings.h"
#include "backends/sdl/picture.h"
#include "platform/runtime/runtime.h"

namespace quorest::sdl {

struct WindowSettings {
    int width = 1280, height = 720;  // window size, or the full desktop with `fullscreen`
    bool fullscreen = false;
    std::vector<std::string> contentRoots;
    std::string storePath;  // "" keeps the store in memory
    std::vector<std::pair<std::string, SettingsStore::Value>> sets;  // written into the store first
    std::optional<std::uint64_t> seed;  // none: taken from the clock (and recorded)
    bool handheld = false;               // force the handheld device class
    std::string scene;                   // first scene by name or file; "" starts the build
    std::string buildFile = "build.json";
    std::string screenshot;              // write this PNG ...
    long long afterSteps = -1;           // ... once this many fixed steps have run, then stop
    std::string record, replay;          // recording files
    int fixedFps = 0;        // > 0: virtual time, 1/fixedFps seconds a frame, no pacing, no sound device
    int audioFrames = 512;   // sound device buffer asked for, frames
    bool audio = true;       // open a sound device
    bool software = false;   // the software renderer
    bool quiet = false;      // no log lines on standard error
    long long maxFrames = -1;  // stop after this many frames (tests, benches)
};

// The window settings the command line asks for.
WindowSettings settingsFrom(const app::Options& o);

class WindowGame {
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

    Runtime& runtime() { return *rt_; }
    Picture& picture() { return *picture_; }
    AudioDevice* audio() { return audio_ && audio_->open() ? audio_.get() : nullptr; }
    SDL_Window* window() { return window_; }
    SDL_Renderer* renderer() { return renderer_; }
    int exitCode() const { return exitCode_; }
    long long frames() const { return frameNo_; }

    // CPU time of the last frame's parts, seconds (this thread only).
    struct FrameTimes {
        double game = 0;     // the runtime's frame, picture copy included
        double draw = 0;     // drawing the copied picture
        double present = 0;  // showing it
        double delta = 0;    // the frame's delta
        bool fromDevice = false;  // the delta came from the sound device's clock
    };
    const FrameTimes& lastFrame() const { return times_; }
    // Called after every frame (benches, tests).
    std::function<void(WindowGame&)> afterFrame;
    // Input for the next frame besides the window's own (benches, tests); recorded like it.
    void queueInput(const InputEvent& e) { queued_.push_back(e); }

private:
    void pollEvents(std::vector<InputEvent>& input, bool& adClose);
    void onKey(const SDL_KeyboardEvent& k, std::vector<InputEvent>& input, bool& adClose);
    Vec2 toScreen(float windowX, float windowY) const;
    int fingerNumber(SDL_FingerID id, bool release);
    void updateScreenSize(int& changedW, int& changedH);
    double nextDelta();
    void pace(double frameStart, double period);
    void applyVsync();

    WindowSettings s_;
    const ComponentRegistry& registry_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<Runtime> rt_;
    std::unique_ptr<Picture> picture_;
    KeyBindings keys_;
    std::optional<record::Recording> replay_;
    std::unique_ptr<record::Writer> recorder_;
    FrameTimer timer_;
    FrameTimes times_;
    std::vector<InputEvent> queued_;
    std::map<SDL_Keycode, std::string> keysDown_;      // key -> object it pressed
    std::map<SDL_FingerID, int> fingers_;              // SDL finger -> our finger number
    std::uint64_t seed_ = 1;
    long long frameNo_ = 0;
    int screenW_ = 0, screenH_ = 0;
    int recordedW_ = 0, recordedH_ = 0;
    int vsyncSet_ = -1;
    bool quit_ = false;
    bool finished_ = false;
    bool screenSaverOff_ = false;
    int exitCode_ = 0;
    double nextDeadline_ = 0;
};

// The entry of `quorest` with the window.
int runWindow(app::Options& options, const ComponentRegistry& registry);

}  // namespace quorest::sdl
