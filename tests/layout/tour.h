#pragma once
// A player's tour of every scene and its panels, driven through any frontend:
// the layout test walks it headless and checks each sight; the window's
// screenshot test walks it in the window and keeps a picture of each sight.
#include <string>
#include <utility>
#include <vector>

#include "platform/store/settings_store.h"

namespace quorest {
class Runtime;
}

namespace quorest::test::layout {

using Sets = std::vector<std::pair<std::string, SettingsStore::Value>>;

// A landscape screen shape a phone has, with or without the banner.
struct Shape {
    const char* name;  // "16:9"
    int w, h;
    bool banner;
    int insetLeft = 0, insetTop = 0, insetRight = 0, insetBottom = 0;  // the safe area's, window pixels
};

// The density of the smallest phone of a shape's pixels: its short side is
// 360 CSS px (2340 x 1080 is a 6.5-inch phone at 396 ppi, 780 x 360 CSS px at 3x).
inline float phoneDpi(const Shape& s) { return static_cast<float>(s.h < s.w ? s.h : s.w) / 360.0f * 132.0f; }

class TourDriver {
public:
    virtual ~TourDriver() = default;
    // Starts `scene` with the store holding `sets`; the banner up when the shape has one.
    virtual void open(const std::string& scene, const Sets& sets) = 0;
    virtual Runtime& runtime() = 0;
    virtual void frame() = 0;
    // A finger (or the mouse) down on the object as drawn, and up a frame later.
    virtual void tap(const std::string& object) = 0;
    // What the player sees now; `where` names the sight (a file name's worth).
    virtual void look(const std::string& where) = 0;
    // The battle: look every this many seconds through the whole song, or
    // only at these seconds into it (and then leave).
    double battleEvery = 0.5;
    std::vector<double> battleAt;

    void runSeconds(double s);
    void runFrames(int n);
    int fps = 50;
};

// Brings the house banner up at the bottom centre (test mode), as the title's
// ad object does after start-up.
void showBanner(Runtime& rt);

void tourTitle(TourDriver& d);
void tourMenu(TourDriver& d);
void tourBattle(TourDriver& d, int level);
// The battle in the player's first turn with the input buttons in `layout`.
void tourButtons(TourDriver& d, int level, int layout);
void tourPause(TourDriver& d);
void tourDefeat(TourDriver& d);
void tourResults(TourDriver& d);
// The house ad cards over the menu (test mode), each in turn.
void tourAdCard(TourDriver& d);

}  // namespace quorest::test::layout
