#pragma once
// Test components that record the callbacks they receive, for the platform tests.
#include <functional>
#include <string>
#include <vector>

#include "backends/headless/headless_game.h"
#include "platform/loader/registry.h"

namespace quorest::test {

// Every callback, as "<object>:<event>" lines, in the order they came.
std::vector<std::string>& journal();

struct Recorder : Behaviour {
    int value = 0;      // a scene-settable number, also readable with --watch
    std::string label;  // a scene-settable text
    int fixedSteps = 0, frames = 0, timerCalls = 0, sequenceSteps = 0;
    bool requestLoadInFixedStep = false;
    int loadIndex = -1;
    std::vector<std::string> contacts;  // "enter:<tag>", "stay:<tag>", "exit:<tag>"
    // Run after the callback is noted: tests make calls from inside the frame.
    std::function<void()> onSetUp, onFixedStep, onFrame, onContactExit, onPointerDown;
    // One timer call `seconds` after the moment of what runs now (a step, a press).
    void callAfter(double seconds, std::function<void()> fn) { repeat(seconds, 0, std::move(fn)); }

    void created() override;
    void setUp() override;
    void fixedStep() override;
    void frame() override;
    void contactEnter(SceneObject& o) override;
    void contactStay(SceneObject& o) override;
    void contactExit(SceneObject& o) override;
    void pointerEnter(const PointerEvent&) override;
    void pointerLeave(const PointerEvent&) override;
    void pointerDown(const PointerEvent&) override;
    void pointerUp(const PointerEvent&) override;
    void pointerClick(const PointerEvent&) override;
    void screenChanged() override;
};

// The same recorder, registered with an earlier set-up rank.
struct EarlyRecorder : Recorder {};

// Starts a repeating timer and a timed sequence at set-up.
struct Ticker : Behaviour {
    double first = 1, period = 0.5, wait = 0.25;
    int timerCalls = 0, sequenceSteps = 0;
    std::vector<long long> callSteps;  // the fixed steps run by each timer call
    void setUp() override;
    Sequence run();
};

// Looks up an object by a scene-given name at set-up.
struct Seeker : Behaviour {
    std::string target;
    void setUp() override { find(target); }
};

const ComponentRegistry& platformRegistry();
headless::SimOptions platformOptions();
std::unique_ptr<headless::HeadlessGame> startFixture(const std::string& file,
                                                     headless::SimOptions o = platformOptions());

}  // namespace quorest::test
