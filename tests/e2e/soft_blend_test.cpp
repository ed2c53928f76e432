// The software renderer's own 1:1 copies: the blend is the exact
// straight-alpha "over", rounded, at every alpha and fade, on rows of any
// length (the four-pixel steps and the pixels left over).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "backends/sdl/soft_blend.h"

namespace quorest::sdl {
namespace {

std::uint32_t channel(std::uint32_t p, int shift) { return (p >> shift) & 0xFF; }

struct Case {
    int width;
    unsigned fade;
};

class Blend : public ::testing::TestWithParam<Case> {};

TEST_P(Blend, IsTheRoundedOverOfEveryPixel) {
    const auto [w, fade] = GetParam();
    const int h = 3;
    std::vector<std::uint32_t> src(static_cast<std::size_t>(w * h)), dst(src.size()), was;
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (std::size_t i = 0; i < src.size(); ++i) {
        src[i] = next();
        dst[i] = next() | 0xFF000000u;
    }
    // Whole runs of transparent and of opaque pixels, as real art has.
    for (int x = 0; x < w && x < 8; ++x) src[static_cast<std::size_t>(x)] &= 0x00FFFFFFu;
    for (int x = 0; x < w && x < 8; ++x) src[static_cast<std::size_t>(w) + x] |= 0xFF000000u;
    was = dst;
    blendOver(src.data(), w * 4, dst.data(), w * 4, w, h, fade);
    for (std::size_t i = 0; i < src.size(); ++i) {
        const double a = channel(src[i], 24) / 255.0 * fade / 255.0;
        for (int shift : {0, 8, 16}) {
            const double want = channel(src[i], shift) * a + channel(was[i], shift) * (1 - a);
            EXPECT_LE(std::fabs(channel(dst[i], shift) - want), 0.51 + (fade != 255 ? 0.5 : 0))
                << "pixel " << i << " shift " << shift;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, Blend,
                         ::testing::Values(Case{1, 255}, Case{7, 255}, Case{64, 255}, Case{33, 128}, Case{16, 0},
                                           Case{9, 1}));

TEST(Blend, OpaqueCopyTakesEveryPixelAsItIs) {
    const std::vector<std::uint32_t> src = {1, 2, 3, 4, 5, 6};
    std::vector<std::uint32_t> dst(8, 9);
    copyOver(src.data(), 3 * 4, dst.data(), 4 * 4, 3, 2);  // into a wider picture
    EXPECT_EQ(dst, (std::vector<std::uint32_t>{1, 2, 3, 9, 4, 5, 6, 9}));
}

}  // namespace
}  // namespace quorest::sdl
