#pragma once
// Rich text of labels: the tags <size=N%> (relative to the label's font size,
// until </size> or the next size tag), <color=#RRGGBB> or <color=#RRGGBBAA>
// (until </color>; colours nest), and line breaks ('\n'). Tag names and hex
// digits are case-insensitive. Anything else that looks like a tag - an unknown
// name, a bad number or colour - is kept as plain text, so a mistake in a scene
// shows on screen instead of vanishing. Pure: no fonts, no drawing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace quorest {

// A stretch of text with one size and colour.
struct TextRun {
    std::string text;       // UTF-8, no line breaks
    float size = 1;         // relative to the label's font size (1 = 100 %)
    bool hasColor = false;  // a colour tag applies; otherwise the label's colour
    Color color;            // 0..1, valid when hasColor
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct TextLine {
    std::vector<TextRun> runs;  // empty for a blank line
    float size = 1;             // relative size in effect where the line starts (height of a blank line)
    friend bool operator==(const TextLine&, const TextLine&) = default;
};

struct RichText {
    std::vector<TextLine> lines;  // at least one
};

RichText parseRichText(std::string_view text);
// The text without its tags, lines joined by '\n'.
std::string plainText(const RichText& text);

// Width of `text` drawn at relative size `size`, in the caller's units.
using MeasureText = std::function<float(std::string_view text, float size)>;

struct LaidOutLine {
    std::vector<TextRun> runs;  // neighbouring runs of equal size and colour merged
    float width = 0;            // drawn width, trailing spaces of a wrapped line left out
    float size = 1;             // largest relative size on the line (its height)
};

// Breaks lines wider than maxWidth at spaces (maxWidth <= 0: no wrapping). A
// word wider than maxWidth stays whole on its own line.
std::vector<LaidOutLine> layoutRichText(const RichText& text, float maxWidth, const MeasureText& measure);

}  // namespace quorest
