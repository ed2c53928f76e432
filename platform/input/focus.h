#pragma once
// Keyboard and game-controller focus: one control of the screen (or of the
// open panel only) is focused; arrows move it to the nearest control that
// way, Tab and Shift+Tab along the controls in order of place (rows top to
// bottom, each left to right), and a confirm key presses it. The runtime
// finds the controls (what a press at its centre reaches); this class only
// keeps the choice and moves it.
#include <string>
#include <vector>

namespace quorest {

class SceneObject;

// A control that takes presses now, where it is drawn: centre and size in
// window pixels (its art; the touch area may be larger).
struct FocusTarget {
    SceneObject* object = nullptr;
    float cx = 0, cy = 0, w = 0, h = 0;
};

enum class FocusStep { Next, Previous, Up, Down, Left, Right };
// "next", "previous", "up", "down", "left", "right" (scripts and recordings).
const char* focusStepName(FocusStep s);
bool focusStepFromName(const std::string& name, FocusStep& out);

// Sorts controls in order of place: by rows from the top (two controls whose
// centres lie within half the lower one's height share a row), each row from
// the left.
void orderByPlace(std::vector<FocusTarget>& targets);

class Focus {
public:
    // The focused control, if it is still one of `targets`; else the default
    // (`preferred` when it is one of them, else the first in order), chosen
    // now. None when there are no targets.
    SceneObject* settle(const std::vector<FocusTarget>& targets, SceneObject* preferred = nullptr);
    // Moves the focus one step among `targets` (in order of place) and shows
    // it. With no valid focus yet, the step lands on the default (settle()).
    SceneObject* step(FocusStep how, const std::vector<FocusTarget>& targets, SceneObject* preferred = nullptr);

    SceneObject* focused() const { return focused_; }
    // Puts the focus on a control (one a confirm key pressed).
    void set(SceneObject* obj) { focused_ = obj; }
    // The ring shows once the player uses keys or a pad, until a touch or a click.
    bool shown() const { return shown_; }
    void show(bool s) { shown_ = s; }
    // A new scene: nothing focused (the ring's showing carries on).
    void clear() { focused_ = nullptr; }
    // Drops a reference to an object that is being freed.
    void forget(const SceneObject* obj) {
        if (focused_ == obj) focused_ = nullptr;
    }

private:
    SceneObject* focused_ = nullptr;
    bool shown_ = false;
};

}  // namespace quorest
