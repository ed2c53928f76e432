/*
 * Turns key downs, key ups and held time into input events appended to the caller's list. A down
 * records under its id what it began, and the up with that id reads the record to send the
 * matching release, so the object let go is the one pressed even if the bindings changed in
 * between. The same records time the repeated steps of a held pad direction. The order of the
 * tests in down() is the order of precedence between capture, bindings, focus and confirm.
 */
#include "backends/common/key_router.h"

#include <algorithm>
#include <cctype>

#include "platform/runtime/runtime.h"

namespace quorest::common {

std::string lowerKeyName(const std::string& name) {
    std::string s = name;
    // The cast matters: tolower is undefined for negative values, which bytes outside ASCII have
    // where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool isPadButtonName(const std::string& name) {
    const std::string n = lowerKeyName(name);
    return std::any_of(std::begin(kPadButtonNames), std::end(kPadButtonNames),
                       [&](const char* p) { return lowerKeyName(p) == n; });
}

// Expects a lower-case name, and leaves `out` untouched when it returns false.
bool focusStepOf(const std::string& n, bool shift, FocusStep& out) {
    if (n == "up" || n == "pad up") out = FocusStep::Up;
    else if (n == "down" || n == "pad down") out = FocusStep::Down;
    else if (n == "left" || n == "pad left") out = FocusStep::Left;
    else if (n == "right" || n == "pad right") out = FocusStep::Right;
    else if (n == "tab") out = shift ? FocusStep::Previous : FocusStep::Next;
    else return false;
    return true;
}

void KeyRouter::press(int id, const std::string& object, std::vector<InputEvent>& out) {
    held_[id] = {Held::Object, object};
    out.push_back({InputEvent::ObjectDown, id, {}, object});
}

void KeyRouter::down(const std::string& name, int id, bool shift, const BoundObjects& bound, const Runtime& rt,
                     std::vector<InputEvent>& out) {
    if (held_.count(id)) return;  // held: a repeat
    const KeyActions& actions = rt.keyActions();
    // An action waits for its new key: this one is offered (its up is swallowed).
    if (!actions.capturing().empty()) {
        held_[id] = {Held::Move, ""};
        out.push_back({InputEvent::KeyOffer, id, {}, name});
        return;
    }
    const std::string key = lowerKeyName(name);
    // What the key presses: its own binding first, then its action's ("@left").
    const KeyAction* action = actions.actionOf(key, rt.store());
    std::vector<std::string> objects = bound(key);
    if (action)
        for (const std::string& o : bound("@" + action->name)) objects.push_back(o);
    // The confirm keys' binding is where they press before the focus shows;
    // any other key's binding wins while its object takes presses.
    const bool enter =
        actions.find("confirm") ? action && action->name == "confirm" : key == "return" || key == "keypad enter";
    // With a "confirm" action, `enter` follows the keys it has now, so a Return taken off it is an
    // ordinary key here; without one, the two fixed names count.
    if (!enter)
        if (const SceneObject* o = rt.firstPressable(objects)) return press(id, o->name(), out);
    FocusStep step{};
    if (!enter && focusStepOf(key, shift, step)) {
        held_[id] = {Held::Move, "", isPadButtonName(key), step, kRepeatDelay};
        InputEvent e{InputEvent::FocusMove, id, {}, ""};
        e.step = step;
        out.push_back(e);
        return;
    }
    // When nothing takes the press no record is made, so the key's up sends nothing.
    if (key == "pad b") {  // back, as Escape
        if (const SceneObject* o = rt.firstPressable(bound("escape"))) press(id, o->name(), out);
        return;
    }
    if (enter || key == "pad a") {
        const SceneObject* fallback = rt.firstPressable(enter ? objects : bound("@confirm"));
        held_[id] = {Held::Confirm, ""};
        out.push_back({InputEvent::FocusDown, id, {}, fallback ? fallback->name() : ""});
    }
}

void KeyRouter::repeat(double seconds, std::vector<InputEvent>& out) {
    for (auto& [id, h] : held_) {
        if (!h.repeats) continue;
        // The overshoot is carried over: 0.45 left and a frame of 0.5 gives -0.05, a step, and
        // 0.10 to the next. A frame of 1.0 would leave -0.40, which is raised to 0, so the missed
        // steps are dropped.
        h.untilNext -= seconds;
        if (h.untilNext > 0) continue;
        // One step a frame at most, however long the frame.
        h.untilNext = std::max(h.untilNext + kRepeatEvery, 0.0);
        InputEvent e{InputEvent::FocusMove, id, {}, ""};
        e.step = h.step;
        out.push_back(e);
    }
}

void KeyRouter::up(int id, std::vector<InputEvent>& out) {
    auto it = held_.find(id);
    if (it == held_.end()) return;
    // The event is made before the erase, which destroys the name it copies. A Move has no release
    // and is just forgotten.
    if (it->second.kind == Held::Object) out.push_back({InputEvent::ObjectUp, id, {}, it->second.object});
    else if (it->second.kind == Held::Confirm) out.push_back({InputEvent::FocusUp, id, {}, ""});
    held_.erase(it);
}

}  // namespace quorest::common
