/*
 * Runs one game on behalf of a frontend: it builds the runtime, starts the first scene, then
 * advances a frame at a time until the frontend or a replay ends the run. Each frame flows from
 * input through overlay routing, screen size and time delta to the runtime, then to the recorder,
 * and last to the frontend to be shown. A replay takes the same path, with the recorded input,
 * size and delta put in place of the live ones. The order is construction, start, repeated calls
 * of frame, then finish, which the destructor also calls.
 */
#include "backends/common/host.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <stdexcept>

#include "backends/common/key_file.h"
#include "backends/common/run_start.h"
#include "backends/common/snapshot.h"
#include "platform/base/file_read.h"

namespace quorest::common {

namespace {

double threadCpu() {
#if defined(CLOCK_THREAD_CPUTIME_ID)
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
#else
    // The fallback counts the processor time of the whole process, so other threads' work is
    // included here.
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
#endif
}

// The actions the player may rebind, from the bindings file (every frontend
// shows them in the options, the headless runner too). A damaged file stops
// the start with its place, as the frontends' own reading of it does.
void loadKeyActions(Runtime& rt) {
    const auto file = rt.assets().resolve("input.json");
    // A game without a bindings file simply has no actions to rebind; only a file that exists but
    // cannot be read is an error.
    if (!file) return;
    std::string error;
    const auto text = readWholeFile(*file, error);
    if (!text) throw std::runtime_error(*file + ": cannot read the key bindings: " + error);
    rt.keyActions().define(readKeyActions(*text, *file));
}

}  // namespace

void Host::startFrom(HostConfig& config, const record::Header& h) {
    config.seed = h.seed;
    config.width = h.width;
    config.height = h.height;
    config.handheld = h.handheld;
    // A recorded density of 0 means it was not known, so the configured one stays.
    if (h.dpi > 0) config.dpi = h.dpi;
    config.scene = h.scene;
    config.buildFile = h.buildFile;
    // Replaces any configured values with the recorded store.
    config.sets = h.store;
}

std::optional<record::Recording> Host::takeReplay(HostConfig& config) {
    if (config.replay.empty()) return std::nullopt;
    record::Recording r = record::read(config.replay);
    startFrom(config, r.header);
    return r;
}

Host::Host(const ComponentRegistry& registry, HostConfig config, Frontend& frontend,
           std::optional<record::Recording> replay)
    : config_(std::move(config)), frontend_(frontend), replay_(std::move(replay)) {
    // A recording handed in is applied to the configuration here, and its file is not read again;
    // otherwise takeReplay reads the file, if one is named, and applies it.
    if (replay_) startFrom(config_, replay_->header);
    else replay_ = takeReplay(config_);
    // A configured seed wins, 0 included, because the optional is tested and not its value.
    seed_ = config_.seed ? *config_.seed : frontend_.freshSeed();
    // A replay keeps the recorded screen whatever the frontend's is.
    screen_ = replay_ ? ScreenSize{config_.width, config_.height} : frontend_.screenSize();

    RuntimeConfig cfg;
    cfg.contentRoots = config_.contentRoots;
    cfg.storePath = frontend_.storePath(config_);
    cfg.seed = seed_;
    cfg.screenWidth = screen_.width;
    cfg.screenHeight = screen_.height;
    // In a replay the recorded class decides alone, so a desktop recording played on a phone still
    // runs as a desktop game.
    const bool handheld = replay_ ? config_.handheld : (config_.handheld || frontend_.handheld());
    cfg.device = handheld ? DeviceClass::Handheld : DeviceClass::Other;
    cfg.logToStderr = !config_.quiet;
    cfg.audioFollowsFrames = !frontend_.playsSound();
    rt_ = std::make_unique<Runtime>(registry, cfg);
    rt_->screen().setDpi(config_.dpi > 0 ? config_.dpi : frontend_.dpi());
    // The store and key actions are filled before attach, so the frontend finds them ready when it
    // reads the key bindings.
    seedStore(rt_->store(), config_.sets);
    loadKeyActions(*rt_);
    frontend_.attach(*rt_);
}

Host::~Host() {
    try {
        // An exception leaving a destructor would end the program, so a failure to write the
        // recording's end is only printed.
        finish();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorest: %s\n", e.what());
    }
}

void Host::start() {
    if (!config_.record.empty()) {
        record::Header h;
        h.seed = seed_;
        h.width = screen_.width;
        h.height = screen_.height;
        // Taken from the runtime, not the configuration, because the frontend may have made the
        // device handheld.
        h.handheld = rt_->pointers().deviceClass() == DeviceClass::Handheld;
        h.dpi = rt_->screen().dpi();
        h.scene = config_.scene;
        h.buildFile = config_.buildFile;
        // The whole store as the run begins, so a replay starts from the same one.
        for (auto& [k, v] : rt_->store().values()) h.store.emplace_back(k, v);
        // The header is complete before the first scene starts, so changes that scene makes to the
        // store are not in it.
        recorder_ = std::make_unique<record::Writer>(config_.record, h);
    }
    startFirstScene(*rt_, config_.scene, config_.buildFile);
    // Noting the counter now keeps frame() from listing the first scene a second time.
    sceneChanges_ = rt_->scenes().changes();
    visited_.push_back(rt_->scene().name());
    frontend_.begin(*rt_);
}

double Host::frameDelta(const record::Frame* recorded) {
    fromDevice_ = false;
    // A negative time marks a frame without a real clock; placeInput then leaves the events alone.
    frameNow_ = -1;
    if (recorded) return recorded->delta;
    if (const double fixed = frontend_.fixedDelta(); fixed > 0) return fixed;
    const double now = frontend_.now();
    frameNow_ = now;
    const double position = frontend_.soundPosition(now);
    const double d = timer_.next(now, position);
    fromDevice_ = timer_.fromDevice();
    // The sound heard now is what the device plays now: the mixer's clock.
    if (fromDevice_) rt_->setSoundPosition(position);
    return d;
}

double Host::nextPeriod() const {
    // A replay keeps its own time; virtual time does not wait; otherwise the
    // frame rate the game asks for (uncapped at 0 or less).
    if (replay_)
        return frames_ < static_cast<long long>(replay_->frames.size())
                   ? replay_->frames[static_cast<std::size_t>(frames_)].delta
                   : 0.0;
    if (frontend_.fixedDelta() > 0) return 0;
    const int fps = rt_->time().targetFrameRate();
    // A target of 50 gives 0.02 seconds.
    return fps > 0 ? 1.0 / fps : 0.0;
}

std::vector<DrawItem> Host::overlay() const {
    std::vector<DrawItem> items;
    rt_->overlay(items);
    return items;
}

bool Host::overlayCovers() const {
    const std::vector<DrawItem> items = overlay();
    return std::any_of(items.begin(), items.end(),
                       [](const DrawItem& d) { return d.overlay == DrawItem::Overlay::Cover; });
}

void Host::routeToOverlay(FrameInput& in) {
    using Overlay = DrawItem::Overlay;
    if (in.events.empty()) return;  // nothing to route (most frames)
    const std::vector<DrawItem> items = overlay();
    // Fingers that went down on a card are followed even after it has gone, or the game would get
    // a release without its press.
    if (items.empty() && coveredFingers_.empty()) return;
    const bool covers =
        std::any_of(items.begin(), items.end(), [](const DrawItem& d) { return d.overlay == Overlay::Cover; });
    // What takes a press at p: the topmost cover or close control under it.
    auto takenBy = [&](Vec2 p) {
        // Searched from the back, since items later in the list lie on top.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if ((it->overlay == Overlay::Cover || it->overlay == Overlay::Close) && it->touches(p)) return it->overlay;
        return Overlay::None;
    };
    auto covered = [&](int finger) { return std::find(coveredFingers_.begin(), coveredFingers_.end(), finger); };
    std::vector<InputEvent> kept;
    std::vector<double> keptMoments;
    for (std::size_t i = 0; i < in.events.size(); ++i) {
        InputEvent& e = in.events[i];
        switch (e.type) {
            case InputEvent::MouseDown:
            case InputEvent::FingerDown: {
                const Overlay o = takenBy(e.screen);
                if (o == Overlay::None) break;
                if (o == Overlay::Close) in.adClose = true;
                if (e.type == InputEvent::FingerDown) coveredFingers_.push_back(e.pointer);
                continue;  // the card takes the press
            }
            case InputEvent::FingerMove:
            case InputEvent::FingerUp:
                if (auto it = covered(e.pointer); it != coveredFingers_.end()) {
                    // Forgetting the finger on release lets a later press with the same number
                    // reach the game.
                    if (e.type == InputEvent::FingerUp) coveredFingers_.erase(it);
                    continue;  // went down on the card
                }
                break;
            case InputEvent::ObjectDown:
            case InputEvent::FocusMove:
            case InputEvent::FocusDown:
                if (covers) continue;  // no key presses the game's buttons under a card
                break;
            default:
                break;
        }
        kept.push_back(std::move(e));
        // Dropped events lose their moments too, so the lists stay in step: if the second of three
        // events is taken, moments 0 and 2 remain. Missing moments can only be at the end.
        if (i < in.moments.size()) keptMoments.push_back(in.moments[i]);
    }
    in.events = std::move(kept);
    in.moments = std::move(keptMoments);
}

void Host::placeInput(FrameInput& in, double delta) {
    // Real-time frames only: a virtual-time run keeps its input where the
    // frontend set it (the frame's start), so it repeats.
    if (frameNow_ < 0) return;
    // Told of each real-time frame, even one without input.
    moments_.frame(frameNow_, delta);
    if (in.moments.empty()) return;
    for (std::size_t i = 0; i < in.events.size(); ++i)
        in.events[i].at = moments_.place(i < in.moments.size() ? in.moments[i] : -1.0);
}

bool Host::frame() {
    if (replayDone()) return false;
    const record::Frame* recorded = replay_ ? &replay_->frames[static_cast<std::size_t>(frames_)] : nullptr;

    FrameInput in;
    // Asked during a replay as well, so the player can still quit; the live events are then
    // replaced by the recorded ones.
    if (!frontend_.takeInput(in)) return false;
    if (recorded) {
        // Recorded as the game got it: routed already.
        in.events = recorded->input;
        in.adClose = recorded->adClose;
    } else {
        // Added at the end, where it has no moment and so does not shift the others.
        if (focusLost_) in.events.push_back({InputEvent::FocusLost, 0, {}, ""});
        routeToOverlay(in);
    }
    focusLost_ = false;

    record::Frame rec;
    ScreenSize size = screen_;
    if (recorded) {
        if (recorded->width > 0) size = {recorded->width, recorded->height};
    } else {
        size = frontend_.screenSize();
    }
    // A size with a zero or negative side is ignored. rec keeps its width and height unset when
    // nothing changed, and a replay reads a width of 0 as the same screen.
    if (size != screen_ && size.width > 0 && size.height > 0) {
        screen_ = size;
        rec.width = size.width;
        rec.height = size.height;
        rt_->screen().setSize(size.width, size.height);
    }
    rt_->screen().setDpi(config_.dpi > 0 ? config_.dpi : frontend_.dpi());
    if (in.adClose) {
        // The lock is held for closing the card alone and is released before the runtime's frame
        // begins.
        std::lock_guard<std::mutex> lock(rt_->mixer().lock());
        record::closeAdCard(*rt_);
    }
    // Must come before placeInput, which needs the frameNow_ set here.
    const double delta = frameDelta(recorded);
    placeInput(in, delta);

    const double t0 = timeFrames_ ? threadCpu() : 0;
    rt_->frame(delta, in.events, frontend_.presenter());
    if (timeFrames_) runSeconds_ = threadCpu() - t0;
    lastDelta_ = delta;

    if (recorder_) {
        rec.number = frames_;
        rec.delta = delta;
        rec.adClose = in.adClose;
        // The events are moved out only now, after the runtime has used them.
        rec.input = std::move(in.events);
        recorder_->frame(rec);
    }
    ++frames_;
    // Compared once per frame, so several changes within one frame add a single entry, the scene
    // current at its end.
    if (rt_->scenes().changes() != sceneChanges_) {
        sceneChanges_ = rt_->scenes().changes();
        visited_.push_back(rt_->scene().name());
    }
    return frontend_.endFrame(*rt_, nextPeriod());
}

void Host::finish() {
    if (finished_) return;
    // Set before writing, so if end() throws, the destructor's call does not try again.
    finished_ = true;
    // Without a scene no end line is written, and a replay of such a recording counts as
    // unverified.
    if (recorder_ && rt_ && rt_->hasScene()) recorder_->end(endState());
}

nlohmann::ordered_json Host::report(const std::vector<std::string>& watch) {
    return common::report(*rt_, visited_, watch);
}

nlohmann::ordered_json Host::endState() { return common::endState(*rt_); }

}  // namespace quorest::common
