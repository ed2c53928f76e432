/*
 * Appends a dark cover over the whole window and a centred line of white text on top of it when
 * the window is taller than wide, both sized from the window's pixels.
 */
#include "platform/view/portrait_notice.h"

#include <algorithm>

namespace quorest {

void PortraitNotice::overlay(int w, int h, std::vector<DrawItem>& out) const {
    if (h <= w || w <= 0) return;
    const float sw = static_cast<float>(w), sh = static_cast<float>(h);
    DrawItem cover;
    cover.kind = DrawItem::ImageQuad;
    cover.overlay = DrawItem::Overlay::Cover;
    cover.cx = sw * 0.5f;
    cover.cy = sh * 0.5f;
    cover.w = sw;
    cover.h = sh;
    cover.color = {0.08f, 0.04f, 0.2f, 1};
    out.push_back(cover);

    label_.text = kText;
    label_.fontSize = std::max(12.0f, sw / 16.0f);
    label_.color = {1, 1, 1, 1};
    label_.outline = {0, 0, 0, 255};
    label_.outlineWidth = std::max(1.0f, label_.fontSize / 14.0f);
    label_.bold = true;
    DrawItem text;
    text.kind = DrawItem::Text;
    text.overlay = DrawItem::Overlay::Cover;
    // The item points at label_, so this object must outlive the drawing of the list, and a later
    // call rewrites what earlier items show.
    text.label = &label_;
    text.cx = sw * 0.5f;
    text.cy = sh * 0.5f;
    text.w = sw * 0.86f;
    text.h = label_.fontSize * 3.0f;
    text.color = label_.color;
    text.unitPixels = 1;
    text.wrapWidth = text.w;
    out.push_back(text);
}

}  // namespace quorest
