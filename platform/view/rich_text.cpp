/*
 * Turns label markup into styled lines and breaks those lines to a width. parseRichText walks the
 * text once and keeps the open tags in a State; applyTag changes that state, and append stamps it
 * on each stretch of text. layoutRichText then cuts each parsed line into words, measures them
 * with the caller's function and hands every finished line to finish. Both halves merge
 * neighbouring runs of equal style, so a tag that changes nothing does not split a run.
 */
#include "platform/view/rich_text.h"

#include <cctype>
#include <cstdlib>
#include <optional>

namespace quorest {

namespace {

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Returns -1 for anything that is not a hex digit, which parseHexColor takes as a reason to refuse
// the whole colour.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> parseHexColor(std::string_view v) {
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    if (v[0] != '#') return std::nullopt;
    // Alpha starts at 1, so the seven-character form is opaque.
    float ch[4] = {1, 1, 1, 1};
    // The accepted lengths are odd, so the digits after '#' always come in pairs and i + 2 stays
    // in range. "#FF8000" gives 1, 128 / 255 and 0.
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
        const int hi = hexDigit(v[i + 1]), lo = hexDigit(v[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
}

// "N%" with N a non-negative decimal number; the relative size N / 100.
std::optional<float> parsePercent(std::string_view v) {
    if (v.size() < 2 || v.back() != '%') return std::nullopt;
    const std::string num(v.substr(0, v.size() - 1));
    // At least one digit and at most one dot: "150%" and "12.5%" pass, ".%" and "-5%" do not.
    // Signs and exponents are refused here because strtof would accept them.
    bool digits = false, dot = false;
    for (char c : num) {
        if (c >= '0' && c <= '9') digits = true;
        else if (c == '.' && !dot) dot = true;
        else return std::nullopt;
    }
    if (!digits) return std::nullopt;
    return std::strtof(num.c_str(), nullptr) / 100.0f;
}

struct State {
    // The bottom entry is the label's own size and is never popped, so back() is valid at any
    // time.
    std::vector<float> sizes{1};
    std::vector<Color> colors;  // empty: the label's colour
};

// Applies one tag (the text between '<' and '>'); false if it is not a tag we know.
bool applyTag(std::string_view tag, State& st) {
    if (iequals(tag, "/color")) {
        // A closing tag with nothing open changes nothing but still counts as a tag, so it does
        // not show as text.
        if (!st.colors.empty()) st.colors.pop_back();
        return true;
    }
    if (iequals(tag, "/size")) {
        if (st.sizes.size() > 1) st.sizes.pop_back();
        return true;
    }
    const auto eq = tag.find('=');
    if (eq == std::string_view::npos) return false;
    std::string_view name = tag.substr(0, eq), value = tag.substr(eq + 1);
    // Strips one pair of matching quotes. The length check keeps a single quote character from
    // serving as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (iequals(name, "color")) {
        auto c = parseHexColor(value);
        // Refused before anything is pushed: the state stays as it was and the caller keeps the
        // tag as text.
        if (!c) return false;
        st.colors.push_back(*c);
        return true;
    }
    if (iequals(name, "size")) {
        auto s = parsePercent(value);
        if (!s) return false;
        st.sizes.push_back(*s);
        return true;
    }
    return false;
}

// Adds text in the style now in effect, extending the last run when the style is the same. Colours
// are compared only when a tag set them.
void append(TextLine& line, std::string_view text, const State& st) {
    if (text.empty()) return;
    TextRun r;
    r.size = st.sizes.back();
    r.hasColor = !st.colors.empty();
    if (r.hasColor) r.color = st.colors.back();
    if (!line.runs.empty()) {
        TextRun& last = line.runs.back();
        if (last.size == r.size && last.hasColor == r.hasColor && (!r.hasColor || last.color == r.color)) {
            last.text.append(text);
            return;
        }
    }
    r.text = std::string(text);
    line.runs.push_back(std::move(r));
}

}  // namespace

RichText parseRichText(std::string_view text) {
    RichText out;
    State st;
    out.lines.push_back(TextLine{{}, 1});
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            // Open tags carry over a line break, so the new line starts with the size still in
            // effect.
            out.lines.push_back(TextLine{{}, st.sizes.back()});
            ++i;
            continue;
        }
        // Dropped, so "\r\n" makes one line break.
        if (c == '\r') {
            ++i;
            continue;
        }
        if (c == '<') {
            const auto close = text.find('>', i + 1);
            const auto nextOpen = text.find('<', i + 1);
            // The tag must close before another '<' opens: in "a < b <size=50%>" the first '<' is
            // plain text. applyTag stands last because it changes the state.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen) &&
                applyTag(text.substr(i + 1, close - i - 1), st)) {
                // A tag at the very start of a line decides that line's height.
                if (out.lines.back().runs.empty()) out.lines.back().size = st.sizes.back();
                i = close + 1;
                continue;
            }
            // Only the '<' is taken as text and scanning resumes right after it. For "<b>" the
            // following "b>" joins the same run.
            append(out.lines.back(), text.substr(i, 1), st);
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && text[j] != '<' && text[j] != '\n' && text[j] != '\r') ++j;
        append(out.lines.back(), text.substr(i, j - i), st);
        i = j;
    }
    return out;
}

std::string plainText(const RichText& text) {
    std::string s;
    for (std::size_t l = 0; l < text.lines.size(); ++l) {
        if (l) s += '\n';
        for (auto& r : text.lines[l].runs) s += r.text;
    }
    return s;
}

namespace {

// A word with the spaces after it, in one run's style.
struct Piece {
    const TextRun* style;
    std::string_view word;    // without the trailing spaces
    std::string_view spaces;  // the trailing spaces
};

// Merges by the same rule as append. Only size and colour are taken from style; its text is
// replaced.
void addRun(LaidOutLine& line, const TextRun& style, std::string_view text) {
    if (text.empty()) return;
    if (!line.runs.empty()) {
        TextRun& last = line.runs.back();
        if (last.size == style.size && last.hasColor == style.hasColor &&
            (!style.hasColor || last.color == style.color)) {
            last.text.append(text);
            return;
        }
    }
    TextRun r = style;
    r.text = std::string(text);
    line.runs.push_back(std::move(r));
}

// Closes a line: trims it if asked, measures it, moves it to out and leaves line empty for the
// next one. blankSize is the height of a line without runs.
void finish(LaidOutLine& line, float blankSize, const MeasureText& measure, std::vector<LaidOutLine>& out,
            bool trimTrailing) {
    if (trimTrailing) {
        // Trailing spaces may span several runs, so emptied runs are removed until one with other
        // text is found.
        while (!line.runs.empty()) {
            std::string& t = line.runs.back().text;
            while (!t.empty() && t.back() == ' ') t.pop_back();
            if (!t.empty()) break;
            line.runs.pop_back();
        }
    }
    line.width = 0;
    line.size = line.runs.empty() ? blankSize : 0;
    for (auto& r : line.runs) {
        line.width += measure(r.text, r.size);
        if (r.size > line.size) line.size = r.size;
    }
    out.push_back(std::move(line));
    line = LaidOutLine{};
}

}  // namespace

std::vector<LaidOutLine> layoutRichText(const RichText& text, float maxWidth, const MeasureText& measure) {
    std::vector<LaidOutLine> out;
    for (const TextLine& src : text.lines) {
        if (maxWidth <= 0) {
            LaidOutLine line;
            for (auto& r : src.runs) addRun(line, r, r.text);
            finish(line, src.size, measure, out, false);
            continue;
        }
        // Split the runs into words with their trailing spaces; a word may span runs.
        std::vector<std::vector<Piece>> words(1);
        // Lives outside the loop over runs, so a colour change inside a word does not end the
        // word.
        bool inSpaces = false;
        for (auto& r : src.runs) {
            std::string_view t = r.text;
            std::size_t i = 0;
            while (i < t.size()) {
                if (t[i] == ' ') {
                    std::size_t j = i;
                    while (j < t.size() && t[j] == ' ') ++j;
                    // Spaces join the word before them. Spaces at the start of a line form a first
                    // word that has no ink.
                    words.back().push_back({&r, {}, t.substr(i, j - i)});
                    inSpaces = true;
                    i = j;
                } else {
                    if (inSpaces) {
                        words.emplace_back();
                        inSpaces = false;
                    }
                    std::size_t j = i;
                    while (j < t.size() && t[j] != ' ') ++j;
                    words.back().push_back({&r, t.substr(i, j - i), {}});
                    i = j;
                }
            }
        }
        LaidOutLine line;
        float width = 0;  // width of the line so far, with its trailing spaces
        float inked = 0;  // without them
        for (auto& word : words) {
            if (word.empty()) continue;
            float wordInk = 0, wordAll = 0;
            for (auto& p : word) {
                // Ink ends at the word's last visible piece. With "ab" 20 wide and a space of 5,
                // wordInk is 20 and wordAll 25.
                if (!p.word.empty()) wordInk = wordAll + measure(p.word, p.style->size);
                wordAll += measure(p.word, p.style->size) + (p.spaces.empty() ? 0 : measure(p.spaces, p.style->size));
            }
            // Trailing spaces do not count against the limit. With words of 20, spaces of 5 and
            // maxWidth 50, "ab cd" fits at 45 and "ef" would end at 70, so it wraps. The inked
            // test keeps an overlong word from breaking off an empty or all-space line.
            if (!line.runs.empty() && inked > 0 && width + wordInk > maxWidth) {
                finish(line, src.size, measure, out, true);
                width = inked = 0;
            }
            for (auto& p : word) {
                addRun(line, *p.style, p.word);
                addRun(line, *p.style, p.spaces);
            }
            if (wordInk > 0) inked = width + wordInk;
            width += wordAll;
        }
        // The last piece of a source line keeps its trailing spaces; only wrapped lines lose them.
        finish(line, src.size, measure, out, false);
    }
    return out;
}

}  // namespace quorest
