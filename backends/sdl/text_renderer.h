#pragma once
// Rich-text labels as textures, with SDL2_ttf and DejaVu Sans. A label's
// text is rendered once per (text, pixel size, colour, outline, wrap width) and
// kept while it is drawn; the game re-sets labels every fixed step with the
// same text, which then costs a lookup. Outlines come from a second font handle
// kept outlined (changing a handle's outline would flush its glyph cache), drawn
// first, the plain text over it.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

#include "platform/base/math.h"
#include "platform/view/parts.h"

namespace quorest {
class Log;
}

namespace quorest::sdl {

struct TextStyle {
    std::string text;
    int px = 24;                        // font size of 100 %, pixels
    Color32 color{255, 255, 255, 255};  // the label's colour (its alpha is applied when drawing)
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

class TextRenderer {
public:
    struct Rendered {
        SDL_Texture* texture = nullptr;  // null for text with nothing to draw
        int w = 0, h = 0;
        long long lastUsed = 0;
    };

    TextRenderer(SDL_Renderer* renderer, Log& log);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool ok() const { return !regularFile_.empty(); }
    const Rendered& get(const TextStyle& style);
    // Once per drawn frame: drops texts and font sizes not used for a while.
    void endFrame();
    // Whether texts are drawn at the window's own pixels (then unfiltered:
    // they are drawn 1:1), or scaled to it.
    void setUnscaled(bool unscaled);

    std::size_t count() const { return cache_.size(); }
    long long renders() const { return renders_; }

private:
    TTF_Font* font(int px, bool bold, int outline);
    SDL_Surface* compose(const TextStyle& style);
    SDL_Texture* makeTexture(SDL_Surface* s);

    struct Font {
        TTF_Font* font = nullptr;
        long long lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    Log& log_;
    std::string regularFile_, boldFile_;
    std::map<std::tuple<int, bool, int>, Font> fonts_;
    std::map<TextStyle, Rendered> cache_;
    bool unscaled_ = true;
    bool software_ = false;  // the software renderer: streaming textures the picture copies itself
    long long frame_ = 0;
    long long renders_ = 0;
};

}  // namespace quorest::sdl
