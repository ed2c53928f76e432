// Trigger-area contacts: entry, stay and exit once each, removal, space roots.
#include <gtest/gtest.h>

#include "tests/platform/recorder.h"

using namespace quorest;
using namespace quorest::test;

namespace {
struct ContactRun {
    std::unique_ptr<headless::HeadlessGame> g;
    SceneObject* mover;
    Recorder* target;
    ContactRun() : g(startFixture("contacts.json")) {
        mover = g->runtime().scene().find("Mover");
        target = g->runtime().scene().find("Target")->behaviour<Recorder>();
    }
    // One fixed step with the mover at height y.
    void stepAt(float y) {
        mover->localPosition.y = y;
        g->runtime().frame(0.02);
    }
};
}  // namespace

TEST(Contacts, EntryStayExitReportedOnceEachAtTheRightSteps) {
    ContactRun r;
    r.stepAt(-3);
    EXPECT_TRUE(r.target->contacts.empty());
    r.stepAt(-0.5f);  // overlaps
    r.stepAt(0);
    r.stepAt(0.5f);
    r.stepAt(3);  // gone
    r.stepAt(3);
    EXPECT_EQ(r.target->contacts, (std::vector<std::string>{"enter:Note", "stay:Note", "stay:Note", "exit:Note"}));
    // The other side hears it too, with the target's (empty) tag.
    auto* m = r.mover->behaviour<Recorder>();
    EXPECT_EQ(m->contacts.front(), "enter:");
    EXPECT_EQ(m->contacts.back(), "exit:");
}

TEST(Contacts, TouchingEdgesDoNotOverlap) {
    ContactRun r;
    r.stepAt(-1.0f);  // boxes [-1.5,-0.5] and [-0.5,0.5] share an edge only
    EXPECT_TRUE(r.target->contacts.empty());
}

TEST(Contacts, RemovedObjectReportsExitToItsPartnerOnly) {
    ContactRun r;
    r.stepAt(0);
    auto* m = r.mover->behaviour<Recorder>();
    r.g->runtime().removeObject(*r.mover);
    EXPECT_EQ(r.g->runtime().scene().find("Mover"), nullptr);  // gone from lookups at once
    r.g->runtime().frame(0.02);
    EXPECT_EQ(r.target->contacts, (std::vector<std::string>{"enter:Note", "exit:Note"}));
    (void)m;
    r.g->runtime().frame(0.02);
    EXPECT_EQ(r.target->contacts.size(), 2u);
}

// Removed after the frame's last step (here by a frame callback), the object
// is gone before any step could see it leave: its partner hears the exit as
// the frame frees it, and the object itself hears nothing more.
TEST(Contacts, AnObjectRemovedAfterTheLastStepStillEndsItsTouch) {
    ContactRun r;
    r.stepAt(0);
    auto* m = r.mover->behaviour<Recorder>();
    ASSERT_EQ(m->contacts, std::vector<std::string>{"enter:"});
    r.target->onFrame = [&] {
        r.g->runtime().removeObject(*r.mover);
        r.target->onFrame = nullptr;
    };
    r.g->runtime().frame(0.02);
    EXPECT_EQ(r.target->contacts, (std::vector<std::string>{"enter:Note", "stay:Note", "exit:Note"}));
    EXPECT_EQ(r.g->runtime().contacts().pairCount(), 0u);
    r.g->runtime().frame(0.02);
    EXPECT_EQ(r.target->contacts.size(), 3u);
}

// An object activated by a step touches in that step's pass, before the
// runtime sets it up: its partner hears the entry, it hears nothing until
// its set-up.
TEST(Contacts, ABehaviourHearsNoTouchBeforeItsSetUp) {
    ContactRun r;
    r.mover->setActive(false);
    r.stepAt(0);  // the target is set up; the mover, inactive, is not
    auto* m = r.mover->behaviour<Recorder>();
    bool setUp = false;
    std::vector<std::string> heardBefore;
    m->onSetUp = [&] {
        setUp = true;
        heardBefore = m->contacts;
    };
    r.target->onFixedStep = [&] {
        r.mover->setActive(true);
        r.target->onFixedStep = nullptr;
    };
    r.stepAt(0);
    ASSERT_TRUE(setUp);
    EXPECT_EQ(heardBefore, std::vector<std::string>{});
    EXPECT_EQ(r.target->contacts, std::vector<std::string>{"enter:Note"});
}

TEST(Contacts, HiddenObjectCannotTouch) {
    ContactRun r;
    r.mover->localScale = {0, 0, 0};
    r.stepAt(0);
    EXPECT_TRUE(r.target->contacts.empty());
}

// Left out of the picture, an object keeps its size: a touch that began goes
// on, with no exit.
TEST(Contacts, AnObjectNotDrawnKeepsTouching) {
    ContactRun r;
    r.stepAt(0);
    r.mover->drawn = false;
    EXPECT_TRUE(r.mover->hidden());
    r.stepAt(0);
    EXPECT_EQ(r.target->contacts, (std::vector<std::string>{"enter:Note", "stay:Note"}));
}

TEST(Contacts, AreasOfDifferentSpaceRootsNeverMeet) {
    ContactRun r;
    r.stepAt(0);
    auto* other = r.g->runtime().scene().find("OtherSpace")->behaviour<Recorder>();
    EXPECT_TRUE(other->contacts.empty());
}
