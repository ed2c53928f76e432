/*
 * Turns a styled label into a picture the page keeps under a number, and hands out that number
 * again while the same style is asked for. On a cache miss, get calls compose, which lays the text
 * out with the browser's measurements and sends the page one call per visible run. endFrame
 * advances the frame count that get stamps on entries, and drops stale ones from the cache and the
 * page together.
 */
#include "backends/web/canvas_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "backends/web/browser.h"
#include "platform/view/rich_text.h"

namespace quorest::web {

namespace {

constexpr int kMinPx = 4, kMaxPx = 400;
constexpr long long kKeepFrames = 240;

bool onlySpaces(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

struct Metrics {
    float ascent = 0, line = 0;
};

Metrics metrics(float px, bool bold) {
    Metrics m;
    qw_font_metrics(px, bold ? 1 : 0, &m.ascent, &m.line);
    return m;
}

}  // namespace

CanvasText::Rendered CanvasText::compose(const TextStyle& st) {
    const RichText rich = parseRichText(st.text);
    // Whole pixels from 4 to 400, shared by measuring and drawing so that widths match what
    // appears: 24 px at 0.8 gives 19.2, used as 19.
    auto pxOf = [&](float size) {
        return static_cast<float>(
            std::clamp(static_cast<int>(std::lround(static_cast<float>(st.px) * size)), kMinPx, kMaxPx));
    };
    const MeasureText measure = [&](std::string_view t, float size) -> float {
        if (t.empty()) return 0;
        return qw_text_width(std::string(t).c_str(), pxOf(size), st.bold ? 1 : 0);
    };
    const std::vector<LaidOutLine> lines = layoutRichText(rich, static_cast<float>(st.wrap), measure);
    const int o = st.outline.a > 0 ? st.outlinePx : 0;

    struct LineBox {
        float top = 0, height = 0, ascent = 0, width = 0;
    };
    std::vector<LineBox> boxes;
    float totalH = 0, maxW = 0;
    for (auto& l : lines) {
        LineBox b;
        b.top = totalH;
        // A line without runs has nothing to measure, so its own size gives the height that keeps
        // blank lines open.
        if (l.runs.empty()) b.height = metrics(pxOf(l.size), st.bold).line;
        for (auto& r : l.runs) {
            const Metrics m = metrics(pxOf(r.size), st.bold);
            b.height = std::max(b.height, m.line);
            b.ascent = std::max(b.ascent, m.ascent);
        }
        b.width = std::ceil(l.width);
        totalH += b.height;
        maxW = std::max(maxW, b.width);
        boxes.push_back(b);
    }
    Rendered out;
    // The result keeps id 0, and no number or page canvas is spent on it.
    if (maxW <= 0 || totalH <= 0) return out;
    out.id = nextId_++;
    // The outline needs room on both sides: a text 100 wide with an outline of 2 takes 104, and
    // runs are shifted by 2.
    out.w = static_cast<int>(std::ceil(maxW)) + 2 * o;
    out.h = static_cast<int>(std::ceil(totalH)) + 2 * o;
    qw_text_begin(out.id, out.w, out.h);
    const float outline[4] = {st.outline.r / 255.0f, st.outline.g / 255.0f, st.outline.b / 255.0f,
                              st.outline.a / 255.0f};
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const LineBox& b = boxes[li];
        float x = st.align == TextAlign::Left    ? 0
                  : st.align == TextAlign::Right ? maxW - b.width
                                                 : (maxW - b.width) / 2;
        for (auto& r : lines[li].runs) {
            const float px = pxOf(r.size);
            const float w = measure(r.text, r.size);
            if (!onlySpaces(r.text)) {
                // Alpha stays 1 because the style's key leaves the label's alpha out: labels
                // differing only in alpha share this picture.
                float c[4] = {st.color.r / 255.0f, st.color.g / 255.0f, st.color.b / 255.0f, 1};
                if (r.hasColor) {
                    c[0] = r.color.r;
                    c[1] = r.color.g;
                    c[2] = r.color.b;
                    c[3] = r.color.a;
                }
                qw_text_run(out.id, r.text.c_str(), x + static_cast<float>(o), b.top + b.ascent + static_cast<float>(o),
                            px, st.bold ? 1 : 0, c, static_cast<float>(o), outline);
            }
            x += w;
        }
    }
    ++renders_;
    return out;
}

// The reference points into the map: later insertions leave it valid, until endFrame erases that
// entry.
const CanvasText::Rendered& CanvasText::get(const TextStyle& style) {
    auto it = cache_.find(style);
    if (it != cache_.end()) {
        it->second.lastUsed = frame_;
        return it->second;
    }
    Rendered r = compose(style);
    r.lastUsed = frame_;
    return cache_.emplace(style, r).first->second;
}

void CanvasText::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // Checked every 60 frames, so at frame 300 an entry last used at 59 goes and one used at
        // 60 stays.
        if (it->second.lastUsed < frame_ - kKeepFrames) {
            if (it->second.id) qw_text_drop(it->second.id);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace quorest::web
