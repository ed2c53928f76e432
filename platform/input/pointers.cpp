/*
 * Keeps what each mouse, finger and bound key is over, has pressed and is dragging, and turns
 * input events into behaviour callbacks, button clicks and slider values. handle() picks the
 * source; its handler updates that pointer's state and then calls the shared steps enter(),
 * down(), up() and leave(). The order counts: down() presses whatever enter() found, and
 * startDrag() works on what down() pressed. The states hold plain object pointers, so forget() has
 * to run before an object is freed.
 */
#include "platform/input/pointers.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"
#include "platform/view/parts.h"

namespace quorest {

namespace {

// Calls fn on each ready behaviour of an object, and does nothing for a null or removed one.
// Readiness is tested just before each call, so a behaviour that an earlier callback ended is
// skipped.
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

bool Pointers::held(const PointerEvent& e) const {
    switch (e.kind) {
        case PointerKind::Mouse:
            return mouse_.down;
        case PointerKind::Finger: {
            auto it = fingers_.find(e.pointer);
            return it != fingers_.end() && it->second.down;
        }
        case PointerKind::Key: {
            // Key events carry 1000 plus the binding number, while keys_ is filed under the bare
            // number: pointer 1003 is entry 3.
            auto it = keys_.find(e.pointer - 1000);
            return it != keys_.end() && it->second.down;
        }
    }
    return false;
}

// Only the targets go; down and pos stay, so a finger still on the glass keeps counting as held.
// Its later lift finds nothing pressed and clicks nothing.
void Pointers::clearTargets() {
    mouse_.over = mouse_.pressed = mouse_.dragging = nullptr;
    for (auto& [id, s] : fingers_) s.over = s.pressed = s.dragging = nullptr;
    for (auto& [id, s] : keys_) s.over = s.pressed = s.dragging = nullptr;
}

void Pointers::forget(const SceneObject* obj) {
    auto clear = [obj](State& s) {
        if (s.over == obj) s.over = nullptr;
        if (s.pressed == obj) s.pressed = nullptr;
        if (s.dragging == obj) s.dragging = nullptr;
    };
    clear(mouse_);
    for (auto& [id, s] : fingers_) clear(s);
    for (auto& [id, s] : keys_) clear(s);
}

// The old object hears the leave before the new one hears the enter; staying on the same object
// sends neither.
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

// The pressed object hears the release wherever it happens, but a click needs the pointer still
// over it: press A, slide to B, lift, and A gets pointerUp without a click.
void Pointers::up(State& s, const PointerEvent& ev) {
    SceneObject* pressed = s.pressed;
    s.pressed = nullptr;
    eachLive(pressed, [&](Behaviour& b) { b.pointerUp(ev); });
    // Asked again because a pointerUp callback may have removed the object.
    if (pressed && pressed == s.over && !pressed->removed()) {
        eachLive(pressed, [&](Behaviour& b) { b.pointerClick(ev); });
        // Looked up after the click callbacks, so one that makes the button unusable also stops
        // its actions.
        if (auto* button = pressed->part<Button>(); button && button->usable && pressed->activeInTree()) {
            // Copied, since an action may change the button's own list while it runs.
            auto actions = button->clickActions;
            for (auto& a : actions)
                if (a) a();
        }
    }
}

namespace {

// Checked at every drag step, not just at the press, so a slider hidden or switched off in
// mid-drag stops following the pointer.
Slider* draggableSlider(SceneObject* obj) {
    if (!obj || obj->removed() || obj->hidden() || !obj->activeInTree()) return nullptr;
    auto* s = obj->part<Slider>();
    return s && s->draggable ? s : nullptr;
}

// The handle's centre in pixels for the slider's current value.
float handleAt(const Slider& s, const SliderSpan& span) {
    // For a span of 100 to 300 and a fraction of 0.25, the handle is at 150, or at 250 when the
    // bar fills from the right.
    const float f = s.fromRight ? 1 - s.fraction() : s.fraction();
    return span.left + f * (span.right - span.left);
}

}  // namespace

// A press on the handle keeps the handle under the pointer where it was taken
// (the value does not jump); a press on the track moves the value there at once.
void Pointers::startDrag(State& s, const SliderGeometry& span) {
    s.dragging = nullptr;
    Slider* slider = draggableSlider(s.pressed);
    if (!slider || !span) return;
    const auto sp = span(*s.pressed);
    if (!sp) return;
    const float handle = handleAt(*slider, *sp);
    // With the handle at 200 and a half width of 10, a press at 206 stores a grab of 6, which
    // drag() subtracts to get 200 again. A press at 260 stores 0, so the handle jumps there.
    s.grab = std::fabs(s.pos.x - handle) <= sp->handleHalfWidth ? s.pos.x - handle : 0.0f;
    s.dragging = s.pressed;
    drag(s, span);
}

void Pointers::drag(State& s, const SliderGeometry& span) {
    Slider* slider = draggableSlider(s.dragging);
    if (!slider || !span) return;
    const auto sp = span(*s.dragging);
    // A span without width would divide by zero below.
    if (!sp || sp->right == sp->left) return;
    // In a span of 100 to 300, a pointer at 256 with a grab of 6 gives 0.75. A slider from 0 to 10
    // then gets 7.5, or 2.5 when it fills from the right.
    float f = std::clamp((s.pos.x - s.grab - sp->left) / (sp->right - sp->left), 0.0f, 1.0f);
    if (slider->fromRight) f = 1 - f;
    slider->setValue(slider->minValue + f * (slider->maxValue - slider->minValue));
}

void Pointers::handle(const InputEvent& e, Scene& scene, const HitTest& hit, const SliderGeometry& span) {
    PointerEvent ev;
    ev.screen = e.screen;
    switch (e.type) {
        case InputEvent::MouseMove:
        case InputEvent::MouseDown:
        case InputEvent::MouseUp:
            handleMouse(e, hit, span, ev);
            break;
        case InputEvent::FingerDown:
        case InputEvent::FingerMove:
        case InputEvent::FingerUp:
            handleFinger(e, hit, span, ev);
            break;
        case InputEvent::ObjectDown:
        case InputEvent::ObjectUp:
            handleKey(e, scene, ev);
            break;
        case InputEvent::FocusLost:
        case InputEvent::FocusMove:
        case InputEvent::FocusDown:
        case InputEvent::FocusUp:
        case InputEvent::KeyOffer:
            break;  // not pointers: the runtime handles them
    }
}

void Pointers::handleMouse(const InputEvent& e, const HitTest& hit, const SliderGeometry& span, PointerEvent& ev) {
    ev.pointer = -1;
    ev.kind = PointerKind::Mouse;
    mouse_.pos = e.screen;
    if (e.type == InputEvent::MouseMove) {
        if (mouse_.down) drag(mouse_, span);
        enter(mouse_, hit(e.screen), ev);
    } else if (e.type == InputEvent::MouseDown) {
        mouse_.down = true;
        enter(mouse_, hit(e.screen), ev);
        down(mouse_, ev);
        startDrag(mouse_, span);
    } else {
        // Cleared before the callbacks, so held() already answers false during pointerUp.
        mouse_.down = false;
        mouse_.dragging = nullptr;
        // Hit-tests again at the release, so the click is judged by what lies under the mouse now.
        // A finger's lift relies on its last down or move instead.
        enter(mouse_, hit(e.screen), ev);
        up(mouse_, ev);
    }
}

void Pointers::handleFinger(const InputEvent& e, const HitTest& hit, const SliderGeometry& span, PointerEvent& ev) {
    ev.pointer = e.pointer;
    ev.kind = PointerKind::Finger;
    if (e.type == InputEvent::FingerDown) {
        State& s = fingers_[e.pointer];
        if (s.down) {  // a repeated down: treat the finger as lifted first
            up(s, ev);
            leave(s, ev);
        }
        s.pos = e.screen;
        s.down = true;  // counts as held before it enters
        enter(s, hit(e.screen), ev);
        down(s, ev);
        startDrag(s, span);
        return;
    }
    auto it = fingers_.find(e.pointer);
    // Moves and lifts of a finger with no recorded down are ignored.
    if (it == fingers_.end() || !it->second.down) return;
    State& s = it->second;
    s.pos = e.screen;
    if (e.type == InputEvent::FingerMove) {
        drag(s, span);
        enter(s, hit(e.screen), ev);
        return;
    }
    s.down = false;
    s.dragging = nullptr;  // a lift ends the drag where the last move left it
    up(s, ev);
    // A lifted finger cannot hover, so it leaves its object at once, but only after up(), which
    // needs s.over to recognise a click.
    leave(s, ev);
    // clearTargets() and forget() blank the entries without erasing them, so the iterator outlives
    // callbacks that lead to either.
    fingers_.erase(it);
}

void Pointers::handleKey(const InputEvent& e, Scene& scene, PointerEvent& ev) {
    ev.pointer = 1000 + e.pointer;
    ev.kind = PointerKind::Key;
    if (e.type == InputEvent::ObjectDown) {
        State& s = keys_[e.pointer];
        if (s.down) return;  // key repeat
        // A key finds its target by name, without a hit test. With no target, or a hidden one, the
        // key still counts as held but calls no behaviour.
        SceneObject* target = scene.find(e.object);
        if (target && target->hidden()) target = nullptr;
        s.down = true;
        enter(s, target, ev);
        down(s, ev);
        return;
    }
    auto it = keys_.find(e.pointer);
    if (it == keys_.end() || !it->second.down) return;
    it->second.down = false;
    up(it->second, ev);
    leave(it->second, ev);
    keys_.erase(it);
}

}  // namespace quorest
