#include "backends/sdl/window_game.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <stdexcept>

#include "platform/scene/scene_loader.h"

namespace quorest::sdl {

namespace {

double threadCpu() {
#if defined(CLOCK_THREAD_CPUTIME_ID)
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
#else
    return AudioDevice::now();
#endif
}

// The first scene: the build's first, or one of it by name (the build still
// gives names and indices), or any scene file - as the headless runner does.
void startFirstScene(Runtime& rt, const std::string& scene, const std::string& buildFile) {
    auto build = rt.assets().resolve(buildFile);
    if (!build) {
        if (scene.empty()) throw SceneError(buildFile + ": build list not found in the content folders");
        rt.startScene(scene);
        return;
    }
    if (scene.empty()) {
        rt.startBuild(buildFile);
        return;
    }
    std::ifstream in(*build);
    auto j = nlohmann::json::parse(in, nullptr, false);
    std::vector<BuildEntry> entries;
    if (j.is_object() && j.contains("scenes"))
        for (auto& e : j["scenes"]) entries.push_back({e.value("name", ""), e.value("file", "")});
    rt.scenes().setBuild(entries);
    rt.startScene(scene);
}

bool handheldPlatform() {
    const std::string p = SDL_GetPlatform();
    return p == "Android" || p == "iOS";
}

}  // namespace

WindowSettings settingsFrom(const app::Options& o) {
    WindowSettings s;
    s.width = o.windowW;
    s.height = o.windowH;
    s.fullscreen = o.fullscreen;
    s.contentRoots = o.sim_.contentRoots;
    s.storePath = o.sim_.storePath;
    s.sets = o.sim_.sets;
    if (o.seedGiven) s.seed = o.sim_.seed;
    s.handheld = o.sim_.handheld;
    s.scene = o.sim_.scene;
    s.screenshot = o.screenshot;
    s.afterSteps = o.afterSteps;
    s.record = o.record;
    s.replay = o.replay;
    s.fixedFps = o.windowFps;
    s.software = o.software;
    return s;
}

WindowGame::WindowGame(const ComponentRegistry& registry, WindowSettings settings)
    : s_(std::move(settings)), registry_(registry) {
    if (!s_.screenshot.empty() && s_.afterSteps < 0)
        throw std::runtime_error("--screenshot needs --after-steps N (the fixed steps to run first)");
    if (!s_.replay.empty()) replay_ = record::read(s_.replay);

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Touches arrive as finger events; the mouse events SDL makes from them are dropped below.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start the window system: ") + SDL_GetError() +
                                 " (without a display, set SDL_VIDEODRIVER=offscreen or use xvfb-run)");
    IMG_Init(0);

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int w = s_.width, h = s_.height;
    if (replay_) { w = replay_->header.width; h = replay_->header.height; }
    window_ = SDL_CreateWindow("Quorest", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    if (!s_.software) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) {
        // The software renderer draws into the window's own pixels; without this
        // SDL may show them through a GL texture, which costs more than the drawing.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());

    // The sound device first: whether it opened decides how sound time runs.
    if (s_.audio && s_.fixedFps <= 0) audio_ = std::make_unique<AudioDevice>(s_.audioFrames);
    const bool sound = audio_ && audio_->open();

    if (replay_) seed_ = replay_->header.seed;
    else if (s_.seed) seed_ = *s_.seed;
    else seed_ = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                 static_cast<std::uint64_t>(std::time(nullptr));

    RuntimeConfig cfg;
    cfg.contentRoots = s_.contentRoots;
    cfg.storePath = s_.storePath;
    cfg.seed = seed_;
    SDL_GetRendererOutputSize(renderer_, &screenW_, &screenH_);
    if (replay_) { screenW_ = replay_->header.width; screenH_ = replay_->header.height; }
    cfg.screenWidth = screenW_;
    cfg.screenHeight = screenH_;
    const bool handheld = replay_ ? replay_->header.handheld : (s_.handheld || handheldPlatform());
    cfg.device = handheld ? DeviceClass::Handheld : DeviceClass::Other;
    cfg.logToStderr = !s_.quiet;
    cfg.audioFollowsFrames = !sound;
    rt_ = std::make_unique<Runtime>(registry_, cfg);
    if (audio_ && !audio_->open() && s_.audio)
        rt_->log().warning(audio_->error() + "; the game runs silent");
    if (sound) audio_->attach(&rt_->mixer());

    picture_ = std::make_unique<Picture>(renderer_, rt_->log());

    if (auto file = rt_->assets().resolve("input.json")) keys_ = KeyBindings::load(*file);
    else rt_->log().warning("input.json not found in the content folders: no keyboard controls");

    if (auto icon = rt_->assets().resolve("art/icon.svg")) {
        if (SDL_RWops* rw = SDL_RWFromFile(icon->c_str(), "rb")) {
            if (SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 64, 64)) {
                SDL_SetWindowIcon(window_, s);
                SDL_FreeSurface(s);
            }
            SDL_RWclose(rw);
        }
    }
}

WindowGame::~WindowGame() {
    try {
        finish();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorest: %s\n", e.what());
    }
    // The device thread stops before the mixer it pulls from goes.
    audio_.reset();
    picture_.reset();
    rt_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

void WindowGame::start() {
    const auto& sets = replay_ ? replay_->header.store : s_.sets;
    for (auto& [k, v] : sets) {
        if (std::holds_alternative<std::int32_t>(v)) rt_->store().setInt(k, std::get<std::int32_t>(v));
        else rt_->store().setFloat(k, std::get<float>(v));
    }
    if (!sets.empty()) rt_->store().save();
    const std::string scene = replay_ ? replay_->header.scene : s_.scene;
    const std::string build = replay_ ? replay_->header.buildFile : s_.buildFile;
    if (!s_.record.empty()) {
        record::Header h;
        h.seed = seed_;
        h.width = screenW_;
        h.height = screenH_;
        h.handheld = rt_->pointers().deviceClass() == DeviceClass::Handheld;
        h.scene = scene;
        h.buildFile = build;
        // The whole store as the run begins, so a replay starts from the same one.
        for (auto& [k, v] : rt_->store().values()) h.store.emplace_back(k, v);
        recorder_ = std::make_unique<record::Writer>(s_.record, h);
    }
    startFirstScene(*rt_, scene, build);
    recordedW_ = screenW_;
    recordedH_ = screenH_;
    if (audio_ && audio_->open()) {
        audio_->start();
        if (!s_.quiet)
            rt_->log().info("sound: " + audio_->driver() + ", " + std::to_string(audio_->bufferFrames()) +
                            " frames a buffer, " + (audio_->floatFormat() ? "float" : "16-bit"));
    }
    nextDeadline_ = AudioDevice::now();
}

Vec2 WindowGame::toScreen(float x, float y) const {
    // Window points to drawable pixels (they differ on high-density screens),
    // then to the game's screen (they differ while a replay keeps its size).
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    const float px = x * static_cast<float>(dw) / static_cast<float>(std::max(1, ww));
    const float py = y * static_cast<float>(dh) / static_cast<float>(std::max(1, wh));
    return {px * static_cast<float>(screenW_) / static_cast<float>(std::max(1, dw)),
            py * static_cast<float>(screenH_) / static_cast<float>(std::max(1, dh))};
}

int WindowGame::fingerNumber(SDL_FingerID id, bool release) {
    auto it = fingers_.find(id);
    int n;
    if (it != fingers_.end()) {
        n = it->second;
    } else {
        // The smallest number no finger on the screen has.
        n = 0;
        for (bool taken = true; taken; ++n) {
            taken = false;
            for (auto& [f, m] : fingers_)
                if (m == n) taken = true;
            if (!taken) break;
        }
        fingers_[id] = n;
    }
    if (release) fingers_.erase(id);
    return n;
}

void WindowGame::onKey(const SDL_KeyboardEvent& k, std::vector<InputEvent>& input, bool& adClose) {
    const SDL_Keycode key = k.keysym.sym;
    if (k.type == SDL_KEYDOWN && key == SDLK_F11 && !k.repeat) {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    if (replay_) return;
    if (k.type == SDL_KEYDOWN) {
        if (k.repeat || keysDown_.count(key)) return;
        if (picture_->cardShown()) {
            if (key == SDLK_ESCAPE) adClose = true;
            return;
        }
        for (const std::string& name : keys_.objects(rt_->scene().name(), key)) {
            SceneObject* o = rt_->scene().find(name);
            if (!o || o->hidden()) continue;
            keysDown_[key] = name;
            input.push_back({InputEvent::ObjectDown, static_cast<int>(k.keysym.scancode), {}, name});
            return;
        }
    } else {
        auto it = keysDown_.find(key);
        if (it == keysDown_.end()) return;
        input.push_back({InputEvent::ObjectUp, static_cast<int>(k.keysym.scancode), {}, it->second});
        keysDown_.erase(it);
    }
}

void WindowGame::pollEvents(std::vector<InputEvent>& input, bool& adClose) {
    SDL_Event e;
    auto onClose = [&](Vec2 p) {
        auto c = picture_->closeControl();
        return c && p.x >= c->x && p.x <= c->x + c->w && p.y >= c->y && p.y <= c->y + c->h;
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                onKey(e.key, input, adClose);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || replay_) break;
                input.push_back({InputEvent::MouseMove, -1, toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), ""});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || replay_) break;
                const Vec2 p = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                if (down && picture_->cardShown()) {
                    if (onClose(p)) adClose = true;
                    break;  // the card takes the press
                }
                input.push_back({down ? InputEvent::MouseDown : InputEvent::MouseUp, -1, p, ""});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (replay_) break;
                const Vec2 p{e.tfinger.x * static_cast<float>(screenW_), e.tfinger.y * static_cast<float>(screenH_)};
                if (e.type == SDL_FINGERDOWN && picture_->cardShown()) {
                    if (onClose(p)) adClose = true;
                    break;
                }
                if (e.type != SDL_FINGERDOWN && !fingers_.count(e.tfinger.fingerId)) break;  // went down on the card
                const InputEvent::Type t = e.type == SDL_FINGERDOWN ? InputEvent::FingerDown
                                         : e.type == SDL_FINGERUP   ? InputEvent::FingerUp
                                                                    : InputEvent::FingerMove;
                const int n = fingerNumber(e.tfinger.fingerId, e.type == SDL_FINGERUP);
                input.push_back({t, n, p, ""});
                break;
            }
            default:
                break;
        }
    }
}

void WindowGame::updateScreenSize(int& changedW, int& changedH) {
    changedW = changedH = 0;
    int dw = 0, dh = 0;
    SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    if (replay_) {
        const auto& f = replay_->frames[static_cast<std::size_t>(frameNo_)];
        if (f.width > 0) { screenW_ = f.width; screenH_ = f.height; }
    } else if (dw > 0 && dh > 0) {
        screenW_ = dw;
        screenH_ = dh;
    }
    if (screenW_ != recordedW_ || screenH_ != recordedH_) {
        changedW = screenW_;
        changedH = screenH_;
        recordedW_ = screenW_;
        recordedH_ = screenH_;
    }
    rt_->screen().setSize(screenW_, screenH_);
    // Draw in the game's pixels, scaled to the window when they differ.
    if (dw == screenW_ && dh == screenH_) SDL_RenderSetLogicalSize(renderer_, 0, 0);
    else SDL_RenderSetLogicalSize(renderer_, screenW_, screenH_);
}

double WindowGame::nextDelta() {
    if (replay_) return replay_->frames[static_cast<std::size_t>(frameNo_)].delta;
    if (s_.fixedFps > 0) return 1.0 / s_.fixedFps;
    const double wall = AudioDevice::now();
    double device = -1;
    if (auto* a = audio(); a && a->clock().running(wall)) device = a->clock().position(wall);
    return timer_.next(wall, device);
}

void WindowGame::applyVsync() {
    const int want = (s_.fixedFps > 0 || !s_.screenshot.empty()) ? 0 : (rt_->time().vsync() ? 1 : 0);
    if (want == vsyncSet_) return;
    vsyncSet_ = want;
#if SDL_VERSION_ATLEAST(2, 0, 18)
    SDL_RenderSetVSync(renderer_, want);
#endif
}

void WindowGame::pace(double frameStart, double period) {
    if (period <= 0) {
        nextDeadline_ = AudioDevice::now();
        return;
    }
    nextDeadline_ += period;
    double now = AudioDevice::now();
    // Far behind (a slow frame, a load): start the schedule again from now.
    if (nextDeadline_ < now - period) nextDeadline_ = now;
    // Sleep in whole milliseconds while more than one and a bit remains, then
    // spin for the last fraction of a millisecond.
    constexpr double kSpin = 0.0004;
    while (nextDeadline_ - now > 0.0012) {
        SDL_Delay(static_cast<Uint32>(std::max(1.0, std::floor((nextDeadline_ - now - 0.0002) * 1000.0))));
        now = AudioDevice::now();
    }
    while (nextDeadline_ - now > 0 && nextDeadline_ - now <= kSpin) now = AudioDevice::now();
    (void)frameStart;
}

bool WindowGame::step() {
    if (quit_) return false;
    if (replay_ && frameNo_ >= static_cast<long long>(replay_->frames.size())) {
        if (!s_.quiet) rt_->log().info("replay finished after " + std::to_string(frameNo_) + " frames");
        return false;
    }
    if (s_.maxFrames >= 0 && frameNo_ >= s_.maxFrames) return false;
    const double frameStart = AudioDevice::now();

    std::vector<InputEvent> input;
    bool adClose = false;
    pollEvents(input, adClose);
    if (quit_) return false;
    input.insert(input.end(), queued_.begin(), queued_.end());
    queued_.clear();
    if (replay_) {
        const auto& f = replay_->frames[static_cast<std::size_t>(frameNo_)];
        input = f.input;
        adClose = f.adClose;
    }
    record::Frame rec;
    updateScreenSize(rec.width, rec.height);
    if (adClose) {
        std::lock_guard<std::mutex> lock(rt_->mixer().lock());
        record::closeAdCard(*rt_);
    }
    applyVsync();
    const double delta = nextDelta();

    const double t0 = threadCpu();
    rt_->frame(delta, input, picture_.get());
    const double t1 = threadCpu();
    picture_->draw();
    const double t2 = threadCpu();

    if (recorder_) {
        rec.number = frameNo_;
        rec.delta = delta;
        rec.adClose = adClose;
        rec.input = std::move(input);
        recorder_->frame(rec);
    }
    ++frameNo_;

    if (rt_->screen().neverSleep() && !screenSaverOff_) {
        SDL_DisableScreenSaver();
        screenSaverOff_ = true;
    }
    bool done = false;
    if (!s_.screenshot.empty() && rt_->time().fixedSteps() >= s_.afterSteps) {
        if (!picture_->saveScreenshot(s_.screenshot)) throw std::runtime_error(picture_->error());
        if (!s_.quiet) rt_->log().info("screenshot " + s_.screenshot + " after " + std::to_string(rt_->time().fixedSteps()) + " fixed steps");
        done = true;
    }
    SDL_RenderPresent(renderer_);
    const double t3 = threadCpu();
    times_ = {t1 - t0, t2 - t1, t3 - t2, delta, !replay_ && s_.fixedFps <= 0 && timer_.fromDevice()};
    if (afterFrame) afterFrame(*this);
    if (done) return false;

    // Pacing: the game's frame rate (uncapped at 0 or less); a replay keeps its own time.
    double period = 0;
    if (replay_) {
        if (frameNo_ < static_cast<long long>(replay_->frames.size()))
            period = replay_->frames[static_cast<std::size_t>(frameNo_)].delta;
    } else if (s_.fixedFps <= 0) {
        const int fps = rt_->time().targetFrameRate();
        if (fps > 0) period = 1.0 / fps;
    }
    pace(frameStart, period);
    return true;
}

void WindowGame::finish() {
    if (finished_) return;
    finished_ = true;
    if (recorder_ && rt_ && rt_->hasScene()) recorder_->end(record::stateOf(*rt_));
}

int WindowGame::run() {
    start();
    while (step()) {
    }
    finish();
    return exitCode_;
}

int runWindow(app::Options& options, const ComponentRegistry& registry) {
    WindowGame game(registry, settingsFrom(options));
    return game.run();
}

}  // namespace quorest::sdl
