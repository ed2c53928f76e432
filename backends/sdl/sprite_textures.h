#pragma once
// Sprites as textures: each SVG is rasterised at the pixel size it is drawn at,
// rounded up to a size bucket (steps of a quarter octave), so a sprite seen at
// one size is rasterised once and an animated scale costs a few rasters, not
// one a frame. Textures not drawn for a while are dropped when the cache grows
// past its budget. Placeholder sprites (missing art) are a magenta and black
// checker.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace quorest {
struct Sprite;
class Log;
}  // namespace quorest

namespace quorest::sdl {

class SpriteTextures {
public:
    static constexpr int kMaxSide = 4096;
    static constexpr long long kBudgetPixels = 12ll * 1024 * 1024;  // about 48 MB of RGBA

    SpriteTextures(SDL_Renderer* renderer, Log& log) : renderer_(renderer), log_(log) {}
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // A texture for the sprite drawn w x h pixels; null if it cannot be made
    // (then a placeholder texture is returned instead).
    SDL_Texture* get(const Sprite& sprite, float w, float h);
    SDL_Texture* placeholder();

    // Call once per drawn frame: ages the entries and trims the cache to its budget.
    void endFrame();

    // The bucket of a scale factor: the smallest 2^(k/4) not below it.
    static float bucket(float scale);

    long long pixels() const { return pixels_; }
    std::size_t count() const { return entries_.size(); }
    long long rasterised() const { return rasterised_; }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        long long pixels = 0;
        long long lastUsed = 0;
    };
    const std::vector<unsigned char>* fileBytes(const std::string& file);

    SDL_Renderer* renderer_;
    Log& log_;
    std::map<std::pair<std::string, int>, Entry> entries_;  // (file, bucket index)
    std::map<std::string, std::vector<unsigned char>> files_;
    std::map<std::string, bool> failed_;
    SDL_Texture* placeholder_ = nullptr;
    long long frame_ = 0;
    long long pixels_ = 0;
    long long rasterised_ = 0;
};

}  // namespace quorest::sdl
