#pragma once
// A game run without a window: fixed virtual frame rate, scripted input, a
// JSON report. Tests use it directly; `quorest sim` wraps it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backends/headless/script.h"
#include "platform/runtime/runtime.h"

namespace quorest::headless {

struct SimOptions {
    std::vector<std::string> contentRoots;
    std::string storePath;  // "" keeps the store in memory
    // Keys written into the store before the run.
    std::vector<std::pair<std::string, SettingsStore::Value>> sets;
    std::uint64_t seed = 1;
    int width = 1280, height = 720;
    bool handheld = false;
    int fps = 60;
    std::string scene;                    // a scene of the build by name, or a scene file; "" starts the build
    std::string buildFile = "build.json";
    std::vector<ScriptAction> script;
    long long steps = -1;                 // stop after this many fixed steps
    std::string untilScene;               // or when this scene becomes active
    std::vector<std::string> watch;       // OBJECT.Component.field
    bool quiet = false;                   // no log lines on standard error
};

class HeadlessGame {
public:
    HeadlessGame(const ComponentRegistry& registry, SimOptions options);

    Runtime& runtime() { return *rt_; }
    // Loads the first scene (build or --scene).
    void start();
    // One virtual frame, with the script's input that is due and any queued input.
    void frame();
    void runFrames(long long n);
    // Runs frames until `n` more fixed steps have run (or the scene changes, if asked).
    void runSteps(long long n);
    void runSeconds(double s);
    // Runs until the scene is active; false after maxSteps fixed steps without it.
    bool runUntilScene(const std::string& name, long long maxSteps = 100000);
    // Runs as the options say; returns the report.
    nlohmann::ordered_json run();
    nlohmann::ordered_json report() const;

    // Input for the next frame, on named objects (centre of what is drawn).
    void fingerDown(int finger, const std::string& object);
    void fingerMove(int finger, const std::string& object);
    void fingerUp(int finger);
    void tap(const std::string& object);  // down now, up next frame
    void click(const std::string& object);
    void mouseMove(const std::string& object);
    void keyDown(const std::string& object);
    void keyUp(const std::string& object);
    std::optional<Vec2> screenPointOf(const std::string& object) const;

    // Reads OBJECT.Component.field through the registry; null when unknown.
    nlohmann::ordered_json readField(const std::string& path) const;
    const std::vector<std::string>& scenesVisited() const { return visited_; }

private:
    void applyScript();
    Vec2 pointOrWarn(const std::string& object);
    int keyId(const std::string& object);

    SimOptions opt_;
    const ComponentRegistry& registry_;
    std::unique_ptr<Runtime> rt_;
    std::vector<InputEvent> queued_;
    std::vector<InputEvent> nextFrame_;
    std::size_t scriptPos_ = 0;
    double clock_ = 0;        // runner seconds since the anchor
    long long frameNo_ = 0;   // frames since the anchor
    int lastSceneChanges_ = 0;
    std::vector<std::string> visited_;
    std::vector<std::string> keyNames_;
};

}  // namespace quorest::headless
