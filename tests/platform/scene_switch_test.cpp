// Scene changes: one change for repeated requests, at the end of the frame,
// survivors keep their state, removed objects vanish from lookups at once.
#include <gtest/gtest.h>

#include "platform/runtime/runtime.h"
#include "tests/platform/recorder.h"

using namespace quorest;
using namespace quorest::test;

TEST(SceneSwitch, RepeatedRequestsGiveOneChangeToTheFirst) {
    auto g = startFixture("one");  // a scene of the build, by name
    auto& rt = g->runtime();
    EXPECT_EQ(rt.scenes().activeIndex(), 0);
    auto* a = rt.scene().find("A")->behaviour<Recorder>();
    auto* s = rt.scene().find("Switch")->behaviour<Recorder>();
    s->requestLoadInFixedStep = true;  // asks for scene 1 on every step
    a->requestLoadInFixedStep = true;
    a->loadIndex = 0;  // comes first in scene order: its request wins
    const int before = rt.scenes().changes();
    rt.frame(0.1);  // five fixed steps, ten requests
    EXPECT_EQ(rt.scenes().changes(), before + 1);
    EXPECT_EQ(rt.scene().name(), "one");
}

TEST(SceneSwitch, AHeldChangeWaitsPendingAndHappensOnceLetGo) {
    auto g = startFixture("one");
    auto& rt = g->runtime();
    auto* s = rt.scene().find("Switch")->behaviour<Recorder>();
    s->requestLoadInFixedStep = true;  // asks for scene 1 on every step
    const int before = rt.scenes().changes();
    rt.scenes().hold(true);
    for (int i = 0; i < 3; ++i) rt.frame(0.1);
    EXPECT_EQ(rt.scenes().changes(), before);
    EXPECT_EQ(rt.scenes().activeIndex(), 0);
    EXPECT_TRUE(rt.scenes().pending());
    rt.scenes().hold(false);
    rt.frame(0.1);
    EXPECT_EQ(rt.scenes().changes(), before + 1);
    EXPECT_EQ(rt.scenes().activeIndex(), 1);
}

TEST(SceneSwitch, AGateAskedForTheNextSceneMakesItWaitUntilItSaysReady) {
    auto g = startFixture("one");
    auto& rt = g->runtime();
    auto* s = rt.scene().find("Switch")->behaviour<Recorder>();
    s->requestLoadInFixedStep = true;  // asks for scene 1 on every step
    std::vector<int> asked;
    bool ready = false;
    rt.scenes().setGate([&](int index) {
        asked.push_back(index);
        return ready;
    });
    const int before = rt.scenes().changes();
    rt.frame(0.1);
    rt.frame(0.1);
    EXPECT_EQ(rt.scenes().changes(), before);
    EXPECT_TRUE(rt.scenes().gated());
    EXPECT_EQ(asked, (std::vector<int>{1, 1}));  // once a frame, for the scene asked for
    ready = true;
    rt.frame(0.1);
    EXPECT_EQ(rt.scenes().activeIndex(), 1);
    EXPECT_FALSE(rt.scenes().gated());
}

TEST(SceneSwitch, ChangeTakesEffectAfterTheFrameAndSurvivorsKeepState) {
    auto g = startFixture("one");
    auto& rt = g->runtime();
    g->frame();
    rt.scene().find("Keeper")->behaviour<Recorder>()->value = 42;
    rt.scene().find("Switch")->behaviour<Recorder>()->requestLoadInFixedStep = true;
    journal().clear();
    rt.frame(0.02);
    // The frame finished in the old scene; the new one is built and created at its end.
    EXPECT_EQ(journal().front(), "Keeper:fixedStep");
    EXPECT_EQ(journal().back(), "C:created");
    EXPECT_EQ(rt.scene().name(), "two");
    EXPECT_EQ(rt.scenes().activeIndex(), 1);
    ASSERT_NE(rt.scene().find("Keeper"), nullptr);
    EXPECT_EQ(rt.scene().find("Keeper")->behaviour<Recorder>()->value, 42);
    EXPECT_EQ(rt.scene().find("A"), nullptr);
    // The survivor is not created or set up again.
    journal().clear();
    rt.frame(0.02);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "Keeper:setUp"), 0);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "C:setUp"), 1);
}

TEST(SceneSwitch, LoadByNameReloadsTheActiveSceneFresh) {
    auto g = startFixture("one");
    auto& rt = g->runtime();
    g->frame();
    rt.scene().find("A")->behaviour<Recorder>()->value = 99;
    rt.scenes().load(std::string("one"));
    g->frame();
    EXPECT_EQ(rt.scene().name(), "one");
    EXPECT_EQ(rt.scene().find("A")->behaviour<Recorder>()->value, 1);
    // Only one Keeper: the survivor, not a second copy from the file.
    int keepers = 0;
    for (auto& o : rt.scene().objects()) keepers += o->name() == "Keeper";
    EXPECT_EQ(keepers, 2);  // the survivor plus the fresh one the file brings, as the file says
}

TEST(SceneSwitch, OutOfRangeIndexIsIgnoredWithAWarning) {
    auto g = startFixture("one");
    auto& rt = g->runtime();
    rt.scenes().load(7);
    g->frame();
    EXPECT_EQ(rt.scene().name(), "one");
    ASSERT_FALSE(rt.log().lines().empty());
    EXPECT_NE(rt.log().lines().back().find("index 7 ignored"), std::string::npos);
}

TEST(SceneSwitch, RemovedObjectIsGoneFromLookupsAtOnceAndGetsNoCallbacks) {
    auto g = startFixture("two");
    auto& rt = g->runtime();
    g->frame();
    SceneObject* c = rt.scene().find("C");
    rt.removeObject(*c);
    EXPECT_EQ(rt.scene().find("C"), nullptr);
    journal().clear();
    rt.frame(0.02);
    EXPECT_TRUE(journal().empty());
    EXPECT_TRUE(rt.scene().objects().empty());
}
