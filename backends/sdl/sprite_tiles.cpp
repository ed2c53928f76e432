/*
 * Numbers a picture's tiles row by row from the top left, so that an index from tilesMeeting names
 * the same square in tileRect.
 */
#include "backends/sdl/sprite_tiles.h"

#include <algorithm>

namespace quorest::sdl {

namespace {

int tilesAcross(int w) { return (std::max(w, 1) + kTileSide - 1) / kTileSide; }

}  // namespace

SDL_Rect tileRect(int w, int h, int index) {
    const int across = tilesAcross(w);
    // In a 600 x 300 picture, 3 tiles across, tile 5 starts at 512, 256 and is cut to 88 x 44.
    const int x = (index % across) * kTileSide, y = (index / across) * kTileSide;
    return {x, y, std::min(kTileSide, w - x), std::min(kTileSide, h - y)};
}

void tilesMeeting(int w, int h, const SDL_Rect& area, std::vector<int>& out) {
    const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
    const int x1 = std::min(area.x + area.w, w), y1 = std::min(area.y + area.h, h);
    if (x0 >= x1 || y0 >= y1) return;
    const int across = tilesAcross(w);
    for (int ty = y0 / kTileSide; ty <= (y1 - 1) / kTileSide; ++ty)
        for (int tx = x0 / kTileSide; tx <= (x1 - 1) / kTileSide; ++tx) out.push_back(ty * across + tx);
}

}  // namespace quorest::sdl
