#pragma once
// Which cached textures to let go at the end of a frame, least recently drawn
// first. Above its budget the cache lets go of what has not been drawn for a
// while. Above its bound it first lets go of the pictures kept beside bucket
// textures (they only serve to stretch an exact size from when an item
// settles), then of all but what the last frames drew: an animation's
// alternating pictures stay, and nothing drawn now is made again next frame.
#include <cstddef>
#include <vector>

namespace quorest::sdl {

struct TextureLimits {
    long long budget = 0;            // pixels: above this, stale textures go, down to 3/4 of it
    long long bound = 0;             // pixels: above this, kept pictures and then textures go, down to it
    long long staleFrames = 0;       // not drawn for more frames than this: stale
    long long holdSourceFrames = 0;  // a kept picture drawn within this many frames stays
    long long holdFrames = 0;        // a texture drawn within this many frames always stays
};

struct CachedUse {
    long long pixels = 0;        // all of it, the kept picture included
    long long sourcePixels = 0;  // of which the kept picture (0: none)
    long long lastUsed = 0;      // the frame it was last drawn in
};

struct TextureDrop {
    std::size_t index = 0;    // into the cached list
    bool sourceOnly = false;  // only its kept picture goes
    bool operator==(const TextureDrop&) const = default;
};

// What to let go, in that order, given the frame now and the cache's total.
std::vector<TextureDrop> texturesToDrop(const std::vector<CachedUse>& cached, long long total, long long frame,
                                        const TextureLimits& limits);

}  // namespace quorest::sdl
