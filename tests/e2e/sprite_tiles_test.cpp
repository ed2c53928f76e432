// Large pictures kept in tiles: which tiles a view meets, and that the tiles
// put together are the picture rasterised whole (mirrored too).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "backends/sdl/sprite_textures.h"
#include "backends/sdl/sprite_tiles.h"
#include "platform/base/log.h"
#include "platform/view/sprite.h"
#include "tests/support/paths.h"

namespace quorest::sdl {
namespace {

// Tiles are numbered row by row from the top left, so in this picture 0 to 2 are the upper row and
// 3 to 5 the lower.
TEST(SpriteTiles, AViewMeetsTheTilesUnderIt) {
    // A 600 x 300 picture: three tiles across (256, 256, 88), two down (256, 44).
    const struct {
        const char* what;
        // In picture pixels as x, y, width, height. It may reach past the picture: {590, 290, 100,
        // 100} runs to 690 x 390 and still meets tile 5 alone.
        SDL_Rect area;
        std::vector<int> tiles;
    } cases[] = {
        {"all of it", {0, 0, 600, 300}, {0, 1, 2, 3, 4, 5}},   {"inside one tile", {10, 10, 20, 20}, {0}},
        {"across a corner", {250, 250, 10, 10}, {0, 1, 3, 4}}, {"the last, cut column", {590, 290, 100, 100}, {5}},
        {"ending on a tile's edge", {0, 0, 256, 256}, {0}},    {"off the picture", {-50, 0, 50, 300}, {}},
    };
    for (const auto& c : cases) {
        std::vector<int> got;
        tilesMeeting(600, 300, c.area, got);
        EXPECT_EQ(got, c.tiles) << c.what;
    }
    // The last column and row keep only what is left over: 600 - 2 * 256 = 88 and 300 - 256 = 44.
    EXPECT_EQ(tileRect(600, 300, 2).w, 88);
    EXPECT_EQ(tileRect(600, 300, 5).h, 44);
    EXPECT_EQ(tileRect(600, 300, 4).x, 256);
}

// The pitch counts bytes, so the row offset is added before the cast to 32-bit pixels. The surface
// must hold four bytes a pixel, and x and y are not checked against its size.
Uint32 at(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

// The stage map at 1950 x 1155 pixels (its own proportions) (over the tiling size), drawn by the
// software renderer's texture cache, against the same SVG rasterised whole.
class TiledPicture : public ::testing::TestWithParam<int> {};

TEST_P(TiledPicture, IsThePictureRasterisedWhole) {
    const int flip = GetParam();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(canvas);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    Sprite map;
    map.file = test::contentDir() + "/art/stage/map_1.svg";
    map.width = 26.0f;  // 2600 x 1540 source pixels
    map.height = 15.4f;
    constexpr int kW = 1950, kH = 1155;
    SDL_RWops* rw = SDL_RWFromFile(map.file.c_str(), "rb");
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, kW, kH);
    SDL_RWclose(rw);
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    // Both sides must be ARGB8888, since the loop below compares them channel by channel at the
    // same shifts.
    SDL_Surface* whole = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_EQ(whole->h, kH);
    {
        // This scope ends the texture cache before the renderer it draws with is destroyed below.
        Log log;
        log.echo = false;
        SpriteTextures sprites(renderer, log);
        const SpriteTextures::Key key = sprites.plan(map, kW, kH, 1, 1280, flip);
        ASSERT_TRUE(key.tiled);
        std::vector<int> tiles;
        tilesMeeting(kW, kH, {0, 0, kW, kH}, tiles);
        // 1950 / 256 needs 8 columns and 1155 / 256 needs 5 rows.
        ASSERT_EQ(tiles.size(), 40u);
        long long off = 0, far = 0;
        for (const int tile : tiles) {
            SpriteTextures::Key k = key;
            // The tiles share one planned key and differ only in this index.
            k.tile = tile;
            SDL_Texture* t = sprites.fetch(map, k).texture;
            const SDL_Rect r = tileRect(kW, kH, tile);
            void* pixels = nullptr;
            int pitch = 0;
            ASSERT_EQ(SDL_LockTexture(t, nullptr, &pixels, &pitch), 0) << SDL_GetError();
            for (int y = 0; y < r.h; ++y)
                for (int x = 0; x < r.w; ++x) {
                    const Uint32 p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + y * pitch)[x];
                    // Tiles are cut from the picture after mirroring, so the flip is undone across
                    // the whole picture, not within the tile. Bit 1 mirrors x and bit 2 mirrors y:
                    // with flip 1, column 0 of tile 0 is compared with column 1949.
                    const int wx = flip & 1 ? kW - 1 - (r.x + x) : r.x + x,
                              wy = flip & 2 ? kH - 1 - (r.y + y) : r.y + y;
                    const Uint32 q = at(whole, wx, wy);
                    int d = 0;
                    for (int shift = 0; shift < 32; shift += 8)
                        d = std::max(
                            d, std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)));
                    // Here d is the largest difference in any of the four channels, alpha
                    // included. Up to 11261 pixels, about 0.5%, may count as off, but not one as
                    // far.
                    off += d > 2;
                    far += d > 48;
                }
            SDL_UnlockTexture(t);
        }
        // Within rounding: edges cut at a tile's side may fall a step apart.
        EXPECT_LT(off, kW * kH / 200) << "pixels more than 2 apart";
        EXPECT_EQ(far, 0) << "pixels far apart";
    }
    SDL_FreeSurface(whole);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(canvas);
}

// 0 is unmirrored, 1 mirrors x, and 3 mirrors both axes.
INSTANTIATE_TEST_SUITE_P(Flips, TiledPicture, ::testing::Values(0, 1, 3));

}  // namespace
}  // namespace quorest::sdl
