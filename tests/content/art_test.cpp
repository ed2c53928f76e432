// The art and the animation controllers as the game loads them: every sprite
// that docs/content-names.md names exists, is a plain SVG the loader draws
// faithfully, has the listed size; every controller parses and names only
// sprites that exist. The doc is the one list of sprite paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/paths.h"

namespace {

namespace fs = std::filesystem;
using quorest::test::contentDir;
using quorest::test::sourceDir;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as empty
// text, so callers that care check for the file first.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Strips spaces and tabs only. A blank string has no first character to keep and gives an empty
// result.
std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t");
    const auto b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Keeps empty fields: "| a | b |" gives "", " a ", " b " and "", so a table row's first cell is at
// index 1. The result has at least one field.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

struct SpriteEntry {
    std::string path;  // e.g. art/battle/note_up.svg
    int w = 0, h = 0;  // size the doc states for its row, 0 when it gives none (or only "about")
};

// googletest finds this by argument lookup and prints the path when it shows a parameter, instead
// of the raw bytes of the struct.
void PrintTo(const SpriteEntry& e, std::ostream* os) { *os << e.path; }

// A row's first cell, e.g. "art/battle/digit_0.svg … digit_9.svg" or
// "art/characters/dorrak_idle.svg, dorrak_idle_2.svg, dorrak_left … dorrak_miss.svg".
// Names after the first take its folder; "a_1.svg … a_6.svg" counts up, and
// "x_left … x_miss" takes the pose names between left and miss from a family
// listed in full earlier in the doc.
class DocParser {
public:
    // One entry per path, in the order the doc first names it.
    std::vector<SpriteEntry> entries;

    // Adds the sprites of one cell, all with the row's size. The folder is remembered from name to
    // name within the cell: after "art/characters/dorrak_idle.svg", the bare "dorrak_idle_2.svg"
    // lands in art/characters/ too.
    void row(const std::string& cell, int w, int h) {
        std::string dir;
        for (std::string tok : split(cell, ',')) {
            tok = trim(tok);
            if (tok.empty()) continue;
            // The ellipsis as its three UTF-8 bytes; the far end of the range starts after all of
            // them.
            const std::string ell = "\xE2\x80\xA6";  // …
            const auto e = tok.find(ell);
            std::vector<std::string> names;
            if (e == std::string::npos) {
                names.push_back(tok);
            } else {
                names = expand(trim(tok.substr(0, e)), trim(tok.substr(e + ell.size())), dir);
            }
            for (std::string n : names) {
                const auto slash = n.rfind('/');
                if (slash != std::string::npos) {
                    dir = n.substr(0, slash + 1);
                } else {
                    n = dir + n;
                }
                // The length test comes first so that the subtraction cannot wrap around on a very
                // short name. Names from expand come without the ending and get it here.
                if (n.size() < 4 || n.substr(n.size() - 4) != ".svg") n += ".svg";
                add(n, w, h);
            }
        }
    }

private:
    // Gets a stem on every mention, even a repeated one, because expand reads the sequence of
    // poses from it.
    std::vector<std::string> order_;  // stems (path without .svg) in doc order

    void add(const std::string& p, int w, int h) {
        const std::string stem = p.substr(0, p.size() - 4);
        order_.push_back(stem);
        for (auto& e : entries)
            if (e.path == p) {
                // A path named again is not listed twice. A later row that states a size replaces
                // the earlier size; one without a size leaves it alone.
                if (w) e.w = w, e.h = h;
                return;
            }
        entries.push_back({p, w, h});
    }

    // Turns the two ends of a range into the full list of names, both ends included and without
    // ".svg". A range it cannot read is recorded as a test failure and adds no names.
    std::vector<std::string> expand(std::string from, std::string to, const std::string& dir) {
        auto stripSvg = [](std::string s) {
            if (s.size() > 4 && s.substr(s.size() - 4) == ".svg") s.resize(s.size() - 4);
            return s;
        };
        from = stripSvg(from);
        to = stripSvg(to);
        const std::string fromName = from.substr(from.rfind('/') == std::string::npos ? 0 : from.rfind('/') + 1);
        // The folder of the first name if it has one, otherwise the folder remembered by row.
        const std::string prefixDir =
            from.size() > fromName.size() ? from.substr(0, from.size() - fromName.size()) : dir;
        const auto us = fromName.rfind('_');
        const auto usTo = to.rfind('_');
        std::vector<std::string> out;
        if (us == std::string::npos || usTo == std::string::npos) {
            ADD_FAILURE() << "content-names.md: cannot read the range " << from << " … " << to;
            return out;
        }
        // Splits at the last underscore: "digit_0" gives the family "digit_" and the end "0".
        const std::string family = fromName.substr(0, us + 1);
        const std::string a = fromName.substr(us + 1), b = to.substr(usTo + 1);
        // The first character of each end decides between counting and looking up pose names.
        const bool numeric = !a.empty() && !b.empty() && std::isdigit(static_cast<unsigned char>(a[0])) &&
                             std::isdigit(static_cast<unsigned char>(b[0]));
        if (numeric) {
            // Counts without leading zeros: 0 to 9 gives digit_0, digit_1 and so on to digit_9.
            for (int i = std::stoi(a); i <= std::stoi(b); ++i) out.push_back(prefixDir + family + std::to_string(i));
            return out;
        }
        // Named range: find a family listed earlier that has both names, in order.
        for (std::size_t i = 0; i < order_.size(); ++i) {
            const std::string& s = order_[i];
            // Looks for a stem that ends in "_" plus the first pose. The size test leaves room for
            // a family name before it and keeps the subtraction from wrapping.
            if (s.size() <= a.size() + 1 || s.substr(s.size() - a.size() - 1) != "_" + a) continue;
            const std::string otherFamily = s.substr(0, s.size() - a.size());
            for (std::size_t j = i; j < order_.size(); ++j) {
                // Starts at the first pose and follows the doc's order, passing over stems of
                // other families. If x_left, x_down and x_miss were listed before, "y_left …
                // y_miss" becomes y_left, y_down and y_miss.
                if (order_[j].rfind(otherFamily, 0) != 0) continue;
                const std::string suffix = order_[j].substr(otherFamily.size());
                out.push_back(prefixDir + family + suffix);
                if (suffix == b) return out;
            }
            // This family never reached the last pose, so its partial list is thrown away before
            // the next candidate is tried.
            out.clear();
        }
        ADD_FAILURE() << "content-names.md: no family lists " << a << " … " << b << " for " << from;
        return out;
    }
};

// The size of a row: the first "W × H" not preceded by "about".
void rowSize(const std::string& rest, int& w, int& h) {
    // The multiplication sign is matched as its two UTF-8 bytes.
    static const std::regex size(R"((\d+) \xC3\x97 (\d+))");
    w = h = 0;
    for (auto it = std::sregex_iterator(rest.begin(), rest.end(), size); it != std::sregex_iterator(); ++it) {
        const auto pos = static_cast<std::size_t>(it->position(0));
        // "about " is six characters long, and the position is tested before it is subtracted
        // from. "about 200 × 100, 64 × 32" gives 64 and 32; when only "about" sizes exist, both
        // stay 0.
        if (pos >= 6 && rest.compare(pos - 6, 6, "about ") == 0) continue;
        w = std::stoi((*it)[1]);
        h = std::stoi((*it)[2]);
        return;
    }
}

std::string docText() { return readText(sourceDir() + "/docs/content-names.md"); }

// The doc's sprite tables: the "## Sprites" section, rows whose first cell names art/...svg.
std::vector<SpriteEntry> docSprites() {
    DocParser parser;
    std::istringstream in(docText());
    std::string line;
    bool inSprites = false;
    while (std::getline(in, line)) {
        // Each second-level heading turns the section on or off. A "###" heading does not match
        // the prefix, so subsections stay part of the section.
        if (line.rfind("## ", 0) == 0) inSprites = line == "## Sprites";
        if (!inSprites || line.empty() || line[0] != '|') continue;
        const auto cells = split(line, '|');
        // A row needs a second bar to have a first cell; the search for that bar below relies on
        // this check.
        if (cells.size() < 3) continue;
        const std::string first = trim(cells[1]);
        // Passes over header rows, separator rows and tables about other things.
        if (first.rfind("art/", 0) != 0 || first.find(".svg") == std::string::npos) continue;
        int w = 0, h = 0;
        // The size is searched from the second bar on, so it may stand in any later cell and
        // digits in the file names are not mistaken for it.
        rowSize(line.substr(line.find('|', 1)), w, h);
        parser.row(first, w, h);
    }
    return parser.entries;
}

// Controllers named by the doc's controller table.
std::vector<std::string> docControllers() {
    std::vector<std::string> out;
    static const std::regex ctl(R"(anim/[A-Za-z0-9_]+\.json)");
    std::istringstream in(docText());
    std::string line;
    bool inTable = false;
    while (std::getline(in, line)) {
        // Matched by prefix, so the heading may go on after these words.
        if (line.rfind("## ", 0) == 0) inTable = line.rfind("## Animation controllers", 0) == 0;
        if (!inTable || line.empty() || line[0] != '|') continue;
        // The line begins with a bar, so split gives at least two fields and index 1 exists.
        const std::string first = split(line, '|')[1];
        for (auto it = std::sregex_iterator(first.begin(), first.end(), ctl); it != std::sregex_iterator(); ++it)
            out.push_back(it->str());
    }
    return out;
}

// The controllers found on disk, as paths relative to the content folder. A missing anim folder
// gives an empty list.
std::vector<std::string> controllerFiles() {
    std::vector<std::string> out;
    const fs::path dir = fs::path(contentDir()) / "anim";
    if (fs::exists(dir))
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".json") out.push_back("anim/" + e.path().filename().string());
    // Directory order is unspecified; sorting keeps the order of the tests the same from run to
    // run.
    std::sort(out.begin(), out.end());
    return out;
}

// googletest allows only letters, digits and underscores here: "art/battle/note_up.svg" becomes
// "art_battle_note_up_svg". Names must also be unique within a suite, so two paths must not differ
// only in punctuation.
std::string testName(std::string s) {
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

// ---- the doc list itself -----------------------------------------------------------

TEST(ContentNames, ListExpandsRangesAndCoversEverySvgInTheArtFolder) {
    const auto sprites = docSprites();
    std::set<std::string> listed;
    for (auto& e : sprites) listed.insert(e.path);
    // the three ways rows list names: plain, numbered range, named range
    for (const char* p : {"art/stage/smoke_2.svg", "art/battle/digit_0.svg", "art/battle/digit_9.svg",
                          "art/ui/difficulty_6.svg", "art/characters/dorrak_left.svg",
                          "art/characters/skarnoth_down.svg", "art/characters/skarnoth_miss.svg", "art/icon.svg"})
        EXPECT_TRUE(listed.count(p)) << p << " is missing from the parsed list";
    // Guards the stop condition of the named range: expand has to end at the last pose and not run
    // on through the rest of the family.
    EXPECT_FALSE(listed.count("art/characters/dorrak_falling.svg")) << "named range ran past its end";
    // nothing is drawn that no one names
    const fs::path art = fs::path(contentDir()) / "art";
    // Checks the direction from disk to doc. The Sprite tests check the other one, that each
    // listed file exists.
    for (auto& e : fs::recursive_directory_iterator(art)) {
        if (e.path().extension() != ".svg") continue;
        // generic_string uses forward slashes on every platform, as the doc's paths do.
        const std::string rel = fs::relative(e.path(), contentDir()).generic_string();
        EXPECT_TRUE(listed.count(rel)) << rel << " is not named in docs/content-names.md";
    }
}

// ---- sprites ---------------------------------------------------------------------

struct SvgRoot {
    // What tagBalance reads from the first <svg> tag. The sizes stay 0 and viewBox stays empty
    // when the attributes are absent.
    bool found = false;
    double w = 0, h = 0;
    std::vector<double> viewBox;
};

// Reads one double-quoted attribute of a tag; a missing one gives the same empty string as an
// empty one. The whitespace required before the name keeps "width" from matching inside
// "stroke-width".
std::string attr(const std::string& tag, const std::string& name) {
    const std::regex re("\\s" + name + "\\s*=\\s*\"([^\"]*)\"");
    std::smatch m;
    return std::regex_search(tag, m, re) ? m[1].str() : std::string();
}

// Checks that tags nest and close; returns the problem or "".
std::string tagBalance(const std::string& text, SvgRoot& root, std::vector<std::string>& tagsSeen) {
    // Names of the elements still open, innermost last. A closing tag has to match the last one.
    std::vector<std::string> stack;
    std::size_t i = 0;
    while ((i = text.find('<', i)) != std::string::npos) {
        // Comments are skipped whole and before anything else, since they may contain '<' and '>'
        // that are not tags.
        if (text.compare(i, 4, "<!--") == 0) {
            const auto e = text.find("-->", i);
            if (e == std::string::npos) return "unclosed comment";
            i = e + 3;
            continue;
        }
        const auto e = text.find('>', i);
        if (e == std::string::npos) return "unclosed tag at " + std::to_string(i);
        const std::string tag = text.substr(i, e - i + 1);
        i = e + 1;
        // The XML declaration and a doctype have no closing tag, so they never go on the stack.
        if (tag[1] == '?' || tag[1] == '!') continue;
        if (tag[1] == '/') {
            const std::string name = trim(tag.substr(2, tag.size() - 3));
            if (stack.empty() || stack.back() != name) return "</" + name + "> does not close the open element";
            stack.pop_back();
            continue;
        }
        std::size_t n = 1;
        // The name ends at the first character that cannot belong to it, so "<path d=..." gives
        // "path".
        while (n < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[n])) || tag[n] == ':' || tag[n] == '-'))
            ++n;
        const std::string name = tag.substr(1, n - 1);
        if (name.empty()) return "empty tag name";
        tagsSeen.push_back(name);
        // Only the first one counts; a nested <svg> does not overwrite the root's size.
        if (name == "svg" && !root.found) {
            root.found = true;
            // atof reads a missing or non-numeric value as 0, which the test then reports through
            // its check for a positive size.
            root.w = std::atof(attr(tag, "width").c_str());
            root.h = std::atof(attr(tag, "height").c_str());
            // Reads numbers parted by whitespace and stops at anything else. With commas only the
            // first number would be read, and the check for four would fail.
            std::istringstream vb(attr(tag, "viewBox"));
            double v;
            while (vb >> v) root.viewBox.push_back(v);
        }
        // A tag ending in "/>" has no content and needs no closing tag.
        if (tag[tag.size() - 2] != '/') stack.push_back(name);
    }
    return stack.empty() ? std::string() : "<" + stack.back() + "> is never closed";
}

class Sprite : public ::testing::TestWithParam<SpriteEntry> {};

// Runs once for each entry of the doc's list. The ASSERT lines end the test where later lines
// depend on them; the EXPECT lines let one run report every problem of a picture.
TEST_P(Sprite, IsAPlainSvgOfItsListedSize) {
    const SpriteEntry& e = GetParam();
    const std::string file = contentDir() + "/" + e.path;
    ASSERT_TRUE(fs::is_regular_file(file)) << e.path << " does not exist";
    const std::string text = readText(file);

    SvgRoot root;
    std::vector<std::string> tags;
    EXPECT_EQ(tagBalance(text, root, tags), "") << e.path;
    ASSERT_TRUE(root.found) << e.path << " has no <svg> root";
    EXPECT_GT(root.w, 0) << e.path << ": width";
    EXPECT_GT(root.h, 0) << e.path << ": height";
    // Has to stop the test, because the lines below index the numbers. They are min-x, min-y,
    // width and height.
    ASSERT_EQ(root.viewBox.size(), 4u) << e.path << ": viewBox";
    // With equal sizes one viewBox unit is one pixel of the picture.
    EXPECT_EQ(root.viewBox[2], root.w) << e.path << ": viewBox width differs from width";
    EXPECT_EQ(root.viewBox[3], root.h) << e.path << ": viewBox height differs from height";
    // 0 means the doc states no exact size, so there is nothing to compare.
    if (e.w) {
        EXPECT_EQ(root.w, e.w) << e.path << ": width differs from the doc";
        EXPECT_EQ(root.h, e.h) << e.path << ": height differs from the doc";
    }

    // What the loader's rasteriser drops or draws unreliably.
    static const std::set<std::string> banned = {"text", "filter", "mask", "clipPath", "use", "style", "image"};
    for (auto& t : tags) EXPECT_FALSE(banned.count(t)) << e.path << " contains <" << t << ">";
    // Searched in the raw text, so a match inside a comment counts as well. The leading space
    // makes each one match as a whole attribute name.
    for (const char* a : {" clip-path=", " mask=", " filter=", " style=", " class="})
        EXPECT_EQ(text.find(a), std::string::npos) << e.path << " uses" << a;

    // Every url(#id) names a gradient of the file; box-relative gradient
    // coordinates are percentages (the loader reads plain numbers as pixels).
    std::set<std::string> ids;
    static const std::regex grad(R"(<(linearGradient|radialGradient)\b[^>]*>)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), grad); it != std::sregex_iterator(); ++it) {
        const std::string tag = it->str();
        // The id is recorded before the skip below, so gradients in user space can be referred to
        // as well.
        ids.insert(attr(tag, "id"));
        if (attr(tag, "gradientUnits") == "userSpaceOnUse") continue;
        for (const char* c : {"x1", "y1", "x2", "y2", "cx", "cy", "r"}) {
            const std::string v = attr(tag, c);
            // An absent coordinate is fine, since SVG has a default for it.
            EXPECT_TRUE(v.empty() || v.back() == '%') << e.path << ": " << c << "=\"" << v << "\" in " << tag;
        }
    }
    static const std::regex url(R"(url\(#([^)]+)\))");
    // Runs after all the ids are collected, so a shape may refer to a gradient defined further
    // down the file.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), url); it != std::sregex_iterator(); ++it)
        EXPECT_TRUE(ids.count((*it)[1].str())) << e.path << " refers to a missing #" << (*it)[1].str();
}

// The doc is read while the tests are being registered, before any of them runs, and each listed
// sprite becomes a test of its own.
INSTANTIATE_TEST_SUITE_P(ContentNames, Sprite, ::testing::ValuesIn(docSprites()),
                         [](const auto& info) { return testName(info.param.path); });

// ---- controllers -----------------------------------------------------------------

TEST(Controllers, EveryControllerTheDocNamesExists) {
    const auto docs = docControllers();
    // Without this an empty list would pass, as the loop would check nothing.
    EXPECT_FALSE(docs.empty());
    for (auto& c : docs) EXPECT_TRUE(fs::is_regular_file(contentDir() + "/" + c)) << c;
}

// With exceptions turned off, text that is not valid JSON gives a discarded value instead of a
// throw. Callers test is_discarded before they use the result.
nlohmann::json loadJson(const std::string& rel) {
    return nlohmann::json::parse(readText(contentDir() + "/" + rel), nullptr, false);
}

class Controller : public ::testing::TestWithParam<std::string> {};

// Handles two kinds of file. One with a "base" replaces clips of another controller and is checked
// against that one; any other must bring its own clips, parameters, states and transitions, and
// these must refer to each other correctly.
TEST_P(Controller, ParsesAndNamesOnlyWhatExists) {
    const std::string rel = GetParam();
    const auto j = loadJson(rel);
    ASSERT_FALSE(j.is_discarded()) << rel << " is not valid JSON";
    ASSERT_TRUE(j.is_object()) << rel;

    // Clips: sprites exist, keys are in time order inside the clip.
    auto checkClips = [&](const nlohmann::json& clips, const std::string& where) {
        // An ASSERT inside the lambda leaves only the lambda, so the checks that follow the call
        // still run.
        ASSERT_TRUE(clips.is_object()) << where << ": clips";
        for (auto& [name, c] : clips.items()) {
            ASSERT_TRUE(c.contains("length") && c["length"].is_number()) << where << ": clip " << name << " length";
            const double length = c["length"];
            // Frames and keys are both optional; a clip without them is checked for its length
            // alone.
            for (auto& f : c.value("frames", nlohmann::json::array())) {
                ASSERT_TRUE(f.is_string()) << where << ": clip " << name;
                EXPECT_TRUE(fs::is_regular_file(contentDir() + "/" + f.get<std::string>()))
                    << where << ": clip " << name << " names a missing sprite " << f;
            }
            double last = -1;
            for (auto& k : c.value("keys", nlohmann::json::array())) {
                const double t = k.value("t", -1.0);
                // Equal times are allowed: 0, 0.5, 0.5 passes, while 0.5 followed by 0.25 does
                // not.
                EXPECT_GE(t, last) << where << ": clip " << name << " keys out of order";
                // The small margin absorbs rounding when a key sits exactly at the clip's end.
                EXPECT_LE(t, length + 1e-6) << where << ": clip " << name << " key after the clip's end";
                last = t;
                for (const char* v : {"offset", "scale"})
                    if (k.contains(v)) {
                        // Both are vectors of three numbers when present, and a key may leave
                        // either out.
                        EXPECT_EQ(k[v].size(), 3u) << where << ": clip " << name << " " << v;
                    }
            }
        }
    };

    if (j.contains("base")) {
        // Override controller: its base exists, it replaces only clips the base has, with clips it defines.
        const std::string base = j["base"];
        const auto b = loadJson(base);
        ASSERT_FALSE(b.is_discarded()) << rel << ": base " << base;
        checkClips(j.value("clips", nlohmann::json::object()), rel);
        // Each entry maps a clip name of the base to a clip name of this file, so the two sides
        // are looked up in different places.
        for (auto& [from, to] : j["overrides"].items()) {
            EXPECT_TRUE(b["clips"].contains(from)) << rel << " overrides " << from << ", which " << base << " lacks";
            EXPECT_TRUE(j["clips"].contains(to.get<std::string>()))
                << rel << " replaces " << from << " by a missing clip";
        }
        // The reverse check: if the base has clips "idle" and "left" and only "idle" is
        // overridden, "left" is reported.
        for (auto& [name, c] : b["clips"].items())
            EXPECT_TRUE(j["overrides"].contains(name)) << rel << " leaves the base clip " << name << " undressed";
        // States and transitions are not looked at for an override controller.
        return;
    }

    checkClips(j["clips"], rel);
    // Filled before the transitions are read, because the type of a parameter decides the form its
    // conditions must have.
    std::map<std::string, bool> params;  // name -> is bool
    for (auto& p : j["parameters"]) {
        const std::string type = p["type"];
        EXPECT_TRUE(type == "int" || type == "bool") << rel << ": parameter type " << type;
        params[p["name"]] = type == "bool";
    }
    // Collected in full first, so a transition may name a state that is listed later.
    std::set<std::string> states;
    ASSERT_FALSE(j["states"].empty()) << rel << " has no states";
    for (auto& s : j["states"]) {
        states.insert(s["name"].get<std::string>());
        EXPECT_TRUE(j["clips"].contains(s["clip"].get<std::string>()))
            << rel << ": state " << s["name"] << " plays a missing clip";
    }
    for (auto& t : j["transitions"]) {
        const std::string from = t["from"], to = t["to"];
        // "*" is accepted as a source only; the target has to be a real state.
        EXPECT_TRUE(from == "*" || states.count(from)) << rel << ": transition from " << from;
        EXPECT_TRUE(states.count(to)) << rel << ": transition to " << to;
        for (auto& c : t["when"]) {
            // A condition is an array: the parameter and a value for a bool, or the parameter, an
            // operator and a number for an int, as in ["speed", ">", 0].
            const std::string p = c[0];
            // Must stop the test here, since params[p] below would insert an unknown name as an
            // int parameter.
            ASSERT_TRUE(params.count(p)) << rel << ": condition on unknown parameter " << p;
            if (params[p]) {
                EXPECT_EQ(c.size(), 2u) << rel << ": bool condition " << c.dump();
                // The value is the string "true" or "false"; a JSON boolean does not compare equal
                // to it and fails.
                EXPECT_TRUE(c[1] == "true" || c[1] == "false") << rel << ": " << c.dump();
            } else {
                // Stops the test on a wrong length, because the third element is read below.
                ASSERT_EQ(c.size(), 3u) << rel << ": int condition " << c.dump();
                const std::string op = c[1];
                EXPECT_TRUE(op == "==" || op == "!=" || op == ">" || op == "<") << rel << ": " << c.dump();
                // A number written with a fraction, such as 1.0, is not an integer to the JSON
                // library and fails.
                EXPECT_TRUE(c[2].is_number_integer()) << rel << ": " << c.dump();
            }
        }
    }
}

// One test per file on disk, whether or not the doc names it.
INSTANTIATE_TEST_SUITE_P(ContentAnim, Controller, ::testing::ValuesIn(controllerFiles()),
                         [](const auto& info) { return testName(info.param); });

}  // namespace
