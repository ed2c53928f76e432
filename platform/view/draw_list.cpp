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
    float scale = 1;  // pixels per unit
    float originX = 0, originY = 0;  // unit-space point at the screen centre
};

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
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true) n = n * 10 + static_cast<float>(text[i] - '0');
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

void buildDrawList(const Scene& scene, const ViewInfo& v, std::vector<DrawItem>& out) {
    out.clear();
    std::vector<Keyed> items;
    const float touchPx = hand::touchPixels(v.dpi), textPx = hand::textPixels(v.dpi);
    const auto& objects = scene.objects();
    // Scene index of each root, for stable layer order.
    std::size_t index = 0;
    for (auto& op : objects) {
        const SceneObject& o = *op;
        const std::size_t si = index++;
        if (!o.activeInTree() || o.hidden()) continue;
        const auto* sr = o.part<SpriteRenderer>();
        const auto* img = o.part<Image>();
        const auto* lab = o.part<Label>();
        const auto* sl = o.part<Slider>();
        if (!sr && !img && !lab && !sl) continue;

        const SceneObject& root = o.spaceRoot();
        const Space sp = spaceOf(root, v);
        const Canvas* canvas = root.part<Canvas>();

        Vec3 pos = o.worldPosition();
        if (sp.canvas) {
            // Anchored objects (and their children) stand off a point of the visible canvas.
            const float halfW = static_cast<float>(v.screenW) * 0.5f / sp.scale;
            const float halfH = static_cast<float>(v.screenH) * 0.5f / sp.scale;
            for (const SceneObject* a = &o; a && a != &root; a = a->parent()) {
                pos.x += a->anchor.x * halfW;
                pos.y += a->anchor.y * halfH;
            }
        }
        Vec3 scl = o.worldScale();
        Color tint{1, 1, 1, 1};
        const Sprite* frame = nullptr;
        if (const auto* anim = o.part<Animator>(); anim && anim->controller()) {
            const AnimKey k = anim->pose();
            const Vec3 ps = o.parent() ? o.parent()->worldScale() : Vec3{1, 1, 1};
            pos = pos + k.offset.scaled(ps);
            scl = scl.scaled(k.scale);
            tint.a = k.alpha;
            frame = anim->frameSprite();
        }
        const float cx = static_cast<float>(v.screenW) * 0.5f + (pos.x - sp.originX) * sp.scale;
        const float cy = static_cast<float>(v.screenH) * 0.5f - (pos.y - sp.originY) * sp.scale;

        Keyed k{};
        if (canvas) {
            k.overlay = canvas->overlay ? 1 : 0;
            k.layerOrder = canvas->order;
        } else {
            k.overlay = 0;
            k.layerOrder = sr ? sr->order : 0;
        }
        k.sceneIndex = si;
        DrawItem d;
        d.object = &o;
        d.cx = cx;
        d.cy = cy;
        d.unitPixels = sp.scale;
        if (sr) {
            d.kind = DrawItem::SpriteQuad;
            d.sprite = frame ? frame : sr->sprite;
            const float sw = d.sprite ? d.sprite->width : 1, sh = d.sprite ? d.sprite->height : 1;
            d.w = sw * scl.x * sp.scale;
            d.h = sh * scl.y * sp.scale;
            d.color = sr->color;
            d.color.a *= tint.a;
            k.order = sr->order;
            k.item = d;
            if (d.sprite) items.push_back(k);
        }
        if (sl) {
            DrawItem b = d;
            b.kind = DrawItem::Bar;
            b.slider = sl;
            b.w = o.size.x * scl.x * sp.scale;
            b.h = o.size.y * scl.y * sp.scale;
            if (sl->draggable && canvas) {
                b.receivesPointer = true;
                for (const SceneObject* c : o.children()) {
                    if (std::find(sl->handles.begin(), sl->handles.end(), c->name()) == sl->handles.end()) continue;
                    const Vec3 cs = c->worldScale();
                    const float hw = std::fabs(c->size.x * cs.x * sp.scale) * 0.5f;
                    const float hh = std::fabs(c->size.y * cs.y * sp.scale) * 0.5f;
                    b.handleHalfWidth = std::max(b.handleHalfWidth, hw);
                    b.touchPadX = std::max(b.touchPadX, hw);
                    b.touchPadY = std::max(b.touchPadY, hh - std::fabs(b.h) * 0.5f);
                }
                padToThumb(b, touchPx);
            }
            k.order = 0;
            k.item = b;
            items.push_back(k);
        }
        if (img) {
            DrawItem b = d;
            b.kind = DrawItem::ImageQuad;
            b.sprite = frame ? frame : img->sprite;
            b.w = o.size.x * scl.x * sp.scale;
            b.h = o.size.y * scl.y * sp.scale;
            if (img->cover && canvas && b.w != 0 && b.h != 0) {
                // From where it stands, far enough to each edge of the view.
                const float needW = 2 * std::max(cx, static_cast<float>(v.screenW) - cx);
                const float needH = 2 * std::max(cy, static_cast<float>(v.screenH) - cy);
                const float f = std::max(needW / std::fabs(b.w), needH / std::fabs(b.h));
                if (f > 1) {
                    b.w *= f;
                    b.h *= f;
                }
            }
            b.color = img->color;
            b.color.a *= tint.a;
            b.receivesPointer = img->receivesPointer && canvas;
            if (b.receivesPointer && b.color.a > 0.01f && isControl(o, img->pointerTo)) padToThumb(b, touchPx);
            k.order = 0;
            k.item = b;
            items.push_back(k);
        }
        if (lab) {
            DrawItem b = d;
            b.kind = DrawItem::Text;
            b.label = lab;
            b.w = o.size.x * scl.x * sp.scale;
            b.h = o.size.y * scl.y * sp.scale;
            b.color = lab->color;
            b.color.a *= tint.a;
            b.unitPixels = sp.scale * scl.y;
            // Letters no smaller than the reader's size (small print apart);
            // a hidden label's zero scale stays zero.
            if (!lab->fine && textPx > 0 && lab->fontSize > 0 && std::fabs(b.unitPixels) > 0) {
                const float smallest = lab->fontSize * smallestShare(lab->text);
                if (smallest * std::fabs(b.unitPixels) < textPx) b.unitPixels = std::copysign(textPx / smallest, b.unitPixels);
            }
            b.wrapWidth = lab->wrap && std::fabs(b.w) >= 2 ? std::ceil(std::fabs(b.w)) : 0;
            b.receivesPointer = lab->receivesPointer && canvas;
            if (b.receivesPointer && isControl(o, lab->pointerTo)) padToThumb(b, touchPx);
            k.order = 0;
            k.item = b;
            items.push_back(k);
        }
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
