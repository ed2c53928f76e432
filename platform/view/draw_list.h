#pragma once
// What a frame shows, in drawing order, in screen pixels (origin top-left,
// y down). Every frontend draws it; pointer hit-testing walks it from the
// top. Hidden (zero-scale) and inactive objects are left out. Over the
// scene's items come the overlay items a service draws over the game (the
// house ads: Runtime::drawList); they belong to no object.
#include <vector>

#include "platform/base/math.h"

namespace quorest {

class Scene;
class SceneObject;
struct Sprite;
struct Label;
struct Slider;

struct DrawItem {
    enum Kind { SpriteQuad, ImageQuad, Text, Bar } kind = SpriteQuad;
    const SceneObject* object = nullptr;
    float cx = 0, cy = 0;  // centre, pixels
    float w = 0, h = 0;    // size, pixels (negative: mirrored)
    Color color;
    const Sprite* sprite = nullptr;
    const Label* label = nullptr;
    const Slider* slider = nullptr;
    float unitPixels = 1;  // pixels per unit of the item's space (text sizes; raised to the reader's size)
    float wrapWidth = 0;   // text: lines break at this many pixels (0: they do not)
    bool receivesPointer = false;
    // Pixels added on each side to where a pointer takes hold of the item (a
    // slider's track is taken over its handles' height and half their width).
    float touchPadX = 0, touchPadY = 0;
    float handleHalfWidth = 0;  // sliders: half the widest handle, pixels
    // Overlay items: a banner lets presses through to the game; a cover (a
    // full-screen card) takes every press; its close control closes it.
    enum class Overlay : unsigned char { None, Banner, Cover, Close } overlay = Overlay::None;

    bool contains(Vec2 p) const {
        const float hw = (w < 0 ? -w : w) * 0.5f, hh = (h < 0 ? -h : h) * 0.5f;
        return p.x >= cx - hw && p.x <= cx + hw && p.y >= cy - hh && p.y <= cy + hh;
    }
    bool touches(Vec2 p) const {
        const float hw = (w < 0 ? -w : w) * 0.5f + touchPadX, hh = (h < 0 ? -h : h) * 0.5f + touchPadY;
        return p.x >= cx - hw && p.x <= cx + hw && p.y >= cy - hh && p.y <= cy + hh;
    }
};

struct ViewInfo {
    int screenW = 1280, screenH = 720;
    const SceneObject* camera = nullptr;  // the first active camera, if any
    Color background{0, 0, 0, 1};
    // The screen's density, pixels per inch (0: not known). Where it is
    // known, a control's touch area is at least a thumb's (hand.h) and a
    // label's letters at least the reader's size.
    float dpi = 0;
    // The safe area's insets, pixels (a notch, a gesture bar): what is drawn
    // over the whole window keeps its controls inside them.
    int insetLeft = 0, insetTop = 0, insetRight = 0, insetBottom = 0;
};

ViewInfo viewInfo(const Scene& scene, int screenW, int screenH);
// Grows an item's touch area, around its centre, to a thumb's size (9 mm at
// `dpi`) on each side where its art is smaller (0 dpi: unchanged).
void growToThumb(DrawItem& d, float dpi);
void buildDrawList(const Scene& scene, const ViewInfo& view, std::vector<DrawItem>& out);

}  // namespace quorest
