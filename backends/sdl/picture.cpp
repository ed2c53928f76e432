#include "backends/sdl/picture.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "backends/sdl/soft_blend.h"
#include "backends/sdl/sprite_tiles.h"
#include "platform/view/parts.h"

namespace quorest::sdl {

namespace {

// Item numbers of the overlay items (ads), apart from every object's.
unsigned long long itemId(const DrawItem& d) {
    return d.object ? d.object->id() : ~0ull - static_cast<unsigned long long>(d.overlay);
}

Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Uint32 packed(Color c) {
    return static_cast<Uint32>(byte(c.r)) << 24 | static_cast<Uint32>(byte(c.g)) << 16 |
           static_cast<Uint32>(byte(c.b)) << 8 | byte(c.a);
}

bool offScreen(const SDL_FRect& r, int w, int h) {
    return r.x + r.w < 0 || r.y + r.h < 0 || r.x > static_cast<float>(w) || r.y > static_cast<float>(h);
}

}  // namespace

Picture::Picture(SDL_Renderer* renderer, Log& log)
    : renderer_(renderer), log_(log), sprites_(renderer, log), texts_(renderer, log) {}

void Picture::present(Runtime& rt) {
    // The window, and the game's view in it (the window less a banner's band).
    width_ = rt.screen().windowWidth();
    height_ = rt.screen().windowHeight();
    viewTop_ = rt.screen().viewTop();
    viewH_ = rt.screen().height();
    background_ = viewInfo(rt.scene(), rt.screen().width(), viewH_).background;
    rt.drawList(list_);
    shots_.clear();
    shots_.reserve(list_.size());
    for (const DrawItem& d : list_) {
        Shot s;
        s.kind = d.kind;
        s.id = itemId(d);
        s.cx = d.cx;
        s.cy = d.cy;
        s.w = d.w;
        s.h = d.h;
        s.color = d.color;
        s.sprite = d.sprite;
        s.overlay = d.overlay != DrawItem::Overlay::None;
        if (d.color.a <= 0) continue;  // fully transparent
        switch (d.kind) {
            case DrawItem::SpriteQuad:
                break;
            case DrawItem::ImageQuad:
                if (const auto* img = d.object ? d.object->part<Image>() : nullptr)
                    s.preserveAspect = img->preserveAspect;
                break;
            case DrawItem::Bar:
                if (!d.slider) continue;
                s.fraction = d.slider->fraction();
                s.back = d.slider->backColor;
                s.fill = d.slider->fillColor;
                s.fromRight = d.slider->fromRight;
                break;
            case DrawItem::Text: {
                if (!d.label || d.label->text.empty()) continue;
                const Label& l = *d.label;
                s.text.text = l.text;
                const float px = l.fontSize * std::fabs(d.unitPixels);
                if (px < 1) continue;
                s.text.px = static_cast<int>(std::lround(px));
                s.text.color = {byte(d.color.r), byte(d.color.g), byte(d.color.b), 255};
                s.text.outline = l.outline;
                if (l.outline.a > 0) {
                    // The outline width is in pixels of the label's space (the canvas
                    // at its scale factor), whatever the scale of the label's object.
                    const float objectScale = d.object ? std::fabs(d.object->worldScale().y) : 1.0f;
                    const float spacePixels =
                        objectScale > 0 ? std::fabs(d.unitPixels) / objectScale : std::fabs(d.unitPixels);
                    const float o = l.outlineWidth * spacePixels;
                    s.text.outlinePx = std::clamp(static_cast<int>(std::lround(o)), 1, std::max(1, s.text.px / 4));
                }
                s.text.bold = l.bold;
                s.text.align = l.align;
                s.text.wrap = static_cast<int>(d.wrapWidth);
                break;
            }
        }
        shots_.push_back(std::move(s));
    }
}

Picture::Placed Picture::place(const Sprite* sprite, const SDL_FRect& dst, unsigned long long id, int flip,
                               Color tint) {
    Placed p;
    p.sprite = sprite;
    // Whole pixels, so a steady sprite is drawn 1:1 from a texture of its
    // size; the size rounded apart from the corner, so that an item moving
    // at a steady size keeps its size in pixels (and its texture).
    const int x0 = static_cast<int>(std::lround(dst.x)), y0 = static_cast<int>(std::lround(dst.y));
    p.rect = {x0, y0, std::max(1, static_cast<int>(std::lround(dst.w))),
              std::max(1, static_cast<int>(std::lround(dst.h)))};
    p.id = id;
    if (sprite) p.key = sprites_.plan(*sprite, p.rect.w, p.rect.h, id, std::max(width_, height_), flip, packed(tint));
    return p;
}

// The tiles of a large picture that meet `area` (window pixels), in `tiles_`.
void Picture::tilesOf(const Placed& p, const SDL_Rect& area) {
    tiles_.clear();
    tilesMeeting(p.rect.w, p.rect.h, {area.x - p.rect.x, area.y - p.rect.y, area.w, area.h}, tiles_);
}

// A tiled picture: each tile on screen copied 1:1 at its place.
void Picture::drawTiles(const Placed& p, Color tint) {
    if (p.key.tint != SpriteTextures::kNoTint) tint = {1, 1, 1, 1};  // baked into the tiles
    const Uint8 alpha = byte(tint.a);
    const bool untinted = byte(tint.r) == 255 && byte(tint.g) == 255 && byte(tint.b) == 255;
    tilesOf(p, clip_);
    SpriteTextures::Key key = p.key;
    for (const int tile : tiles_) {
        key.tile = tile;
        const SpriteTextures::Texture tex = sprites_.fetch(*p.sprite, key);
        if (!tex.texture || tex.texture == sprites_.placeholder()) continue;
        const SDL_Rect t = tileRect(p.rect.w, p.rect.h, tile);
        const SDL_Rect dst{p.rect.x + t.x, p.rect.y + t.y, t.w, t.h};
        if (untinted && drawDirect(tex.texture, dst, alpha)) continue;
        SDL_SetTextureColorMod(tex.texture, byte(tint.r), byte(tint.g), byte(tint.b));
        SDL_SetTextureAlphaMod(tex.texture, alpha);
        SDL_SetTextureBlendMode(tex.texture, tex.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer_, tex.texture, nullptr, &dst);
    }
    ++drawn_;
}

void Picture::drawSprite(const Placed& p, Color tint) {
    if (!p.sprite) return;
    if (p.key.tiled) {
        drawTiles(p, tint);
        return;
    }
    const SpriteTextures::Texture tex = sprites_.fetch(*p.sprite, p.key);
    SDL_Texture* t = tex.texture;
    if (!t) return;
    const SDL_Rect screen{0, 0, width_, height_};
    SDL_Rect visible;
    const bool partly = SDL_IntersectRect(&p.rect, &screen, &visible) && !SDL_RectEquals(&visible, &p.rect);
    const bool scaled = p.key.w == 0;
    if (p.key.tint != SpriteTextures::kNoTint) {
        tint = {1, 1, 1, 1};  // baked into the texture
    } else if (t == sprites_.placeholder()) {
        tint = {1, 1, 1, tint.a};  // missing art shows as it is, only fading with the sprite
    }
    const Uint8 alpha = byte(tint.a);
    const bool untinted = byte(tint.r) == 255 && byte(tint.g) == 255 && byte(tint.b) == 255;
    if (untinted && t != sprites_.placeholder()) {
        // 1:1 straight into the window's pixels: the texture, or a bucket's
        // scaled copy (made again only when the item's size changes).
        const bool copied = scaled ? !partly && target_ &&
                                         drawPixels(sprites_.scaledCopy(p.key, p.rect.w, p.rect.h, p.id), p.rect, alpha)
                                   : drawDirect(t, p.rect, alpha);
        if (copied) {
            ++drawn_;
            if (scaled) ++scaled_;
            return;
        }
    }
    SDL_SetTextureColorMod(t, byte(tint.r), byte(tint.g), byte(tint.b));
    SDL_SetTextureAlphaMod(t, alpha);
    SDL_SetTextureBlendMode(t, tex.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // A mirrored sprite's texture is mirrored in its pixels: a plain copy draws it.
    if (scaled && partly) {
        // A scaled copy reaching past the screen: only the part on screen, so no
        // renderer scales the whole of it (the software one would, into a
        // scratch picture as large as the item).
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        const double kx = static_cast<double>(tw) / p.rect.w, ky = static_cast<double>(th) / p.rect.h;
        const int sx0 = static_cast<int>(std::floor((visible.x - p.rect.x) * kx));
        const int sy0 = static_cast<int>(std::floor((visible.y - p.rect.y) * ky));
        const int sx1 = static_cast<int>(std::ceil((visible.x + visible.w - p.rect.x) * kx));
        const int sy1 = static_cast<int>(std::ceil((visible.y + visible.h - p.rect.y) * ky));
        const SDL_Rect src{sx0, sy0, std::max(1, std::min(tw, sx1) - sx0), std::max(1, std::min(th, sy1) - sy0)};
        SDL_RenderCopy(renderer_, t, &src, &visible);
    } else {
        SDL_RenderCopy(renderer_, t, nullptr, &p.rect);
    }
    ++drawn_;
    if (p.key.w == 0) ++scaled_;
}

bool Picture::drawDirect(SDL_Texture* t, const SDL_Rect& rect, Uint8 alpha) {
    if (!target_) return false;
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (SDL_QueryTexture(t, &format, &access, &tw, &th) != 0 || access != SDL_TEXTUREACCESS_STREAMING || tw != rect.w ||
        th != rect.h)
        return false;
    const bool opaque = format == target_->format->format;
    if (!opaque && format != SDL_PIXELFORMAT_ARGB8888) return false;
    if (opaque && alpha != 255) return false;  // the renderer fades an opaque picture quickly
    SDL_Rect area;
    if (!SDL_IntersectRect(&rect, &clip_, &area)) return true;  // nothing of it to draw
    void* pixels = nullptr;
    int pitch = 0;
    SDL_RenderFlush(renderer_);  // what is queued before it is drawn first
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) return false;
    copyPixels({static_cast<const Uint32*>(pixels), pitch, opaque}, rect, area, alpha);
    SDL_UnlockTexture(t);
    return true;
}

bool Picture::drawPixels(const SpriteTextures::Pixels& px, const SDL_Rect& rect, Uint8 alpha) {
    if (!target_ || !px.data || (px.opaque && alpha != 255)) return false;
    SDL_Rect area;
    if (!SDL_IntersectRect(&rect, &clip_, &area)) return true;  // nothing of it to draw
    SDL_RenderFlush(renderer_);                                 // what is queued before it is drawn first
    copyPixels(px, rect, area, alpha);
    return true;
}

// The part `area` of a picture placed at `rect`, into the window's pixels.
void Picture::copyPixels(const SpriteTextures::Pixels& px, const SDL_Rect& rect, const SDL_Rect& area, Uint8 alpha) {
    const auto* src = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const Uint8*>(px.data) +
                                                             (area.y - rect.y) * px.pitch + (area.x - rect.x) * 4);
    auto* dst =
        reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(target_->pixels) + area.y * target_->pitch + area.x * 4);
    if (px.opaque) copyOver(src, px.pitch, dst, target_->pitch, area.w, area.h);
    else blendOver(src, px.pitch, dst, target_->pitch, area.w, area.h, alpha);
}

void Picture::drawSprite(const Sprite* sprite, const SDL_FRect& dst, unsigned long long id) {
    drawSprite(place(sprite, dst, id, 0, {1, 1, 1, 1}), {1, 1, 1, 1});
}

void Picture::drawRect(const SDL_FRect& r, Color c) {
    if (c.a <= 0) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    SDL_RenderFillRectF(renderer_, &r);
    ++drawn_;
}

void Picture::drawText(const TextStyle& style, float cx, float cy, TextAlign align, float boxW, float alpha) {
    const auto& r = texts_.get(style);
    if (!r.texture) return;
    float x = cx - static_cast<float>(r.w) * 0.5f;
    if (align == TextAlign::Left) x = cx - boxW * 0.5f;
    else if (align == TextAlign::Right) x = cx + boxW * 0.5f - static_cast<float>(r.w);
    // Whole pixels: the text is drawn 1:1, as rendered.
    const SDL_Rect dst{static_cast<int>(std::lround(x)),
                       static_cast<int>(std::lround(cy - static_cast<float>(r.h) * 0.5f)), r.w, r.h};
    ++drawn_;
    if (drawDirect(r.texture, dst, byte(alpha))) return;
    SDL_SetTextureAlphaMod(r.texture, byte(alpha));
    SDL_RenderCopy(renderer_, r.texture, nullptr, &dst);
}

std::size_t Picture::firstDrawn() const {
    for (std::size_t i = 0; i < shots_.size(); ++i) {
        const Shot& s = shots_[i];
        const float aw = std::fabs(s.w), ah = std::fabs(s.h);
        if (aw > 0 && ah > 0 && !offScreen({s.cx - aw * 0.5f, s.cy - ah * 0.5f, aw, ah}, width_, height_)) return i;
    }
    return shots_.size();
}

bool Picture::coveredBy(std::size_t i, const SDL_Rect& area) {
    if (i >= shots_.size() || shots_[i].overlay || byte(shots_[i].color.a) < 255) return false;
    const Placed& p = placed_[i];
    if (!p.sprite) return false;
    SDL_Rect both;
    if (!SDL_IntersectRect(&p.rect, &area, &both) || !SDL_RectEquals(&both, &area)) return false;
    if (!p.key.tiled) return sprites_.fetch(*p.sprite, p.key).opaque;  // drawn without blending
    tilesOf(p, area);
    SpriteTextures::Key key = p.key;
    for (const int tile : tiles_) {
        key.tile = tile;
        if (!sprites_.fetch(*p.sprite, key).opaque) return false;
    }
    return true;
}

// Drawn at the window's own pixels (no logical size scaling them): what is
// drawn 1:1 is drawn unfiltered.
bool Picture::chooseTarget() {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
    const bool unscaled = sx == 1 && sy == 1 && lw == 0 && lh == 0;
    sprites_.setUnscaled(unscaled);
    texts_.setUnscaled(unscaled);
    // The software renderer drawing into the window's own pixels, in a format
    // the picture's own copies take: those copies go straight into them.
    target_ = nullptr;
    if (sprites_.software() && unscaled && !SDL_GetRenderTarget(renderer_)) {
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        SDL_Surface* s = window ? SDL_GetWindowSurface(window) : nullptr;
        if (s && !SDL_MUSTLOCK(s) && s->format->BytesPerPixel == 4 && s->format->Rmask == 0xFF0000 &&
            s->format->Gmask == 0xFF00 && s->format->Bmask == 0xFF && s->w >= width_ && s->h >= height_)
            target_ = s;
    }
    return unscaled;
}

// Where every sprite goes and the texture it needs; what is missing is
// rasterised first, all at once.
void Picture::placeSprites() {
    placed_.assign(shots_.size(), Placed{});
    std::vector<std::pair<const Sprite*, SpriteTextures::Key>> planned;
    for (std::size_t i = 0; i < shots_.size(); ++i) {
        const Shot& s = shots_[i];
        if (s.kind != DrawItem::SpriteQuad && s.kind != DrawItem::ImageQuad) continue;
        if (!s.sprite) continue;
        const float aw = std::fabs(s.w), ah = std::fabs(s.h);
        SDL_FRect dst{s.cx - aw * 0.5f, s.cy - ah * 0.5f, aw, ah};
        if (s.kind == DrawItem::ImageQuad && s.preserveAspect && s.sprite->width > 0 && s.sprite->height > 0) {
            const float k = std::min(aw / s.sprite->width, ah / s.sprite->height);
            const float w = s.sprite->width * k, h = s.sprite->height * k;
            dst = {s.cx - w * 0.5f, s.cy - h * 0.5f, w, h};
        }
        if (aw <= 0 || ah <= 0 || offScreen(dst, width_, height_)) continue;
        placed_[i] = place(s.sprite, dst, s.id, (s.w < 0 ? 1 : 0) | (s.h < 0 ? 2 : 0), s.color);
        if (!placed_[i].key.tiled) {
            planned.emplace_back(s.sprite, placed_[i].key);
            continue;
        }
        // A tiled picture: the tiles the window shows of it.
        tilesOf(placed_[i], {0, 0, width_, height_});
        SpriteTextures::Key key = placed_[i].key;
        for (const int tile : tiles_) {
            key.tile = tile;
            planned.emplace_back(s.sprite, key);
        }
    }
    sprites_.prepare(planned);
}

// The window black (a banner's band, the bars of a scaled picture), the view
// in the camera's background. Each is skipped where it would be drawn over at
// once: the software renderer fills every pixel each time. The game draws only
// in its view (the clip this leaves).
void Picture::clearView(bool unscaled) {
    const SDL_Rect viewRect{0, viewTop_, width_, viewH_};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (!unscaled || viewTop_ > 0 || viewH_ < height_) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderSetClipRect(renderer_, &viewRect);
    clip_ = viewRect;
    if (!coveredBy(firstDrawn(), viewRect)) {
        SDL_SetRenderDrawColor(renderer_, byte(background_.r), byte(background_.g), byte(background_.b), 255);
        SDL_RenderFillRect(renderer_, &viewRect);
    }
}

void Picture::drawShot(std::size_t i) {
    const Shot& s = shots_[i];
    const float aw = std::fabs(s.w), ah = std::fabs(s.h);
    const SDL_FRect dst{s.cx - aw * 0.5f, s.cy - ah * 0.5f, aw, ah};
    if (aw <= 0 || ah <= 0 || offScreen(dst, width_, height_)) return;
    switch (s.kind) {
        case DrawItem::SpriteQuad:
        case DrawItem::ImageQuad:
            if (s.sprite) drawSprite(placed_[i], s.color);
            else drawRect(dst, s.color);  // an image without a sprite is a plain rectangle
            break;
        case DrawItem::Bar: {
            drawRect(dst, {s.back.r, s.back.g, s.back.b, s.back.a * s.color.a});
            const float fw = aw * s.fraction;
            if (fw > 0) {
                const SDL_FRect fill{s.fromRight ? dst.x + aw - fw : dst.x, dst.y, fw, ah};
                drawRect(fill, {s.fill.r, s.fill.g, s.fill.b, s.fill.a * s.color.a});
            }
            break;
        }
        case DrawItem::Text:
            drawText(s.text, s.cx, s.cy, s.text.align, aw, s.color.a);
            break;
    }
}

void Picture::draw() {
    drawn_ = scaled_ = 0;
    const bool unscaled = chooseTarget();
    placeSprites();
    clearView(unscaled);
    // The overlay (the ads) draws over the whole window.
    bool clipped = true;
    for (std::size_t i = 0; i < shots_.size(); ++i) {
        if (clipped && shots_[i].overlay) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            clip_ = {0, 0, width_, height_};
            clipped = false;
        }
        drawShot(i);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    sprites_.endFrame();
    texts_.endFrame();
}

bool Picture::saveScreenshot(const std::string& file) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        error_ = std::string("no picture to read: ") + SDL_GetError();
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error_ = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    if (!ok) error_ = std::string("cannot read the picture back: ") + SDL_GetError();
    if (ok) {
        // The window has no transparency: the file is opaque.
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < w; ++x) row[4 * x + 3] = 255;
        }
        ok = IMG_SavePNG(s, file.c_str()) == 0;
        if (!ok) error_ = file + ": cannot write the PNG: " + IMG_GetError();
    }
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace quorest::sdl
