#include "backends/sdl/sprite_textures.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/runtime/log.h"
#include "platform/view/sprite.h"

namespace quorest::sdl {

SpriteTextures::~SpriteTextures() {
    for (auto& [k, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

float SpriteTextures::bucket(float scale) {
    if (!(scale > 0)) return 0;
    const float k = std::ceil(std::log2(scale) * 4.0f - 1e-4f);
    return std::exp2(k / 4.0f);
}

SDL_Texture* SpriteTextures::placeholder() {
    if (placeholder_) return placeholder_;
    // 8 x 8 cells of 8 pixels, drawn with nearest sampling so the cells stay sharp.
    constexpr int kSide = 64, kCell = 8;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    const Uint32 magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255), black = SDL_MapRGBA(s->format, 0, 0, 0, 255);
    for (int y = 0; y < kSide; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kSide; ++x) row[x] = ((x / kCell + y / kCell) % 2) ? black : magenta;
    }
    placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (placeholder_) {
        SDL_SetTextureBlendMode(placeholder_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeNearest);
    }
    return placeholder_;
}

const std::vector<unsigned char>* SpriteTextures::fileBytes(const std::string& file) {
    auto it = files_.find(file);
    if (it != files_.end()) return &it->second;
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return &files_.emplace(file, std::move(bytes)).first->second;
}

SDL_Texture* SpriteTextures::get(const Sprite& sprite, float w, float h) {
    if (sprite.placeholder || sprite.file.empty() || failed_.count(sprite.file)) return placeholder();
    // One scale for both sides (the rasteriser keeps the aspect): the larger
    // one, so neither side is stretched up.
    const float natW = std::max(1.0f, sprite.width * 100.0f), natH = std::max(1.0f, sprite.height * 100.0f);
    float scale = std::max(std::fabs(w) / natW, std::fabs(h) / natH);
    scale = std::min(scale, static_cast<float>(kMaxSide) / std::max(natW, natH));
    scale = std::max(scale, 1.0f / 64.0f);
    const int index = static_cast<int>(std::lround(std::log2(bucket(scale)) * 4.0f));
    auto key = std::make_pair(sprite.file, index);
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    const float b = std::exp2(static_cast<float>(index) / 4.0f);
    const int pw = std::clamp(static_cast<int>(std::ceil(natW * b)), 1, kMaxSide);
    const auto* bytes = fileBytes(sprite.file);
    SDL_Surface* surface = nullptr;
    if (bytes && !bytes->empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        surface = IMG_LoadSizedSVG_RW(rw, pw, 0);
        SDL_RWclose(rw);
    }
    if (!surface) {
        log_.warning(sprite.file + ": cannot draw this SVG (" + std::string(IMG_GetError()) + "); drawing a placeholder");
        failed_[sprite.file] = true;
        return placeholder();
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    const long long px = static_cast<long long>(surface->w) * surface->h;
    SDL_FreeSurface(surface);
    if (!t) {
        log_.warning(sprite.file + ": cannot make a texture (" + std::string(SDL_GetError()) + ")");
        failed_[sprite.file] = true;
        return placeholder();
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    ++rasterised_;
    pixels_ += px;
    entries_[key] = Entry{t, px, frame_};
    return t;
}

void SpriteTextures::endFrame() {
    ++frame_;
    if (pixels_ <= kBudgetPixels) return;
    // Oldest first, but never what the frame just drawn used.
    std::vector<std::pair<long long, std::pair<std::string, int>>> byAge;
    for (auto& [k, e] : entries_)
        if (e.lastUsed < frame_ - 1) byAge.emplace_back(e.lastUsed, k);
    std::sort(byAge.begin(), byAge.end());
    for (auto& [age, k] : byAge) {
        if (pixels_ <= kBudgetPixels * 3 / 4) break;
        auto it = entries_.find(k);
        pixels_ -= it->second.pixels;
        SDL_DestroyTexture(it->second.texture);
        entries_.erase(it);
    }
}

}  // namespace quorest::sdl
