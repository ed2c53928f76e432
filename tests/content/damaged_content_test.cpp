// Damaged content: the real content, mirrored file by file into a temporary
// folder that takes the place of the content roots, with one file missing,
// unreadable, cut short or not what its name says. Art and sound are
// decoration: the game runs with a placeholder or silence and exactly one
// warning naming the file. A scene, chart or animation controller is the
// game's data: the game stops at start with one message naming the file.
// Also the settings a player may have edited by hand: a difficulty or level
// outside its range starts a battle without a crash (docs/hardening.md).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/battle/control_light.h"
#include "game/menus/chinh_do_kho.h"
#include "platform/audio/audio_clip.h"
#include "platform/loader/scene_loader.h"
#include "platform/view/sprite.h"
#include "tests/support/game_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/permissions.h"

namespace quorest::test {
namespace {

namespace fs = std::filesystem;
using headless::HeadlessGame;
using headless::SimOptions;

// Reads the file as raw bytes, in binary mode so that no line ending is translated. A file that
// cannot be opened gives an empty string, not an error, because the iterators of a closed stream
// are at their end at once.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Opening for writing follows a symbolic link, so calling this on a mirrored path that is still a
// link would overwrite the real content file behind it. replace() removes the link first for that
// reason.
void writeBytes(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Picks the log lines that start with the prefix: rfind with position 0 can match at the very
// start and nowhere else, so a line that merely mentions a warning is not counted.
std::vector<std::string> warningsOf(const Log& log) {
    std::vector<std::string> out;
    for (const auto& l : log.lines())
        if (l.rfind("warning: ", 0) == 0) out.push_back(l);
    return out;
}

// Puts each line on a row of its own below the failure message; an empty list gives an empty
// string.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "\n  " + l;
    return s;
}

// A 16-bit PCM header for `dataBytes` of samples; the samples themselves are
// left to the caller (a truncated file simply has fewer of them).
std::string wavHeader(int bits, int rate, int channels, std::uint32_t dataBytes) {
    // Builds the 44 header bytes field by field in file order. The sizes are taken from the
    // arguments and never checked against real samples, so a caller can describe a format the
    // loader must refuse while the byte counts still agree.
    std::string h;
    auto u32 = [&](std::uint32_t v) {
        // WAV numbers are little-endian, lowest byte first: 48000 is 0xBB80 and is written as 80
        // BB 00 00.
        for (int i = 0; i < 4; ++i) h += static_cast<char>(v >> (8 * i));
    };
    auto u16 = [&](int v) {
        h += static_cast<char>(v & 0xff);
        h += static_cast<char>((v >> 8) & 0xff);
    };
    h += "RIFF";
    // The RIFF size counts what follows its own 8 bytes: the other 36 bytes of this header plus
    // the samples. With 8 bytes of samples it is 44, in a file of 52.
    u32(36 + dataBytes);
    h += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(channels);
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame of all channels. For 44100 Hz, 2 channels and 16 bits
    // these are 176400 and 4.
    u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    u16(channels * bits / 8);
    u16(bits);
    h += "data";
    u32(dataBytes);
    return h;
}

// The length 29 has to be given: the text holds zero bytes, and a string built from the bare
// pointer would end before the first of them, after 8 bytes.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0", 29);

// The content of this build mirrored by symbolic links (cheap, and each link
// can be replaced by a damaged file), the mirror folders standing first in
// the content roots in place of the real ones.
class DamagedContent : public ::testing::Test {
public:
    // Also called by hand from the tests that loop over a table. create_symlink fails on a name
    // that already exists, so a second SetUp needs a TearDown before it.
    void SetUp() override {
        mirror(contentDir(), content_);
        mirror(generatedDir(), generated_);
    }
    // remove_all deletes symbolic links themselves and does not follow them, so the real content
    // behind the mirror stays untouched.
    void TearDown() override { fs::remove_all(root_); }

    // Recreates the folder tree of `from` under `to` with one link per regular file, keeping the
    // relative paths. It returns void because the ASSERT macros need that; a missing source folder
    // ends this call but not the SetUp that made it.
    static void mirror(const std::string& from, const std::string& to) {
        ASSERT_TRUE(fs::is_directory(from)) << from;
        for (const auto& e : fs::recursive_directory_iterator(from)) {
            if (!e.is_regular_file()) continue;
            const fs::path link = fs::path(to) / fs::relative(e.path(), from);
            fs::create_directories(link.parent_path());
            // The target is made absolute because a relative one would be resolved from the link's
            // own folder, not from the working directory, and would lead nowhere.
            fs::create_symlink(fs::absolute(e.path()), link);
        }
    }

    // The mirror's file for a content path (content first, as the roots are searched).
    std::string mirrored(const std::string& path) const {
        // Looks for a link first and then for anything that exists, since an entry already
        // replaced by a file or a folder is no longer a link. A path that was removed from the
        // mirror is not found here again, so a second damage to it would report a failure.
        const fs::path c = fs::path(content_) / path;
        if (fs::is_symlink(c) || fs::exists(c)) return c.string();
        const fs::path g = fs::path(generated_) / path;
        if (fs::is_symlink(g) || fs::exists(g)) return g.string();
        ADD_FAILURE() << path << " is not in the content of this build";
        return c.string();
    }
    std::string original(const std::string& path) const {
        // While the entry is still a link this is the real file behind it; once replaced, it is
        // the damaged copy itself. Read what you need from here before calling replace().
        const std::string file = mirrored(path);
        return fs::is_symlink(file) ? fs::read_symlink(file).string() : file;
    }

    // Takes away the link and leaves the real file in place.
    void remove(const std::string& path) { fs::remove(mirrored(path)); }
    void replace(const std::string& path, const std::string& bytes) {
        const std::string file = mirrored(path);
        // This removes the link, so that the write below creates a new regular file in the mirror
        // instead of writing through the link into the real content.
        fs::remove(file);
        writeBytes(file, bytes);
    }
    // A new file among the content (the first content folder).
    void add(const std::string& path, const std::string& bytes) {
        fs::create_directories((fs::path(content_) / path).parent_path());
        writeBytes((fs::path(content_) / path).string(), bytes);
    }
    // Keeps the first `keep` bytes. The argument is read in full before replace() drops the link,
    // so the bytes come from the real file; a `keep` beyond the file's size leaves it whole.
    void cut(const std::string& path, std::size_t keep) { replace(path, readBytes(original(path)).substr(0, keep)); }
    // The name still exists afterwards but is a folder, so a lookup that tests for bare existence
    // would accept it and fail later, when reading.
    void folderInstead(const std::string& path) {
        const std::string file = mirrored(path);
        fs::remove(file);
        fs::create_directories(file);
    }
    // No read permission; it binds root too while a PermissionsHold lives.
    void unreadable(const std::string& path) {
        // The link is first turned into a copy: changing permissions follows links, and without
        // this step the real content file would lose its read permission.
        replace(path, readBytes(original(path)));
        fs::permissions(mirrored(path), fs::perms::none);
    }

    SimOptions options(int level = 1, int difficulty = 5) const {
        // Replaces the content roots completely, so a file missing from the mirror cannot be found
        // in the real folders instead. The mirrors stand in the order in which mirrored() searches
        // them, content before generated.
        SimOptions o = defaultOptions();
        o.contentRoots = {content_, generated_, sourceDir() + "/tests"};
        o.scene = "battle";
        o.sets = {{"Level2", level}, {"DoKho", difficulty}};
        return o;
    }

    // The two paths below are built from this one, and members are initialised in the order of
    // their declaration, so root_ must stay first.
    const std::string root_ = tempDir("damaged");
    const std::string content_ = root_ + "/content";
    const std::string generated_ = root_ + "/generated";
};

// The baseline for the tests below: undamaged, the mirror gives no warning at all, so the one
// warning they count comes from the damage and not from the links or the roots.
TEST_F(DamagedContent, TheMirroredContentPlaysWithoutAWarning) {
    auto g = startGame(options());
    g->runSteps(300);
    EXPECT_EQ(g->runtime().scene().name(), "battle");
    EXPECT_TRUE(warningsOf(g->runtime().log()).empty()) << joined(warningsOf(g->runtime().log()));
}

// One row of damage the game must survive. `path` serves twice: it names the mirrored file to
// damage, and it is the key under which the assets hold the placeholder.
struct SoftCase {
    const char* what;
    const char* path;
    std::function<void(DamagedContent&, const std::string&)> damage;
    const char* saying;  // words of the warning
};

// Art: a note sprite the charts use, and a pose drawn through an animation controller.
constexpr const char* kNoteArt = "art/battle/note_left.svg";
constexpr const char* kPoseArt = "art/characters/vs_idle.svg";
constexpr const char* kSound = "sounds/MissVoice.wav";

class DamagedDecoration : public DamagedContent {
public:
    // The table is built once, on the first call. Its lambdas capture nothing and take the fixture
    // as an argument, so the rows outlast any single test object. In the rows built with
    // wavHeader() the sample bytes match the size in the header, 4 for the 8-bit file and 8 for
    // the 44.1 kHz one, so the format alone is wrong.
    static const std::vector<SoftCase>& cases() {
        static const std::vector<SoftCase> table = {
            {"missing art", kNoteArt, [](auto& t, auto& p) { t.remove(p); }, "not found in the content folders"},
            {"missing art of an animation", kPoseArt, [](auto& t, auto& p) { t.remove(p); }, "not found"},
            {"a folder in place of the art", kNoteArt, [](auto& t, auto& p) { t.folderInstead(p); }, "not found"},
            {"a PNG named .svg", kNoteArt, [](auto& t, auto& p) { t.replace(p, kPng); }, "not an SVG file"},
            {"an empty .svg", kPoseArt, [](auto& t, auto& p) { t.replace(p, ""); }, "not an SVG file"},
            {"art cut short inside its <svg> element", kNoteArt, [](auto& t, auto& p) { t.cut(p, 40); },
             "no width/height or viewBox"},
            {"art whose size is no number", kNoteArt,
             [](auto& t, auto& p) { t.replace(p, "<svg width=\".\" height=\"..\" viewBox=\"0 0 . .\"></svg>\n"); },
             "no usable size"},
            {"art with garbage after a valid first line", kNoteArt,
             [](auto& t, auto& p) {
                 // Keeps the first line with its line break, hence the + 1: a break at index 90
                 // keeps 91 bytes. In a file without any break, npos + 1 wraps to 0 and nothing
                 // but the garbage is written.
                 const std::string art = readBytes(t.original(p));
                 t.replace(p, art.substr(0, art.find('\n') + 1) + "\x01\x7f##\xff garbage <<\n");
             },
             "not a well-formed SVG"},
            {"art cut short after its <svg> element", kPoseArt,
             [](auto& t, auto& p) { t.cut(p, readBytes(t.original(p)).size() / 2); }, "not a well-formed SVG"},
            {"art larger than any float", kNoteArt,
             [](auto& t, auto& p) {
                 // Sixty nines are close to 1e60, while a float ends near 3.4e38. The width is
                 // expected to be reported in the same words as a missing one.
                 t.replace(p, "<svg width=\"" + std::string(60, '9') + "\" height=\"1\"></svg>\n");
             },
             "no width/height or viewBox"},
            {"missing sound", kSound, [](auto& t, auto& p) { t.remove(p); }, "not found in the content folders"},
            {"a folder in place of the sound", kSound, [](auto& t, auto& p) { t.folderInstead(p); }, "not found"},
            {"text named .wav", kSound, [](auto& t, auto& p) { t.replace(p, "these are words, not samples\n"); },
             "not a WAV file"},
            {"an empty .wav", kSound, [](auto& t, auto& p) { t.replace(p, ""); }, "not a WAV file"},
            {"a WAV cut short", kSound, [](auto& t, auto& p) { t.cut(p, readBytes(t.original(p)).size() / 2); },
             "runs past the end"},
            {"a WAV header without samples", kSound, [](auto& t, auto& p) { t.cut(p, 44); }, "runs past the end"},
            {"an 8-bit WAV", kSound,
             [](auto& t, auto& p) { t.replace(p, wavHeader(8, 48000, 1, 4) + std::string(4, '\x80')); },
             "expected 16-bit samples"},
            {"a WAV at 44.1 kHz", kSound,
             [](auto& t, auto& p) { t.replace(p, wavHeader(16, 44100, 2, 8) + std::string(8, '\0')); },
             "expected 48000 Hz"},
        };
        return table;
    }
};

// Each row runs in a mirror of its own and must leave the battle running, log a single warning and
// register a placeholder under the damaged path. Checking the warning's file name as well as its
// words catches a right message about the wrong file.
TEST_F(DamagedDecoration, ArtAndSoundGiveAPlaceholderOrSilenceAndOneWarning) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.what);
        // Drops the damage of the row before and links everything anew, or the warnings would add
        // up from row to row. The test framework's own SetUp before the first row and TearDown
        // after the last complete the pairs.
        TearDown();
        SetUp();
        c.damage(*this, c.path);

        std::unique_ptr<HeadlessGame> g;
        ASSERT_NO_THROW(g = startGame(options())) << c.what;
        // Sound and animation art may first be needed while the battle runs, so the count is taken
        // after some steps and not straight after the start.
        g->runSteps(300);
        EXPECT_EQ(g->runtime().scene().name(), "battle");

        const auto warnings = warningsOf(g->runtime().log());
        // An ASSERT, because the lines below index warnings[0].
        ASSERT_EQ(warnings.size(), 1u) << joined(warnings);
        const std::string name = fs::path(c.path).filename().string();
        EXPECT_NE(warnings[0].find(name), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.saying), std::string::npos) << warnings[0];

        Assets& assets = g->runtime().assets();
        // The folder at the start of the path decides which table of assets to look in: sprites
        // for art, clips for the rest.
        if (std::string(c.path).rfind("art/", 0) == 0) {
            // Checked before at(), which throws on an absent key and would hide which row failed.
            ASSERT_EQ(assets.sprites().count(c.path), 1u);
            EXPECT_TRUE(assets.sprites().at(c.path)->placeholder);
            EXPECT_NE(warnings[0].find("placeholder"), std::string::npos) << warnings[0];
        } else {
            ASSERT_EQ(assets.clips().count(c.path), 1u);
            EXPECT_TRUE(assets.clips().at(c.path)->placeholder);
            // Silence here means a clip without samples, not a clip of zeros.
            EXPECT_EQ(assets.clips().at(c.path)->sampleCount(), 0u);
            EXPECT_NE(warnings[0].find("silent"), std::string::npos) << warnings[0];
        }
    }
}

// Runs apart from the table because the hold must live exactly as long as the game that tries to
// read the file.
TEST_F(DamagedDecoration, UnreadableArtAndSoundOnlyWarn) {
    for (const char* path : {kNoteArt, kSound}) {
        SCOPED_TRACE(path);
        TearDown();
        SetUp();
        unreadable(path);
        // Taken after the damage is in place and released at the end of each pass, after the game
        // is destroyed, so the next TearDown and SetUp run without it.
        PermissionsHold hold;
        ASSERT_TRUE(hold.ok());
        auto g = startGame(options());
        g->runSteps(100);
        const auto warnings = warningsOf(g->runtime().log());
        ASSERT_EQ(warnings.size(), 1u) << joined(warnings);
        EXPECT_NE(warnings[0].find(fs::path(path).filename().string()), std::string::npos) << warnings[0];
    }
}

// One row of damage that must stop the start. Unlike in SoftCase, `path` is searched for in full
// in the error message, together with `saying`.
struct HardCase {
    const char* what;
    const char* path;
    std::function<void(DamagedContent&, const std::string&)> damage;
    const char* saying;
};

constexpr const char* kScene = "scenes/battle.json";
constexpr const char* kChart = "charts/level1_player.json";
constexpr const char* kController = "anim/vs.json";

// A controller of one state playing one clip, the clip as given.
std::string oneClip(const std::string& clip, const std::string& parameters = "[]") {
    // The rest of the controller is complete, so the given clip or parameters are the one thing
    // that can be refused. The clip's key is "idle", which is why the expected places read
    // /clips/idle/...: oneClip with {"length": 0} must fail at /clips/idle/length.
    return R"({"parameters": )" + parameters + R"(, "clips": {"idle": )" + clip +
           R"(}, "states": [{"name": "idle", "clip": "idle"}]})";
}

// Scene objects nested `levels` deep, each the only child of the one before.
std::string nestedScene(int levels) {
    // Each level adds two layers of JSON, an object and its list of children, to the two outer
    // ones. 40 levels make 82 layers, under the parser's bound of 128, so the bound of 32 objects
    // is what refuses them; 10000 levels make 20002 and are refused for the JSON nesting itself.
    std::string s = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) s += R"({"name": "N", "children": [)";
    for (int i = 0; i < levels; ++i) s += "]}";
    return s + "]}";
}

// The counterpart of DamagedDecoration for files the game cannot replace by a placeholder: the
// rows are played through startError(), which hands back the message instead of a running game.
class DamagedData : public DamagedContent {
public:
    // Numbers too large come in two kinds. 1e400 exceeds a double (about 1.8e308), so the text
    // already fails as JSON; 1e39 is a valid double beyond a float (about 3.4e38), so it parses
    // and must be refused by the check of that value, which can then name its place.
    static const std::vector<HardCase>& cases() {
        static const std::vector<HardCase> table = {
            {"missing scene", kScene, [](auto& t, auto& p) { t.remove(p); }, "not found"},
            {"a folder in place of the scene", kScene, [](auto& t, auto& p) { t.folderInstead(p); }, "not found"},
            {"a scene cut short", kScene, [](auto& t, auto& p) { t.cut(p, readBytes(t.original(p)).size() / 2); },
             "not valid JSON"},
            {"an empty scene", kScene, [](auto& t, auto& p) { t.replace(p, ""); }, "not valid JSON"},
            {"a PNG named .json as the scene", kScene, [](auto& t, auto& p) { t.replace(p, kPng); }, "not valid JSON"},
            {"a scene with a number beyond a double", kScene,
             [](auto& t, auto& p) {
                 // The object is otherwise well formed, so the number alone makes the scene fail.
                 t.replace(p, "{ \"objects\": [ { \"name\": \"A\", \"position\": [1e400, 0] } ] }");
             },
             "not valid JSON"},
            {"missing chart", kChart, [](auto& t, auto& p) { t.remove(p); }, "not found"},
            {"a chart cut short", kChart, [](auto& t, auto& p) { t.cut(p, readBytes(t.original(p)).size() / 2); },
             "not valid JSON"},
            {"a chart that is a list", kChart, [](auto& t, auto& p) { t.replace(p, "[1, 2, 3]"); },
             "expected an object with a list \"notes\""},
            {"a chart with an unknown note tag", kChart,
             [](auto& t, auto& p) { t.replace(p, R"({"notes": [{"tag": "Arrow_Middle_2", "y": 10}]})"); },
             "unknown note tag"},
            {"a chart note at an infinite height", kChart,
             [](auto& t, auto& p) { t.replace(p, R"({"notes": [{"tag": "Arrow_Up_2", "y": 1e39}]})"); }, "finite"},
            {"missing controller", kController, [](auto& t, auto& p) { t.remove(p); }, "not found"},
            {"a controller cut short", kController, [](auto& t, auto& p) { t.cut(p, 100); }, "not valid JSON"},
            {"a controller whose state plays no clip", kController,
             [](auto& t, auto& p) { t.replace(p, R"({"states": [{"name": "idle", "clip": "nothing"}]})"); },
             "which is not defined"},
            {"a controller whose transition enters no state", kController,
             [](auto& t, auto& p) {
                 // The state and its clip "a" are both defined, leaving the transition's target as
                 // the one unresolved name.
                 t.replace(p, R"({"clips": {"a": {}}, "states": [{"name": "idle", "clip": "a"}],
                                  "transitions": [{"to": "gone", "when": []}]})");
             },
             "state \"gone\", which is not defined"},
            {"override controllers that are each other's base", "anim/opponent.json",
             [](auto& t, auto& p) { t.replace(p, R"({"base": "anim/dorrak_skin.json"})"); }, "lead back"},
            // Controllers: every value checked, with its place.
            {"a parameter of an unknown type", kController,
             [](auto& t, auto& p) { t.replace(p, oneClip("{}", R"([{"name": "P", "type": "float"}])")); },
             "at /parameters/0/type: unknown parameter type \"float\""},
            {"a parameter given twice", kController,
             [](auto& t, auto& p) { t.replace(p, oneClip("{}", R"([{"name": "P"}, {"name": "P", "type": "bool"}])")); },
             "at /parameters/1/name: the parameter \"P\" is given twice"},
            {"a clip of no length", kController, [](auto& t, auto& p) { t.replace(p, oneClip(R"({"length": 0})")); },
             "at /clips/idle/length: expected a number above 0 up to 3600, got 0"},
            {"a clip of negative length", kController,
             [](auto& t, auto& p) { t.replace(p, oneClip(R"({"length": -1})")); },
             "at /clips/idle/length: expected a number above 0"},
            {"no frames a second", kController, [](auto& t, auto& p) { t.replace(p, oneClip(R"({"fps": 0})")); },
             "at /clips/idle/fps: expected a number above 0 up to 1000"},
            {"frames a second far below zero", kController,
             [](auto& t, auto& p) { t.replace(p, oneClip(R"({"fps": -1e30})")); },
             "at /clips/idle/fps: expected a number"},
            {"an empty list of keys", kController, [](auto& t, auto& p) { t.replace(p, oneClip(R"({"keys": []})")); },
             "at /clips/idle/keys: an empty list of keys"},
            {"keys out of order", kController,
             [](auto& t, auto& p) { t.replace(p, oneClip(R"({"keys": [{"t": 0.5}, {"t": 0.2}]})")); },
             "at /clips/idle/keys/1/t: keys out of order"},
            {"a key beyond a float", kController,
             [](auto& t, auto& p) { t.replace(p, oneClip(R"({"keys": [{"t": 1e39}]})")); },
             "at /clips/idle/keys/0/t: expected a number from 0 to 3600"},
            {"a key after the clip's end", kController,
             [](auto& t, auto& p) { t.replace(p, oneClip(R"({"length": 0.5, "keys": [{"t": 0.75}]})")); },
             "at /clips/idle/keys/0/t: a key at 0.75 s, after the clip's end at 0.5 s"},
            {"an unknown key in a clip", kController,
             [](auto& t, auto& p) { t.replace(p, oneClip(R"({"speed": 2})")); }, "at /clips/idle/speed: unknown key"},
            {"a key given twice in a controller", kController,
             [](auto& t, auto& p) { t.replace(p, oneClip(R"({"length": 1, "length": 2})")); },
             "line 1: the key \"length\" appears twice in one object"},
            {"override controllers chained deeper than the bound", "anim/opponent.json",
             [](auto& t, auto& p) {
                 // Twenty files, each naming the next as its base: chain0 names chain1, and so on
                 // up to chain19, which names chain20.
                 for (int i = 0; i < 20; ++i)
                     t.add("anim/chain" + std::to_string(i) + ".json",
                           R"({"base": "anim/chain)" + std::to_string(i + 1) + R"(.json"})");
                 // The chain ends in a complete controller, so it neither breaks off nor runs in a
                 // circle: its length is the one thing wrong. The opponent's controller then has
                 // 21 bases below it, against a bound of 16.
                 t.add("anim/chain20.json", oneClip("{}"));
                 t.replace(p, R"({"base": "anim/chain0.json"})");
             },
             "base controllers chained deeper than 16 levels"},
            // Scenes: no key twice, no nesting past the bounds (the stack stays small).
            {"a key given twice in a scene", kScene,
             [](auto& t, auto& p) { t.replace(p, "{\"objects\": [],\n \"objects\": []}"); },
             "line 2: the key \"objects\" appears twice in one object"},
            {"objects nested deeper than the bound", kScene, [](auto& t, auto& p) { t.replace(p, nestedScene(40)); },
             "objects nested deeper than 32 levels"},
            {"ten thousand nested objects", kScene, [](auto& t, auto& p) { t.replace(p, nestedScene(10000)); },
             "lists and objects nested deeper than 128 levels"},
            {"a key given twice in a chart", kChart,
             [](auto& t, auto& p) { t.replace(p, R"({"notes": [{"tag": "Arrow_Up_2", "y": 1, "y": 2}]})"); },
             "the key \"y\" appears twice in one object"},
        };
        return table;
    }

    // Starts the battle; returns the error that stopped it, or nothing.
    std::optional<std::string> startError(const SimOptions& o, std::vector<std::string>& warnings) {
        // Built here directly, not through startGame(), so that the game object outlives a failed
        // start and its log can still be read.
        HeadlessGame g(gameRegistry(), o);
        std::optional<std::string> error;
        try {
            g.start();
        } catch (const SceneError& e) {
            // The message is copied into a string because the exception ends with its handler. An
            // exception of another type is not caught and fails the test, so a start may stop with
            // these two kinds alone.
            error = e.what();
        } catch (const ContentError& e) {
            error = e.what();
        }
        // Filled on both paths, after a failed start as well as a good one, and before the game
        // and its log are destroyed.
        warnings = warningsOf(g.runtime().log());
        return error;
    }
};

// Each row must give one error that holds both the content path and the expected words, with no
// warning beside it: a file that was first warned about and then refused would be reported twice.
TEST_F(DamagedData, ScenesChartsAndControllersStopTheGameAtStartNamingTheFile) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.damage(*this, c.path);
        std::vector<std::string> warnings;
        const auto error = startError(options(), warnings);
        ASSERT_TRUE(error.has_value()) << "the battle started with " << c.path << " damaged";
        EXPECT_NE(error->find(c.path), std::string::npos) << *error;
        EXPECT_NE(error->find(c.saying), std::string::npos) << *error;
        EXPECT_TRUE(warnings.empty()) << joined(warnings);
    }
}

// A file that exists but cannot be opened must stop the start just like a missing one. The message
// is checked for the path, and its wording is left open.
TEST_F(DamagedData, UnreadableSceneAndChartStopTheGame) {
    for (const char* path : {kScene, kChart}) {
        SCOPED_TRACE(path);
        TearDown();
        SetUp();
        unreadable(path);
        PermissionsHold hold;
        ASSERT_TRUE(hold.ok());
        std::vector<std::string> warnings;
        const auto error = startError(options(), warnings);
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(path), std::string::npos) << *error;
    }
}

// A scene naming files by absolute paths: they are not content (a FIFO or a
// device there would block the game at start), whatever they hold.
TEST_F(DamagedContent, PathsOutsideTheContentFoldersAreNotContent) {
    // The three paths lead to real, valid files, which the assertion below confirms. What is
    // refused is therefore the way they are named, not a missing or broken file.
    const std::string svg = fs::absolute(contentDir() + "/" + kNoteArt).string();
    // SetUp links to absolute targets, so the link's target can be used as an absolute path as it
    // stands.
    const std::string wav = original(kSound);
    const std::string anim = fs::absolute(contentDir() + "/" + kController).string();
    ASSERT_TRUE(fs::path(svg).is_absolute() && fs::exists(svg) && fs::exists(wav) && fs::exists(anim));
    // Writes a scene with a single object "A" under a canvas, holding the given parts, and returns
    // options that start it. The file lies beside the mirror folders, and each call overwrites the
    // one before, so a game must have started before the next call.
    auto sceneWith = [&](const std::string& parts) {
        const std::string file = root_ + "/absolute.json";
        writeBytes(file, R"({ "objects": [ { "name": "Canvas", "parts": { "Canvas": {} }, "children": [
                               { "name": "A", "parts": { )" +
                             parts + R"( } } ] } ] })");
        SimOptions o = options();
        o.scene = file;
        return o;
    };

    // Art and sound stay decoration even when named this way: the scene starts, with one warning
    // for each of the two.
    auto g =
        startGame(sceneWith(R"("Image": { "sprite": ")" + svg + R"(" }, "AudioSource": { "clip": ")" + wav + R"(" })"));
    g->runSteps(10);
    const auto warnings = warningsOf(g->runtime().log());
    EXPECT_EQ(warnings.size(), 2u) << joined(warnings);
    // The placeholders are held under the path exactly as the scene wrote it, hence the lookup by
    // the absolute path.
    EXPECT_TRUE(g->runtime().assets().sprites().at(svg)->placeholder);
    EXPECT_TRUE(g->runtime().assets().clips().at(wav)->placeholder);

    // A controller and a chart are data, so each alone must stop the start. The error has to name
    // the scene file, which is where the path is written.
    for (const std::string& parts : {R"("Animator": { "controller": ")" + anim + R"(" })",
                                     R"("Chart": { "file": ")" + original(kChart) + R"(" })"}) {
        HeadlessGame stopped(gameRegistry(), sceneWith(parts));
        try {
            stopped.start();
            ADD_FAILURE() << "started with " << parts;
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find("absolute.json"), std::string::npos) << e.what();
        }
    }
}

// ---- The settings a player edited by hand ------------------------------------

// The battle's difficulty after its set-up: a stored "DoKho" passes, except that
// the conductor's creation level 1 allows only 5 and 6, any other creation level
// corrects only 0, and an absent key gives 5.
int correctedDifficulty(std::optional<int> stored, int creationLevel) {
    // The order matters: the absent key is settled before the value is read. At creation level 1 a
    // stored 9, 0 or -3 becomes 5 and 6 stays; at any other, 9 and -3 stay as they are and 0
    // becomes 5.
    if (!stored) return 5;
    if (creationLevel == 1 && *stored != 5 && *stored != 6) return 5;
    if (creationLevel != 1 && *stored == 0) return 5;
    return *stored;
}

// Whether a value is written as 6 or 6.0f matters in `sets`, since the store keeps the type.
// `difficulty` is what reading the key as an integer gives: 0 for a stored float, and nothing when
// the key is absent.
struct StoreCase {
    const char* what;
    std::vector<std::pair<std::string, SettingsStore::Value>> sets;
    int level;                      // the level the battle sets up
    std::optional<int> difficulty;  // "DoKho" as an integer, when stored as one
    std::size_t refused = 0;        // values the store refuses as not finite (one warning each)
};

// Starts a battle from each set of stored values and compares the level and the difficulty it
// settles on with the table. Finite volumes out of range, such as 7.5 or -1, must pass without a
// warning; the infinite one and the NaN account for the rows with one refused value.
TEST(HandEditedSettings, OutOfRangeDifficultyAndLevelStartABattle) {
    const std::vector<StoreCase> table = {
        {"difficulty 9", {{"DoKho", 9}, {"Level2", 2}}, 2, 9},
        {"difficulty -3", {{"DoKho", -3}, {"Level2", 2}}, 2, -3},
        {"difficulty 0", {{"DoKho", 0}, {"Level2", 1}}, 1, 0},
        {"difficulty at the int limits", {{"DoKho", INT32_MIN}, {"Level2", 3}}, 3, INT32_MIN},
        {"difficulty 9 and level 7", {{"DoKho", 9}, {"Level2", 7}}, 7, 9},
        {"level 4, as after level 3", {{"DoKho", 5}, {"Level2", 4}}, 4, 5},
        {"level 0", {{"DoKho", 5}, {"Level2", 0}}, 0, 5},
        {"level -1", {{"DoKho", 6}, {"Level2", -1}}, -1, 6},
        {"level at the int limit", {{"DoKho", 3}, {"Level2", INT32_MAX}}, INT32_MAX, 3},
        // A key of the other type is present but reads as 0.
        {"difficulty stored as a float", {{"DoKho", 6.0f}, {"Level2", 2}}, 2, 0},
        {"level stored as a float", {{"DoKho", 4}, {"Level2", 2.0f}}, 0, 4},
        {"no keys", {}, 1, std::nullopt},
        {"volumes and layout out of range",
         {{"DoKho", 5},
          {"Level2", 2},
          {"AmLuongNhac", 7.5f},
          {"AmLuongHieuUng", -1.0f},
          {"AmLuongGiong", std::numeric_limits<float>::infinity()},
          {"CaiDatDangPhim", 9}},
         2,
         5,
         1},
        {"volumes that are not numbers",
         {{"Level2", 3}, {"AmLuongNhac", std::numeric_limits<float>::quiet_NaN()}},
         3,
         std::nullopt,
         1},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        SimOptions o = defaultOptions();
        o.scene = "battle";
        o.sets = c.sets;
        std::unique_ptr<HeadlessGame> g;
        ASSERT_NO_THROW(g = startGame(o));
        auto& light = component<game::ControlLight>(*g, "Light");
        // Must be read before the steps below, because the set-up then replaces it with the stored
        // level, and correctedDifficulty() depends on the value from before.
        const int creationLevel = light.match.Level;  // created, not yet set up
        g->runSteps(600);

        EXPECT_EQ(light.match.Level, c.level);
        const int expected = correctedDifficulty(c.difficulty, creationLevel);
        EXPECT_EQ(component<game::ChinhDoKho>(*g, "Menu_2").DoHard, expected);
        EXPECT_EQ(g->runtime().store().getInt("DoKho"), expected);  // the panel stores what it holds
        EXPECT_EQ(g->runtime().scene().name(), "battle");
        // The only warnings: a value that is not finite never enters the store.
        const auto warnings = warningsOf(g->runtime().log());
        // An exact count, so a value that was refused silently fails the row just as an extra
        // warning would.
        EXPECT_EQ(warnings.size(), c.refused) << joined(warnings);
        for (const auto& w : warnings) EXPECT_NE(w.find("not a finite number"), std::string::npos) << w;
    }
}

// Gives up a battle on level 7 with results of level 1 already stored, then checks three groups of
// keys: those of the song just ended, those of level 1, which must keep their values, and those of
// other levels, which must not appear.
TEST(HandEditedSettings, GivingUpALevelOutsideOneToThreeRecordsOnlyTheSongKeys) {
    SimOptions o = defaultOptions();
    o.scene = "battle";
    o.sets = {{"DoKho", 3}, {"Level2", 7}, {"SoSaoLv1", 2}, {"DiemPlayerLv1", 850.0f}};
    auto g = startGame(o);
    g->runSteps(1500);  // no song on level 7: the battle just stands
    ASSERT_EQ(g->runtime().scene().name(), "battle");
    // Ends the battle as given up; the scene changes some steps later, so the results are awaited
    // before the store is read.
    component<game::ControlLight>(*g, "Light").ThuaTran();
    ASSERT_TRUE(g->runUntilScene("results", 200));

    SettingsStore& s = g->runtime().store();
    // The stored level moves on by one even here, from 7 to 8, while the difficulty stays at the 3
    // it was given.
    EXPECT_EQ(s.getInt("Level2"), 8);
    EXPECT_EQ(s.getInt("DoKho"), 3);
    // What is recorded for a battle in which no song ran.
    EXPECT_EQ(s.getInt("SoDiem"), 500);
    EXPECT_EQ(s.getInt("SoMiss"), 0);
    EXPECT_EQ(s.getInt("SoCXac"), 100);
    EXPECT_TRUE(s.hasKey("SoSaoLV"));
    // No level's own keys: the other levels keep theirs, and there is no "Lv7".
    EXPECT_EQ(s.getInt("SoSaoLv1"), 2);
    // Equal to the value set before the start, so giving up level 7 did not write over level 1.
    EXPECT_EQ(s.getFloat("DiemPlayerLv1"), 850.0f);
    // Asks whether the key exists rather than for its value, so that a stored 0 would be noticed
    // too.
    for (const char* k : {"DiemEnemyLv7", "DiemPlayerLv7", "SoSaoLv7", "SoSaoLv2", "SoSaoLv3", "DiemPlayerLv2"})
        EXPECT_FALSE(s.hasKey(k)) << k;
    g->runSteps(300);  // the results screen shows "level 7" without trouble
    EXPECT_EQ(g->runtime().scene().name(), "results");
    EXPECT_TRUE(warningsOf(g->runtime().log()).empty()) << joined(warningsOf(g->runtime().log()));
}

}  // namespace
}  // namespace quorest::test
