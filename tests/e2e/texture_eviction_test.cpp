// The window's texture cache: which textures go when it grows too large.
#include <gtest/gtest.h>

#include <vector>

#include "backends/sdl/texture_eviction.h"

namespace quorest::sdl {
namespace {

// Budget 100 pixels, bound 150; stale after 50 frames; kept pictures held for
// 2 frames, textures for 5. The frame now is 1000.
constexpr TextureLimits kLimits{100, 150, 50, 2, 5};
constexpr long long kNow = 1000;

TEST(TextureEviction, StaleFirstThenKeptPicturesThenAllButWhatTheLastFramesDrew) {
    const struct {
        const char* what;
        std::vector<CachedUse> cached;  // pixels, of which the kept picture, last drawn
        std::vector<TextureDrop> dropped;
    } cases[] = {
        {"within the budget: nothing goes", {{60, 30, 0}, {40, 0, 0}}, {}},
        {"over the budget: stale ones, oldest first, down to 3/4 of it",
         {{30, 0, 900}, {40, 0, 800}, {40, 0, 990}, {50, 0, 700}},
         {{3, false}, {1, false}}},
        {"over the budget, under the bound: recent ones stay", {{60, 30, 960}, {60, 0, 999}}, {}},
        {"over the bound: first the kept pictures not drawn in the last frames",
         {{80, 40, 960}, {60, 30, 999}, {50, 0, 970}},
         {{0, true}}},
        {"still over the bound: textures not held, least recently drawn first, down to the bound",
         {{60, 0, 960}, {60, 0, 999}, {60, 0, 970}, {60, 0, 996}},
         {{0, false}, {2, false}}},
        {"a texture that lost its kept picture counts only the rest",
         {{100, 50, 960}, {110, 0, 999}},
         {{0, true}, {0, false}}},
        {"over the bound with only held ones: nothing goes", {{100, 50, 999}, {100, 0, 996}}, {}},
    };
    for (const auto& c : cases) {
        long long total = 0;
        for (const auto& u : c.cached) total += u.pixels;
        EXPECT_EQ(texturesToDrop(c.cached, total, kNow, kLimits), c.dropped) << c.what;
    }
}

}  // namespace
}  // namespace quorest::sdl
