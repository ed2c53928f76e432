#pragma once
// The rendering parts, as data. Frontends draw them; the game sets them.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/part.h"
#include "platform/view/sprite.h"

namespace quorest {

// A sprite drawn in its root's space (the world, or a canvas). Size: the
// sprite's natural size times the object's world scale.
struct SpriteRenderer : Part {
    const Sprite* sprite = nullptr;
    Color color{1, 1, 1, 1};
    int order = 0;  // drawing order: higher draws later (on top)
};

// A UI picture filling the object's rectangle (size x scale).
struct Image : Part {
    const Sprite* sprite = nullptr;
    Color color{1, 1, 1, 1};
    bool receivesPointer = true;
    bool preserveAspect = false;
    // Grows, keeping its shape, until it covers the whole visible canvas
    // (a backdrop on a screen of any shape).
    bool cover = false;
    // Pointers on this element go to the object of this name instead ("" keeps
    // them here): a row's face can act as the control that owns the row.
    std::string pointerTo;
};

enum class TextAlign { Left, Center, Right };

// Rich-text label: <size=N%> and <color=#RRGGBB> tags, font size in canvas units.
struct Label : Part {
    std::string text;
    float fontSize = 24;
    Color color{1, 1, 1, 1};
    Color32 outline{0, 0, 0, 0};  // alpha 0: no outline
    float outlineWidth = 2;       // pixels at scale 1
    TextAlign align = TextAlign::Center;
    bool bold = false;
    // Lines break at the box's width; false keeps each line whole (a label
    // placed by its left end with a box of no width).
    bool wrap = true;
    bool receivesPointer = false;
    std::string pointerTo;  // as Image::pointerTo
    // Small print (a frame counter, a build tag): kept at its designed size
    // where other labels grow to the reader's size on a dense screen.
    bool fine = false;
};

// A horizontal bar with a value in [min, max]. The fill grows from the left
// (or from the right when `fromRight`); the handle objects ride the fill's edge.
struct Slider : Part {
    float minValue = 0, maxValue = 1;
    Color fillColor{0.2f, 0.9f, 0.3f, 1};
    Color backColor{0.9f, 0.2f, 0.2f, 1};
    bool fromRight = false;
    bool draggable = false;
    std::vector<std::string> handles;  // names of child objects placed at the fill edge
    float step = 0;                    // what Left or Right moves it by when focused (0: a twentieth of the range)

    float value() const { return value_; }
    void setValue(float v);
    void setMin(float v) {
        minValue = v;
        setValue(value_);
    }
    void setMax(float v) {
        maxValue = v;
        setValue(value_);
    }
    // 0..1 position of the value in the range.
    float fraction() const;

private:
    float value_ = 0;
};
template <>
inline constexpr bool kListedPart<Slider> = true;

// Click actions and a usable flag for a UI element.
struct Button : Part {
    bool usable = true;
    std::vector<std::function<void()>> clickActions;
};

// A canvas: the root of a UI space. Camera canvases are drawn among the world
// sprites at their drawing order; overlay canvases are drawn over everything.
struct Canvas : Part {
    int order = 0;
    bool overlay = true;
};

// Scales a canvas to the screen: factor = exp(lerp(ln(w/rw), ln(h/rh), match)).
struct CanvasScaler : Part {
    Vec2 referenceResolution{800, 600};
    float match = 0;  // 0: match width, 1: match height
    // Canvas units that stay whole on screen, whatever its shape: the factor
    // shrinks until this area fits (0: no such area). Scene data; what the
    // game sets at run time (reference, match) does not touch it.
    Vec2 safeArea{0, 0};
    float scaleFactor(float screenW, float screenH) const;
};

// Orthographic camera: view half-height in world units; its object's position
// is the view centre. The aspect comes from the screen.
struct Camera : Part {
    float halfHeight = 5;
    Color background{0, 0, 0, 1};
    float aspect = 16.0f / 9.0f;  // kept up to date by the runtime from the screen
};
template <>
inline constexpr bool kListedPart<Camera> = true;

}  // namespace quorest
