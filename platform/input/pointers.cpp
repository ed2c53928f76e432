#include "platform/input/pointers.h"

#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"
#include "platform/view/parts.h"

namespace quorest {

namespace {

template <class Fn>
void eachLive(SceneObject* obj, Fn fn) {
    if (!obj || obj->removed()) return;
    // Copy: a callback may add behaviours.
    auto list = obj->behaviours();
    // Behaviours hear pointers only once set up (a new scene's first frame
    // routes input before its set-ups run).
    for (Behaviour* b : list)
        if (b->live() && b->isSetUp()) fn(*b);
}

}  // namespace

int Pointers::touchCount() const {
    int n = 0;
    for (auto& [id, s] : fingers_)
        if (s.down) ++n;
    return n;
}

bool Pointers::primaryHeld() const {
    if (mouse_.down) return true;
    for (auto& [id, s] : fingers_)
        if (s.down) return true;
    for (auto& [id, s] : keys_)
        if (s.down) return true;
    return false;
}

void Pointers::clearTargets() {
    mouse_.over = mouse_.pressed = nullptr;
    for (auto& [id, s] : fingers_) s.over = s.pressed = nullptr;
    for (auto& [id, s] : keys_) s.over = s.pressed = nullptr;
}

void Pointers::forget(const SceneObject* obj) {
    auto clear = [obj](State& s) {
        if (s.over == obj) s.over = nullptr;
        if (s.pressed == obj) s.pressed = nullptr;
    };
    clear(mouse_);
    for (auto& [id, s] : fingers_) clear(s);
    for (auto& [id, s] : keys_) clear(s);
}

void Pointers::enter(State& s, SceneObject* target, const PointerEvent& ev) {
    if (s.over == target) return;
    leave(s, ev);
    s.over = target;
    eachLive(target, [&](Behaviour& b) { b.pointerEnter(ev); });
}

void Pointers::leave(State& s, const PointerEvent& ev) {
    SceneObject* old = s.over;
    s.over = nullptr;
    eachLive(old, [&](Behaviour& b) { b.pointerLeave(ev); });
}

void Pointers::down(State& s, const PointerEvent& ev) {
    s.pressed = s.over;
    eachLive(s.pressed, [&](Behaviour& b) { b.pointerDown(ev); });
}

void Pointers::up(State& s, const PointerEvent& ev) {
    SceneObject* pressed = s.pressed;
    s.pressed = nullptr;
    eachLive(pressed, [&](Behaviour& b) { b.pointerUp(ev); });
    if (pressed && pressed == s.over && !pressed->removed()) {
        eachLive(pressed, [&](Behaviour& b) { b.pointerClick(ev); });
        if (auto* button = pressed->part<Button>(); button && button->usable && pressed->activeInTree()) {
            auto actions = button->clickActions;
            for (auto& a : actions)
                if (a) a();
        }
    }
}

void Pointers::handle(const InputEvent& e, Scene& scene, const HitTest& hit) {
    PointerEvent ev;
    ev.screen = e.screen;
    switch (e.type) {
        case InputEvent::MouseMove: {
            ev.pointer = -1; ev.kind = PointerKind::Mouse;
            mouse_.pos = e.screen;
            enter(mouse_, hit(e.screen), ev);
            break;
        }
        case InputEvent::MouseDown: {
            ev.pointer = -1; ev.kind = PointerKind::Mouse;
            mouse_.pos = e.screen;
            mouse_.down = true;
            enter(mouse_, hit(e.screen), ev);
            down(mouse_, ev);
            break;
        }
        case InputEvent::MouseUp: {
            ev.pointer = -1; ev.kind = PointerKind::Mouse;
            mouse_.pos = e.screen;
            mouse_.down = false;
            enter(mouse_, hit(e.screen), ev);
            up(mouse_, ev);
            break;
        }
        case InputEvent::FingerDown: {
            ev.pointer = e.pointer; ev.kind = PointerKind::Finger;
            State& s = fingers_[e.pointer];
            if (s.down) {  // a repeated down: treat the finger as lifted first
                up(s, ev);
                leave(s, ev);
            }
            s.pos = e.screen;
            s.down = true;  // counts as held before it enters
            enter(s, hit(e.screen), ev);
            down(s, ev);
            break;
        }
        case InputEvent::FingerMove: {
            ev.pointer = e.pointer; ev.kind = PointerKind::Finger;
            auto it = fingers_.find(e.pointer);
            if (it == fingers_.end() || !it->second.down) break;
            it->second.pos = e.screen;
            enter(it->second, hit(e.screen), ev);
            break;
        }
        case InputEvent::FingerUp: {
            ev.pointer = e.pointer; ev.kind = PointerKind::Finger;
            auto it = fingers_.find(e.pointer);
            if (it == fingers_.end() || !it->second.down) break;
            State& s = it->second;
            s.pos = e.screen;
            s.down = false;
            up(s, ev);
            leave(s, ev);
            fingers_.erase(it);
            break;
        }
        case InputEvent::ObjectDown: {
            ev.pointer = 1000 + e.pointer; ev.kind = PointerKind::Key;
            State& s = keys_[e.pointer];
            if (s.down) break;  // key repeat
            SceneObject* target = scene.find(e.object);
            if (target && target->hidden()) target = nullptr;
            s.down = true;
            enter(s, target, ev);
            down(s, ev);
            break;
        }
        case InputEvent::ObjectUp: {
            ev.pointer = 1000 + e.pointer; ev.kind = PointerKind::Key;
            auto it = keys_.find(e.pointer);
            if (it == keys_.end() || !it->second.down) break;
            it->second.down = false;
            up(it->second, ev);
            leave(it->second, ev);
            keys_.erase(it);
            break;
        }
    }
}

}  // namespace quorest
