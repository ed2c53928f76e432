#include "platform/runtime/runtime.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/ads/banner_area.h"
#include "platform/ads/local_ad_service.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/base/file_read.h"
#include "platform/base/json_checks.h"
#include "platform/loader/scene_loader.h"
#include "platform/view/draw_list.h"
#include "platform/view/parts.h"

namespace quorest {

// Marks the runtime busy (and its scene walked) for one walk; a fault thrown
// by a callback ends the walk as well, so the runtime stays usable.
class BusyScope {
public:
    explicit BusyScope(Runtime& rt, bool walkScene)
        : rt_(rt), scene_(walkScene ? rt.scene_.get() : nullptr), wasBusy_(rt.busy_) {
        rt_.busy_ = true;
        if (scene_) wasWalking_ = scene_->walking(), scene_->setWalking(true);
    }
    ~BusyScope() { end(); }
    void end() {
        if (ended_) return;
        ended_ = true;
        rt_.busy_ = wasBusy_;
        if (scene_ && rt_.scene_.get() == scene_) scene_->setWalking(wasWalking_);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    Runtime& rt_;
    Scene* scene_;
    bool wasBusy_, wasWalking_ = false, ended_ = false;
};

Runtime::Runtime(const ComponentRegistry& registry, RuntimeConfig config)
    : registry_(registry),
      config_(std::move(config)),
      assets_(config_.contentRoots, log_),
      store_(config_.storePath, &log_),
      random_(config_.seed) {
    log_.echo = config_.logToStderr;
    screen_.setSize(config_.screenWidth, config_.screenHeight);
    pointers_.setDeviceClass(config_.device);
    if (!config_.storePath.empty()) store_.load();
    ads_ = std::make_unique<LocalAdService>(assets_, log_, registry_.houseAds());
}

Runtime::~Runtime() {
    // Behaviours may hold timers and sequences: end the scene before the services.
    scene_.reset();
}

void Runtime::setAdService(std::unique_ptr<AdService> ads) { ads_ = std::move(ads); }

Behaviour& Runtime::attachBehaviour(SceneObject& obj, const ComponentType& type) {
    return SceneLoader::attach(obj, type, *this);
}

void Runtime::startBuild(const std::string& buildFile) {
    switcher_.setBuild(readBuildList(buildFile));
    changeScene(0);
}

std::vector<BuildEntry> Runtime::readBuildList(const std::string& buildFile) const {
    auto file = assets_.resolve(buildFile);
    if (!file) throw SceneError(buildFile + ": build list not found");
    std::string error;
    const auto bytes = readWholeFile(*file, error);
    if (!bytes) throw SceneError(*file + ": cannot read the build list: " + error);
    if (const auto p = json_checks::scan(*bytes)) throw SceneError(*file + ": " + json_checks::describe(*p));
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(*bytes);
    } catch (const std::exception& e) {
        throw SceneError(*file + ": not valid JSON: " + e.what());
    }
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array() || j["scenes"].empty())
        throw SceneError(*file + ": expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}");
    std::vector<BuildEntry> build;
    for (auto& s : j["scenes"]) {
        if (!s.is_object() || !s.contains("name") || !s.contains("file") || !s["name"].is_string() ||
            !s["file"].is_string())
            throw SceneError(*file + ": every scene needs a \"name\" and a \"file\"");
        const std::string name = s["name"].get<std::string>();
        for (const auto& earlier : build)
            if (earlier.name == name)
                throw SceneError(*file + ": the scene name \"" + name +
                                 "\" is given twice (scenes are loaded by name)");
        build.push_back({name, s["file"].get<std::string>()});
    }
    return build;
}

void Runtime::startScene(const std::string& nameOrFile) {
    if (busy_) {
        // The first request of a frame wins, as with the scene switcher's.
        if (!pendingStart_ && !switcher_.pending()) pendingStart_ = nameOrFile;
        return;
    }
    const int i = switcher_.indexOf(nameOrFile);
    if (i >= 0) {
        changeScene(i);
        return;
    }
    std::string name = nameOrFile;
    auto slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    if (name.size() > 5 && name.substr(name.size() - 5) == ".json") name.resize(name.size() - 5);
    loadInto(nameOrFile, name, -1);
}

void Runtime::changeScene(int buildIndex) {
    if (busy_) {
        if (!pendingStart_) switcher_.load(buildIndex);
        return;
    }
    if (buildIndex == -2) {  // reload of a scene outside the build
        const std::string file = scene_->file(), name = scene_->name();
        loadInto(file, name, -1);
        return;
    }
    const auto& build = switcher_.build();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build.size())) {
        log_.warning("scene change to index " + std::to_string(buildIndex) + " ignored: the build has " +
                     std::to_string(build.size()) + " scenes");
        return;
    }
    loadInto(build[static_cast<std::size_t>(buildIndex)].file, build[static_cast<std::size_t>(buildIndex)].name,
             buildIndex);
}

void Runtime::loadInto(const std::string& file, const std::string& name, int index) {
    SceneLoader loader(registry_, *this);
    std::unique_ptr<Scene> next = loader.load(file, name, index);
    next->setPartHook([this](Part& p) {
        if (auto* source = dynamic_cast<AudioSource*>(&p)) mixer_.add(source);
    });
    std::vector<Behaviour*> fresh;
    for (auto& b : next->behaviours()) fresh.push_back(b.get());
    if (scene_) {
        scene_->handOverSurvivors(*next);
        pointers_.clearTargets();
        focus_.clear();
        focusPressed_.clear();
        keyActions_.cancel();  // a key asked for on the last screen is asked no more
        contacts_.clear();
    }
    scene_ = std::move(next);  // the old scene, with everything not surviving, ends here
    switcher_.setActive(index, name);
    for (auto& o : scene_->objects())
        if (auto* cam = o->part<Camera>())
            cam->aspect = static_cast<float>(screen_.width()) / static_cast<float>(screen_.height());
    for (auto& o : scene_->objects())
        if (auto* a = o->part<AudioSource>(); a && a->playOnStart && o->activeInTree()) a->play();
    // created() may ask for another scene already: it is queued, not loaded
    // over the one whose callbacks are running.
    BusyScope busy(*this, false);
    for (Behaviour* b : fresh)
        if (!b->object().removed()) b->created();
}

void Runtime::runSetUps() {
    scene_->joinNew();  // objects made since the last set-up point take their places
    std::vector<std::pair<std::size_t, Behaviour*>> due;
    const auto& list = scene_->behaviours();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i].get();
        if (!b->setUpDone_ && b->live()) due.emplace_back(i, b);
    }
    std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.second->rank_ < b.second->rank_; });
    for (auto& [i, b] : due) {
        if (b->setUpDone_ || !b->live()) continue;
        b->setUpDone_ = true;
        b->setUp();
    }
    if (!due.empty()) scene_->ridersMoved();  // set-ups may place riders (notes into their columns)
}

void Runtime::runFixedStep() {
    const auto& list = scene_->behaviours();
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        Behaviour* b = list[i].get();
        if (b->setUpDone_ && b->live()) b->fixedStep();
    }
    contacts_.step(*scene_);
    time_.countFixedStep();
}

void Runtime::tellFocusLost() {
    const auto& list = scene_->behaviours();
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        Behaviour* b = list[i].get();
        if (b->setUpDone_ && b->live()) b->focusLost();
    }
}

void Runtime::purgeRemoved() {
    // The exits told to the partners of removed objects may remove more: every
    // removed object is forgotten by contacts and pointers before any is freed.
    std::size_t forgotten = 0;
    for (;;) {
        const auto gone = scene_->takeRemoved();
        if (gone.size() == forgotten) break;
        for (SceneObject* o : gone) {
            contacts_.objectGone(*o);
            pointers_.forget(o);
            focus_.forget(o);
        }
        forgotten = gone.size();
    }
    scene_->purge();
}

void Runtime::applyQueuedChanges() {
    {
        BusyScope busy(*this, true);  // exits told while freeing queue what they ask
        scene_->joinNew();
        purgeRemoved();
    }
    auto next = switcher_.takePending();
    if (pendingStart_) {
        const std::string start = std::move(*pendingStart_);
        pendingStart_.reset();
        startScene(start);
    } else if (next) {
        changeScene(*next);
    }
}

void Runtime::removeObject(SceneObject& obj) { scene_->remove(obj); }

namespace {

void placeSliderHandles(Scene& scene) {
    for (Part* part : scene.listed<Slider>()) {
        auto* s = static_cast<Slider*>(part);
        SceneObject* o = &part->object();
        if (s->handles.empty() || o->removed()) continue;
        const float f = s->fraction();
        const float half = o->size.x * 0.5f;
        const float x = s->fromRight ? half - f * o->size.x : -half + f * o->size.x;
        for (auto* c : o->children())
            for (auto& h : s->handles)
                if (c->name() == h) c->localPosition.x = x;
    }
}

}  // namespace

// The view is the window less the band of a banner on show. When the view
// changes size the cameras take its aspect and the behaviours set up so far
// fit to it again, before this frame's input is hit-tested against it.
void Runtime::fitView() {
    int top = 0, bottom = 0;
    if (ads_ && ads_->bannerShown()) {
        const BannerPosition pos = ads_->bannerPosition();
        const BannerArea a = bannerArea(screen_.windowWidth(), screen_.windowHeight(), pos);
        const int band = static_cast<int>(std::ceil(a.h));
        (pos == BannerPosition::TopCenter ? top : bottom) = band;
    }
    screen_.setBannerBand(top, bottom);
    const float aspect = static_cast<float>(screen_.width()) / static_cast<float>(screen_.height());
    for (Part* cam : scene_->listed<Camera>()) static_cast<Camera*>(cam)->aspect = aspect;
    if (screen_.width() == viewW_ && screen_.height() == viewH_) return;
    const bool first = viewW_ == 0;
    viewW_ = screen_.width();
    viewH_ = screen_.height();
    if (first) return;
    const auto& list = scene_->behaviours();
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        Behaviour* b = list[i].get();
        if (b->setUpDone_ && b->live()) b->screenChanged();
    }
}

void Runtime::applyInput(const InputEvent& e, double at) {
    time_.setInputTime(at);
    if (e.type == InputEvent::FocusLost) {
        tellFocusLost();
        return;
    }
    if (e.type == InputEvent::KeyOffer) {
        keyActions_.offer(e.object, store_);
        return;
    }
    if (e.type == InputEvent::FocusMove || e.type == InputEvent::FocusDown || e.type == InputEvent::FocusUp) {
        applyFocus(e);
        return;
    }
    // A touch or a click puts the focus ring away until the next key.
    if (e.type == InputEvent::MouseDown || e.type == InputEvent::FingerDown) focus_.show(false);
    // A key reaches no object behind an open panel (its up is then ignored).
    if (e.type == InputEvent::ObjectDown)
        if (SceneObject* o = scene_->find(e.object); o && !pressable(*o)) return;
    pointers_.handle(
        e, *scene_, [this](Vec2 p) { return hitTest(p); }, [this](const SceneObject& o) { return sliderSpan(o); });
}

void Runtime::advanceSound(double seconds) {
    // Whole frames, the part of one left over carried on: at 144 frames a
    // second (333.3 sound frames each) the sound keeps pace with game time.
    soundOwed_ += seconds * AudioClip::kRate;
    const auto frames = static_cast<long long>(soundOwed_ + 1e-6);
    soundOwed_ -= static_cast<double>(frames);
    mixer_.advance(static_cast<int>(frames));
}

void Runtime::runTimersAndSequences(double upTo) {
    // Each call and each wake runs at the moment it was due: what it starts
    // (a wait, a sequence) counts from there, whatever the frame rate.
    timers_.runDue(upTo, [this](double due) { sequences_.setNow(due); });
    sequences_.runDue(upTo);
}

void Runtime::applyInputBefore(double before) {
    while (!timedInput_.empty() && timedInput_.front().first < before) {
        const auto [at, e] = std::move(timedInput_.front());
        timedInput_.pop_front();
        // What was due before the press has happened when it lands (a line
        // typed out, a timer's call), and what the press starts begins at it.
        const double seqNow = sequences_.now();
        if (time_.timeScale() > 0) runTimersAndSequences(at);
        sequences_.setNow(at);
        applyInput(e, at);
        sequences_.setNow(seqNow);
    }
}

// Input becomes pointer state and pointer events. An event at the frame's
// start applies now; one that came later in the frame's delta waits for the
// fixed step it falls before, so a press during a hitch is judged where the
// notes were when it happened. One stamped before the frame's start applies
// now at its own moment, though never before the last fixed step or the
// input before it. Input keeps its order. Paused, nothing moves: every event
// applies now.
void Runtime::takeInput(const std::vector<InputEvent>& input, double frameStart, double deltaStart, double delta) {
    const float scale = time_.timeScale();
    for (const InputEvent& e : input) {
        const bool later = scale > 0 && (e.at > 0 || !timedInput_.empty());
        if (!later) {
            const double at = scale > 0 && e.at < 0
                                  ? std::max({frameStart + e.at * scale, time_.stepTime(), time_.inputTime()})
                                  : frameStart;
            sequences_.setNow(at);  // what the event starts counts from its moment
            applyInput(e, at);
            sequences_.setNow(time_.now());
            continue;
        }
        double at = deltaStart + std::clamp(e.at, 0.0, delta < 0 ? 0.0 : delta) * scale;
        if (!timedInput_.empty()) at = std::max(at, timedInput_.back().first);
        timedInput_.emplace_back(at, e);
    }
}

// Fixed steps: the game time the frame takes (at the time scale the input has
// left) fills the accumulator; each 0.02 s runs one step. Every step owed runs
// (a frame takes at most GameTime::kMaxCatchUp), so after a hitch the notes
// are at once where the music and the battle clock are.
bool Runtime::runFixedSteps(double delta) {
    time_.retakeFrame();
    time_.accumulator += time_.frameTaken();
    const double frameEnd = time_.now();
    const bool catchingUp = time_.accumulator + 1e-9 >= (GameTime::kMaxStepsPerFrame + 1) * GameTime::kFixedStep;
    // A frame that catches up replays game time that passed during the hitch:
    // the timers and sequences due between its steps run between them, and a
    // sound started by any of them begins as far in as it would have played
    // by the frame's end. Without a device, the sound the hitch covered is
    // played on first, as a device would have.
    const bool soundFirst = catchingUp && config_.audioFollowsFrames;
    if (soundFirst) advanceSound(delta);
    while (time_.accumulator + 1e-9 >= GameTime::kFixedStep) {
        const double at = frameEnd - (time_.accumulator - GameTime::kFixedStep);  // the game time this step stands for
        // Input that came before this step's moment is applied first; a press
        // that paused the game ends the frame's steps.
        applyInputBefore(at - 1e-9);
        if (time_.timeScale() == 0) break;
        time_.accumulator -= GameTime::kFixedStep;
        time_.setStepTime(at);
        if (catchingUp) mixer_.startLateness = time_.accumulator;
        sequences_.setNow(at);  // what a step starts counts from the step's moment
        runFixedStep();
        runSetUps();  // objects activated by a step get set up before the next one
        if (catchingUp) runTimersAndSequences(at);
    }
    // Input after the frame's last step, up to its end; later input (a hitch
    // longer than a frame takes) waits for the frames that take that time.
    if (time_.timeScale() == 0) applyInputBefore(std::numeric_limits<double>::infinity());
    else applyInputBefore(frameEnd + 1e-9);
    mixer_.startLateness = 0;
    // The mixer's clock: a device plays now what it plays at the position it
    // reported; without one, the sound this frame starts is heard from its
    // end (and a hitch's sound, played on first, before it).
    if (soundPosition_ >= 0) mixer_.setClockAnchor(std::llround(soundPosition_ * AudioClip::kRate), frameEnd);
    else mixer_.setClockAnchor(mixer_.framesRendered(), frameEnd);
    soundPosition_ = -1;
    sequences_.setNow(frameEnd);
    return soundFirst;
}

// Behaviours added during the walk wait for the next frame.
void Runtime::runFrameCallbacks() {
    const auto& list = scene_->behaviours();
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        Behaviour* b = list[i].get();
        if (b->setUpDone_ && b->live()) b->frame();
    }
}

void Runtime::frame(double delta, const std::vector<InputEvent>& input, Presenter* presenter) {
    if (busy_) throw std::logic_error("Runtime::frame() called from inside a frame");
    std::lock_guard<std::mutex> lock(mixer_.lock());
    if (!scene_) return;
    BusyScope busy(*this, true);
    // The game time this frame's delta starts at: where the game stands plus
    // what a hitch left owed, so input during a long hitch lands inside it.
    const double frameStart = time_.now();
    const double deltaStart = frameStart + time_.backlog();
    time_.beginFrame(delta);
    sequences_.setNow(time_.now());
    fitView();

    // 1. Input (applied now, or queued for the fixed step it falls before).
    takeInput(input, frameStart, deltaStart, delta);
    // 2. Set-up of behaviours created since the last frame.
    runSetUps();
    // 3. Fixed steps, with the input that falls between them.
    const bool soundFirst = runFixedSteps(delta);
    // 4. Per-frame callbacks.
    runFrameCallbacks();
    // 5. Timers and timed sequences due in game time.
    runTimersAndSequences(time_.now());
    // 6. Animation, and the slider handles that follow their values.
    for (Part* a : scene_->listed<Animator>())
        if (a->object().activeInTree()) static_cast<Animator*>(a)->advance(time_.deltaTime());
    placeSliderHandles(*scene_);
    ads_->update(delta);
    if (config_.audioFollowsFrames && !soundFirst) advanceSound(delta);
    // 7. Picture.
    if (presenter) presenter->present(*this);
    // 8. What callbacks asked for during the walks above takes effect here and
    //    nowhere earlier: new objects join, removed ones are freed, then a
    //    requested scene change loads.
    busy.end();
    applyQueuedChanges();
}

void Runtime::drawList(std::vector<DrawItem>& out) const {
    frameItems(out);
    if (focus_.shown()) focusRing(out);
}

void Runtime::frameItems(std::vector<DrawItem>& out) const {
    out.clear();
    if (!scene_) return;
    // The scene in the game's view, placed in the window; the overlay over the window.
    ViewInfo view = viewInfo(*scene_, screen_.width(), screen_.height());
    view.dpi = screen_.dpi();
    buildDrawList(*scene_, view, out);
    const float left = static_cast<float>(screen_.viewLeft()), top = static_cast<float>(screen_.viewTop());
    if (top != 0 || left != 0)
        for (DrawItem& d : out) {
            d.cx += left;
            d.cy += top;
        }
    overlay(out);
}

void Runtime::overlay(std::vector<DrawItem>& out) const {
    ViewInfo window;
    window.screenW = screen_.windowWidth();
    window.screenH = screen_.windowHeight();
    window.dpi = screen_.dpi();
    window.insetLeft = screen_.insetLeft();
    window.insetTop = screen_.insetTop();
    window.insetRight = screen_.insetRight();
    window.insetBottom = screen_.insetBottom();
    const std::size_t first = out.size();
    ads_->overlay(window, out);
    // The card's close control is a thumb's size, whatever its art's.
    for (std::size_t i = first; i < out.size(); ++i)
        if (out[i].overlay == DrawItem::Overlay::Close) growToThumb(out[i], screen_.dpi());
    portrait_.overlay(window.screenW, window.screenH, out);
}

SceneObject* Runtime::hitTest(Vec2 p) const {
    if (!scene_) return nullptr;
    std::vector<DrawItem> list;
    frameItems(list);
    return hitIn(list, p);
}

SceneObject* Runtime::hitIn(const std::vector<DrawItem>& list, Vec2 p) const {
    // Outside the view (on a banner's band, in an inset) nothing of the game takes the pointer.
    const float top = static_cast<float>(screen_.viewTop()), left = static_cast<float>(screen_.viewLeft());
    if (p.x < left || p.y < top || p.x > left + static_cast<float>(screen_.width()) ||
        p.y > top + static_cast<float>(screen_.height()))
        return nullptr;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        using Overlay = DrawItem::Overlay;
        if ((it->overlay == Overlay::Cover || it->overlay == Overlay::Close) && it->touches(p)) return nullptr;
        if (!it->receivesPointer || !it->touches(p)) continue;
        auto* hit = const_cast<SceneObject*>(it->object);
        const std::string* to = nullptr;
        if (it->kind == DrawItem::ImageQuad) to = &hit->part<Image>()->pointerTo;
        else if (it->kind == DrawItem::Text) to = &hit->part<Label>()->pointerTo;
        if (to && !to->empty()) {
            SceneObject* owner = scene_->find(*to);
            return owner && !owner->hidden() ? owner : nullptr;
        }
        return hit;
    }
    return nullptr;
}

bool Runtime::pressable(const SceneObject& obj) const {
    if (!scene_ || obj.removed() || obj.hidden() || !obj.activeInTree()) return false;
    std::vector<DrawItem> list;
    frameItems(list);
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->object == &obj && it->receivesPointer) return hitIn(list, {it->cx, it->cy}) == &obj;
    return true;  // drawn to take no press: its key is the only way to it
}

SceneObject* Runtime::firstPressable(const std::vector<std::string>& names) const {
    if (!scene_) return nullptr;
    for (const std::string& n : names)
        if (SceneObject* o = scene_->find(n); o && pressable(*o)) return o;
    return nullptr;
}

std::optional<SliderSpan> Runtime::sliderSpan(const SceneObject& slider) const {
    if (!scene_) return std::nullopt;
    std::vector<DrawItem> list;
    ViewInfo view = viewInfo(*scene_, screen_.width(), screen_.height());
    view.dpi = screen_.dpi();
    buildDrawList(*scene_, view, list);
    for (const DrawItem& d : list) {
        if (d.object != &slider || d.kind != DrawItem::Bar) continue;
        const float half = std::fabs(d.w) * 0.5f, left = static_cast<float>(screen_.viewLeft());
        return SliderSpan{left + d.cx - half, left + d.cx + half, d.handleHalfWidth};
    }
    return std::nullopt;
}

}  // namespace quorest
