/*
 * Turns styled labels into textures and caches them by style. get() looks a style up and, when it
 * is new, has compose() lay out its runs and blend them into one ARGB surface, which makeTexture()
 * uploads. font() supplies the SDL_ttf handles, cached too, for measuring, plain text and
 * outlines. Both caches stamp their entries with one frame counter, which endFrame() advances and
 * uses to drop what has gone unused. With no usable font file ok() is false and new styles get
 * entries without a texture.
 */
#include "backends/sdl/text_renderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/base/log.h"
#include "platform/view/rich_text.h"

#ifndef QUOREST_FONT_DIR
#define QUOREST_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace quorest::sdl {

namespace {

constexpr int kMinPx = 4, kMaxPx = 400;
constexpr long long kKeepFrames = 240;  // a text not drawn for this many frames is dropped

// A run's own colour (from its tag, 0..1) or else the label's, opaque.
SDL_Color runColour(const TextStyle& st, const TextRun& r) {
    // The label's own alpha stays out of the pixels, as it is applied when drawing and is no part
    // of the cache key. A tag's alpha is baked in here: 0.5 becomes 128.
    if (!r.hasColor) return SDL_Color{st.color.r, st.color.g, st.color.b, 255};
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(v * 255)); };
    return SDL_Color{byte(r.color.r), byte(r.color.g), byte(r.color.b), byte(r.color.a)};
}

// Straight-alpha "over" of src onto dst at (dx, dy); both ARGB8888.
void blendOver(SDL_Surface* dst, SDL_Surface* src, int dx, int dy) {
    for (int y = 0; y < src->h; ++y) {
        const int ty = dy + y;
        if (ty < 0 || ty >= dst->h) continue;
        const auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
        auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + ty * dst->pitch);
        for (int x = 0; x < src->w; ++x) {
            const int tx = dx + x;
            if (tx < 0 || tx >= dst->w) continue;
            const Uint32 sp = s[x];
            const Uint32 sa = sp >> 24;
            if (sa == 0) continue;
            const Uint32 dp = d[tx];
            const Uint32 da = dp >> 24;
            // An opaque source hides what is below, and an empty destination has no colour worth
            // mixing, so both cases are a plain copy.
            if (sa == 255 || da == 0) {
                d[tx] = sp;
                continue;
            }
            // out = s + d (1 - sa), with colours weighted by alpha.
            const Uint32 w = da * (255 - sa) / 255;
            // Half-covering white (sa 128) over opaque black gives w = 127, oa = 255 and each
            // channel 255 * 128 / 255 = 128. oa is not zero here, since sa = 0 was skipped above.
            const Uint32 oa = sa + w;
            auto ch = [&](int shift) {
                const Uint32 sc = (sp >> shift) & 255, dc = (dp >> shift) & 255;
                return ((sc * sa + dc * w) / oa) & 255;
            };
            d[tx] = (oa << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
        }
    }
}

bool onlySpaces(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, Log& log) : renderer_(renderer), log_(log) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log_.warning(std::string("text is not drawn: ") + TTF_GetError());
        return;
    }
    namespace fs = std::filesystem;
    const fs::path dir = QUOREST_FONT_DIR;
    std::error_code ec;
    if (fs::exists(dir / "DejaVuSans.ttf", ec)) {
        regularFile_ = (dir / "DejaVuSans.ttf").string();
        // Without the bold face, bold text is drawn with the regular one.
        boldFile_ = fs::exists(dir / "DejaVuSans-Bold.ttf", ec) ? (dir / "DejaVuSans-Bold.ttf").string() : regularFile_;
    } else {
        log_.warning(std::string("text is not drawn: no DejaVuSans.ttf in ") + QUOREST_FONT_DIR +
                     " (install the package fonts-dejavu-core)");
    }
}

TextRenderer::~TextRenderer() {
    // The textures belong to the renderer and the fonts to SDL_ttf, so this object has to go
    // before either is shut down.
    for (auto& [k, r] : cache_)
        if (r.texture) SDL_DestroyTexture(r.texture);
    for (auto& [k, f] : fonts_)
        if (f.font) TTF_CloseFont(f.font);
}

TTF_Font* TextRenderer::font(int px, bool bold, int outline) {
    // Clamped before the key is made, so sizes beyond the limits share one handle.
    px = std::clamp(px, kMinPx, kMaxPx);
    auto key = std::make_tuple(px, bold, outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.font;
    }
    TTF_Font* f = TTF_OpenFont((bold ? boldFile_ : regularFile_).c_str(), px);
    if (!f) {
        log_.warning(std::string("cannot open the font: ") + TTF_GetError());
        // An empty path makes ok() false, so get() stops composing new styles; those already
        // cached keep their textures.
        regularFile_.clear();
        return nullptr;
    }
    if (outline > 0) TTF_SetFontOutline(f, outline);
    fonts_[key] = Font{f, frame_};
    return f;
}

// Lays the text out in lines, sizes a surface to hold them, then draws the runs. The caller frees
// the surface; null means nothing to draw or no surface to be had.
SDL_Surface* TextRenderer::compose(const TextStyle& st) {
    const RichText rich = parseRichText(st.text);
    auto pxOf = [&](float size) {
        return std::clamp(static_cast<int>(std::lround(static_cast<float>(st.px) * size)), kMinPx, kMaxPx);
    };
    const MeasureText measure = [&](std::string_view t, float size) -> float {
        TTF_Font* f = font(pxOf(size), st.bold, 0);
        if (!f || t.empty()) return 0;
        int w = 0, h = 0;
        TTF_SizeUTF8(f, std::string(t).c_str(), &w, &h);
        return static_cast<float>(w);
    };
    const std::vector<LaidOutLine> lines = layoutRichText(rich, static_cast<float>(st.wrap), measure);
    // An outline with alpha 0 counts as none: no margin is added and the outline pass is skipped.
    const int o = st.outline.a > 0 ? st.outlinePx : 0;

    struct LineBox {
        int top = 0, height = 0, ascent = 0, width = 0;
    };
    std::vector<LineBox> boxes;
    int totalH = 0, maxW = 0;
    for (auto& l : lines) {
        LineBox b;
        b.top = totalH;
        // An empty line has no runs to give it a height, so it takes that of its own text size.
        if (l.runs.empty()) {
            TTF_Font* f = font(pxOf(l.size), st.bold, 0);
            b.height = f ? TTF_FontLineSkip(f) : pxOf(l.size);
        }
        for (auto& r : l.runs) {
            TTF_Font* f = font(pxOf(r.size), st.bold, 0);
            if (!f) continue;
            b.height = std::max(b.height, TTF_FontLineSkip(f));
            b.ascent = std::max(b.ascent, TTF_FontAscent(f));
        }
        b.width = static_cast<int>(std::ceil(l.width));
        totalH += b.height;
        maxW = std::max(maxW, b.width);
        boxes.push_back(b);
    }
    if (maxW <= 0 || totalH <= 0) return nullptr;
    // The margin of o on every side leaves room for outlines that reach past the text.
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, maxW + 2 * o, totalH + 2 * o, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, 0);

    // Outline of every run first, then the plain text over it.
    for (int pass = o > 0 ? 0 : 1; pass < 2; ++pass) {
        for (std::size_t li = 0; li < lines.size(); ++li) {
            const LineBox& b = boxes[li];
            // For a 60 pixel line in a 100 pixel block x starts at 0 (left), 40 (right) or 20
            // (centre).
            int x = st.align == TextAlign::Left    ? 0
                    : st.align == TextAlign::Right ? maxW - b.width
                                                   : (maxW - b.width) / 2;
            for (auto& r : lines[li].runs) {
                const int px = pxOf(r.size);
                TTF_Font* plain = font(px, st.bold, 0);
                if (!plain) continue;
                // Both passes advance by the plain font's width, so that each outline stays under
                // its own run.
                int rw = 0, rh = 0;
                TTF_SizeUTF8(plain, r.text.c_str(), &rw, &rh);
                if (!onlySpaces(r.text)) {
                    // Runs of different sizes share a baseline: on a line with ascent 30, a run
                    // with ascent 20 starts 10 pixels lower.
                    const int y = b.top + b.ascent - TTF_FontAscent(plain);
                    SDL_Surface* glyphs = nullptr;
                    if (pass == 0) {
                        if (TTF_Font* outlined = font(px, st.bold, o)) {
                            const SDL_Color c{st.outline.r, st.outline.g, st.outline.b, st.outline.a};
                            glyphs = TTF_RenderUTF8_Blended(outlined, r.text.c_str(), c);
                        }
                        // SDL_ttf makes outlined glyphs o pixels larger on each side, so they go
                        // at x, y while the plain text is shifted by o to sit in their middle.
                        if (glyphs) blendOver(out, glyphs, x, y);
                    } else {
                        glyphs = TTF_RenderUTF8_Blended(plain, r.text.c_str(), runColour(st, r));
                        if (glyphs) blendOver(out, glyphs, x + o, y + o);
                    }
                    if (glyphs) SDL_FreeSurface(glyphs);
                }
                x += rw;
            }
        }
    }
    return out;
}

const TextRenderer::Rendered& TextRenderer::get(const TextStyle& style) {
    // The returned reference points into the map and holds until endFrame() drops the entry, so
    // look the style up again each frame; that also keeps it from going stale.
    auto it = cache_.find(style);
    if (it != cache_.end()) {
        it->second.lastUsed = frame_;
        return it->second;
    }
    Rendered r;
    r.lastUsed = frame_;
    if (ok()) {
        if (SDL_Surface* s = compose(style)) {
            r.texture = makeTexture(s);
            r.w = s->w;
            r.h = s->h;
            SDL_FreeSurface(s);
            if (r.texture) SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
            if (r.texture && unscaled_) SDL_SetTextureScaleMode(r.texture, SDL_ScaleModeNearest);
        }
        ++renders_;
    }
    // Results without a texture are cached too, so an empty or failed text is not composed again
    // while it keeps being asked for.
    return cache_.emplace(style, r).first->second;
}

// For the software renderer a streaming texture (ARGB, as composed), so the
// picture can copy its pixels with its own blend; a static one otherwise.
SDL_Texture* TextRenderer::makeTexture(SDL_Surface* s) {
    if (software_) {
        SDL_Texture* t =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
        if (t && SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch) == 0) return t;
        // If the streaming texture cannot be made or filled, the static one below is used instead.
        if (t) SDL_DestroyTexture(t);
    }
    return SDL_CreateTextureFromSurface(renderer_, s);
}

void TextRenderer::setUnscaled(bool unscaled) {
    // Only the filter of the cached textures changes; nothing is rendered again.
    if (unscaled == unscaled_) return;
    unscaled_ = unscaled;
    for (auto& [style, r] : cache_)
        if (r.texture) SDL_SetTextureScaleMode(r.texture, unscaled_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

void TextRenderer::endFrame() {
    ++frame_;
    // Sweeping on every 60th frame means an unused text goes 241 to 300 frames after its last use.
    if (frame_ % 60 != 0) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.lastUsed < frame_ - kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        // Only font() refreshes this stamp, not a hit in the text cache. A handle may therefore
        // close while texts made with it are still drawn: their textures no longer need it, and
        // font() opens it again on demand.
        if (it->second.lastUsed < frame_ - 4 * kKeepFrames) {
            TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace quorest::sdl
