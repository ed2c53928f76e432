#pragma once
// Checks a frame's shared draw list the way a player holding a phone looks
// at the screen: every control a thumb's size (9 mm) and every label the
// reader's (16 CSS px) at the screen's density; everything to read or touch
// whole inside the view; no two controls on top of each other and no label on
// another; nothing to read or touch under the banner, on a lane's target or
// on a singer's face; pop-ups apart; and the stage art covering the view
// wherever the scene has a world camera.
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/banner_area.h"
#include "platform/view/draw_list.h"

namespace quorest {
class Runtime;
}

namespace quorest::test::layout {

// A rectangle in window pixels.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float w() const { return x1 - x0; }
    float h() const { return y1 - y0; }
};

// Where a label's text is drawn, measured with the window's fonts (DejaVu
// Sans) and laid out as the window lays it out; nothing for an empty text.
// `smallestPx`, when given, gets the font size of its smallest run.
std::optional<Box> textBox(const DrawItem& d, int* smallestPx = nullptr);

// Where a pointer takes hold of an item (its art and its touch pad).
Box touchBox(const DrawItem& d);

// The part of a singer's figure that holds the face: the top two fifths of
// the figure's box, its middle three fifths across.
Box faceOf(const Box& figure);

struct Frame {
    std::vector<DrawItem> items;  // the scene's draw items, window pixels
    int windowW = 0, windowH = 0;
    int viewTop = 0, viewW = 0, viewH = 0;
    int viewLeft = 0;
    int insetLeft = 0, insetTop = 0, insetRight = 0, insetBottom = 0;  // the safe area's insets, window pixels
    std::optional<BannerArea> banner;                                  // where the banner is drawn, when one shows
    std::vector<DrawItem> card;  // the house ad card over the window, with its close control, when one shows
    bool world = false;          // the scene has a world camera: the stage art must cover the view
    float dpi = 0;               // the screen's density (0: no sizes for the hand are checked)
};

// The frame a runtime shows now.
Frame frameOf(const Runtime& rt);

// One line per problem found ("" when none), naming the objects.
std::vector<std::string> check(const Runtime& rt, const Frame& f);

}  // namespace quorest::test::layout
