#pragma once
// Sprites as textures. A sprite drawn at a steady size is rasterised at exactly
// that size in whole pixels, so it is drawn 1:1 (the cheapest copy there is,
// above all for the software renderer). A sprite whose size keeps changing
// (a pulse, a camera zoom) is rasterised instead at its size rounded up to a
// bucket - steps of a quarter octave - and scaled when drawn, so an animation
// costs a few rasters, not one a frame; when it settles, its exact texture is
// stretched from the bucket's picture rather than rasterised again. Pictures
// without a transparent pixel are marked opaque and drawn without blending
// while fully opaque. What a frame lacks is rasterised on several threads at
// once (a new scene's art, all of it). At the window's own pixels, an exact
// picture larger than kTilePixels (a stage map wider than the screen) is kept
// in tiles, each its own texture, and only the tiles on screen are made.
// Textures not drawn for a while are dropped when the cache grows past its
// budget (a battle's art, drawn 1:1, is about 6 million pixels at 1280 x 720
// and 8 million at 2340 x 1080). Past its bound (a zoom leaves buckets
// behind) the pictures kept beside buckets go, then all but what the frame
// just drew, least recently drawn first (texture_eviction.h).
// Missing art (placeholder sprites) is a magenta and black checker.
//
// For the software renderer, whose tinted or faded copies take a slow
// general path, a tint an item keeps for as long as its size is baked into
// the item's exact texture (a texture per file, size and tint, in the same
// cache and budget), and opaque pictures are kept in the window's own pixel
// format, so that they are copied without conversion; textures are made
// streaming there, so that the picture can copy their pixels with its own
// blend (backends/sdl/soft_blend.h); and an item drawn
// from a bucket is scaled into a buffer it keeps, again only when its size
// changes (the game moves things on fixed steps: at a high frame rate a size
// is held for several frames), then copied 1:1. Exact textures are drawn
// without filtering (they are drawn 1:1); buckets are filtered.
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
    static constexpr int kMaxSide = 4096;                          // of a texture made whole
    static constexpr int kMaxTiledSide = 16384;                    // of a picture kept in tiles
    static constexpr long long kTilePixels = 1024 * 1024;          // exact pictures larger than this are kept in tiles
    static constexpr long long kBudgetPixels = 8ll * 1024 * 1024;  // about 32 MB of RGBA
    static constexpr long long kBoundPixels = 9ll * 1024 * 1024;   // about 36 MB

    static constexpr Uint32 kNoTint = 0xFFFFFFFFu;  // white, fully opaque: the picture as it is

    struct Texture {
        SDL_Texture* texture = nullptr;
        bool opaque = false;  // no transparent pixel
    };
    // Which texture an item needs: its exact size, or a bucket.
    struct Key {
        std::string file;
        int flip = 0;           // mirrored: 1 left to right, 2 top to bottom (in the pixels, not when drawn)
        int w = 0, h = 0;       // exact size, or 0 x 0 for a bucket
        int bucket = 0;         // bucket index (scale 2^(bucket/4))
        Uint32 tint = kNoTint;  // 0xRRGGBBAA baked into the pixels, or kNoTint
        bool tiled = false;     // an exact picture kept in tiles (sprite_tiles.h): each tile its own texture
        int tile = -1;          // which tile, for a tiled picture (-1: the picture as a whole, never a texture)
        bool operator<(const Key& o) const {
            return std::tie(file, flip, w, h, bucket, tint, tiled, tile) <
                   std::tie(o.file, o.flip, o.w, o.h, o.bucket, o.tint, o.tiled, o.tile);
        }
        bool operator==(const Key& o) const = default;
    };

    SpriteTextures(SDL_Renderer* renderer, Log& log);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // Decides the texture for a sprite drawn w x h pixels this frame by the
    // object `id` (once per item and frame: it watches the item's size change).
    // An item larger than `maxSide` on a side (a cover far bigger than the
    // screen) gets a texture of at most that and is scaled. An empty file: the placeholder.
    // Drawing at the window's own pixels, an exact picture of more than
    // kTilePixels is kept in tiles (Key::tiled): the picture draws the tiles
    // it shows, each its own key (Key::tile).
    // A mirrored sprite gets its own mirrored texture (`flip` as in Key): a
    // mirrored copy costs the renderers more than a plain one. `tint`
    // (0xRRGGBBAA) is what the item is drawn with; the key's tint says whether
    // it is baked in (then the texture is drawn untinted) or not (kNoTint).
    Key plan(const Sprite& sprite, int w, int h, unsigned long long id, int maxSide = kMaxSide, int flip = 0,
             Uint32 tint = kNoTint);
    // Rasterises every planned texture that is missing, on several threads.
    void prepare(const std::vector<std::pair<const Sprite*, Key>>& planned);
    // The planned texture (rasterised now if prepare() did not).
    Texture fetch(const Sprite& sprite, const Key& key);
    // Pixels in a texture's format, rows `pitch` bytes apart.
    struct Pixels {
        const Uint32* data = nullptr;
        int pitch = 0;
        bool opaque = false;  // in the opaque pictures' format
    };
    // The software renderer: the bucket `key` scaled to w x h for item `id`,
    // made again only when the item's size or picture changes, into a buffer
    // the item keeps while it is drawn (no data for another renderer: then
    // the bucket is drawn scaled).
    Pixels scaledCopy(const Key& key, int w, int h, unsigned long long id);
    SDL_Texture* placeholder();

    // Whether the picture is drawn at the window's own pixels (exact textures
    // then drawn unfiltered), or scaled to it (all filtered).
    void setUnscaled(bool unscaled);
    bool software() const { return software_; }

    // Call once per drawn frame: ages the entries and trims the cache to its budget.
    void endFrame();

    // The bucket of a scale factor: the smallest 2^(k/4) not below it.
    static float bucket(float scale);

    long long pixels() const { return pixels_; }
    std::size_t count() const { return entries_.size(); }
    long long rasterised() const { return rasterised_; }
    long long stretched() const { return stretched_; }

private:
    struct Entry {
        Texture t;
        SDL_Surface* source = nullptr;  // buckets keep their picture, to stretch exact sizes from (not software)
        long long pixels = 0;           // the texture's and the kept picture's
        long long sourcePixels = 0;
        long long lastUsed = 0;
    };
    struct Motion {
        int lastW = 0, lastH = 0;      // the item's size when last drawn
        Uint32 lastTint = kNoTint;     // and its tint
        long long lastFrame = -1000;   // in this frame
        long long lastChange = -1000;  // the frame its size last changed
        long long lastTintChange = -1000;
    };
    struct ScaledCopy {
        Key key;
        int w = 0, h = 0;
        std::vector<Uint32> pixels;  // w x h, in the bucket's format
        bool made = false;
        long long lastUsed = 0;
    };
    struct Job;
    const std::vector<unsigned char>* fileBytes(const std::string& file);
    SDL_Texture* makeTexture(SDL_Surface* s);
    bool tileable(const std::string& file, float natW, float natH);
    // A bucket's picture to stretch from: its kept picture, or (software
    // renderer) a view of its texture's pixels, held until releaseViews().
    SDL_Surface* bucketPicture(Entry& e);
    void releaseViews();
    void setUp(Job& job, const Sprite& sprite, const Key& key);
    void setUpTile(Job& job, const Key& key);
    void finish(Job& job);

    SDL_Renderer* renderer_;
    Log& log_;
    bool software_ = false;  // the software renderer: tints baked, opaque art in the window's format
    Uint32 opaqueFormat_ = SDL_PIXELFORMAT_ARGB8888;  // the format of opaque pictures
    bool unscaled_ = true;
    std::map<Key, Entry> entries_;
    std::map<unsigned long long, Motion> motion_;               // by object
    std::map<unsigned long long, ScaledCopy> scaled_;           // by object, only while drawn
    std::vector<std::pair<SDL_Texture*, SDL_Surface*>> views_;  // locked textures' pixels
    std::map<std::string, std::vector<unsigned char>> files_;
    std::map<std::string, bool> failed_;
    std::map<std::string, bool> tileable_;  // the file's root can be narrowed to a tile
    SDL_Texture* placeholder_ = nullptr;
    long long frame_ = 0;
    long long pixels_ = 0;
    long long rasterised_ = 0, stretched_ = 0;
};

}  // namespace quorest::sdl
