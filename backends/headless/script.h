#pragma once
// Scripts of timed input for the headless runner. One action a line:
//
//   # a comment
//   0.5s  tap TextTitle          finger 9 down now, up one frame later
//   2s    down 1 Key_Left        finger 1 goes down on the object's centre
//   2.2s  move 1 Key_Down        finger 1 slides onto another object
//   2.5s  up 1                   finger 1 lifts
//   3s    click KQ_2             mouse down and up on the object
//   3s    mouse-move Key_Up      the mouse moves onto the object
//   3s    mouse-down Key_Up / mouse-up Key_Up
//   4s    key-down Key_Up        a key bound to the object goes down / key-up
//   4s    press Pausebutt        key down now, up one frame later
//   4s    focus down                   the focus moves (next, previous, up, down, left, right)
//   4s    confirm                      Enter on the focused control, up one frame later
//   5s    tap ad-close           the close control of the ad card on screen
//   20s   stall 0.5s             the next frame comes 0.5 s late (the program
//                                stood still; the sound device played on)
//   20s   focus-lost             the game goes to the background (minimised, hidden)
//   scene battle                 wait until this scene is active; later times count from then
//
// Times are seconds of the runner's clock (unscaled, like a wall clock),
// counted from the start or from the last "scene" line; "120f" counts frames.
#include <string>
#include <vector>

namespace quorest::headless {

struct ScriptAction {
    enum Kind {
        Tap,
        Down,
        Move,
        Up,
        Click,
        MouseMove,
        MouseDown,
        MouseUp,
        KeyDown,
        KeyUp,
        Press,
        Focus,
        Confirm,
        Stall,
        FocusLost,
        WaitScene
    };
    Kind kind = Tap;
    double seconds = 0;     // from the anchor
    long long frames = -1;  // when given in frames
    int finger = 0;
    std::string object;  // object name, or scene name for WaitScene, or a focus step's name
    double stall = 0;    // Stall: seconds the frame comes late
    int line = 0;
};

// Parses a script; throws std::runtime_error naming the file and line.
std::vector<ScriptAction> parseScript(const std::string& text, const std::string& fileName);
std::vector<ScriptAction> readScript(const std::string& file);

}  // namespace quorest::headless
