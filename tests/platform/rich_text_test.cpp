#include "platform/view/rich_text.h"

#include <gtest/gtest.h>

namespace quorest {
namespace {

const Color kYellow{1, 1, 0, 1};

// Lines of runs written compactly: text, size, colour (or none).
struct Run {
    std::string text;
    float size;
    const Color* color;
};

void expectLines(const RichText& rt, const std::vector<std::vector<Run>>& lines) {
    ASSERT_EQ(rt.lines.size(), lines.size()) << plainText(rt);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        ASSERT_EQ(rt.lines[l].runs.size(), lines[l].size()) << "line " << l << ": " << plainText(rt);
        for (std::size_t r = 0; r < lines[l].size(); ++r) {
            const TextRun& got = rt.lines[l].runs[r];
            const Run& want = lines[l][r];
            EXPECT_EQ(got.text, want.text) << "line " << l << " run " << r;
            EXPECT_FLOAT_EQ(got.size, want.size) << "line " << l << " run " << r;
            EXPECT_EQ(got.hasColor, want.color != nullptr) << "line " << l << " run " << r;
            if (want.color && got.hasColor) {
                EXPECT_FLOAT_EQ(got.color.r, want.color->r);
                EXPECT_FLOAT_EQ(got.color.g, want.color->g);
                EXPECT_FLOAT_EQ(got.color.b, want.color->b);
                EXPECT_FLOAT_EQ(got.color.a, want.color->a);
            }
        }
    }
}

TEST(RichText, PlainTextAndLineBreaks) {
    expectLines(parseRichText("Score: 0"), {{{"Score: 0", 1, nullptr}}});
    expectLines(parseRichText("Song: Tutorial \n Difficulty: Extreme Hard"),
                {{{"Song: Tutorial ", 1, nullptr}}, {{" Difficulty: Extreme Hard", 1, nullptr}}});
    // Blank lines stay, as lines without runs.
    expectLines(parseRichText("a\n\nb\n"), {{{"a", 1, nullptr}}, {}, {{"b", 1, nullptr}}, {}});
    expectLines(parseRichText(""), {{}});
    // Windows line ends read as one break.
    expectLines(parseRichText("a\r\nb"), {{{"a", 1, nullptr}}, {{"b", 1, nullptr}}});
}

TEST(RichText, SizeAndColourTags) {
    // The results screen's difficulty text.
    RichText rt = parseRichText("<size=100%><color=#FFFF00>DIFFICULTY:</color> \n\n<size=80%>Extreme Hard");
    expectLines(rt, {{{"DIFFICULTY:", 1, &kYellow}, {" ", 1, nullptr}}, {}, {{"Extreme Hard", 0.8f, nullptr}}});
    EXPECT_FLOAT_EQ(rt.lines[2].size, 0.8f);

    // An unclosed colour carries over the line break; the size tag holds until the next one.
    expectLines(parseRichText("<color=#FFFF00>LEVEL1:\n<size=50%>x<size=150%>y"),
                {{{"LEVEL1:", 1, &kYellow}}, {{"x", 0.5f, &kYellow}, {"y", 1.5f, &kYellow}}});

    // Colours nest; </size> returns to the size before; alpha digits and lower-case hex read.
    const Color red{1, 0, 0, 1}, half{0, 0, 1, 128.0f / 255.0f};
    expectLines(parseRichText("<color=#ff0000>r<COLOR=#0000FF80>b</color>r</color>n<size=50%>s</size>n"),
                {{{"r", 1, &red},
                  {"b", 1, &half},
                  {"r", 1, &red},
                  {"n", 1, nullptr},
                  {"s", 0.5f, nullptr},
                  {"n", 1, nullptr}}});
    // Closing tags with nothing open change nothing.
    expectLines(parseRichText("</color></size>a"), {{{"a", 1, nullptr}}});
}

TEST(RichText, MalformedTagsStayVisible) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"<b>bold</b>", "<b>bold</b>"},
        {"<size=big>x", "<size=big>x"},
        {"<size=80>x", "<size=80>x"},
        {"<color=#FFF>x", "<color=#FFF>x"},
        {"<color=#GG0000>x", "<color=#GG0000>x"},
        {"a < b", "a < b"},
        {"1 <2 <color=#FF0000>3", "1 <2 3"},
        {"x<", "x<"},
    };
    for (auto& c : cases) EXPECT_EQ(plainText(parseRichText(c.text)), c.shown) << c.text;
}

// Every character one unit wide at size 1.
float measure(std::string_view t, float size) { return static_cast<float>(t.size()) * size; }

std::vector<std::string> texts(const std::vector<LaidOutLine>& lines) {
    std::vector<std::string> out;
    for (auto& l : lines) {
        std::string s;
        for (auto& r : l.runs) s += r.text;
        out.push_back(s);
    }
    return out;
}

TEST(RichText, LayoutWrapsAtSpaces) {
    const RichText rt = parseRichText("Hello stranger kid, you came ");
    EXPECT_EQ(texts(layoutRichText(rt, 0, measure)), (std::vector<std::string>{"Hello stranger kid, you came "}));
    EXPECT_EQ(texts(layoutRichText(rt, 13, measure)),
              (std::vector<std::string>{"Hello", "stranger kid,", "you came "}));
    // A word wider than the box stays whole.
    EXPECT_EQ(texts(layoutRichText(parseRichText("a incomprehensible b"), 5, measure)),
              (std::vector<std::string>{"a", "incomprehensible", "b"}));
    // Widths leave out the spaces where a line was broken.
    auto lines = layoutRichText(rt, 13, measure);
    EXPECT_FLOAT_EQ(lines[0].width, 5);
    EXPECT_FLOAT_EQ(lines[1].width, 13);
}

TEST(RichText, LayoutKeepsStylesAndSizes) {
    // A word whose halves differ in colour is one word; the line's height is its biggest size.
    const RichText rt = parseRichText("<size=50%>ab<color=#FFFF00>cd</color> <size=200%>EF\n\ng");
    auto lines = layoutRichText(rt, 0, measure);
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(lines[0].runs.size(), 4u);
    EXPECT_EQ(lines[0].runs[1].text, "cd");
    EXPECT_TRUE(lines[0].runs[1].hasColor);
    EXPECT_FLOAT_EQ(lines[0].width, 0.5f * 5 + 2 * 2);
    EXPECT_FLOAT_EQ(lines[0].size, 2);
    EXPECT_TRUE(lines[1].runs.empty());
    EXPECT_FLOAT_EQ(lines[1].size, 2);  // a blank line is as high as the size in effect

    auto wrapped = layoutRichText(rt, 4, measure);
    EXPECT_EQ(texts(wrapped), (std::vector<std::string>{"abcd", "EF", "", "g"}));
}

}  // namespace
}  // namespace quorest
