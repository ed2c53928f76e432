#include "backends/headless/headless_game.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/view/draw_list.h"
#include "platform/view/parts.h"

namespace quorest::headless {

using json = nlohmann::ordered_json;

HeadlessGame::HeadlessGame(const ComponentRegistry& registry, SimOptions options)
    : opt_(std::move(options)), registry_(registry) {
    RuntimeConfig cfg;
    cfg.contentRoots = opt_.contentRoots;
    cfg.storePath = opt_.storePath;
    cfg.seed = opt_.seed;
    cfg.screenWidth = opt_.width;
    cfg.screenHeight = opt_.height;
    cfg.device = opt_.handheld ? DeviceClass::Handheld : DeviceClass::Other;
    cfg.logToStderr = !opt_.quiet;
    cfg.audioFollowsFrames = true;
    rt_ = std::make_unique<Runtime>(registry_, cfg);
    for (auto& [k, v] : opt_.sets) {
        if (std::holds_alternative<std::int32_t>(v)) rt_->store().setInt(k, std::get<std::int32_t>(v));
        else rt_->store().setFloat(k, std::get<float>(v));
    }
    if (!opt_.sets.empty()) rt_->store().save();
}

void HeadlessGame::start() {
    if (opt_.scene.empty() || !opt_.buildFile.empty()) {
        // The build list gives scene names and indices even when one scene is asked for.
        if (rt_->assets().resolve(opt_.buildFile)) {
            if (opt_.scene.empty()) {
                rt_->startBuild(opt_.buildFile);
            } else {
                std::ifstream in(*rt_->assets().resolve(opt_.buildFile));
                auto j = nlohmann::json::parse(in, nullptr, false);
                std::vector<BuildEntry> build;
                if (j.is_object() && j.contains("scenes"))
                    for (auto& s : j["scenes"]) build.push_back({s.value("name", ""), s.value("file", "")});
                rt_->scenes().setBuild(build);
                rt_->startScene(opt_.scene);
            }
        } else if (!opt_.scene.empty()) {
            rt_->startScene(opt_.scene);
        } else {
            throw SceneError(opt_.buildFile + ": build list not found in the content folders");
        }
    } else {
        rt_->startScene(opt_.scene);
    }
    lastSceneChanges_ = rt_->scenes().changes();
    visited_.push_back(rt_->scene().name());
}

int HeadlessGame::keyId(const std::string& object) {
    auto it = std::find(keyNames_.begin(), keyNames_.end(), object);
    if (it != keyNames_.end()) return static_cast<int>(it - keyNames_.begin());
    keyNames_.push_back(object);
    return static_cast<int>(keyNames_.size() - 1);
}

std::optional<Vec2> HeadlessGame::screenPointOf(const std::string& object) const {
    const Scene& s = rt_->scene();
    const SceneObject* o = s.find(object);
    if (!o) return std::nullopt;
    std::vector<DrawItem> list;
    buildDrawList(s, viewInfo(s, rt_->screen().width(), rt_->screen().height()), list);
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->object == o) return Vec2{it->cx, it->cy};
    return std::nullopt;
}

Vec2 HeadlessGame::pointOrWarn(const std::string& object) {
    if (auto p = screenPointOf(object)) return *p;
    rt_->log().warning("script: \"" + object + "\" is not on screen in scene " + rt_->scene().name() +
                       "; the pointer goes to a corner");
    return Vec2{-1, -1};
}

void HeadlessGame::fingerDown(int f, const std::string& object) {
    queued_.push_back({InputEvent::FingerDown, f, pointOrWarn(object), ""});
}
void HeadlessGame::fingerMove(int f, const std::string& object) {
    queued_.push_back({InputEvent::FingerMove, f, pointOrWarn(object), ""});
}
void HeadlessGame::fingerUp(int f) {
    Vec2 p{-1, -1};
    queued_.push_back({InputEvent::FingerUp, f, p, ""});
}
void HeadlessGame::tap(const std::string& object) {
    const Vec2 p = pointOrWarn(object);
    queued_.push_back({InputEvent::FingerDown, 9, p, ""});
    nextFrame_.push_back({InputEvent::FingerUp, 9, p, ""});
}
void HeadlessGame::click(const std::string& object) {
    const Vec2 p = pointOrWarn(object);
    queued_.push_back({InputEvent::MouseDown, -1, p, ""});
    nextFrame_.push_back({InputEvent::MouseUp, -1, p, ""});
}
void HeadlessGame::mouseMove(const std::string& object) {
    queued_.push_back({InputEvent::MouseMove, -1, pointOrWarn(object), ""});
}
void HeadlessGame::keyDown(const std::string& object) {
    queued_.push_back({InputEvent::ObjectDown, keyId(object), {}, object});
}
void HeadlessGame::keyUp(const std::string& object) {
    queued_.push_back({InputEvent::ObjectUp, keyId(object), {}, object});
}

void HeadlessGame::applyScript() {
    while (scriptPos_ < opt_.script.size()) {
        const ScriptAction& a = opt_.script[scriptPos_];
        if (a.kind == ScriptAction::WaitScene) {
            if (rt_->scene().name() != a.object) return;
            clock_ = 0;
            frameNo_ = 0;
            ++scriptPos_;
            continue;
        }
        const bool due = a.frames >= 0 ? frameNo_ >= a.frames : clock_ + 1e-9 >= a.seconds;
        if (!due) return;
        switch (a.kind) {
            case ScriptAction::Tap: tap(a.object); break;
            case ScriptAction::Down: fingerDown(a.finger, a.object); break;
            case ScriptAction::Move: fingerMove(a.finger, a.object); break;
            case ScriptAction::Up: fingerUp(a.finger); break;
            case ScriptAction::Click: click(a.object); break;
            case ScriptAction::MouseMove: mouseMove(a.object); break;
            case ScriptAction::MouseDown: queued_.push_back({InputEvent::MouseDown, -1, pointOrWarn(a.object), ""}); break;
            case ScriptAction::MouseUp: queued_.push_back({InputEvent::MouseUp, -1, pointOrWarn(a.object), ""}); break;
            case ScriptAction::KeyDown: keyDown(a.object); break;
            case ScriptAction::KeyUp: keyUp(a.object); break;
            case ScriptAction::Press:
                keyDown(a.object);
                nextFrame_.push_back({InputEvent::ObjectUp, keyId(a.object), {}, a.object});
                break;
            case ScriptAction::WaitScene: break;
        }
        ++scriptPos_;
    }
}

void HeadlessGame::frame() {
    applyScript();
    std::vector<InputEvent> input;
    input.swap(queued_);
    queued_.swap(nextFrame_);
    const double dt = 1.0 / std::max(1, opt_.fps);
    rt_->frame(dt, input);
    clock_ += dt;
    ++frameNo_;
    if (rt_->scenes().changes() != lastSceneChanges_) {
        lastSceneChanges_ = rt_->scenes().changes();
        visited_.push_back(rt_->scene().name());
    }
}

void HeadlessGame::runFrames(long long n) {
    for (long long i = 0; i < n; ++i) frame();
}

void HeadlessGame::runSteps(long long n) {
    const long long target = rt_->time().fixedSteps() + n;
    long long guard = 0;
    while (rt_->time().fixedSteps() < target && guard++ < n * 1000 + 100000) frame();
}

void HeadlessGame::runSeconds(double s) {
    const long long n = static_cast<long long>(std::llround(s * std::max(1, opt_.fps)));
    runFrames(n);
}

bool HeadlessGame::runUntilScene(const std::string& name, long long maxSteps) {
    const long long limit = rt_->time().fixedSteps() + maxSteps;
    long long frames = 0;
    while (rt_->scene().name() != name) {
        if (rt_->time().fixedSteps() >= limit) return false;
        if (++frames > maxSteps * 100 + 100000) return false;  // paused games run no steps
        frame();
    }
    return true;
}

json HeadlessGame::run() {
    start();
    long long steps = opt_.steps;
    if (steps < 0 && opt_.untilScene.empty()) steps = 3000;
    if (!opt_.untilScene.empty()) {
        const long long limit = steps < 0 ? 1000000 : steps;
        runUntilScene(opt_.untilScene, limit);
    } else {
        runSteps(steps);
    }
    return report();
}

json HeadlessGame::readField(const std::string& path) const {
    // OBJECT.Component.field; object names may contain dots, so split from the right.
    const auto last = path.rfind('.');
    if (last == std::string::npos || last == 0) return nullptr;
    const auto mid = path.rfind('.', last - 1);
    if (mid == std::string::npos) return nullptr;
    const std::string obj = path.substr(0, mid), comp = path.substr(mid + 1, last - mid - 1),
                      field = path.substr(last + 1);
    const SceneObject* o = rt_->scene().findAny(obj);
    if (!o) return nullptr;
    for (Behaviour* b : o->behaviours()) {
        if (b->typeName() != comp) continue;
        const ComponentType* t = registry_.find(comp);
        if (!t) return nullptr;
        if (const FieldInfo* f = t->field(field); f && f->read) return f->read(*b);
        return nullptr;
    }
    return nullptr;
}

json HeadlessGame::report() const {
    json r;
    r["scene"] = rt_->scene().name();
    r["sceneIndex"] = rt_->scenes().activeIndex();
    r["scenesVisited"] = visited_;
    r["fixedSteps"] = rt_->time().fixedSteps();
    r["frames"] = rt_->time().frames();
    r["gameTime"] = rt_->time().now();
    r["timeScale"] = rt_->time().timeScale();
    json store = json::object();
    for (auto& [k, v] : rt_->store().values()) {
        if (std::holds_alternative<std::int32_t>(v)) store[k] = {{"type", "int"}, {"value", std::get<std::int32_t>(v)}};
        else store[k] = {{"type", "float"}, {"value", std::get<float>(v)}};
    }
    r["store"] = store;
    json labels = json::object();
    for (auto& o : rt_->scene().objects())
        if (auto* l = o->part<Label>(); l && !o->removed()) labels[o->name()] = l->text;
    r["labels"] = labels;
    json watch = json::object();
    for (auto& w : opt_.watch) watch[w] = readField(w);
    r["watch"] = watch;
    json warnings = json::array();
    for (auto& line : rt_->log().lines())
        if (line.rfind("warning: ", 0) == 0) warnings.push_back(line);
    r["warnings"] = warnings;
    return r;
}

}  // namespace quorest::headless
