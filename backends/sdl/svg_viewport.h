#pragma once
// Part of an SVG document as a document of its own: the root's viewBox
// narrowed to a region and its size set in pixels, so the rasteriser makes
// only that region (a strip of a large picture, or a tile of one).
#include <cstddef>
#include <string>
#include <vector>

namespace quorest::sdl {

// The root element of an SVG document: where it is, and its viewBox.
struct SvgRoot {
    std::size_t begin = 0, end = 0;  // "<svg" .. ">"
    float vb[4] = {0, 0, 0, 0};
    bool ok = false;  // found, with a viewBox of positive size
};

SvgRoot findSvgRoot(const std::vector<unsigned char>& bytes);

// The document with its root showing the viewBox region x, y, w, h (in the
// viewBox's units) stretched over pw x ph pixels (its aspect not kept, so a
// region maps exactly onto its pixels).
std::string svgRegion(const std::vector<unsigned char>& bytes, const SvgRoot& root, float x, float y, float w, float h,
                      int pw, int ph);

}  // namespace quorest::sdl
