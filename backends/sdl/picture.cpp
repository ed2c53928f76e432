#include "backends/sdl/picture.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/ads/local_ad_service.h"
#include "platform/view/parts.h"

namespace quorest::sdl {

namespace {

Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

bool offScreen(const SDL_FRect& r, int w, int h) {
    return r.x + r.w < 0 || r.y + r.h < 0 || r.x > static_cast<float>(w) || r.y > static_cast<float>(h);
}

}  // namespace

Picture::Picture(SDL_Renderer* renderer, Log& log)
    : renderer_(renderer), log_(log), sprites_(renderer, log), texts_(renderer, log) {}

void Picture::present(Runtime& rt) {
    width_ = rt.screen().width();
    height_ = rt.screen().height();
    const ViewInfo view = viewInfo(rt.scene(), width_, height_);
    background_ = view.background;
    buildDrawList(rt.scene(), view, list_);
    shots_.clear();
    shots_.reserve(list_.size());
    for (const DrawItem& d : list_) {
        Shot s;
        s.kind = d.kind;
        s.cx = d.cx;
        s.cy = d.cy;
        s.w = d.w;
        s.h = d.h;
        s.color = d.color;
        s.sprite = d.sprite;
        if (d.color.a <= 0) continue;  // fully transparent
        switch (d.kind) {
            case DrawItem::SpriteQuad:
                break;
            case DrawItem::ImageQuad:
                if (const auto* img = d.object ? d.object->part<Image>() : nullptr) s.preserveAspect = img->preserveAspect;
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
                    // The outline width is given at scale 1 of the label's space.
                    const float o = l.outlineWidth * std::fabs(d.unitPixels);
                    s.text.outlinePx = std::clamp(static_cast<int>(std::lround(o)), 1, std::max(1, s.text.px / 4));
                }
                s.text.bold = l.bold;
                s.text.align = l.align;
                s.text.wrap = std::fabs(d.w) >= 2 ? static_cast<int>(std::ceil(std::fabs(d.w))) : 0;
                break;
            }
        }
        shots_.push_back(std::move(s));
    }
    // The house ads, over the game.
    ads_ = Ads{};
    if (auto* local = dynamic_cast<LocalAdService*>(&rt.ads())) {
        ads_.test = local->testMode();
        if (local->bannerShown()) {
            ads_.banner = true;
            ads_.bannerTop = local->bannerPosition() == BannerPosition::TopCenter;
            ads_.bannerSprite = local->bannerSprite();
        }
        if (local->cardShown()) ads_.card = local->cardSprite();
    }
}

void Picture::drawSprite(const Sprite* sprite, const SDL_FRect& dst, Color tint, bool flipX, bool flipY) {
    SDL_Texture* t = sprite ? sprites_.get(*sprite, dst.w, dst.h) : nullptr;
    if (!t) return;
    const bool placeholder = t == sprites_.placeholder();
    if (placeholder) {
        // Missing art shows as it is, only fading with the sprite.
        SDL_SetTextureColorMod(t, 255, 255, 255);
    } else {
        SDL_SetTextureColorMod(t, byte(tint.r), byte(tint.g), byte(tint.b));
    }
    SDL_SetTextureAlphaMod(t, byte(tint.a));
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (flip) SDL_RenderCopyExF(renderer_, t, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    else SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    ++drawn_;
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
    const SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(cy - static_cast<float>(r.h) * 0.5f)), r.w, r.h};
    SDL_SetTextureAlphaMod(r.texture, byte(alpha));
    SDL_RenderCopy(renderer_, r.texture, nullptr, &dst);
    ++drawn_;
}

void Picture::draw() {
    drawn_ = 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, byte(background_.r), byte(background_.g), byte(background_.b), 255);
    SDL_RenderClear(renderer_);
    for (const Shot& s : shots_) {
        const float aw = std::fabs(s.w), ah = std::fabs(s.h);
        SDL_FRect dst{s.cx - aw * 0.5f, s.cy - ah * 0.5f, aw, ah};
        if (aw <= 0 || ah <= 0 || offScreen(dst, width_, height_)) continue;
        switch (s.kind) {
            case DrawItem::SpriteQuad:
                drawSprite(s.sprite, dst, s.color, s.w < 0, s.h < 0);
                break;
            case DrawItem::ImageQuad:
                if (!s.sprite) {
                    drawRect(dst, s.color);  // an image without a sprite is a plain rectangle
                    break;
                }
                if (s.preserveAspect && s.sprite->width > 0 && s.sprite->height > 0) {
                    const float k = std::min(aw / s.sprite->width, ah / s.sprite->height);
                    const float w = s.sprite->width * k, h = s.sprite->height * k;
                    dst = {s.cx - w * 0.5f, s.cy - h * 0.5f, w, h};
                }
                drawSprite(s.sprite, dst, s.color, s.w < 0, s.h < 0);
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
    drawAds();
    sprites_.endFrame();
    texts_.endFrame();
}

std::optional<SDL_FRect> Picture::closeControl() const {
    if (!ads_.card) return std::nullopt;
    const float k = static_cast<float>(std::min(width_, height_)) / 720.0f;
    const float side = std::max(32.0f, 56.0f * k), margin = 16.0f * k;
    return SDL_FRect{static_cast<float>(width_) - side - margin, margin, side, side};
}

void Picture::drawAds() {
    const float k = static_cast<float>(height_) / 720.0f;
    auto testMark = [&](float cx, float cy, float px) {
        TextStyle t;
        t.text = "TEST";
        t.px = std::max(8, static_cast<int>(std::lround(px)));
        t.color = {255, 230, 0, 255};
        t.outline = {0, 0, 0, 255};
        t.outlinePx = std::max(1, t.px / 12);
        t.bold = true;
        drawText(t, cx, cy, TextAlign::Center, 0, 1);
    };
    if (ads_.banner) {
        // A phone banner: 640 x 100 at 720 pixels of height, never wider than the screen.
        float w = 640.0f * k, h = 100.0f * k;
        if (w > static_cast<float>(width_)) {
            h *= static_cast<float>(width_) / w;
            w = static_cast<float>(width_);
        }
        const float cx = static_cast<float>(width_) * 0.5f;
        const float cy = ads_.bannerTop ? h * 0.5f : static_cast<float>(height_) - h * 0.5f;
        const SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
        if (ads_.bannerSprite) drawSprite(ads_.bannerSprite, dst, {1, 1, 1, 1}, false, false);
        else drawRect(dst, {0.2f, 0.2f, 0.2f, 1});
        if (ads_.test) testMark(dst.x + h * 0.9f, cy, h * 0.36f);
    }
    if (ads_.card) {
        const SDL_FRect full{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
        drawRect(full, {0, 0, 0, 1});
        drawSprite(ads_.card, full, {1, 1, 1, 1}, false, false);
        if (ads_.test) testMark(static_cast<float>(width_) * 0.5f, 60.0f * k, 56.0f * k);
        // The close control: a dark square with a white cross.
        if (auto c = closeControl()) {
            drawRect(*c, {0, 0, 0, 0.75f});
            SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
            const float m = c->w * 0.28f;
            for (float d = -1.5f; d <= 1.5f; d += 0.5f) {
                SDL_RenderDrawLineF(renderer_, c->x + m + d, c->y + m, c->x + c->w - m + d, c->y + c->h - m);
                SDL_RenderDrawLineF(renderer_, c->x + c->w - m + d, c->y + m, c->x + m + d, c->y + c->h - m);
            }
        }
    }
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
