// Changes asked from inside a frame wait for their place in the frame order:
// a scene change at the frame's end (the loop never walks a freed scene), new
// objects at the next set-up point, removed objects forgotten by every pass
// before they are freed. Faults in timed sequences reach the frame's caller.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/runtime/runtime.h"
#include "platform/loader/scene_loader.h"
#include "tests/platform/recorder.h"

using namespace quorest;
using namespace quorest::test;

namespace {

Sequence callAfter(double seconds, std::function<void()> fn) {
    co_await waitSeconds(seconds);
    fn();
}

Recorder& recorder(Runtime& rt, const std::string& name) { return *rt.scene().find(name)->behaviour<Recorder>(); }

long indexOf(const std::string& entry) {
    auto& j = journal();
    auto it = std::find(j.begin(), j.end(), entry);
    return it == j.end() ? -1 : static_cast<long>(it - j.begin());
}

struct MidFrameCase {
    const char* where;
    // Arranges for `ask` to run at that point of the first frame.
    void (*arrange)(Recorder& a, std::function<void()> ask);
};

const MidFrameCase kPlaces[] = {
    {"set-up", [](Recorder& a, std::function<void()> ask) { a.onSetUp = std::move(ask); }},
    {"fixed step", [](Recorder& a, std::function<void()> ask) { a.onFixedStep = std::move(ask); }},
    {"frame callback", [](Recorder& a, std::function<void()> ask) { a.onFrame = std::move(ask); }},
    {"timer",
     [](Recorder& a, std::function<void()> ask) { a.onSetUp = [&a, ask = std::move(ask)] { a.repeat(0, 10, ask); }; }},
    {"timed sequence",
     [](Recorder& a, std::function<void()> ask) {
         a.onSetUp = [&a, ask = std::move(ask)] { a.start(callAfter(0, ask)); };
     }},
};

class MidFrameSceneStart : public ::testing::TestWithParam<MidFrameCase> {};

}  // namespace

TEST_P(MidFrameSceneStart, LoadsAtTheFrameEndAfterTheOldSceneFinishedItsFrame) {
    auto g = startFixture("one");
    auto& rt = g->runtime();
    int asked = 0;
    GetParam().arrange(recorder(rt, "A"), [&rt, &asked] {
        if (asked++ == 0) rt.startScene("two");
    });
    rt.frame(0.04);
    ASSERT_GE(asked, 1) << GetParam().where;
    EXPECT_EQ(rt.scene().name(), "two") << GetParam().where;
    // The old scene's whole frame ran before the new scene was built.
    const long created = indexOf("C:created"), lastOldFrame = indexOf("Switch:frame");
    ASSERT_GE(created, 0);
    EXPECT_EQ(created, static_cast<long>(journal().size()) - 1) << GetParam().where;
    EXPECT_GE(lastOldFrame, 0) << GetParam().where;
    EXPECT_LT(lastOldFrame, created) << GetParam().where;
    rt.frame(0.04);
    EXPECT_EQ(recorder(rt, "C").fixedSteps, 2);
}

INSTANTIATE_TEST_SUITE_P(Places, MidFrameSceneStart, ::testing::ValuesIn(kPlaces), [](const auto& info) {
    std::string n = info.param.where;
    std::replace(n.begin(), n.end(), ' ', '_');
    std::replace(n.begin(), n.end(), '-', '_');
    return n;
});

TEST(BusyGuard, TheFirstSceneRequestOfAFrameWins) {
    struct Order {
        bool startFirst;
        const char* expect;
    };
    for (const Order o : {Order{true, "two"}, Order{false, "one"}}) {
        auto g = startFixture("one");
        auto& rt = g->runtime();
        recorder(rt, "A").onFixedStep = [&rt, o] {
            if (o.startFirst) rt.startScene("two"), rt.scenes().load(0);
            else rt.scenes().load(0), rt.startScene("two");
        };
        rt.frame(0.02);
        EXPECT_EQ(rt.scene().name(), o.expect) << "startScene first: " << o.startFirst;
        EXPECT_EQ(std::count(journal().begin(), journal().end(), "A:created"), o.startFirst ? 1 : 2);
    }
}

TEST(BusyGuard, ObjectMadeInAStepJoinsAfterItAndIsSetUpBeforeTheNext) {
    auto g = startFixture("one");
    auto& rt = g->runtime();
    SceneObject* made = nullptr;
    bool seenDuringStep = true;
    recorder(rt, "A").onFixedStep = [&] {
        if (made) return;
        made = &rt.scene().createObject("Made", rt.scene().find("Switch"));
        rt.attachBehaviour(*made, *platformRegistry().find("Recorder"));
        seenDuringStep = rt.scene().find("Made") != nullptr;
    };
    rt.frame(0.04);  // two fixed steps
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(seenDuringStep);
    EXPECT_EQ(rt.scene().find("Made"), made);
    ASSERT_EQ(rt.scene().find("Switch")->children().size(), 1u);
    const long setUp = indexOf("Made:setUp"), firstStep = indexOf("Made:fixedStep");
    ASSERT_GE(setUp, 0);
    EXPECT_GT(setUp, indexOf("Switch:fixedStep"));  // not walked by the step that made it
    EXPECT_LT(setUp, firstStep);
    EXPECT_EQ(made->behaviour<Recorder>()->fixedSteps, 1);
    EXPECT_EQ(made->behaviour<Recorder>()->frames, 1);
}

TEST(BusyGuard, ObjectsRemovedByAnExitAreForgottenBeforeAnyIsFreed) {
    auto g = startFixture("contacts.json");
    auto& rt = g->runtime();
    rt.scene().find("Mover")->localPosition = {0, 0, 0};
    rt.frame(0.02);  // Mover enters Target
    ASSERT_EQ(recorder(rt, "Target").contacts, std::vector<std::string>{"enter:Note"});
    SceneObject* other = rt.scene().find("OtherSpace");
    recorder(rt, "Target").onContactExit = [&rt, other] { rt.removeObject(*other); };
    rt.removeObject(*rt.scene().find("Mover"));
    rt.frame(0.02);  // the exit to Target removes OtherSpace while removals are being freed
    EXPECT_EQ(rt.scene().findAny("OtherSpace"), nullptr);
    EXPECT_EQ(rt.scene().findAny("Mover"), nullptr);
    rt.scene().find("Target")->localPosition = {0, 0.5f, 0};
    rt.frame(0.1);  // contact steps over what is left (a freed area would be read here)
    EXPECT_EQ(recorder(rt, "Target").contacts, (std::vector<std::string>{"enter:Note", "exit:Note"}));
}

TEST(BusyGuard, AFrameInsideAFrameIsRefusedAndTheRuntimeGoesOn) {
    auto g = startFixture("one");
    auto& rt = g->runtime();
    recorder(rt, "A").onFrame = [&rt] { rt.frame(0.02); };
    EXPECT_THROW(rt.frame(0.02), std::logic_error);
    recorder(rt, "A").onFrame = nullptr;
    EXPECT_FALSE(rt.busy());
    rt.scenes().load(1);
    rt.frame(0.02);
    EXPECT_EQ(rt.scene().name(), "two");
}

TEST(SequenceFault, ReachesTheCallerLikeASetUpFault) {
    struct Case {
        const char* name;
        double wait;  // the fault comes before the sequence's first wait when 0
    };
    for (const Case c : {Case{"in set-up", 0}, Case{"after a wait", 0.05}}) {
        auto g = startFixture("one");
        auto& rt = g->runtime();
        Recorder& a = recorder(rt, "A");
        a.onSetUp = [&a, c] {
            a.start([](Behaviour& b, double wait) -> Sequence {
                if (wait > 0) co_await waitSeconds(wait);
                b.find("NoSuchObject");
            }(a, c.wait));
        };
        std::string message;
        for (int i = 0; i < 10 && message.empty(); ++i) {
            try {
                rt.frame(0.02);
            } catch (const SceneDataFault& e) {
                message = e.what();
            }
        }
        EXPECT_NE(message.find("NoSuchObject"), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find("Recorder"), std::string::npos) << c.name << ": " << message;
        // The runtime is left whole: the faulty sequence is gone, the game goes on.
        EXPECT_FALSE(rt.busy());
        const int steps = a.fixedSteps;
        rt.frame(0.02);
        EXPECT_EQ(a.fixedSteps, steps + 1) << c.name;
        EXPECT_EQ(rt.sequences().size(), 0u) << c.name;
    }
}
