#pragma once
// The game in a browser page: the runtime driven by the page's animation
// frames, the picture on its canvas, pointer events and keys as input, our
// mixer feeding Web Audio, and the store kept in the browser's storage.
//
// One step: the page's queued input becomes the runtime's input events; the
// screen takes the canvas's size; the frame's delta comes from the audio clock
// while sound runs (device_clock.h, as in the window), else from the page's
// clock; the runtime runs the frame and draws it at its step 7; the mixer then
// tops up what the page's audio thread has queued; a save is copied to the
// browser's storage.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/device_clock.h"
#include "backends/web/canvas_picture.h"
#include "backends/web/key_names.h"
#include "platform/runtime/runtime.h"

namespace quorest::web {

struct WebSettings {
    std::vector<std::string> contentRoots{"/content", "/generated"};
    std::string storePath = "/store/settings";
    std::vector<std::pair<std::string, SettingsStore::Value>> sets;  // written into the store first
    std::uint64_t seed = 0;   // 0: from the clock
    bool handheld = false;    // force the handheld device class
    std::string scene;        // first scene by name; "" starts the build
    std::string buildFile = "build.json";
};

// Reads the page's arguments: --handheld, --seed N, --scene NAME, --set int:K=V,
// --set float:K=V. Throws std::runtime_error on a bad one.
WebSettings settingsFromArgs(const std::vector<std::string>& args);

class WebGame {
public:
    WebGame(const ComponentRegistry& registry, WebSettings settings);

    void start();
    // One frame of `delta` seconds (negative: take it from the clocks).
    void step(double delta = -1);

    Runtime& runtime() { return *rt_; }
    CanvasPicture& picture() { return picture_; }
    // The game's state as JSON (tests): scene, frames, fixed steps, game time,
    // store, labels, sound.
    std::string stateJson() const;
    // Where an object is drawn on the canvas (its centre), for tests; false when it is not.
    bool pointOf(const std::string& name, float& x, float& y) const;
    double lastScriptMs() const { return lastScriptMs_; }

private:
    void takeInput(std::vector<InputEvent>& input);
    int fingerNumber(int pageId, bool release);
    double nextDelta();
    void pumpAudio(double delta);
    void persistStore();

    WebSettings s_;
    const ComponentRegistry& registry_;
    std::unique_ptr<Runtime> rt_;
    CanvasPicture picture_;
    WebKeyBindings keys_;
    std::vector<std::string> keyNames_;
    std::map<int, std::string> keysDown_;  // key number -> object it pressed
    std::map<int, int> fingers_;           // page pointer id -> finger number
    sdl::FrameTimer timer_;
    std::vector<float> audio_;
    long long frameNo_ = 0;
    int savesPersisted_ = -1;
    int audioState_ = 0;
    double lastScriptMs_ = 0;
};

}  // namespace quorest::web
