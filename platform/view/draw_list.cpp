#include "platform/view/draw_list.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "platform/anim/animation.h"
#include "platform/scene/scene.h"
#include "platform/view/hand.h"
#include "platform/view/parts.h"

namespace quorest {

// The first active camera in scene order wins; with none, camera stays null and the background
// stays opaque black.
ViewInfo viewInfo(const Scene& scene, int screenW, int screenH) {
    ViewInfo v;
    v.screenW = screenW;
    v.screenH = screenH;
    for (auto& o : scene.objects()) {
        if (auto* cam = o->part<Camera>(); cam && o->activeInTree()) {
            v.camera = o.get();
            v.background = cam->background;
            break;
        }
    }
    return v;
}

namespace {

struct Space {
    bool canvas = false;
    float scale = 1;                 // pixels per unit
    float originX = 0, originY = 0;  // unit-space point at the screen centre
};

// A canvas root takes its scale from its scaler, or 1 without one. Otherwise the camera decides: a
// half-height of 5 on a 720-pixel screen gives 720 / 10 = 72 pixels per unit. With no camera the
// view is also 10 units high, centred on the world origin.
Space spaceOf(const SceneObject& root, const ViewInfo& v) {
    Space s;
    if (root.part<Canvas>()) {
        s.canvas = true;
        const auto* scaler = root.part<CanvasScaler>();
        s.scale = scaler ? scaler->scaleFactor(static_cast<float>(v.screenW), static_cast<float>(v.screenH)) : 1.0f;
        s.originX = root.localPosition.x;
        s.originY = root.localPosition.y;
    } else if (v.camera) {
        const auto* cam = v.camera->part<Camera>();
        const float hh = cam->halfHeight > 0 ? cam->halfHeight : 1;
        s.scale = static_cast<float>(v.screenH) / (2 * hh);
        const Vec3 p = v.camera->worldPosition();
        s.originX = p.x;
        s.originY = p.y;
    } else {
        s.scale = static_cast<float>(v.screenH) / 10.0f;
    }
    return s;
}

// An element the player presses: it acts on pointers itself (a behaviour,
// click actions) or passes them to the object that does.
bool isControl(const SceneObject& o, const std::string& pointerTo) {
    return !pointerTo.empty() || o.part<Button>() || !o.behaviours().empty();
}

// Grows a control's touch area, around its centre, to a thumb's size on
// each side where its art is smaller.
void padToThumb(DrawItem& d, float touchPx) {
    if (touchPx <= 0) return;
    const float w = std::fabs(d.w) + 2 * d.touchPadX, h = std::fabs(d.h) + 2 * d.touchPadY;
    if (w < touchPx) d.touchPadX += (touchPx - w) * 0.5f;
    if (h < touchPx) d.touchPadY += (touchPx - h) * 0.5f;
}

// The smallest share of the label's size its text asks for (<size=N%>
// below 100), so its smallest letters can be held to the reader's size.
float smallestShare(const std::string& text) {
    float least = 1;
    for (std::size_t at = text.find("<size="); at != std::string::npos; at = text.find("<size=", at + 6)) {
        float n = 0;
        std::size_t i = at + 6;
        bool digits = false;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true)
            n = n * 10 + static_cast<float>(text[i] - '0');
        if (digits && i < text.size() && text[i] == '%' && n > 0) least = std::min(least, n / 100.0f);
    }
    return least;
}

}  // namespace

void growToThumb(DrawItem& d, float dpi) { padToThumb(d, hand::touchPixels(dpi)); }

namespace {

struct Keyed {
    // Layer: world sprites and camera canvases by order; overlay canvases after.
    int overlay;
    int layerOrder;
    int order;
    std::size_t sceneIndex;
    DrawItem item;
};

}  // namespace

namespace {

// Where an object stands on the screen this frame, and how its animator
// poses it.
struct Placement {
    const SceneObject* root = nullptr;  // its canvas's (or the world's) root
    const Canvas* canvas = nullptr;
    Space space;
    Vec3 scale;
    float alpha = 1;                // the pose's
    const Sprite* frame = nullptr;  // the pose's frame, if any
    float cx = 0, cy = 0;           // centre in pixels
};

// Anchored objects (and their children) stand off a point of the visible canvas.
Vec3 anchoredPosition(const SceneObject& o, const SceneObject& root, const Space& sp, const ViewInfo& v) {
    Vec3 pos = o.worldPosition();
    // A drawing offset (its own or an ancestor's) moves the picture only.
    for (const SceneObject* a = &o; a; a = a->parent())
        if (a->drawOffset.x != 0 || a->drawOffset.y != 0)
            pos = pos + a->drawOffset.scaled(a->parent() ? a->parent()->worldScale() : Vec3{1, 1, 1});
    if (!sp.canvas) return pos;
    const float halfW = static_cast<float>(v.screenW) * 0.5f / sp.scale;
    const float halfH = static_cast<float>(v.screenH) * 0.5f / sp.scale;
    for (const SceneObject* a = &o; a && a != &root; a = a->parent()) {
        pos.x += a->anchor.x * halfW;
        pos.y += a->anchor.y * halfH;
    }
    return pos;
}

Placement place(const SceneObject& o, const ViewInfo& v) {
    Placement p;
    p.root = &o.spaceRoot();
    p.space = spaceOf(*p.root, v);
    p.canvas = p.root->part<Canvas>();
    Vec3 pos = anchoredPosition(o, *p.root, p.space, v);
    p.scale = o.worldScale();
    if (const auto* anim = o.part<Animator>(); anim && anim->controller()) {
        const AnimKey k = anim->pose();
        const Vec3 ps = o.parent() ? o.parent()->worldScale() : Vec3{1, 1, 1};
        pos = pos + k.offset.scaled(ps);
        p.scale = p.scale.scaled(k.scale);
        p.alpha = k.alpha;
        p.frame = anim->frameSprite();
    }
    p.cx = static_cast<float>(v.screenW) * 0.5f + (pos.x - p.space.originX) * p.space.scale;
    p.cy = static_cast<float>(v.screenH) * 0.5f - (pos.y - p.space.originY) * p.space.scale;
    return p;
}

// The object's size in pixels, for the parts drawn to its rectangle.
void sizeToObject(DrawItem& b, const SceneObject& o, const Placement& p) {
    b.w = o.size.x * p.scale.x * p.space.scale;
    b.h = o.size.y * p.scale.y * p.space.scale;
}

DrawItem spriteItem(DrawItem d, const SpriteRenderer& sr, const Placement& p) {
    d.kind = DrawItem::SpriteQuad;
    d.sprite = p.frame ? p.frame : sr.sprite;
    const float sw = d.sprite ? d.sprite->width : 1, sh = d.sprite ? d.sprite->height : 1;
    d.w = sw * p.scale.x * p.space.scale;
    d.h = sh * p.scale.y * p.space.scale;
    d.color = sr.color;
    d.color.a *= p.alpha;
    return d;
}

// A draggable bar takes pointers across its handles' width and height.
void reachHandles(DrawItem& b, const SceneObject& o, const Slider& sl, const Placement& p, float touchPx) {
    b.receivesPointer = true;
    for (const SceneObject* c : o.children()) {
        if (std::find(sl.handles.begin(), sl.handles.end(), c->name()) == sl.handles.end()) continue;
        const Vec3 cs = c->worldScale();
        const float hw = std::fabs(c->size.x * cs.x * p.space.scale) * 0.5f;
        const float hh = std::fabs(c->size.y * cs.y * p.space.scale) * 0.5f;
        b.handleHalfWidth = std::max(b.handleHalfWidth, hw);
        b.touchPadX = std::max(b.touchPadX, hw);
        b.touchPadY = std::max(b.touchPadY, hh - std::fabs(b.h) * 0.5f);
    }
    padToThumb(b, touchPx);
}

DrawItem barItem(DrawItem b, const SceneObject& o, const Slider& sl, const Placement& p, float touchPx) {
    b.kind = DrawItem::Bar;
    b.slider = &sl;
    sizeToObject(b, o, p);
    if (sl.draggable && p.canvas) reachHandles(b, o, sl, p, touchPx);
    return b;
}

// A covering image grows, from where it stands, far enough to each edge of the view.
void cover(DrawItem& b, const Placement& p, const ViewInfo& v) {
    const float needW = 2 * std::max(p.cx, static_cast<float>(v.screenW) - p.cx);
    const float needH = 2 * std::max(p.cy, static_cast<float>(v.screenH) - p.cy);
    const float f = std::max(needW / std::fabs(b.w), needH / std::fabs(b.h));
    if (f > 1) {
        b.w *= f;
        b.h *= f;
    }
}

DrawItem imageItem(DrawItem b, const SceneObject& o, const Image& img, const Placement& p, const ViewInfo& v,
                   float touchPx) {
    b.kind = DrawItem::ImageQuad;
    b.sprite = p.frame ? p.frame : img.sprite;
    sizeToObject(b, o, p);
    if (img.cover && p.canvas && b.w != 0 && b.h != 0) cover(b, p, v);
    b.color = img.color;
    b.color.a *= p.alpha;
    b.receivesPointer = img.receivesPointer && p.canvas;
    if (b.receivesPointer && b.color.a > 0.01f && isControl(o, img.pointerTo)) padToThumb(b, touchPx);
    return b;
}

DrawItem textItem(DrawItem b, const SceneObject& o, const Label& lab, const Placement& p, float touchPx, float textPx) {
    b.kind = DrawItem::Text;
    b.label = &lab;
    sizeToObject(b, o, p);
    b.color = lab.color;
    b.color.a *= p.alpha;
    b.unitPixels = p.space.scale * p.scale.y;
    // Letters no smaller than the reader's size (small print apart);
    // a hidden label's zero scale stays zero.
    if (!lab.fine && textPx > 0 && lab.fontSize > 0 && std::fabs(b.unitPixels) > 0) {
        const float smallest = lab.fontSize * smallestShare(lab.text);
        if (smallest * std::fabs(b.unitPixels) < textPx) b.unitPixels = std::copysign(textPx / smallest, b.unitPixels);
    }
    b.wrapWidth = lab.wrap && std::fabs(b.w) >= 2 ? std::ceil(std::fabs(b.w)) : 0;
    b.receivesPointer = lab.receivesPointer && p.canvas;
    if (b.receivesPointer && isControl(o, lab.pointerTo)) padToThumb(b, touchPx);
    return b;
}

// The items of one object, in the order they draw: sprite, bar, image, text.
void addItems(const SceneObject& o, std::size_t sceneIndex, const ViewInfo& v, float touchPx, float textPx,
              std::vector<Keyed>& items) {
    const auto* sr = o.part<SpriteRenderer>();
    const auto* img = o.part<Image>();
    const auto* lab = o.part<Label>();
    const auto* sl = o.part<Slider>();
    if (!sr && !img && !lab && !sl) return;
    const Placement p = place(o, v);

    Keyed k{};
    k.overlay = p.canvas && p.canvas->overlay ? 1 : 0;
    k.layerOrder = p.canvas ? p.canvas->order : (sr ? sr->order : 0);
    k.sceneIndex = sceneIndex;
    DrawItem d;
    d.object = &o;
    d.cx = p.cx;
    d.cy = p.cy;
    d.unitPixels = p.space.scale;
    const auto add = [&](const DrawItem& item, int order) {
        k.order = order;
        k.item = item;
        items.push_back(k);
    };
    // The items after the sprite start from it (its colour and sprite stay
    // where a later part does not set its own).
    if (sr) {
        d = spriteItem(d, *sr, p);
        if (d.sprite) add(d, sr->order);
    }
    if (sl) add(barItem(d, o, *sl, p, touchPx), 0);
    if (img) add(imageItem(d, o, *img, p, v, touchPx), 0);
    if (lab) add(textItem(d, o, *lab, p, touchPx, textPx), 0);
}

}  // namespace

void buildDrawList(const Scene& scene, const ViewInfo& v, std::vector<DrawItem>& out) {
    out.clear();
    std::vector<Keyed> items;
    const float touchPx = hand::touchPixels(v.dpi), textPx = hand::textPixels(v.dpi);
    // Scene index of each root, for stable layer order.
    std::size_t index = 0;
    for (auto& op : scene.objects()) {
        const std::size_t si = index++;
        if (op->activeInTree() && !op->hidden()) addItems(*op, si, v, touchPx, textPx, items);
    }
    // World sprites and camera canvases share one ordering by drawing order; a
    // canvas's contents keep their scene order. Overlay canvases come last.
    std::stable_sort(items.begin(), items.end(), [](const Keyed& a, const Keyed& b) {
        return std::tie(a.overlay, a.layerOrder, a.sceneIndex) < std::tie(b.overlay, b.layerOrder, b.sceneIndex);
    });
    out.reserve(items.size());
    for (auto& k : items) out.push_back(k.item);
}

}  // namespace quorest
