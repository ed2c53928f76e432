/*
 * Drives a common::Host through a NullFrontend, with a script standing in for the player. Each
 * frame first turns the script actions that are due into queued input events, then runs the host's
 * frame, then advances the script's clock and frame count. Pointer actions name objects, which are
 * turned into screen points from the draw list at the moment they are queued. The other run
 * methods are loops around frame(), and start() comes before them. Loops that wait for fixed steps
 * or a scene also limit their frames, since a paused game runs no steps.
 */
#include "backends/headless/headless_game.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <fstream>
#include <sstream>

#include "backends/common/snapshot.h"
#include "platform/loader/registry.h"
#include "platform/loader/scene_loader.h"
#include "platform/view/draw_list.h"
#include "platform/view/parts.h"

namespace quorest::headless {

using json = nlohmann::ordered_json;

namespace {

// Step counts from the command line go up to the limit of long long: sums and
// products of them stop there instead of wrapping.
long long saturatingAdd(long long a, long long b) {
    // A sum overflows only when both numbers have the same sign, so the sign of b tells which
    // limit was passed.
    long long r = 0;
    return __builtin_add_overflow(a, b, &r) ? (b > 0 ? LLONG_MAX : LLONG_MIN) : r;
}
long long saturatingMul(long long a, long long b) {
    // A product with zero never overflows, so comparing the two signs is enough to pick the limit.
    long long r = 0;
    return __builtin_mul_overflow(a, b, &r) ? ((a > 0) == (b > 0) ? LLONG_MAX : LLONG_MIN) : r;
}

}  // namespace

HeadlessGame::HeadlessGame(const ComponentRegistry& registry, SimOptions options,
                           std::optional<record::Recording> replay)
    : opt_(std::move(options)) {
    // Both calls take opt_, so they come before the frontend is built from its size and rate. The
    // frontend in turn has to exist before the host, which is handed it.
    if (replay) common::Host::startFrom(opt_, replay->header);
    else replay = common::Host::takeReplay(opt_);
    front_ = std::make_unique<NullFrontend>(opt_.width, opt_.height, opt_.fps, opt_.handheld);
    if (opt_.soundSink) front_->setSoundSink(opt_.soundSink);
    host_ = std::make_unique<common::Host>(registry, opt_, *front_, std::move(replay));
}

void HeadlessGame::start() { host_->start(); }

// The number is the name's place in keyNames_: the first object gets 0, the next 1. Names are only
// appended, so a key's up carries the same id as its down.
int HeadlessGame::keyId(const std::string& object) {
    auto it = std::find(keyNames_.begin(), keyNames_.end(), object);
    if (it != keyNames_.end()) return static_cast<int>(it - keyNames_.begin());
    keyNames_.push_back(object);
    return static_cast<int>(keyNames_.size() - 1);
}

std::optional<Vec2> HeadlessGame::screenPointOf(const std::string& object) const {
    // "ad-close" is the close control of the ad card on screen, if one is up.
    const bool adClose = object == kAdClose;
    const SceneObject* o = adClose ? nullptr : runtime().scene().find(object);
    if (!o && !adClose) return std::nullopt;
    std::vector<DrawItem> list;
    runtime().drawList(list);
    // Searched from the end, so an object with several items gives the point of its last one. The
    // early return above matters: a null `o` would match an item whose object is null.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (adClose ? it->overlay == DrawItem::Overlay::Close : it->object == o) return Vec2{it->cx, it->cy};
    return std::nullopt;
}

// A miss is logged and the event still goes out with the corner point, so the script keeps its
// course instead of stopping.
Vec2 HeadlessGame::pointOrWarn(const std::string& object) {
    if (auto p = screenPointOf(object)) return *p;
    runtime().log().warning("script: \"" + object + "\" is not on screen in scene " + runtime().scene().name() +
                            "; the pointer goes to a corner");
    return Vec2{-1, -1};
}

// Stamps the event with its moment inside the coming frame: 0 but for actions that fall within a
// stall. Events given to queueNext directly do not get this stamp.
void HeadlessGame::queue(InputEvent e) {
    e.at = stamp_;
    front_->queue(e);
}

void HeadlessGame::fingerDown(int f, const std::string& object) {
    queue({InputEvent::FingerDown, f, pointOrWarn(object), ""});
}
void HeadlessGame::fingerMove(int f, const std::string& object) {
    queue({InputEvent::FingerMove, f, pointOrWarn(object), ""});
}
void HeadlessGame::fingerUp(int f) {
    Vec2 p{-1, -1};
    queue({InputEvent::FingerUp, f, p, ""});
}
// The point is looked up once, so press and release share it even if the object moves in between.
// Finger 9 is the tap's own number, which a script's Down can also use, so a held finger 9 would
// clash with a tap.
void HeadlessGame::tap(const std::string& object) {
    const Vec2 p = pointOrWarn(object);
    queue({InputEvent::FingerDown, 9, p, ""});
    front_->queueNext({InputEvent::FingerUp, 9, p, ""});
}
void HeadlessGame::click(const std::string& object) {
    const Vec2 p = pointOrWarn(object);
    queue({InputEvent::MouseDown, -1, p, ""});
    front_->queueNext({InputEvent::MouseUp, -1, p, ""});
}
void HeadlessGame::mouseMove(const std::string& object) { queue({InputEvent::MouseMove, -1, pointOrWarn(object), ""}); }
void HeadlessGame::keyDown(const std::string& object) { queue({InputEvent::ObjectDown, keyId(object), {}, object}); }
void HeadlessGame::keyUp(const std::string& object) { queue({InputEvent::ObjectUp, keyId(object), {}, object}); }

void HeadlessGame::focusStep(FocusStep step) {
    InputEvent e{InputEvent::FocusMove, 0, {}, ""};
    e.step = step;
    queue(e);
}
void HeadlessGame::confirm(const std::string& bound) {
    const int id = 999;  // the confirm key's number, apart from the object keys' (which count from 0)
    queue({InputEvent::FocusDown, id, {}, bound});
    front_->queueNext({InputEvent::FocusUp, id, {}, ""});
}

void HeadlessGame::applyScript() {
    // Applies actions strictly in order and returns at the first one not yet due, so a late action
    // holds back those behind it even when their own time has passed. Several can go into one
    // frame.
    while (scriptPos_ < opt_.script.size()) {
        const ScriptAction& a = opt_.script[scriptPos_];
        if (a.kind == ScriptAction::WaitScene) {
            // Everything behind this action waits until the scene is the active one. Clock and
            // frame count then restart, so later times count from the scene's arrival: an action
            // at 0.5 means half a second after it.
            if (runtime().scene().name() != a.object) return;
            clock_ = 0;
            frameNo_ = 0;
            ++scriptPos_;
            continue;
        }
        // Zero or more in `frames` counts frames, a negative one means seconds. The small
        // allowance covers the rounding of a summed clock: ten steps of 0.1 add up to just under
        // 1, which would make an action at 1 second a frame late.
        bool due = a.frames >= 0 ? frameNo_ >= a.frames : clock_ + 1e-9 >= a.seconds;
        // The coming frame carries a stall: what the script does inside it
        // happens in this frame, at its own moment (the program stood still,
        // the finger did not).
        const double stall = front_->pendingStall();
        // With the clock at 2.0 and a stall of 0.5, an action at 2.3 is taken now and stamped 0.3.
        // Actions counted in frames are left out, as they have no moment inside a frame.
        if (!due && a.frames < 0 && stall > 0 && a.seconds < clock_ + stall) {
            due = true;
            stamp_ = a.seconds - clock_;
        }
        if (!due) return;
        switch (a.kind) {
            case ScriptAction::Tap:
                tap(a.object);
                break;
            case ScriptAction::Down:
                fingerDown(a.finger, a.object);
                break;
            case ScriptAction::Move:
                fingerMove(a.finger, a.object);
                break;
            case ScriptAction::Up:
                fingerUp(a.finger);
                break;
            case ScriptAction::Click:
                click(a.object);
                break;
            case ScriptAction::MouseMove:
                mouseMove(a.object);
                break;
            case ScriptAction::MouseDown:
                queue({InputEvent::MouseDown, -1, pointOrWarn(a.object), ""});
                break;
            case ScriptAction::MouseUp:
                queue({InputEvent::MouseUp, -1, pointOrWarn(a.object), ""});
                break;
            case ScriptAction::KeyDown:
                keyDown(a.object);
                break;
            case ScriptAction::KeyUp:
                keyUp(a.object);
                break;
            case ScriptAction::Press:
                keyDown(a.object);
                // keyId finds the name keyDown has just registered, so the release carries the
                // same number as the press.
                front_->queueNext({InputEvent::ObjectUp, keyId(a.object), {}, a.object});
                break;
            case ScriptAction::Focus: {
                FocusStep step{};
                focusStepFromName(a.object, step);
                focusStep(step);
                break;
            }
            case ScriptAction::Confirm:
                confirm();
                break;
            case ScriptAction::Stall:
                front_->stall(a.stall);
                break;
            // Goes straight to the host, not through the event queue like the pointer and key
            // actions.
            case ScriptAction::FocusLost:
                host_->focusLost();
                break;
            // Handled before the switch; listed so that it names this kind too.
            case ScriptAction::WaitScene:
                break;
        }
        // Cleared after each action, or the next one due in the ordinary way would inherit this
        // one's offset into the stall.
        stamp_ = 0;
        ++scriptPos_;
    }
}

// The script goes first so that its events are queued when the host runs the frame. The count
// rises afterwards, so an action at frame 0 falls in the first frame. The result is the host's:
// false ends a replay, while the counted loops ignore it.
bool HeadlessGame::frame() {
    applyScript();
    const bool more = host_->frame();
    stamp_ = 0;
    clock_ += front_->fixedDelta();  // the runner's clock runs through a stall
    ++frameNo_;
    return more;
}

void HeadlessGame::runFrames(long long n) {
    for (long long i = 0; i < n; ++i) frame();
}

void HeadlessGame::runSteps(long long n) {
    // The target is counted from the steps already run, so calls add up. The limit of 1000 frames
    // a step plus 100000 (3,100,000 for 3000 steps) ends the loop quietly if the game's time
    // stands still.
    const long long target = saturatingAdd(runtime().time().fixedSteps(), n);
    const long long frames = saturatingAdd(saturatingMul(n, 1000), 100000);
    long long guard = 0;
    while (runtime().time().fixedSteps() < target && guard++ < frames) frame();
}

void HeadlessGame::runSeconds(double s) {
    // Rounded, not cut: 0.29 seconds at 100 frames a second comes to 28.999999999999996, which
    // would lose a frame.
    const long long n = static_cast<long long>(std::llround(s * front_->fps()));
    runFrames(n);
}

bool HeadlessGame::runUntilScene(const std::string& name, long long maxSteps) {
    const long long limit = saturatingAdd(runtime().time().fixedSteps(), maxSteps);
    const long long maxFrames = saturatingAdd(saturatingMul(maxSteps, 100), 100000);  // paused games run no steps
    long long frames = 0;
    // The name is tested before the limits, so a scene already active, or reached on the very last
    // step, counts as found even with maxSteps at 0.
    while (runtime().scene().name() != name) {
        if (runtime().time().fixedSteps() >= limit) return false;
        if (++frames > maxFrames) return false;
        frame();
    }
    return true;
}

json HeadlessGame::run() {
    start();
    // A replay runs until the host says it is over; the step count and the scene to wait for are
    // not used.
    if (host_->replaying()) {
        while (frame()) {
        }
        return report();
    }
    // A negative count means none was given: 3000 steps then, or up to 1000000 when waiting for a
    // scene. A count of 0 is kept as it is.
    long long steps = opt_.steps;
    if (steps < 0 && opt_.untilScene.empty()) steps = 3000;
    if (!opt_.untilScene.empty()) {
        const std::string& name = opt_.untilScene;
        const SceneSwitcher& scenes = runtime().scenes();
        // A name the build does not have fails at once instead of after the whole step limit. With
        // no build list there is nothing to check against, and the scene already running is
        // accepted even from outside the list.
        if (!scenes.build().empty() && scenes.indexOf(name) < 0 && runtime().scene().name() != name) {
            std::string names;
            for (const auto& e : scenes.build()) names += (names.empty() ? "" : ", ") + e.name;
            throw std::runtime_error("--until-scene: no scene \"" + name + "\" in the build (" + names + ")");
        }
        const long long limit = steps < 0 ? 1000000 : steps;
        // A scene not reached is remembered, not thrown, so the report is still returned.
        untilSceneMissed_ = !runUntilScene(name, limit);
    } else {
        runSteps(steps);
    }
    return report();
}

json HeadlessGame::readField(const std::string& path) const { return common::readField(host_->runtime(), path); }

json HeadlessGame::report() const { return host_->report(opt_.watch); }

json replayRecording(const ComponentRegistry& registry, SimOptions base, const record::Recording& recording) {
    // `base` is a copy, so the caller's options stay as they were. Clearing these keeps a second
    // replay, a new recording and scripted input out of this run.
    base.replay.clear();
    base.record.clear();
    base.script.clear();
    HeadlessGame game(registry, base, recording);
    game.start();
    while (game.frame()) {
    }
    json report = game.report();
    json rep;
    rep["frames"] = recording.frames.size();
    // Without an end state "matches" is null, not false: nothing was compared, and a reader must
    // tell that from a mismatch.
    if (recording.end) {
        const auto diff = record::differences(*recording.end, game.host().endState());
        rep["matches"] = diff.empty();
        rep["differences"] = diff;
    } else {
        rep["matches"] = nullptr;
        rep["note"] = "the recording has no end state (the recorded run did not end cleanly)";
    }
    report["replay"] = rep;
    return report;
}

}  // namespace quorest::headless
