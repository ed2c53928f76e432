#pragma once
// What a behaviour's pointer callbacks receive: which pointer (the mouse, a
// finger, a key bound to an object) and where it is on the screen. The input
// area (platform/input/pointers.h) makes these from the frontend's events.
#include "platform/base/math.h"

namespace quorest {

enum class PointerKind { Mouse, Finger, Key };

struct PointerEvent {
    int pointer = 0;  // mouse: -1; fingers: their number; keys: 1000 + binding
    PointerKind kind = PointerKind::Mouse;
    Vec2 screen;  // pixels, origin top-left
};

}  // namespace quorest
