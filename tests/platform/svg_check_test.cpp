// The SVG structure check the asset loader runs before it trusts a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/assets/svg_check.h"
#include "tests/support/paths.h"

namespace quorest {
namespace {

// Feeds documents held in memory, and then each .svg file under the content's art folder, to
// svgStructureError and compares the string it returns with the expected one. An empty string
// means the document was accepted; otherwise the whole message must match, line number included.
// The table pairs each text with its expected message, and its label is printed when a case fails.
struct SvgCase {
    const char* what;
    std::string text;
    std::string error;  // "" for a whole document
};

const std::string kHead = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">\n";

TEST(SvgCheck, WholeDocumentsPassAndBrokenOnesSayWhereTheyBreak) {
    const std::vector<SvgCase> cases = {
        {"prolog, comment, doctype, CDATA, self-closed",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- art -->\n<!DOCTYPE svg>\n" + kHead +
             "<style><![CDATA[ a < b ]]></style><g id='a'><rect x=\"1\"/></g>\n</svg>\n<!-- end -->\n",
         ""},
        {"text and entities inside", kHead + "<text>VS &amp; Khen</text></svg>", ""},
        {"garbage after the first line", kHead + "\x01\x02garbage",
         "not a well-formed SVG: a control byte in the text (line 2)"},
        {"cut short in an element", kHead + "<g><rect x=\"1\"", "not a well-formed SVG: <rect is not closed (line 2)"},
        {"cut short after an element", kHead + "<g>\n", "not a well-formed SVG: <g> is not closed (line 3)"},
        {"closed out of order", kHead + "<g><a></g></a></svg>", "not a well-formed SVG: </g> closes <a> (line 2)"},
        {"text after the root", kHead + "</svg>\ntrailing words",
         "not a well-formed SVG: text outside the root element (line 3)"},
        {"a document type declaring entities",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY big \"lots\">\n]>\n<svg></svg>",
         "not a well-formed SVG: a document type with declarations of its own (entities are not taken) (line 2)"},
        {"a second root", kHead + "</svg><svg></svg>", "not a well-formed SVG: a second root element <svg> (line 2)"},
        {"an unquoted attribute", kHead + "<rect x=1/></svg>",
         "not a well-formed SVG: attribute x is not quoted (line 2)"},
        {"a stray '<'", kHead + "<g>< </g></svg>", "not a well-formed SVG: a '<' that starts no element (line 2)"},
        {"another root element", "<html><svg></svg></html>",
         "not a well-formed SVG: the root element is <html>, not <svg> (line 1)"},
    };
    // EXPECT rather than ASSERT, so one wrong message does not hide the cases after it.
    for (const auto& c : cases) EXPECT_EQ(svgStructureError(c.text), c.error) << c.what;
}

TEST(SvgCheck, EveryArtFileOfTheGameIsWhole) {
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(test::contentDir() + "/art")) {
        // The comparison is case-sensitive: a file ending in .SVG would be skipped.
        if (e.path().extension() != ".svg") continue;
        // Binary mode hands the checker the file's bytes with no newline translation.
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        EXPECT_EQ(svgStructureError(ss.str()), "") << e.path();
        ++files;
    }
    // Without this, a folder holding no .svg files would pass with nothing checked.
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace quorest
