#pragma once
// Rich-text labels on the page: laid out here with the shared rich-text layout
// (platform/view/rich_text.h) and the browser's DejaVu measurements, drawn by
// the page into an offscreen canvas once per (text, size, colour, outline,
// wrap width) and kept while it is drawn.
#include <map>
#include <string>
#include <tuple>

#include "platform/base/math.h"
#include "platform/view/parts.h"

namespace quorest::web {

struct TextStyle {
    std::string text;
    int px = 24;                        // font size of 100 %, pixels
    Color32 color{255, 255, 255, 255};  // the label's colour (alpha applied when drawing)
    Color32 outline{0, 0, 0, 0};        // alpha 0: none
    int outlinePx = 0;
    bool bold = false;
    TextAlign align = TextAlign::Center;
    int wrap = 0;  // wrap width, pixels (0: no wrapping)

    auto key() const {
        return std::tie(text, px, color.r, color.g, color.b, outline.r, outline.g, outline.b, outline.a, outlinePx,
                        bold, align, wrap);
    }
    bool operator<(const TextStyle& o) const { return key() < o.key(); }
};

class CanvasText {
public:
    struct Rendered {
        int id = 0;  // 0: nothing to draw
        int w = 0, h = 0;
        long long lastUsed = 0;
    };
    const Rendered& get(const TextStyle& style);
    // Once per drawn frame: drops texts not drawn for a while.
    void endFrame();
    std::size_t count() const { return cache_.size(); }
    long long renders() const { return renders_; }

private:
    Rendered compose(const TextStyle& style);
    std::map<TextStyle, Rendered> cache_;
    long long frame_ = 0;
    long long renders_ = 0;
    int nextId_ = 1;
};

}  // namespace quorest::web
