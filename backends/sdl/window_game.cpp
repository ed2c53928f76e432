#include "backends/sdl/window_game.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <stdexcept>

#include "backends/sdl/large_blocks.h"
#include "backends/sdl/stderr_capture.h"

namespace quorest::sdl {

namespace {

// Seconds of CPU this thread has used, so time spent blocked, for example waiting for the display,
// does not count. Only differences between two calls mean anything. Without a thread clock the
// value comes from AudioDevice::now(), so figures from such a platform are not comparable with the
// others.
double threadCpu() {
#if defined(CLOCK_THREAD_CPUTIME_ID)
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
#else
    return AudioDevice::now();
#endif
}

// SDL_GetPlatform() returns fixed names, so the comparison must match their exact spelling and
// case.
bool handheldPlatform() {
    const std::string p = SDL_GetPlatform();
    return p == "Android" || p == "iOS";
}

}  // namespace

WindowGame::WindowGame(const ComponentRegistry& registry, WindowSettings settings) : s_(std::move(settings)) {
    returnLargeBlocksOnFree();
    if (!s_.screenshot.empty() && s_.afterSteps < 0)
        throw std::runtime_error("--screenshot needs --after-steps N (the fixed steps to run first)");
    // A replay opens the window at the recorded size.
    std::optional<record::Recording> replay = common::Host::takeReplay(s_);

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Touches arrive as finger events; the mouse events SDL makes from them are dropped below.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    {
        // Without a display SDL falls back to drawing off screen, and the game
        // would run where nobody sees it: that is asked for by name or refused.
        StderrCapture noise;
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw std::runtime_error(std::string("cannot start the window system: ") + SDL_GetError() +
                                     " (without a display, set SDL_VIDEODRIVER=offscreen or use xvfb-run)");
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
            SDL_Quit();
            throw std::runtime_error(
                "no display to open the window on (DISPLAY and WAYLAND_DISPLAY name none that "
                "answers); set SDL_VIDEODRIVER=offscreen to run without one, or use quorest sim");
        }
        noise.passOn();
    }
    IMG_Init(0);
    // Game controllers: those plugged in now open as SDL announces them
    // (SDL_CONTROLLERDEVICEADDED); without the subsystem the keys still play.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0 && !s_.quiet)
        std::fprintf(stderr, "quorest: no game controllers: %s\n", SDL_GetError());

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Quorest", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s_.width, s_.height, flags);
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
    host_ = std::make_unique<common::Host>(registry, s_, *this, std::move(replay));
    host_->timeFrames(true);  // lastFrame() reports the parts' CPU times
}

// In drawable pixels, not window points; the two differ on high-density displays.
common::ScreenSize WindowGame::screenSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

bool WindowGame::handheld() const { return handheldPlatform(); }

float WindowGame::dpi() const {
    // The display's density, in the drawing's pixels (a high-density window
    // draws more pixels than its size in points); 96 where it is not known.
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) != 0 || ddpi <= 0) ddpi = 96;
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    return ww > 0 && ow > 0 ? ddpi * static_cast<float>(ow) / static_cast<float>(ww) : ddpi;
}

// Mixes two clocks: the steady one is fine-grained but may count from boot, the wall clock moves
// on between boots.
std::uint64_t WindowGame::freshSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<std::uint64_t>(std::time(nullptr));
}

// Connects the runtime to what the window owns. Failures here only cost a feature: without a sound
// device, key bindings or an icon the game still runs.
void WindowGame::attach(Runtime& rt) {
    if (audio_ && !audio_->open() && s_.audio) rt.log().warning(audio_->error() + "; the game runs silent");
    // Only connected here; playback starts in begin().
    if (audio_ && audio_->open()) audio_->attach(&rt.mixer());

    picture_ = std::make_unique<Picture>(renderer_, rt.log());

    if (auto file = rt.assets().resolve("input.json")) keys_ = KeyBindings::load(*file);
    else rt.log().warning("input.json not found in the content folders: no keyboard controls");

    if (auto icon = rt.assets().resolve("art/icon.svg")) {
        if (SDL_RWops* rw = SDL_RWFromFile(icon->c_str(), "rb")) {
            // Rasterised at 64 by 64 pixels. SDL keeps its own copy of the icon, so the surface
            // can be freed at once; the loader leaves the stream open, so it is closed below.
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
    // The device thread stops before the mixer it pulls from goes; the
    // picture before the runtime whose log it writes to.
    audio_.reset();
    picture_.reset();
    host_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

void WindowGame::start() { host_->start(); }

void WindowGame::begin(Runtime& rt) {
    if (audio_ && audio_->open()) {
        audio_->start();
        if (!s_.quiet)
            rt.log().info("sound: " + audio_->driver() + ", " + std::to_string(audio_->bufferFrames()) +
                          " frames a buffer, " + (audio_->floatFormat() ? "float" : "16-bit"));
    }
    // The pacing schedule starts here, so time spent loading is not counted as being late.
    nextDeadline_ = AudioDevice::now();
}

Vec2 WindowGame::toScreen(float x, float y) const {
    // Window points to drawable pixels (they differ on high-density screens),
    // then to the game's screen (they differ while a replay keeps its size).
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    // For example, in a window 800 points wide with 1600 drawable pixels, x = 100 gives pixel 200.
    // If a replay keeps a screen 1280 wide, that becomes 200 * 1280 / 1600 = 160. The max(1, ...)
    // guards keep a zero-sized window from dividing by zero.
    const float px = x * static_cast<float>(dw) / static_cast<float>(std::max(1, ww));
    const float py = y * static_cast<float>(dh) / static_cast<float>(std::max(1, wh));
    const Screen& screen = host_->runtime().screen();
    return {px * static_cast<float>(screen.windowWidth()) / static_cast<float>(std::max(1, dw)),
            py * static_cast<float>(screen.windowHeight()) / static_cast<float>(std::max(1, dh))};
}

// Gives SDL's arbitrary finger ids small numbers that stay fixed while the finger is down. With A
// = 0 and B = 1, lifting A frees 0, so the next finger C gets 0 while B keeps 1. On release the
// number is still returned, for the closing event, before it is freed.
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
    if (host_->replaying()) return;
    const int id = static_cast<int>(k.keysym.scancode);
    if (k.type == SDL_KEYDOWN) {
        if (k.repeat || router_.holds(id)) return;
        if (host_->overlayCovers()) {  // an ad card: Escape is its close control
            if (key == SDLK_ESCAPE) adClose = true;
            return;
        }
        routeDown(SDL_GetKeyName(key), id, (k.keysym.mod & KMOD_SHIFT) != 0, input);
    } else {
        router_.up(id, input);
    }
}

void WindowGame::routeDown(const std::string& name, int id, bool shift, std::vector<InputEvent>& input) {
    const Runtime& rt = host_->runtime();
    const std::string scene = rt.scene().name();
    router_.down(
        name, id, shift,
        [&](const std::string& lower) -> const std::vector<std::string>& {
            if (lower.rfind('@', 0) == 0) return keys_.objectsOfAction(scene, lower.substr(1));
            return keys_.objects(scene, KeyBindings::keyOf(lower));
        },
        rt, input);
}

void WindowGame::onPadButton(const SDL_ControllerButtonEvent& b, std::vector<InputEvent>& input, bool& adClose) {
    const char* name = padButtonName(static_cast<SDL_GameControllerButton>(b.button));
    if (!name || host_->replaying()) return;
    // Each controller's buttons have their own numbers, apart from the keys'.
    const int id = 4000 + 32 * static_cast<int>(b.which & 0xffff) + b.button;
    if (b.type == SDL_CONTROLLERBUTTONUP) return router_.up(id, input);
    if (router_.holds(id)) return;
    if (host_->overlayCovers()) {  // an ad card: B closes it, as Escape does
        if (b.button == SDL_CONTROLLER_BUTTON_B) adClose = true;
        return;
    }
    routeDown(name, id, false, input);
}

void WindowGame::onPadAxis(const SDL_ControllerAxisEvent& a, std::vector<InputEvent>& input) {
    const bool across = a.axis == SDL_CONTROLLER_AXIS_LEFTX;
    if ((!across && a.axis != SDL_CONTROLLER_AXIS_LEFTY) || host_->replaying()) return;
    // Each way of each axis has a number of its own, after the pad's buttons'.
    const int first = 4000 + 32 * static_cast<int>(a.which & 0xffff) + 24 + (across ? 0 : 2);
    common::StickAxis& axis = sticks_[first];
    const int was = axis.way();
    const int now = axis.lean(static_cast<float>(a.value) / 32767.0f);
    if (now == was) return;
    if (was != 0) router_.up(first + (was > 0 ? 1 : 0), input);
    if (now == 0 || host_->overlayCovers()) return;  // an ad card takes no stick
    const char* name = across ? (now > 0 ? "Pad Right" : "Pad Left") : (now > 0 ? "Pad Down" : "Pad Up");
    routeDown(name, first + (now > 0 ? 1 : 0), false, input);
}

void WindowGame::pollEvents(common::FrameInput& in) {
    // Each event the game gets carries the moment SDL stamped on the one it
    // came from, so the host places it in the frame where it happened.
    eventClock_.sample();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        handleEvent(e, in.events, in.adClose);
        if (in.events.size() > in.moments.size())
            in.moments.resize(in.events.size(), eventClock_.momentOf(e.common.timestamp));
    }
}

void WindowGame::handleEvent(const SDL_Event& e, std::vector<InputEvent>& input, bool& adClose) {
    const bool replay = host_->replaying();
    const Screen& screen = host_->runtime().screen();
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            onKey(e.key, input, adClose);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            onPadButton(e.cbutton, input, adClose);
            break;
        case SDL_CONTROLLERAXISMOTION:
            onPadAxis(e.caxis, input);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            break;
        case SDL_WINDOWEVENT:
            // Minimised, hidden or out of focus: the game goes to the background.
            if (!replay && (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN ||
                            e.window.event == SDL_WINDOWEVENT_FOCUS_LOST))
                host_->focusLost();
            break;
        case SDL_APP_WILLENTERBACKGROUND:  // a phone's app switcher
            if (!replay) host_->focusLost();
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || replay) break;
            input.push_back({InputEvent::MouseMove, -1,
                             toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), ""});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || replay) break;
            const Vec2 p = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            input.push_back({down ? InputEvent::MouseDown : InputEvent::MouseUp, -1, p, ""});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (replay) break;
            const Vec2 p{e.tfinger.x * static_cast<float>(screen.windowWidth()),
                         e.tfinger.y * static_cast<float>(screen.windowHeight())};
            if (e.type != SDL_FINGERDOWN && !fingers_.count(e.tfinger.fingerId)) break;  // never went down here
            const InputEvent::Type t = e.type == SDL_FINGERDOWN ? InputEvent::FingerDown
                                       : e.type == SDL_FINGERUP ? InputEvent::FingerUp
                                                                : InputEvent::FingerMove;
            const int n = fingerNumber(e.tfinger.fingerId, e.type == SDL_FINGERUP);
            input.push_back({t, n, p, ""});
            break;
        }
        default:
            break;
    }
}

void WindowGame::fitPicture(Runtime& rt) {
    // Draw in the game's pixels, scaled to the window when they differ (a replay keeps its size).
    int dw = 0, dh = 0;
    SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    const int w = rt.screen().windowWidth(), h = rt.screen().windowHeight();
    // A logical size of 0 by 0 turns scaling off. A 1280 by 720 replay in a 1920 by 1080 drawable
    // is instead enlarged 1.5 times. Checked every frame because the window can be resized.
    if (dw == w && dh == h) SDL_RenderSetLogicalSize(renderer_, 0, 0);
    else SDL_RenderSetLogicalSize(renderer_, w, h);
}

// Returns -1 when there is no open device or its clock is not running at this moment.
double WindowGame::soundPosition(double now) {
    if (auto* a = audio(); a && a->clock().running(now)) return a->clock().position(now);
    return -1;
}

void WindowGame::applyVsync() {
    // Virtual time and screenshot runs do not wait for the display. Otherwise the game's own
    // setting decides, and it may change while running.
    const int want = (s_.fixedFps > 0 || !s_.screenshot.empty()) ? 0 : (host_->runtime().time().vsync() ? 1 : 0);
    // vsyncSet_ starts at -1, which matches neither 0 nor 1, so the first call always applies the
    // setting.
    if (want == vsyncSet_) return;
    vsyncSet_ = want;
#if SDL_VERSION_ATLEAST(2, 0, 18)
    SDL_RenderSetVSync(renderer_, want);
#endif
}

void WindowGame::pace(double period) {
    if (period <= 0) {
        nextDeadline_ = AudioDevice::now();
        return;
    }
    nextDeadline_ += period;
    double now = AudioDevice::now();
    // Far behind (a slow frame, a load): start the schedule again from now.
    if (nextDeadline_ < now - period) nextDeadline_ = now;
    // Sleep a millisecond at a time while more than one and a bit remains,
    // then spin for the last fraction of a millisecond.
    constexpr double kSpin = 0.0004;
    // SDL stamps an event as it reads it from the system, so events are read
    // after each millisecond of sleep: what comes while the frame waits keeps
    // its moment to about a millisecond.
    while (nextDeadline_ - now > 0.0012) {
        SDL_Delay(1);
        SDL_PumpEvents();
        now = AudioDevice::now();
    }
    while (nextDeadline_ - now > 0 && nextDeadline_ - now <= kSpin) now = AudioDevice::now();
}

bool WindowGame::takeInput(common::FrameInput& in) {
    if (quit_) return false;
    if (s_.maxFrames >= 0 && frameNo_ >= s_.maxFrames) return false;
    pollEvents(in);
    if (quit_) return false;
    router_.repeat(host_->lastDelta(), in.events);
    in.events.insert(in.events.end(), queued_.begin(), queued_.end());
    queued_.clear();
    applyVsync();
    return true;
}

bool WindowGame::endFrame(Runtime& rt, double period) {
    ++frameNo_;
    fitPicture(rt);
    const double t1 = threadCpu();
    picture_->draw();
    const double t2 = threadCpu();

    if (rt.screen().neverSleep() && !screenSaverOff_) {
        SDL_DisableScreenSaver();
        screenSaverOff_ = true;
    }
    bool done = false;
    if (!s_.screenshot.empty() && rt.time().fixedSteps() >= s_.afterSteps) {
        if (!picture_->saveScreenshot(s_.screenshot)) throw std::runtime_error(picture_->error());
        if (!s_.quiet)
            rt.log().info("screenshot " + s_.screenshot + " after " + std::to_string(rt.time().fixedSteps()) +
                          " fixed steps");
        done = true;
    }
    SDL_RenderPresent(renderer_);
    const double t3 = threadCpu();
    times_ = {host_->lastRunSeconds(), t2 - t1, t3 - t2, host_->lastDelta(), host_->deltaFromDevice()};
    if (afterFrame) afterFrame(*this);
    if (done) return false;
    pace(period);
    return true;
}

bool WindowGame::step() {
    const bool more = host_->frame();
    if (!more && host_->replayDone() && !s_.quiet)
        host_->runtime().log().info("replay finished after " + std::to_string(host_->frames()) + " frames");
    return more;
}

void WindowGame::finish() { host_->finish(); }

int WindowGame::run() {
    start();
    while (step()) {
    }
    // Called here as well as in the destructor so that a failure reaches the caller as an
    // exception instead of just being printed.
    finish();
    return exitCode_;
}

int runWindow(WindowSettings settings, const ComponentRegistry& registry) {
    WindowGame game(registry, std::move(settings));
    return game.run();
}

}  // namespace quorest::sdl
