// The host every frontend shares, run on the null frontend: how a run starts
// (the store seeded from `--set`, the first scene), presses around an ad card,
// and a headless recording that replays to the same end.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "backends/common/input_record.h"
#include "backends/headless/headless_game.h"
#include "platform/loader/scene_loader.h"
#include "tests/support/paths.h"
#include "tests/support/probe.h"

namespace quorest::common {
namespace {

const ComponentRegistry& registry() { return test::probeRegistry(); }

headless::SimOptions fixture() {
    headless::SimOptions o;
    o.contentRoots = {test::sourceDir() + "/tests/e2e/fixtures", test::contentDir()};
    o.quiet = true;
    return o;
}

std::string readText(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct FirstScene {
    const char* scene;
    const char* build;
    const char* active;  // nullptr: the start fails
    int index;           // in the build list; -1: not in it
};

TEST(HostStart, TheFirstSceneIsTheBuildsOrTheOneAsked) {
    const FirstScene cases[] = {
        {"", "build.json", "window", 0},
        {"music", "build.json", "music", 1},              // by name, with the build's index
        {"scenes/music.json", "none.json", "music", -1},  // a file, no build list
        {"", "none.json", nullptr, 0},                    // nothing to start
    };
    for (const FirstScene& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " / " + c.build);
        headless::SimOptions o = fixture();
        o.scene = c.scene;
        o.buildFile = c.build;
        headless::HeadlessGame g(registry(), o);
        if (!c.active) {
            try {
                g.start();
                ADD_FAILURE() << "started";
            } catch (const SceneError& e) {
                EXPECT_NE(std::string(e.what()).find("none.json: build list not found"), std::string::npos) << e.what();
            }
            continue;
        }
        g.start();
        EXPECT_EQ(g.runtime().scene().name(), c.active);
        EXPECT_EQ(g.runtime().scenes().activeIndex(), c.index);
        EXPECT_EQ(g.scenesVisited(), std::vector<std::string>{c.active});
    }
}

TEST(HostStart, SetKeysAreSavedBeforeTheFirstSceneAndRecorded) {
    const std::string dir = test::tempDir("host");
    headless::SimOptions o = fixture();
    o.scene = "window";
    o.storePath = dir + "/settings";
    o.record = dir + "/run.jsonl";
    o.sets = {{"Level2", std::int32_t{3}}, {"AmLuongNhac", 0.25f}};
    headless::HeadlessGame g(registry(), o);
    // On disk before any scene runs, so a run that fails at once still has them.
    const std::string saved = readText(o.storePath);
    EXPECT_NE(saved.find("int Level2 3"), std::string::npos) << saved;
    EXPECT_NE(saved.find("float AmLuongNhac"), std::string::npos) << saved;
    g.start();
    g.runFrames(3);
    g.host().finish();
    const record::Recording r = record::read(o.record);
    EXPECT_EQ(r.header.store.size(), 2u);
    EXPECT_EQ(r.header.seed, 1u);  // the null frontend's seed when none is given
    EXPECT_EQ(r.frames.size(), 3u);

    // No keys: the store is not even written.
    headless::SimOptions plain = fixture();
    plain.scene = "window";
    plain.storePath = dir + "/untouched";
    headless::HeadlessGame(registry(), plain).start();
    EXPECT_FALSE(std::ifstream(plain.storePath).good());
}

// A screen that changes size mid-run is written into the recording at the
// frame it took effect, and a replay takes the recorded size there.
TEST(HostStart, AResizeIsRecordedAndReplayed) {
    const std::string dir = test::tempDir("host");
    headless::SimOptions o = fixture();
    o.scene = "window";
    o.record = dir + "/run.jsonl";
    headless::HeadlessGame g(registry(), o);
    g.start();
    g.runFrames(2);
    g.frontend().resize(1000, 700);
    g.runFrames(3);
    g.host().finish();
    const record::Recording r = record::read(o.record);
    ASSERT_EQ(r.frames.size(), 5u);
    for (std::size_t i = 0; i < r.frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.frames[i].width, i == 2 ? 1000 : 0);
        EXPECT_EQ(r.frames[i].height, i == 2 ? 700 : 0);
    }

    headless::SimOptions base = fixture();
    headless::HeadlessGame replay(registry(), base, r);
    replay.start();
    replay.runFrames(2);
    const int before = replay.runtime().screen().windowWidth();
    EXPECT_NE(before, 1000);
    replay.runFrames(1);
    EXPECT_EQ(replay.runtime().screen().windowWidth(), 1000);
    EXPECT_EQ(replay.runtime().screen().windowHeight(), 700);
}

test::Probe& probe(headless::HeadlessGame& g, const std::string& name) {
    return *g.runtime().scene().findAny(name)->behaviour<test::Probe>();
}

bool covered(Runtime& rt) {
    std::vector<DrawItem> list;
    rt.drawList(list);
    for (auto& d : list)
        if (d.overlay == DrawItem::Overlay::Cover) return true;
    return false;
}

TEST(HostOverlay, ACardTakesPressesAndItsCloseControlClosesIt) {
    const std::string dir = test::tempDir("host");
    headless::SimOptions o = fixture();
    o.scene = "window";
    o.record = dir + "/card.jsonl";
    headless::HeadlessGame g(registry(), o);
    g.start();
    Runtime& rt = g.runtime();
    rt.ads().initialise("1234567", true);
    g.runSeconds(0.6);  // the placements load
    rt.ads().show("Interstitial_Android");
    g.frame();
    ASSERT_TRUE(covered(rt));
    // Under the card nothing of the game is hit, by finger, mouse or key.
    EXPECT_EQ(rt.hitTest(*g.screenPointOf("Button")), nullptr);
    g.tap("Button");
    g.click("Button");
    g.keyDown("KeyTarget");
    g.runFrames(2);
    g.keyUp("KeyTarget");
    g.frame();
    EXPECT_EQ(probe(g, "Button").downs, 0);
    EXPECT_EQ(probe(g, "KeyTarget").downs, 0);
    // A finger that went down on the card and moves onto the game stays the card's.
    g.fingerDown(2, "KeyTarget");
    g.frame();
    // The close control closes it; the game gets presses again.
    g.tap(headless::HeadlessGame::kAdClose);
    g.runFrames(2);
    EXPECT_FALSE(covered(rt));
    g.fingerMove(2, "Button");
    g.fingerUp(2);
    g.frame();
    EXPECT_EQ(probe(g, "Button").downs, 0);
    EXPECT_EQ(probe(g, "Button").ups, 0);
    g.tap("Button");
    g.runFrames(2);
    EXPECT_EQ(probe(g, "Button").clicks, 1);
    g.host().finish();

    // The recording holds the game's input as routed, and the close.
    const record::Recording r = record::read(o.record);
    int closes = 0;
    for (auto& f : r.frames) closes += f.adClose ? 1 : 0;
    EXPECT_EQ(closes, 1);
    headless::SimOptions base = fixture();
    const auto report = headless::replayRecording(registry(), base, r);
    EXPECT_EQ(report["replay"]["matches"], true) << report["replay"].dump(2);
    EXPECT_EQ(report["store"]["Button.clicks"]["value"], 1);
}

}  // namespace
}  // namespace quorest::common
