#pragma once
// Input for a live window run without a display: SDL events pushed on set
// frames, at the centres of objects as drawn.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "backends/sdl/window_game.h"
#include "platform/view/draw_list.h"
#include "tests/support/paths.h"

namespace quorest::sdl {

// Centre of an object as drawn, in screen pixels.
inline Vec2 centreOf(Runtime& rt, const std::string& name) {
    std::vector<DrawItem> list;
    rt.drawList(list);
    for (auto& d : list)
        if (d.object && d.object->name() == name) return {d.cx, d.cy};
    ADD_FAILURE() << name << " is not drawn";
    return {};
}

inline void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// The SDL events a system hands the window, made here once for the tests
// that push them now and those that hand them over at set moments.
inline SDL_Event keyEvent(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return e;
}

inline SDL_Event mouseEvent(Uint32 type, Vec2 p, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(p.x);
    e.button.y = static_cast<int>(p.y);
    return e;
}

// `p` in window pixels; SDL gives fingers from 0 to 1 across the window.
inline SDL_Event fingerEvent(Uint32 type, SDL_FingerID id, Vec2 p, Runtime& rt) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = p.x / static_cast<float>(rt.screen().windowWidth());
    e.tfinger.y = p.y / static_cast<float>(rt.screen().windowHeight());
    return e;
}

inline SDL_Event padEvent(Uint32 type, SDL_GameControllerButton b) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = 0;
    e.cbutton.button = static_cast<Uint8>(b);
    e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

inline void pushMouse(Uint32 type, Vec2 p, Uint32 which = 0) { push(mouseEvent(type, p, which)); }
inline void pushFinger(Uint32 type, SDL_FingerID id, Vec2 p, Runtime& rt) { push(fingerEvent(type, id, p, rt)); }
inline void pushKey(Uint32 type, SDL_Keycode key) { push(keyEvent(type, key)); }
inline void pushPad(Uint32 type, SDL_GameControllerButton b) { push(padEvent(type, b)); }

inline void pushWindow(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

// A key press and release, a frame apart.
inline void tapKey(WindowGame& g, SDL_Keycode key) {
    pushKey(SDL_KEYDOWN, key);
    g.step();
    pushKey(SDL_KEYUP, key);
    g.step();
}

// Tab until the focus is on `name` (at most a screenful of controls).
inline bool tabOnto(WindowGame& g, const std::string& name) {
    for (int i = 0; i < 24; ++i) {
        tapKey(g, SDLK_TAB);
        const SceneObject* f = g.runtime().focus().focused();
        if (f && f->name() == name) return true;
    }
    return false;
}

// A quiet, silent, software-drawn 640x360 window at a fixed 30 fps on the
// game's content, with no display (the offscreen and dummy drivers).
inline WindowSettings offscreenSettings() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    WindowSettings s;
    s.contentRoots = {test::contentDir(), test::generatedDir()};
    s.seed = 7;
    s.quiet = true;
    s.software = true;
    s.audio = false;
    s.fixedFps = 30;
    s.width = 640;
    s.height = 360;
    return s;
}

// A quiet, software-drawn 640x360 window on the game's content with SDL's
// dummy sound device driving its frames in real time (no display), opening
// `scene`: for the tests that time input against what is heard.
inline WindowSettings soundDrivenSettings(const char* scene) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    WindowSettings s;
    s.contentRoots = {test::contentDir(), test::generatedDir()};
    s.scene = scene;
    s.seed = 1;
    s.quiet = true;
    s.software = true;
    s.width = 640;  // a small window draws quickly
    s.height = 360;
    return s;
}

// Injects input on set frames of a live window run.
struct Script {
    std::map<long long, std::function<void(Runtime&)>> at;
    void attach(WindowGame& g) {
        g.afterFrame = [this](WindowGame& w) {
            auto it = at.find(w.frames());
            if (it != at.end()) it->second(w.runtime());
        };
    }
};

}  // namespace quorest::sdl
