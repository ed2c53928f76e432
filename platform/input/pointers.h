#pragma once
// Pointer state and routing: the mouse and each finger (and keys bound to
// objects, which act as fingers). Hit-testing picks the topmost
// pointer-receiving UI element under the point, in drawing order.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/input/focus.h"
#include "platform/scene/pointer_event.h"

namespace quorest {

class SceneObject;
class Scene;

enum class DeviceClass { Other = 1, Handheld = 2 };
// One input event from a backend or a script, in screen pixels.
struct InputEvent {
    // FocusLost: the game went to the background (window minimised or hidden,
    // page hidden, focus lost); it carries no pointer, the runtime tells the behaviours.
    // FocusMove: a key or pad button moves the focus (`step`). FocusDown and
    // FocusUp: a confirm key or button goes down and up on the focused control
    // (or, with none, on `object`, the key's own binding; "" for none); the
    // pointer is the key's number, as for Object*.
    // KeyOffer: a key pressed while an action waits for its new key (`object`:
    // the key's name; platform/input/key_actions.h).
    enum Type {
        MouseMove,
        MouseDown,
        MouseUp,
        FingerDown,
        FingerMove,
        FingerUp,
        ObjectDown,
        ObjectUp,
        FocusLost,
        FocusMove,
        FocusDown,
        FocusUp,
        KeyOffer
    };
    Type type = MouseMove;
    int pointer = 0;  // finger number, or key binding number for Object*
    Vec2 screen;
    std::string object;  // ObjectDown/ObjectUp: the bound object's name
    // When it happened: seconds of the frame's delta (real time) after the
    // frame's start, up to the delta. The runtime places it on the game clock
    // and applies it between the fixed steps it falls between; 0 is the
    // frame's start (before its steps). Below 0 it came before the frame's
    // start (a time stamp older than the frame): it applies at once, at its
    // moment, though never before the last fixed step or the input before it.
    double at = 0;
    FocusStep step = FocusStep::Next;  // FocusMove
};

// Answers which UI object is under a screen point (provided by the runtime,
// which knows the canvases and the drawing order).
using HitTest = std::function<SceneObject*(Vec2 screen)>;

// Where a draggable slider lies across the screen: the pixels of the value's
// two ends (left and right of the bar, whichever way it fills) and the half
// width of its handle.
struct SliderSpan {
    float left = 0, right = 0;
    float handleHalfWidth = 0;
};
// The span of an object's slider as drawn now; nothing when it is not drawn.
using SliderGeometry = std::function<std::optional<SliderSpan>(const SceneObject& slider)>;

class Pointers {
public:
    DeviceClass deviceClass() const { return deviceClass_; }
    void setDeviceClass(DeviceClass c) { deviceClass_ = c; }

    // Fingers on the screen (keys and the mouse do not count).
    int touchCount() const;
    // Left mouse button or any finger (or bound key) down.
    bool primaryHeld() const;
    // The event's own pointer is down: the mouse's button, that finger, that key.
    // A mouse that only hovers is not held, whatever else is down.
    bool held(const PointerEvent& e) const;

    // Routes one event: updates the state and calls the behaviours' pointer
    // callbacks. A mouse button or finger pressed on a draggable slider moves
    // its value while it is held (see drag()); `span` tells where sliders lie.
    void handle(const InputEvent& e, Scene& scene, const HitTest& hit, const SliderGeometry& span = {});
    // Forgets every pointer (scene change): no leave events are sent.
    void clearTargets();
    // Drops references to an object that is being freed.
    void forget(const SceneObject* obj);

    Vec2 mousePosition() const { return mouse_.pos; }

private:
    struct State {
        bool down = false;
        Vec2 pos;
        SceneObject* over = nullptr;
        SceneObject* pressed = nullptr;
        SceneObject* dragging = nullptr;  // the slider this pointer holds
        float grab = 0;                   // pixels from the handle's centre where it took hold
    };
    void startDrag(State& s, const SliderGeometry& span);
    void drag(State& s, const SliderGeometry& span);
    void enter(State& s, SceneObject* target, const PointerEvent& ev);
    void leave(State& s, const PointerEvent& ev);
    void down(State& s, const PointerEvent& ev);
    void up(State& s, const PointerEvent& ev);
    // One event of each source: the mouse, a finger, a key held on an object.
    void handleMouse(const InputEvent& e, const HitTest& hit, const SliderGeometry& span, PointerEvent& ev);
    void handleFinger(const InputEvent& e, const HitTest& hit, const SliderGeometry& span, PointerEvent& ev);
    void handleKey(const InputEvent& e, Scene& scene, PointerEvent& ev);

    DeviceClass deviceClass_ = DeviceClass::Other;
    State mouse_;
    std::map<int, State> fingers_;
    std::map<int, State> keys_;
};

}  // namespace quorest
