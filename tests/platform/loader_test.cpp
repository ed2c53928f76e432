// The scene loader refuses bad files with a message naming the file, the place and the fault.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/runtime/runtime.h"
#include "platform/view/parts.h"
#include "platform/loader/scene_loader.h"
#include "tests/platform/recorder.h"
#include "tests/support/paths.h"

using namespace quorest;
using namespace quorest::test;

namespace {
std::string loadError(const std::string& body) {
    const std::string dir = tempDir("loader");
    std::ofstream(dir + "/bad.json") << body;
    auto o = platformOptions();
    o.contentRoots.insert(o.contentRoots.begin(), dir);
    try {
        startFixture(dir + "/bad.json", o);
    } catch (const SceneError& e) {
        return e.what();
    }
    return "";
}
}  // namespace

TEST(Loader, BadFilesAreNamedWithPlaceAndFault) {
    struct Case {
        const char* body;
        const char* expect;
    } cases[] = {
        {"{ \"objects\": [ { \"name\": \"A\" } ", "line 1"},
        {"{ \"objects\": [ { \"name\": \"A\",\n \"position\": [1, \"x\"] } ] }", "/objects/0/position/1: expected a number"},
        {"{ \"objects\": [ { \"name\": \"A\", \"behaviours\": { \"Nope\": {} } } ] }", "unknown component \"Nope\""},
        {"{ \"objects\": [ { \"name\": \"A\", \"behaviours\": { \"Recorder\": { \"valu\": 1 } } } ] }",
         "/objects/0/behaviours/Recorder/valu: component Recorder has no scene-settable field \"valu\""},
        {"{ \"objects\": [ { \"name\": \"A\", \"behaviours\": { \"Recorder\": { \"value\": \"one\" } } } ] }",
         "expected an integer"},
        {"{ \"objects\": [ { \"name\": \"A\", \"parts\": { \"Imag\": {} } } ] }", "unknown part \"Imag\""},
        {"{ \"objects\": [ { \"name\": \"A\", \"parts\": { \"Image\": { \"colour\": [1,1,1] } } } ] }",
         "unknown field \"colour\""},
        {"{ \"objects\": [ { \"nam\": \"A\" } ] }", "unknown object field \"nam\""},
        {"{ \"objects\": [ { \"name\": \"A\", \"parts\": { \"Animator\": { \"controller\": \"anim/none.json\" } } } ] }",
         "not found"},
        {"{ \"objects\": [ { \"name\": \"A\", \"parts\": { \"Chart\": { \"file\": \"charts/none.json\" } } } ] }",
         "chart \"charts/none.json\" not found"},
        {"{ \"objects\": [ { \"name\": \"S\", \"behaviours\": { \"Seeker\": { \"target\": \"Partner\" } } } ] }",
         "component Seeker on \"S\" looks up \"Partner\", which the scene lacks"},
        {"[1, 2]", "expected an object"},
    };
    for (auto& c : cases) {
        const std::string err = loadError(c.body);
        EXPECT_NE(err.find("bad.json"), std::string::npos) << err;
        EXPECT_NE(err.find(c.expect), std::string::npos) << "body: " << c.body << "\nerror: " << err;
    }
}

TEST(Loader, MissingArtAndSoundOnlyWarn) {
    const std::string dir = tempDir("loader");
    std::ofstream(dir + "/soft.json")
        << R"({ "objects": [ { "name": "A", "parts": { "Image": { "sprite": "art/none.svg" },
                                                       "AudioSource": { "clip": "sounds/none.wav" } } } ] })";
    auto o = platformOptions();
    o.contentRoots.insert(o.contentRoots.begin(), dir);
    auto g = startFixture(dir + "/soft.json", o);
    int warnings = 0;
    for (auto& l : g->runtime().log().lines()) warnings += l.rfind("warning: ", 0) == 0;
    EXPECT_EQ(warnings, 2);
    auto* img = g->runtime().scene().find("A")->part<Image>();
    ASSERT_NE(img->sprite, nullptr);
    EXPECT_TRUE(img->sprite->placeholder);
}

TEST(Loader, ContentPathsCannotLeaveTheContentFolders) {
    Log log;
    log.echo = false;
    Assets a({sourceDir() + "/tests/fixtures/platform"}, log);
    EXPECT_TRUE(a.resolve("one.json").has_value());
    EXPECT_FALSE(a.resolve("../platform/one.json").has_value());
}

TEST(Loader, ARunTimeLookupOfAMissingObjectStopsWithTheSceneAndName) {
    auto g = startFixture("seeker_missing.json");
    try {
        g->frame();
        FAIL() << "expected a stop";
    } catch (const SceneDataFault& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("seeker_missing.json"), std::string::npos) << m;
        EXPECT_NE(m.find("Seeker"), std::string::npos) << m;
        EXPECT_NE(m.find("\"Nobody\""), std::string::npos) << m;
    }
}
