#pragma once
// Copies for the software renderer, 1:1, straight into its picture: SDL's own
// blended copy of a picture with an alpha channel takes several nanoseconds a
// pixel, these about one. Pixels are 32 bits, alpha in the top byte, the
// colours below it in the same order in source and destination.
#include <cstdint>

namespace quorest::sdl {

// dst = (src * a + dst * (255 - a)) / 255 in each colour, rounded, where a is
// the source's alpha times `alpha` / 255: a picture with straight alpha,
// faded by `alpha`, over another. `w` x `h` pixels; pitches in bytes.
void blendOver(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int w, int h, unsigned alpha);

// Opaque pixels copied as they are.
void copyOver(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int w, int h);

}  // namespace quorest::sdl
