/*
 * Turns the scene's draw list into one flat array of floats and hands it to the page in a single
 * qw_draw call per frame. present() walks the list and sends each visible item to drawSprite,
 * drawBar or drawText, which append fixed-size commands to commands_. Sprites and labels go by
 * number: spriteId registers a sprite with the page on first use, and texts_ supplies the rendered
 * labels. The draw functions read overlay_, which present() sets for each item before calling
 * them.
 */
#include "backends/web/canvas_picture.h"

#include <algorithm>
#include <cmath>

#include "backends/web/browser.h"
#include "platform/view/parts.h"

namespace quorest::web {

namespace {

// Clamping comes first so that a colour above 1 cannot wrap round in eight bits; 0.5 gives 127.5,
// rounded to 128.
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Takes the top-left corner and a size that is not negative. A box that just touches an edge still
// counts as on screen.
bool offScreen(float x, float y, float w, float h, int sw, int sh) {
    return x + w < 0 || y + h < 0 || x > static_cast<float>(sw) || y > static_cast<float>(sh);
}

}  // namespace

// The sprite's address is the key, so a sprite must stay where it is while its number is in use.
// Numbers start at 1, and the page hears of each sprite once.
int CanvasPicture::spriteId(const Sprite& s) {
    auto it = spriteIds_.find(&s);
    if (it != spriteIds_.end()) return it->second;
    // Missing art (no file) is drawn by the page as a checker.
    const int id = static_cast<int>(spriteIds_.size()) + 1;
    spriteIds_.emplace(&s, id);
    qw_sprite_add(id, s.placeholder ? "" : s.file.c_str());
    return id;
}

void CanvasPicture::rect(float x, float y, float w, float h, Color c) {
    if (c.a <= 0) return;
    // Every command is twelve floats in this order: kind, number, x, y, width, height, red, green,
    // blue, alpha, flip, overlay. The other two insertions must keep to it, and kCommandFloats
    // must match, since present() divides by it to get the count.
    commands_.insert(commands_.end(), {static_cast<float>(RectCmd), 0, x, y, w, h, c.r, c.g, c.b, c.a, 0, overlay_});
    ++drawn_;
}

void CanvasPicture::drawSprite(const DrawItem& d, int sw, int sh) {
    // A negative size means mirroring, so the box is worked out from absolute values and the signs
    // are read again for the flip bits.
    const float aw = std::fabs(d.w), ah = std::fabs(d.h);
    float x = d.cx - aw * 0.5f, y = d.cy - ah * 0.5f, w = aw, h = ah;
    if (!d.sprite) {  // an image without a sprite is a plain rectangle
        if (!offScreen(x, y, w, h, sw, sh)) rect(x, y, w, h, d.color);
        return;
    }
    const auto* img = d.kind == DrawItem::ImageQuad && d.object ? d.object->part<Image>() : nullptr;
    if (img && img->preserveAspect && d.sprite->width > 0 && d.sprite->height > 0) {
        // The smaller ratio fits the whole sprite in the box: a 50 x 50 sprite in a 200 x 100 box
        // gets min(4, 2) = 2 and is drawn 100 x 100, centred.
        const float k = std::min(aw / d.sprite->width, ah / d.sprite->height);
        w = d.sprite->width * k;
        h = d.sprite->height * k;
        x = d.cx - w * 0.5f;
        y = d.cy - h * 0.5f;
    }
    if (offScreen(x, y, w, h, sw, sh)) return;
    // Bit 1 mirrors across, bit 2 upside down; both give 3.
    const float flip = static_cast<float>((d.w < 0 ? 1 : 0) | (d.h < 0 ? 2 : 0));
    commands_.insert(commands_.end(), {static_cast<float>(SpriteCmd), static_cast<float>(spriteId(*d.sprite)), x, y, w,
                                       h, d.color.r, d.color.g, d.color.b, d.color.a, flip, overlay_});
    ++drawn_;
}

void CanvasPicture::drawBar(const DrawItem& d, int sw, int sh) {
    const float w = std::fabs(d.w), h = std::fabs(d.h);
    const float x = d.cx - w * 0.5f, y = d.cy - h * 0.5f;
    if (!d.slider || offScreen(x, y, w, h, sw, sh)) return;
    const Slider& s = *d.slider;
    // The back goes in before the fill so that the fill follows it in command order. The item's
    // alpha scales both, so the bar fades as one.
    rect(x, y, w, h, {s.backColor.r, s.backColor.g, s.backColor.b, s.backColor.a * d.color.a});
    // With a width of 200 and a fraction of 0.25 the fill is 50 wide, starting at x, or at x + 150
    // when it grows from the right.
    const float fw = w * s.fraction();
    if (fw > 0)
        rect(s.fromRight ? x + w - fw : x, y, fw, h,
             {s.fillColor.r, s.fillColor.g, s.fillColor.b, s.fillColor.a * d.color.a});
}

void CanvasPicture::drawText(const DrawItem& d) {
    if (!d.label || d.label->text.empty()) return;
    const Label& l = *d.label;
    const float px = l.fontSize * std::fabs(d.unitPixels);
    if (px < 1) return;
    TextStyle t;
    t.text = l.text;
    t.px = static_cast<int>(std::lround(px));
    // Rendered opaque: the item's alpha travels in the command instead, where the colour is plain
    // white because the label already carries its own.
    t.color = {byte(d.color.r), byte(d.color.g), byte(d.color.b), 255};
    t.outline = l.outline;
    if (l.outline.a > 0) {
        // The outline width is in pixels of the label's space (the canvas
        // at its scale factor), whatever the scale of the label's object.
        const float objectScale = d.object ? std::fabs(d.object->worldScale().y) : 1.0f;
        const float spacePixels = objectScale > 0 ? std::fabs(d.unitPixels) / objectScale : std::fabs(d.unitPixels);
        // At least 1 pixel and at most a quarter of the text size: a width of 2 at 2 pixels a unit
        // gives 4, cut to 3 for 12-pixel text. The inner max keeps the upper bound from falling
        // below 1 for text under 4 pixels.
        t.outlinePx = std::clamp(static_cast<int>(std::lround(l.outlineWidth * spacePixels)), 1, std::max(1, t.px / 4));
    }
    t.bold = l.bold;
    t.align = l.align;
    t.wrap = static_cast<int>(d.wrapWidth);  // 0: lines kept whole
    const auto& r = texts_.get(t);
    if (!r.id) return;
    const float aw = std::fabs(d.w);
    // Centred unless the label says otherwise; left and right align to the edges of the item's
    // box, not to the rendered label's own size.
    float tx = d.cx - static_cast<float>(r.w) * 0.5f;
    if (l.align == TextAlign::Left) tx = d.cx - aw * 0.5f;
    else if (l.align == TextAlign::Right) tx = d.cx + aw * 0.5f - static_cast<float>(r.w);
    const float ty = d.cy - static_cast<float>(r.h) * 0.5f;
    // Whole pixels: the text is drawn 1:1, as rendered.
    commands_.insert(commands_.end(),
                     {static_cast<float>(TextCmd), static_cast<float>(r.id), std::round(tx), std::round(ty),
                      static_cast<float>(r.w), static_cast<float>(r.h), 1, 1, 1, d.color.a, 0, overlay_});
    ++drawn_;
}

void CanvasPicture::present(Runtime& rt) {
    // The draw list is in window pixels: the game's view (the window less a
    // banner's band) placed in it, the ads over the whole window.
    const Screen& screen = rt.screen();
    // Items are culled against the whole window, not the view, so overlay items in the banner's
    // band are kept.
    const int sw = screen.windowWidth(), sh = screen.windowHeight();
    const ViewInfo view = viewInfo(rt.scene(), screen.width(), screen.height());
    rt.drawList(list_);
    commands_.clear();
    drawn_ = 0;
    for (const DrawItem& d : list_) {
        if (d.color.a <= 0) continue;
        overlay_ = d.overlay != DrawItem::Overlay::None ? 1.0f : 0.0f;
        if (std::fabs(d.w) <= 0 || std::fabs(d.h) <= 0) continue;
        switch (d.kind) {
            case DrawItem::SpriteQuad:
            case DrawItem::ImageQuad:
                drawSprite(d, sw, sh);
                break;
            case DrawItem::Bar:
                drawBar(d, sw, sh);
                break;
            case DrawItem::Text:
                drawText(d);
                break;
        }
    }
    qw_draw(commands_.data(), static_cast<int>(commands_.size() / kCommandFloats), view.background.r, view.background.g,
            view.background.b, screen.viewLeft(), screen.viewTop(), screen.width(), screen.height());
    // Comes after qw_draw, as the commands just sent name this frame's labels by number.
    texts_.endFrame();
}

}  // namespace quorest::web
