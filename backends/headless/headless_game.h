#pragma once
// A game run without a window: the null frontend (null_frontend.h) on the
// shared host, with scripted input and a JSON report. Tests use it directly;
// `quorest sim` wraps it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backends/common/host.h"
#include "backends/common/host_config.h"
#include "backends/headless/null_frontend.h"
#include "backends/headless/script.h"
#include "platform/runtime/runtime.h"

namespace quorest::headless {

// The shared configuration (no seed given: 1), and what only a headless run has.
struct SimOptions : common::HostConfig {
    int fps = 60;  // virtual frames a second
    std::vector<ScriptAction> script;
    long long steps = -1;            // stop after this many fixed steps
    std::string untilScene;          // or when this scene becomes active
    std::vector<std::string> watch;  // OBJECT.Component.field
    SoundSink soundSink;             // set: the run plays its sound into it (null_frontend.h)
};

class HeadlessGame {
public:
    // `replay`: a recording to run instead of the script (Host::takeReplay
    // reads it when the options name one and none is given).
    HeadlessGame(const ComponentRegistry& registry, SimOptions options,
                 std::optional<record::Recording> replay = std::nullopt);

    Runtime& runtime() const { return host_->runtime(); }
    common::Host& host() { return *host_; }
    NullFrontend& frontend() { return *front_; }
    // Loads the first scene (build or --scene).
    void start();
    // One virtual frame, with the script's input that is due and any queued
    // input; false once a replay has run all its frames.
    bool frame();
    void runFrames(long long n);
    // Runs frames until `n` more fixed steps have run (or the scene changes, if asked).
    void runSteps(long long n);
    void runSeconds(double s);
    // Runs until the scene is active; false after maxSteps fixed steps without it.
    bool runUntilScene(const std::string& name, long long maxSteps = 100000);
    // Runs as the options say (a replay: all its frames); returns the report.
    // Throws std::runtime_error when the scene to wait for is not in the build.
    nlohmann::ordered_json run();
    // After run(): the scene it was to wait for did not come within its steps.
    bool missedUntilScene() const { return untilSceneMissed_; }
    nlohmann::ordered_json report() const;

    // Input for the next frame, on named objects (centre of what is drawn),
    // or on kAdClose: the close control of the ad card on screen.
    static constexpr const char* kAdClose = "ad-close";
    void fingerDown(int finger, const std::string& object);
    void fingerMove(int finger, const std::string& object);
    void fingerUp(int finger);
    void tap(const std::string& object);  // down now, up next frame
    void click(const std::string& object);
    void mouseMove(const std::string& object);
    void keyDown(const std::string& object);
    void keyUp(const std::string& object);
    // A key that moves the focus; a confirm key on the focused control (up a
    // frame later), or before the focus shows, on `bound` (the key's binding).
    void focusStep(FocusStep step);
    void confirm(const std::string& bound = "");
    std::optional<Vec2> screenPointOf(const std::string& object) const;
    // Input queued from now until the next frame happens this many seconds
    // into that frame (0: at its start); the up of a tap comes one frame later.
    void inputAt(double secondsIntoFrame) { stamp_ = secondsIntoFrame < 0 ? 0 : secondsIntoFrame; }

    // Reads OBJECT.Component.field through the registry; null when unknown.
    nlohmann::ordered_json readField(const std::string& path) const;
    const std::vector<std::string>& scenesVisited() const { return host_->scenesVisited(); }

private:
    void applyScript();
    void queue(InputEvent e);
    Vec2 pointOrWarn(const std::string& object);
    int keyId(const std::string& object);

    SimOptions opt_;
    std::unique_ptr<NullFrontend> front_;
    std::unique_ptr<common::Host> host_;
    std::size_t scriptPos_ = 0;
    bool untilSceneMissed_ = false;
    double clock_ = 0;       // runner seconds since the anchor
    long long frameNo_ = 0;  // frames since the anchor
    double stamp_ = 0;       // seconds into the coming frame of the input queued now
    std::vector<std::string> keyNames_;
};

// Runs a recording headless. `base` gives the content folders, the store path
// (empty: in memory) and the log setting; the recording gives the rest. The
// report is the headless runner's, with "replay": the frames run and, when the
// recording has its end state, whether the replay reached the same one.
nlohmann::ordered_json replayRecording(const ComponentRegistry& registry, SimOptions base,
                                       const record::Recording& recording);

}  // namespace quorest::headless
