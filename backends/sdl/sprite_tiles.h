#pragma once
// A large picture kept as square tiles: only the tiles on screen are made and
// kept, each drawn 1:1 at its place in the picture. A stage map wider than
// the screen costs the part the camera shows, not the whole map.
#include <SDL.h>

#include <vector>

namespace quorest::sdl {

constexpr int kTileSide = 256;

// Tile `index` (row by row) of a w x h picture: its place in the picture's
// pixels (the last column and row are cut to the picture).
SDL_Rect tileRect(int w, int h, int index);

// The tiles of a w x h picture that meet `area` (in the picture's pixels),
// appended to `out`.
void tilesMeeting(int w, int h, const SDL_Rect& area, std::vector<int>& out);

}  // namespace quorest::sdl
