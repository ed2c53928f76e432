#include "backends/web/web_game.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "backends/web/browser.h"
#include "backends/web/song_streams.h"
#include "backends/common/option_values.h"
#include "backends/common/run_start.h"
#include "backends/common/snapshot.h"
#include "platform/audio/audio_source.h"
#include "platform/loader/scene_loader.h"
#include "platform/store/settings_file.h"
#include "platform/view/parts.h"

namespace quorest::web {

namespace {

// Input kinds the page queues (page/library_quorest.js).
enum PageInput { MouseMoveIn = 0, MouseDownIn, MouseUpIn, FingerDownIn, FingerMoveIn, FingerUpIn, KeyDownIn, KeyUpIn };

// A key's number in the game's input: the keyboard's keys and each pad's
// buttons apart (the page gives the pad's number, 0 for the keyboard).
int keyNumber(int keyIndex, float pad) { return 2000 + keyIndex + 128 * static_cast<int>(pad); }

// Sound kept queued ahead of the audio thread. The mixer runs on the page's
// thread, so the queue must outlast the longest frame the page may take: a
// frame of 250 ms (a slow phone, a garbage collection, a scene's load) still
// finds sound queued. Each frame tops it up by what the audio thread played
// since the last, whatever the frame rate. Should the queue still run dry (a
// longer stall), the lead grows by a tenth of a second, up to 0.6 s.
constexpr double kAudioLeadSeconds = 0.3, kAudioLeadMost = 0.6;
constexpr int kAudioChunk = 256;

// A gap between two animation frames this long is a hitch of the page; the
// frame after it waits at most this long for the input the hitch held back.
constexpr double kHitchMs = 150, kHoldMostMs = 150;

std::string readAll(const std::string& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

common::HostConfig configFromArgs(const std::vector<std::string>& args) {
    common::HostConfig s;
    s.contentRoots = {"/content", "/generated"};
    s.storePath = "/store/settings";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::runtime_error(a + " needs a value");
            return args[++i];
        };
        if (a == "--handheld") s.handheld = true;
        else if (a == "--seed") s.seed = common::parseSeed("?seed=", value());
        else if (a == "--scene") s.scene = value();
        else if (a == "--set") s.sets.push_back(common::parseStoreValue("--set", value()));
        else if (a == "--record") s.record = value();
        else if (a == "--replay") s.replay = value();
        else throw std::runtime_error("unknown page argument " + a);
    }
    return s;
}

// The store path is read before config is moved into the host, and the host is built last because
// it is handed this object. An empty store path leaves storeFolder_ empty, which turns
// persistStore off.
WebGame::WebGame(const ComponentRegistry& registry, common::HostConfig config) {
    // A key event's id is an index into this list, so its order must stay as the page gave it.
    keyNames_ = splitLines(qw_key_names());
    const auto slash = config.storePath.rfind('/');
    if (!config.storePath.empty()) storeFolder_ = slash == std::string::npos ? "." : config.storePath.substr(0, slash);
    host_ = std::make_unique<common::Host>(registry, std::move(config), *this);
}

common::ScreenSize WebGame::screenSize() const {
    int w = 1280, h = 720;
    qw_canvas_size(&w, &h);
    return {w, h};
}

bool WebGame::handheld() const { return qw_handheld() != 0; }

float WebGame::dpi() const { return qw_dpi(); }

// Mixes the steady clock's ticks with the page clock in microseconds.
std::uint64_t WebGame::freshSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<std::uint64_t>(qw_now() * 1000.0);
}

// Sound time follows the audio thread once it runs; until the first tap
// starts it (or while the page is hidden), endFrame advances the mixer itself.
bool WebGame::playsSound() const { return qw_audio_state() != 0; }

void WebGame::attach(Runtime& rt) {
    rt_ = &rt;
    // Songs come from the page, decoded as they play.
    rt.assets().setSoundReader([&rt](const std::string& path, AudioClip& clip) { return readSong(rt, path, clip); });
    rt.scenes().setGate([this](int index) { return sceneReady(index); });
    if (auto file = rt.assets().resolve("input.json")) keys_ = WebKeyBindings::parse(readAll(*file), *file, keyNames_);
    else rt.log().warning("input.json not found in the content folders: no keyboard controls");
}

// The load may have kept a damaged store aside: the browser's copy follows.
void WebGame::begin(Runtime& rt) { persistStore(rt); }

std::set<std::string> WebGame::songsOf(const std::string& sceneFile) {
    std::set<std::string> out;
    for (const std::string& s : SceneLoader(rt_->registry(), *rt_).soundsOf(sceneFile))
        if (qw_song_known(s.c_str())) out.insert(s);
    return out;
}

bool WebGame::songsReady(const std::set<std::string>& songs) {
    bool ready = true;
    for (const std::string& s : songs) {
        auto it = rt_->assets().clips().find(s);
        if (it != rt_->assets().clips().end() && !it->second->leftOut) continue;  // in memory already
        if (qw_song_want(s.c_str()) == 0) ready = false;
    }
    return ready;
}

// Asked as a scene change is about to take effect: it waits until the songs
// the next scene plays are decoded and the packed content it needs is in.
bool WebGame::sceneReady(int index) {
    if (index != gatedIndex_) {
        const auto& build = rt_->scenes().build();
        std::string file;
        if (index >= 0 && index < static_cast<int>(build.size())) file = build[static_cast<std::size_t>(index)].file;
        else if (index == -2 && rt_->hasScene()) file = rt_->scene().file();
        gatedSongs_ = file.empty() ? std::set<std::string>{} : songsOf(file);
        gatedFile_ = file;
        gatedIndex_ = index;
    }
    return qw_content_ready(gatedFile_.c_str()) != 0 && songsReady(gatedSongs_);
}

// After a scene change: the songs the new scene does not play leave memory.
void WebGame::releaseUnplayedSongs(Runtime& rt) {
    if (rt.scenes().changes() == changesSeen_) return;
    changesSeen_ = rt.scenes().changes();
    const auto& build = rt.scenes().build();
    const int index = rt.scenes().activeIndex();
    const std::string file = index >= 0 && index < static_cast<int>(build.size())
                                 ? build[static_cast<std::size_t>(index)].file
                                 : rt.scene().file();
    // The gate read this scene's songs just before the change: use them rather than read the file again.
    const std::set<std::string> keep = !file.empty() && file == gatedFile_ ? gatedSongs_ : songsOf(file);
    std::vector<std::string> gone;
    for (auto& [path, clip] : rt.assets().clips())
        if (!clip->leftOut && !keep.count(path) && qw_song_known(path.c_str())) gone.push_back(path);
    for (const std::string& path : gone) rt.assets().releaseClip(path);
    gatedIndex_ = -3;
}

void WebGame::showLoading(bool on) {
    if (!on) {
        if (noticeShown_) qw_notice("", 0);
        noticeShown_ = false;
        return;
    }
    const int percent = static_cast<int>(qw_songs_progress() * 100);
    const std::string text = "Loading the songs... " + std::to_string(percent) + " %";
    qw_notice(text.c_str(), rt_->screen().bannerBandBottom());
    noticeShown_ = true;
}

bool WebGame::startWhenReady() {
    if (started_) return true;
    if (!firstSongs_) {
        const common::HostConfig& c = host_->config();
        firstFile_ = common::firstSceneFile(*rt_, c.scene, c.buildFile);
        firstSongs_ = songsOf(firstFile_);
    }
    if (!qw_content_ready(firstFile_.c_str()) || !songsReady(*firstSongs_)) {
        showLoading(true);
        return false;
    }
    showLoading(false);
    host_->start();
    started_ = true;
    changesSeen_ = rt_->scenes().changes();
    qw_started();
    return true;
}

// The frames' clock: while the sound runs, the sound heard (the mixer's
// output, which the frames' deltas follow), else the page's clock; carried on
// from one to the other without a jump. Input moments are read on it too
// (clockAt), so an event lands where the sound was when it came, however the
// frames' readings fall.
double WebGame::now() const {
    const double page = qw_now() / 1000.0;
    const bool sound = qw_audio_state() == 2;
    const double base = sound ? streamStart() + qw_audio_position() : page;
    if (clockRead_ && sound != clockOnSound_) clockShift_ = clockLast_ + (page - clockPage_) - base;
    clockRead_ = true;
    clockOnSound_ = sound;
    clockPage_ = page;
    clockLast_ = base + clockShift_;
    framePageMs_ = page * 1000.0;
    return clockLast_;
}

double WebGame::clockAt(double pageMs) const {
    if (!clockOnSound_) return pageMs / 1000.0 + clockShift_;
    return streamStart() + qw_audio_position_at(pageMs) + clockShift_;
}

// Our stream starts at the mixer's frame it had reached when the sound
// began (before, the mixer advanced with the frames): the stream's position
// plus that is the mixer's output heard now, as the mixer's clock counts it.
double WebGame::streamStart() const {
    if (!rt_) return 0;
    return static_cast<double>(rt_->mixer().framesRendered() - pushedFrames_) / AudioClip::kRate;
}

double WebGame::soundPosition(double) {
    if (qw_audio_state() != 2) return -1;
    return streamStart() + qw_audio_position();
}

// Maps a page pointer id to a small finger number that is reused after release. With ids 10 and 11
// holding 0 and 1, lifting 10 frees 0, and a new id 12 then gets 0.
int WebGame::fingerNumber(int pageId, bool release) {
    auto it = fingers_.find(pageId);
    int n = 0;
    if (it != fingers_.end()) {
        n = it->second;
    } else {
        // The smallest number no finger on the screen has.
        for (bool taken = true; taken;) {
            // The map is ordered by page id, not by finger number, so each candidate n is checked
            // against all entries again.
            taken = false;
            for (auto& [id, m] : fingers_)
                if (m == n) taken = true;
            if (taken) ++n;
        }
        fingers_[pageId] = n;
    }
    // n was copied out above, so the caller still gets the number for its FingerUp event.
    if (release) fingers_.erase(pageId);
    return n;
}

bool WebGame::takeInput(common::FrameInput& in) {
    std::vector<InputEvent>& input = in.events;
    if (rt_) releaseUnplayedSongs(*rt_);
    // Nothing of the game in the phone's rounded corners, notch or gesture bar.
    if (rt_) {
        int l = 0, t = 0, r = 0, b = 0;
        qw_safe_insets(&l, &t, &r, &b);
        rt_->screen().setSafeInsets(l, t, r, b);
    }
    constexpr int kEach = 5;  // kind, pointer, x, y, moment (browser.h)
    double buf[kEach * 64];
    for (;;) {
        const int n = qw_input_take(buf, 64);
        for (int i = 0; i < n; ++i) {
            const double* ev = buf + static_cast<std::ptrdiff_t>(i) * kEach;
            const int kind = static_cast<int>(ev[0]);
            const int id = static_cast<int>(ev[1]);
            const Vec2 p{static_cast<float>(ev[2]), static_cast<float>(ev[3])};
            switch (kind) {
                case MouseMoveIn:
                    input.push_back({InputEvent::MouseMove, -1, p, ""});
                    break;
                case MouseDownIn:
                    input.push_back({InputEvent::MouseDown, -1, p, ""});
                    break;
                case MouseUpIn:
                    input.push_back({InputEvent::MouseUp, -1, p, ""});
                    break;
                case FingerDownIn:
                    if (fingers_.count(id)) break;
                    input.push_back({InputEvent::FingerDown, fingerNumber(id, false), p, ""});
                    break;
                case FingerMoveIn:
                    if (!fingers_.count(id)) break;
                    input.push_back({InputEvent::FingerMove, fingerNumber(id, false), p, ""});
                    break;
                case FingerUpIn:
                    if (!fingers_.count(id)) break;
                    input.push_back({InputEvent::FingerUp, fingerNumber(id, true), p, ""});
                    break;
                case KeyDownIn: {
                    if (id < 0 || id >= static_cast<int>(keyNames_.size())) break;
                    const std::string& name = keyNames_[static_cast<std::size_t>(id)];
                    const std::string scene = rt_->scene().name();
                    if (host_->overlayCovers()) {  // an ad card: Escape (or the pad's B) is its close control
                        if (name == "Escape" || name == "Pad B") in.adClose = true;
                        break;
                    }
                    router_.down(
                        name, keyNumber(id, p.y), p.x != 0,
                        [&](const std::string& lower) -> const std::vector<std::string>& {
                            return keys_.objects(scene, lower);
                        },
                        *rt_, input);
                    break;
                }
                case KeyUpIn:
                    router_.up(keyNumber(id, p.y), input);
                    break;
                default:
                    break;
            }
            // What the event became carries its moment, on the clock now() reads (seconds).
            in.moments.resize(input.size(), clockAt(ev[4]));
        }
        if (n < 64) break;
    }
    router_.repeat(host_->lastDelta(), input);
    return true;
}

void WebGame::pumpAudio(Runtime& rt, double delta) {
    const int state = qw_audio_state();
    audioState_ = state;
    if (state != 2) {
        // No sound running (before the first tap, hidden page, no Web Audio):
        // playback advances with the frames, as headless.
        if (state != 3) {
            std::lock_guard<std::mutex> lock(rt.mixer().lock());
            rt.mixer().advance(static_cast<int>(std::lround(delta * AudioClip::kRate)));
        }
        return;
    }
    const int starved = qw_audio_starved();
    if (starved > starvedSeen_) {
        starvedSeen_ = starved;
        audioLead_ = std::min(kAudioLeadMost, std::max(kAudioLeadSeconds, audioLead_) + 0.1);
    }
    const int lead = static_cast<int>(std::max(kAudioLeadSeconds, audioLead_) * AudioClip::kRate);
    // After a stall the audio thread may be past what it was handed (the
    // queue below 0): it skips those frames when they come, so they are mixed
    // and handed over all the same, keeping the stream on the mixer's frames.
    int need = lead - qw_audio_queued();
    if (need <= 0) return;
    need = (need + kAudioChunk - 1) / kAudioChunk * kAudioChunk;
    while (need > 0) {
        const int part = std::min(need, AudioClip::kRate);  // a second at a time
        audio_.resize(static_cast<std::size_t>(part) * 2);
        {
            std::lock_guard<std::mutex> lock(rt.mixer().lock());
            rt.mixer().render(audio_.data(), part);
        }
        qw_audio_push(audio_.data(), part);
        pushedFrames_ += part;
        need -= part;
    }
}

void WebGame::persistStore(Runtime& rt) {
    if (storeFolder_.empty() || rt.store().saves() == savesPersisted_) return;
    savesPersisted_ = rt.store().saves();
    // Only the keys this page's saves applied go into the browser's copy, over
    // what it holds now: another tab's saves stay (docs/settings-file.md).
    const std::string changes = settings_file::write(rt.store().takeSaved());
    qw_store_persist(storeFolder_.c_str(), changes.c_str());
}

// After a hitch of the page's thread the browser may run an animation frame
// before it hands over the input the hitch held back, and then hands it over
// an event or two a frame. Were the frame run at once, its catch-up would go
// past the moments of those presses before they came. So the first frame
// after a hitch waits a frame, and waits on while more input arrives (at most
// kHoldMostMs): the frame that runs then has it, and places each event at its
// own moment before the catch-up's steps.
bool WebGame::holdForInput(double nowMs) {
    const double gap = lastTick_ > 0 ? nowMs - lastTick_ : 0;
    lastTick_ = nowMs;
    const int arrived = qw_input_arrived();
    const bool more = arrived != arrivedSeen_;
    arrivedSeen_ = arrived;
    if (gap > kHitchMs) {
        holdUntil_ = nowMs + kHoldMostMs;
        return true;
    }
    if (holdUntil_ > 0 && nowMs < holdUntil_ && more) return true;
    holdUntil_ = 0;
    return false;
}

void WebGame::step(double delta) {
    if (!started_) return;
    if (delta <= 0 && holdForInput(qw_now())) return;
    fixedDelta_ = delta;
    stepStart_ = qw_now();
    host_->frame();
}

bool WebGame::endFrame(Runtime& rt, double) {
    feedSongs(rt);
    pumpAudio(rt, host_->lastDelta());
    persistStore(rt);
    if (rt.screen().neverSleep() != keptAwake_) {
        keptAwake_ = rt.screen().neverSleep();
        qw_keep_awake(keptAwake_ ? 1 : 0);
    }
    showLoading(rt.scenes().gated() && rt.scenes().pending());
    // The frame's script time: input, the runtime's frame, the drawing commands, the sound.
    qw_frame_done(static_cast<int>(host_->frames()), rt.scene().name().c_str(), qw_now() - stepStart_);
    return true;
}

bool WebGame::back() {
    Runtime& rt = host_->runtime();
    const std::string& scene = rt.scene().name();
    if (scene == "battle") {
        host_->focusLost();  // the battle pauses as when the page hides
        return true;
    }
    if (scene == "results") {
        rt.scenes().load("menu");
        return true;
    }
    if (scene == "menu") {
        rt.scenes().load("title");
        return true;
    }
    return false;
}

std::string WebGame::stateJson() {
    Runtime* rt_ = &host_->runtime();
    nlohmann::ordered_json j;
    j["scene"] = rt_->scene().name();
    j["frames"] = host_->frames();
    j["fixedSteps"] = rt_->time().fixedSteps();
    j["gameTime"] = rt_->time().now();
    j["timeScale"] = rt_->time().timeScale();
    j["screen"] = {rt_->screen().windowWidth(), rt_->screen().windowHeight()};
    j["view"] = {rt_->screen().width(), rt_->screen().height(), rt_->screen().viewTop(), rt_->screen().viewLeft()};
    j["handheld"] = rt_->pointers().deviceClass() == DeviceClass::Handheld;
    j["audioState"] = audioState_;
    j["audioFrames"] = rt_->mixer().framesRendered();
    j["fromDevice"] = host_->deltaFromDevice();
    j["soundPosition"] = qw_audio_state() == 2 ? qw_audio_position() : -1.0;
    // The page's clock (ms) when the last frame read its delta: the moment its game time stands for.
    j["frameMoment"] = framePageMs_;
    nlohmann::ordered_json playing = nlohmann::ordered_json::array();
    for (const AudioSource* src : rt_->mixer().sources())
        if (src->isPlaying() && src->clip) playing.push_back(src->clip->path);
    j["playing"] = playing;
    nlohmann::ordered_json held = nlohmann::ordered_json::array();
    for (auto& [path, clip] : rt_->assets().clips())
        if (clip->stream) held.push_back(path);
    j["songs"] = held;                         // songs open (their head and ring in memory)
    j["songMisses"] = songFramesMissed(*rt_);  // samples mixed as silence: a song's ring had not come
    nlohmann::ordered_json store = nlohmann::ordered_json::object();
    for (auto& [k, v] : rt_->store().values()) {
        if (std::holds_alternative<std::int32_t>(v)) store[k] = std::get<std::int32_t>(v);
        else store[k] = std::get<float>(v);
    }
    j["store"] = store;
    nlohmann::ordered_json labels = nlohmann::ordered_json::object();
    for (auto& o : rt_->scene().objects())
        if (const auto* l = o->part<Label>(); l && o->activeInTree()) labels[o->name()] = l->text;
    j["labels"] = labels;
    j["drawn"] = picture_.itemsDrawn();
    const SceneObject* focused = rt_->focus().focused();
    j["focus"] = focused && rt_->focus().shown() ? nlohmann::ordered_json(focused->name()) : nlohmann::ordered_json();
    return j.dump();
}

bool WebGame::pointOf(const std::string& name, float& x, float& y) {
    Runtime* rt_ = &host_->runtime();
    std::vector<DrawItem> list;
    rt_->drawList(list);  // window pixels, the view placed in them
    // Searches from the end of the draw list, so an object with several items reports the centre
    // of the one drawn last. When nothing matches, x and y keep the caller's values.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->object && it->object->name() == name) {
            x = it->cx;
            y = it->cy;
            return true;
        }
    }
    return false;
}

}  // namespace quorest::web
