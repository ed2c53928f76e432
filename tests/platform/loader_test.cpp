// The scene loader refuses bad files with a message naming the file, the place and the fault.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "platform/runtime/runtime.h"
#include "platform/view/parts.h"
#include "platform/loader/scene_loader.h"
#include "tests/platform/recorder.h"
#include "tests/support/paths.h"

using namespace quorest;
using namespace quorest::test;

namespace {
// Writes the body to bad.json in a temporary folder, starts it as a scene and returns the text of
// the SceneError that stopped it. An empty string means the scene loaded. An exception of another
// type is not caught here and fails the calling test.
std::string loadError(const std::string& body) {
    const std::string dir = tempDir("loader");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loader opens the file.
    std::ofstream(dir + "/bad.json") << body;
    auto o = platformOptions();
    o.contentRoots.insert(o.contentRoots.begin(), dir);
    try {
        startFixture(dir + "/bad.json", o);
    } catch (const SceneError& e) {
        // The message is copied into the returned string, so it outlives the exception.
        return e.what();
    }
    return "";
}
}  // namespace

TEST(Loader, BadFilesAreNamedWithPlaceAndFault) {
    struct Case {
        const char* body;
        // A fragment to be found anywhere in the message, not the whole message, so the wording
        // around it may change. Where it starts with a slash it pins the place in the file as well
        // as the fault.
        const char* expect;
    } cases[] = {
        {"{ \"objects\": [ { \"name\": \"A\" } ", "line 1"},
        {"{ \"objects\": [ { \"name\": \"A\",\n \"position\": [1, \"x\"] } ] }",
         "/objects/0/position/1: expected a number"},
        {"{ \"objects\": [ { \"name\": \"A\", \"behaviours\": { \"Nope\": {} } } ] }", "unknown component \"Nope\""},
        {"{ \"objects\": [ { \"name\": \"A\", \"behaviours\": { \"Recorder\": { \"valu\": 1 } } } ] }",
         "/objects/0/behaviours/Recorder/valu: component Recorder has no scene-settable field \"valu\""},
        {"{ \"objects\": [ { \"name\": \"A\", \"behaviours\": { \"Recorder\": { \"value\": \"one\" } } } ] }",
         "expected an integer"},
        {"{ \"objects\": [ { \"name\": \"A\", \"parts\": { \"Imag\": {} } } ] }", "unknown part \"Imag\""},
        {"{ \"objects\": [ { \"name\": \"A\", \"parts\": { \"Image\": { \"colour\": [1,1,1] } } } ] }",
         "unknown field \"colour\""},
        {"{ \"objects\": [ { \"nam\": \"A\" } ] }", "unknown object field \"nam\""},
        {"{ \"objects\": [ { \"name\": \"A\", \"parts\": { \"Animator\": { \"controller\": \"anim/none.json\" } } } ] "
         "}",
         "not found"},
        {"{ \"objects\": [ { \"name\": \"A\", \"parts\": { \"Chart\": { \"file\": \"charts/none.json\" } } } ] }",
         "chart \"charts/none.json\" not found"},
        {"{ \"objects\": [ { \"name\": \"S\", \"behaviours\": { \"Seeker\": { \"target\": \"Partner\" } } } ] }",
         "component Seeker on \"S\" looks up \"Partner\", which the scene lacks"},
        {"[1, 2]", "expected an object"},
        // Each value at the edge of its bounds, and names the file may not use.
        {"{ \"objects\": [ { \"name\": \"A\", \"parts\": { \"SpriteRenderer\": { \"order\": 2147483648 } } } ] }",
         "/order: expected an order from -2147483648 to 2147483647"},
        {"{ \"objects\": [ { \"name\": \"A\", \"position\": [1] } ] }", "/position: expected [x, y] or [x, y, z]"},
        {"{ \"objects\": [ { \"name\": \"A\", \"position\": [1e39, 0] } ] }", "/position/0: the number is too large"},
        {"{ \"objects\": [ { \"name\": \"A\", \"size\": [1, 2, 3] } ] }", "/size: expected [width, height]"},
        {"{ \"objects\": [ { \"name\": \"A\", \"parts\": { \"Image\": { \"color\": [1, 1, 1, 1, 1] } } } ] }",
         "/color: expected [r, g, b] or [r, g, b, a]"},
        {"{ \"objects\": [ { \"name\": \"A\", \"parts\": { \"Label\": { \"outline\": [256, 0, 0, 255] } } } ] }",
         "/outline: channels must be whole numbers 0..255"},
        {"{ \"objects\": [ { \"name\": \"A\", \"behaviours\": { \"Recorder\": { \"fixedSteps\": 3 } } } ] }",
         "component Recorder has no scene-settable field \"fixedSteps\""},
        {"{ \"objects\": [], \"extra\": 1 }", "/extra: unknown scene field \"extra\""},
    };
    // A body that loads by mistake gives an empty error, in which neither fragment is found, so it
    // fails its case too. The checks do not stop the loop: one bad case leaves the others to be
    // tried.
    for (auto& c : cases) {
        const std::string err = loadError(c.body);
        EXPECT_NE(err.find("bad.json"), std::string::npos) << err;
        EXPECT_NE(err.find(c.expect), std::string::npos) << "body: " << c.body << "\nerror: " << err;
    }
}

// The accepting side of the order check above: both ends of an int load, while 2147483648, one
// past the upper end, is refused.
TEST(Loader, DrawingOrdersTakeAnIntsWholeRange) {
    const std::string dir = tempDir("loader");
    std::ofstream(dir + "/orders.json") << R"({ "objects": [
        { "name": "Top", "parts": { "SpriteRenderer": { "order": 2147483647 } } },
        { "name": "Bottom", "parts": { "SpriteRenderer": { "order": -2147483648 } } },
        { "name": "Cut", "parts": { "SpriteRenderer": { "order": -2.75 } } } ] })";
    auto o = platformOptions();
    o.contentRoots.insert(o.contentRoots.begin(), dir);
    auto g = startFixture(dir + "/orders.json", o);
    // The result is used without a null check, so a name passed here must be one of the objects
    // written above, with a SpriteRenderer.
    const auto order = [&](const char* name) { return g->runtime().scene().find(name)->part<SpriteRenderer>()->order; };
    EXPECT_EQ(order("Top"), std::numeric_limits<int>::max());
    EXPECT_EQ(order("Bottom"), std::numeric_limits<int>::min());
    // A fraction is cut towards zero: -2.75 becomes -2, where rounding or flooring would give -3.
    EXPECT_EQ(order("Cut"), -2);
}

// Objects nest 32 deep, and no deeper.
TEST(Loader, ObjectsNestAtMostThirtyTwoDeep) {
    // Builds the text from the inside out: the innermost object comes first, then each pass wraps
    // it in a parent. For 2 levels, L2 is made and then put in the children of L1; for 1 level the
    // loop does not run. The outermost object counts as level 1.
    const auto nested = [](int levels) {
        std::string s = "{ \"name\": \"L" + std::to_string(levels) + "\" }";
        for (int i = levels - 1; i >= 1; --i)
            s = "{ \"name\": \"L" + std::to_string(i) + "\", \"children\": [" + s + "] }";
        return "{ \"objects\": [" + s + "] }";
    };
    // The two depths sit on either side of the limit, so moving it by one in either direction
    // fails one of these checks.
    EXPECT_EQ(loadError(nested(32)), "");
    EXPECT_NE(loadError(nested(33)).find("objects nested deeper than 32 levels"), std::string::npos);
}

// A missing picture or sound leaves the scene playable, unlike a missing chart or animation
// controller, which the table of bad files expects to be refused.
TEST(Loader, MissingArtAndSoundOnlyWarn) {
    const std::string dir = tempDir("loader");
    std::ofstream(dir + "/soft.json")
        << R"({ "objects": [ { "name": "A", "parts": { "Image": { "sprite": "art/none.svg" },
                                                       "AudioSource": { "clip": "sounds/none.wav" } } } ] })";
    auto o = platformOptions();
    o.contentRoots.insert(o.contentRoots.begin(), dir);
    auto g = startFixture(dir + "/soft.json", o);
    int warnings = 0;
    // Searching backwards from position 0 can match only at the start of the line, so a line that
    // merely mentions a warning further in is not counted.
    for (auto& l : g->runtime().log().lines()) warnings += l.rfind("warning: ", 0) == 0;
    // One warning for each missing file. The count is exact, so another warning logged by this
    // scene would fail the test.
    EXPECT_EQ(warnings, 2);
    auto* img = g->runtime().scene().find("A")->part<Image>();
    // This one must stop the test, because the next line reads through the pointer.
    ASSERT_NE(img->sprite, nullptr);
    EXPECT_TRUE(img->sprite->placeholder);
}

TEST(Loader, ContentPathsCannotLeaveTheContentFolders) {
    Log log;
    log.echo = false;
    Assets a({sourceDir() + "/tests/fixtures/platform"}, log);
    EXPECT_TRUE(a.resolve("one.json").has_value());
    // With the parent step followed, this path leads back to the very file found above, so the
    // refusal is due to the way out of the folder and not to a missing file.
    EXPECT_FALSE(a.resolve("../platform/one.json").has_value());
}

TEST(Loader, ARunTimeLookupOfAMissingObjectStopsWithTheSceneAndName) {
    // Loading is outside the try block and has to succeed: this lookup is found wanting only when
    // the frame runs, unlike the Seeker case in the table, which is refused at load.
    auto g = startFixture("seeker_missing.json");
    try {
        g->frame();
        FAIL() << "expected a stop";
    } catch (const SceneDataFault& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("seeker_missing.json"), std::string::npos) << m;
        // The search minds upper and lower case, so the file name checked above cannot satisfy it;
        // the component itself must be named.
        EXPECT_NE(m.find("Seeker"), std::string::npos) << m;
        EXPECT_NE(m.find("\"Nobody\""), std::string::npos) << m;
    }
}
