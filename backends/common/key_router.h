#pragma once
// Turns keys and game-controller buttons (named like keys: "Pad A", "Pad Up",
// ...) into the game's input, the same way in every frontend. While an action
// waits for its new key (platform/input/key_actions.h) every key is offered
// to it. A key bound to an object that takes presses now (by its own name or
// by its action's, "@left") acts as a finger on it; otherwise the
// arrows, the d-pad and Tab move the focus (platform/input/focus.h), and a
// confirm key (the action "confirm": Return and Keypad Enter unless the
// player chose another; the pad's A) presses the focused control (or, before
// any focus shows, the first object "@confirm" is bound to);
// the pad's B does what Escape is bound to. So the battle's arrows and pad
// buttons play the lanes, and while a panel is open over the lanes, which
// then take no press, the same keys move through the panel.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/input/pointers.h"

namespace quorest {
class Runtime;
}

namespace quorest::common {

// What the scene binds a key to (by its lower-case name), in order of preference.
using BoundObjects = std::function<const std::vector<std::string>&(const std::string& lowerName)>;

// The game controller's buttons by name, as the bindings file names them.
inline constexpr const char* kPadButtonNames[10] = {"Pad A",     "Pad B",  "Pad X",    "Pad Y",    "Pad Back",
                                                    "Pad Start", "Pad Up", "Pad Down", "Pad Left", "Pad Right"};
bool isPadButtonName(const std::string& name);  // any case

class KeyRouter {
public:
    // A key went down: `name` as the bindings file names keys (any case),
    // `id` its number in the events. `bound` also answers "@<action>".
    void down(const std::string& name, int id, bool shift, const BoundObjects& bound, const Runtime& rt,
              std::vector<InputEvent>& out);
    void up(int id, std::vector<InputEvent>& out);
    // `seconds` more of holding: a pad's direction (the d-pad or the stick)
    // held on a focus move steps again after kRepeatDelay, then every
    // kRepeatEvery, so a menu's list runs on under a held thumb. Keys do not
    // repeat, and a direction pressing a lane stays one press.
    void repeat(double seconds, std::vector<InputEvent>& out);
    static constexpr double kRepeatDelay = 0.45, kRepeatEvery = 0.15;
    // Forgets the keys held.
    void clear() { held_.clear(); }
    bool holds(int id) const { return held_.count(id) != 0; }

private:
    struct Held {
        enum Kind { Object, Confirm, Move } kind = Object;
        std::string object;
        bool repeats = false;  // a pad's focus move: steps again while held
        FocusStep step = FocusStep::Next;
        double untilNext = 0;  // seconds to its next step
    };
    void press(int id, const std::string& object, std::vector<InputEvent>& out);
    std::map<int, Held> held_;
};

// The lower-case form of a key name.
std::string lowerKeyName(const std::string& name);
// The focus step a key name moves by, if any: the arrows and the d-pad, Tab (Shift+Tab back).
bool focusStepOf(const std::string& lowerName, bool shift, FocusStep& out);

}  // namespace quorest::common
