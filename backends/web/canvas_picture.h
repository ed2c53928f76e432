#pragma once
// The picture on the page's canvas: the shared draw list turned into one
// batch of drawing commands a frame, which the page draws with Canvas 2D.
// The browser rasterises the SVG art itself, at the size it is drawn (the page
// keeps each sprite rasterised at a few sizes); labels come from CanvasText.
#include <map>
#include <string>
#include <vector>

#include "backends/web/canvas_text.h"
#include "platform/runtime/runtime.h"
#include "platform/view/draw_list.h"

namespace quorest::web {

class CanvasPicture : public Presenter {
public:
    // Floats per drawing command: kind, id, x, y, w, h, r, g, b, a, flip,
    // overlay (1: drawn over the whole window, not only the game's view).
    static constexpr int kCommandFloats = 12;
    enum Kind { SpriteCmd = 0, RectCmd = 1, TextCmd = 2 };

    // Builds and draws the frame (step 7 of the frame).
    void present(Runtime& rt) override;

    int itemsDrawn() const { return drawn_; }
    CanvasText& texts() { return texts_; }
    std::size_t spritesKnown() const { return spriteIds_.size(); }

private:
    int spriteId(const Sprite& s);
    void rect(float x, float y, float w, float h, Color c);
    // The commands of one item of each kind, `sw` by `sh` the window.
    void drawSprite(const DrawItem& d, int sw, int sh);
    void drawBar(const DrawItem& d, int sw, int sh);
    void drawText(const DrawItem& d);

    CanvasText texts_;
    std::vector<DrawItem> list_;
    std::vector<float> commands_;
    std::map<const Sprite*, int> spriteIds_;
    int drawn_ = 0;
    float overlay_ = 0;  // of the item being turned into commands
};

}  // namespace quorest::web
