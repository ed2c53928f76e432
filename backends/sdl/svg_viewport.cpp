/*
 * Narrows an SVG to a region by rewriting its root tag as text, without parsing the XML.
 * findSvgRoot locates the tag and reads its viewBox; svgRegion cuts the document at those offsets,
 * so it needs a root found in the same bytes with ok set.
 */
#include "backends/sdl/svg_viewport.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace quorest::sdl {

SvgRoot findSvgRoot(const std::vector<unsigned char>& bytes) {
    SvgRoot r;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto at = text.find("<svg");
    if (at == std::string_view::npos) return r;
    const auto end = text.find('>', at);
    if (end == std::string_view::npos) return r;
    const std::string tag(text.substr(at, end - at));
    const auto v = tag.find("viewBox=\"");
    if (v == std::string::npos) return r;
    // The first three numbers must each be followed by a space or comma: 0 0 64 64 and 0,0,64,64
    // both read. Fewer than four numbers leave ok false.
    if (std::sscanf(tag.c_str() + v + 9, "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &r.vb[0], &r.vb[1], &r.vb[2], &r.vb[3]) != 4)
        return r;
    r.begin = at;
    r.end = end;
    r.ok = r.vb[2] > 0 && r.vb[3] > 0;
    return r;
}

std::string svgRegion(const std::vector<unsigned char>& bytes, const SvgRoot& root, float x, float y, float w, float h,
                      int pw, int ph) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string tag(text.substr(root.begin, root.end - root.begin));
    // Drop the root's own size, viewBox and aspect rule (each "name=\"...\"").
    for (const char* name : {" width=\"", " height=\"", " viewBox=\"", " preserveAspectRatio=\""}) {
        // The leading space in each name keeps width from matching the tail of stroke-width.
        const auto a = tag.find(name);
        if (a == std::string::npos) continue;
        const auto q = tag.find('"', a + std::strlen(name));
        if (q != std::string::npos) tag.erase(a, q + 1 - a);
    }
    char attrs[320];
    std::snprintf(attrs, sizeof attrs,
                  " width=\"%d\" height=\"%d\" viewBox=\"%.6f %.6f %.6f %.6f\" preserveAspectRatio=\"none\"", pw, ph, x,
                  y, w, h);
    tag.insert(4, attrs);
    std::string out;
    out.reserve(bytes.size() + 96);
    out.append(text.substr(0, root.begin));
    out.append(tag);
    // root.end is the '>' itself, so this part closes the rewritten tag.
    out.append(text.substr(root.end));
    return out;
}

}  // namespace quorest::sdl
