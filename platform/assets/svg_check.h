#pragma once
// Whether an SVG file's text is a whole XML document: one root element, every
// element closed in order, attributes quoted, no stray bytes. The drawing
// libraries draw as far as they can read and show the rest blank without a
// word; the asset loader checks first and warns.
#include <string>

namespace quorest {

// "" for a whole document, else what is wrong and on which line.
std::string svgStructureError(const std::string& text);

}  // namespace quorest
