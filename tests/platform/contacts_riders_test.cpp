// Riders (a chart's notes) in the contact pass: the pass that keeps them per
// carrier reports exactly what composing every object each step would, under
// carrier motion, mirrored and zero scales, activation changes and removals.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/contact/trigger_area.h"
#include "tests/platform/recorder.h"
#include "tests/support/reference_contacts.h"

using namespace quorest;
using namespace quorest::test;

namespace {

struct RiderRun {
    std::unique_ptr<headless::HeadlessGame> g;
    ContactsChecker checker;
    Scene& scene() { return g->runtime().scene(); }
    SceneObject& obj(const char* name) { return *scene().find(name); }

    RiderRun() : g(startFixture("riders.json")) {
        // Notes into four columns, as a game's set-up would.
        for (const char* carrier : {"Carrier", "Carrier2"})
            for (SceneObject* n : obj(carrier).children())
                if (n->rides()) n->localPosition.x = 1.5f * static_cast<float>(n->id() % 4);
        g->runtime().contacts().setWatcher(&checker);
    }
    ~RiderRun() { g->runtime().contacts().setWatcher(nullptr); }
    void step() { g->runtime().frame(0.02); }
    std::vector<SceneObject*> riders(const char* carrier) {
        std::vector<SceneObject*> out;
        for (SceneObject* n : obj(carrier).children())
            if (n->rides()) out.push_back(n);
        return out;
    }
};

}  // namespace

TEST(ContactRiders, MatchTheFullPassThroughRandomMotion) {
    RiderRun r;
    std::mt19937 rng(1515);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    auto real = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    SceneObject& carrier = r.obj("Carrier");
    SceneObject& carrier2 = r.obj("Carrier2");
    SceneObject& group = r.obj("Group");
    const std::vector<SceneObject*> targets = {&r.obj("T0"), &r.obj("T1"), &r.obj("T2"), &r.obj("T3")};
    std::vector<SceneObject*> riders = r.riders("Carrier"), riders2 = r.riders("Carrier2");
    riders.insert(riders.end(), riders2.begin(), riders2.end());
    for (int i = 0; i < 4000; ++i) {
        carrier.localPosition.y += real(-0.15f, 0.35f);
        carrier2.localPosition.y += real(-0.1f, 0.3f);
        if (carrier.localPosition.y > 120) carrier.localPosition.y = -4;
        if (carrier2.localPosition.y > 120) carrier2.localPosition.y = -9;
        if (chance(0.01))
            carrier.localScale = {real(0.5f, 1.5f), chance(0.3) ? -real(0.5f, 1.5f) : real(0.5f, 1.5f), 1};
        if (chance(0.005)) carrier.localScale = {1, 0, 1};  // hidden: every rider leaves
        if (chance(0.01)) group.localPosition = {real(-0.5f, 0.5f), real(-2, 2), 0};
        if (chance(0.005)) group.localScale = {real(0.8f, 1.2f), real(0.8f, 1.2f), 1};
        if (chance(0.02)) {
            SceneObject* n = riders[std::uniform_int_distribution<std::size_t>(0, riders.size() - 1)(rng)];
            n->setActive(!n->active());
        }
        if (chance(0.01)) {
            SceneObject* t = targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(rng)];
            t->setActive(!t->active());
        }
        if (chance(0.004)) carrier2.setActive(!carrier2.active());
        if (chance(0.003) && riders.size() > 10) {  // a removal: the partner hears the exit
            const std::size_t k = std::uniform_int_distribution<std::size_t>(0, riders.size() - 1)(rng);
            r.g->runtime().removeObject(*riders[k]);
            riders.erase(riders.begin() + static_cast<long>(k));
        }
        if (chance(0.01)) {  // a rider moved in its carrier, and the pass told so
            SceneObject* n = riders[std::uniform_int_distribution<std::size_t>(0, riders.size() - 1)(rng)];
            n->localPosition.y += real(-3, 3);
            r.scene().ridersMoved();
        }
        r.step();
    }
    r.checker.finish();
    EXPECT_EQ(r.checker.mismatches, 0) << r.checker.firstMismatch;
    EXPECT_EQ(r.checker.steps, 4000);
    // The run met every kind of report, on every target.
    for (SceneObject* t : targets) {
        const auto& c = t->behaviour<Recorder>()->contacts;
        auto has = [&](const char* prefix) {
            return std::any_of(c.begin(), c.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
        };
        EXPECT_TRUE(has("enter:") && has("stay:") && has("exit:")) << t->name();
    }
    EXPECT_TRUE(r.obj("OtherSpace").behaviour<Recorder>()->contacts.empty());
}

TEST(ContactRiders, RidersDoNotPairWithEachOther) {
    RiderRun r;
    // Every note of both carriers piled on one spot, away from the targets.
    for (const char* c : {"Carrier", "Carrier2"})
        for (SceneObject* n : r.riders(c)) n->localPosition = {20, 0, 0};
    r.scene().ridersMoved();
    r.step();
    EXPECT_EQ(r.g->runtime().contacts().pairCount(), 0u);
}

// A rider with a behaviour of its own can hear a touch, so it is not kept
// with the carrier's other riders: laid on one of them, the two touch.
TEST(ContactRiders, ARiderWithABehaviourTouchesTheRidersBesideIt) {
    RiderRun r;
    SceneObject& loose = r.obj("Loose");
    SceneObject* n = r.riders("Carrier").front();
    loose.setRides(true);
    loose.localPosition = n->localPosition;
    r.scene().ridersMoved();
    r.step();
    EXPECT_EQ(loose.behaviour<Recorder>()->contacts, std::vector<std::string>{"enter:" + n->tag()});
    r.checker.finish();
    EXPECT_EQ(r.checker.mismatches, 0) << r.checker.firstMismatch;
}

// A set-up may place riders (a chart's notes into their columns): one that
// runs late, for an object activated mid-game, counts without a word to the
// pass.
TEST(ContactRiders, ARiderPlacedByALateSetUpCounts) {
    RiderRun r;
    SceneObject& t0 = r.obj("T0");
    SceneObject& loose = r.obj("Loose");
    SceneObject* n = r.riders("Carrier").front();
    loose.setActive(false);
    r.step();
    loose.behaviour<Recorder>()->onSetUp = [&] {
        const Vec3 cp = r.obj("Carrier").worldPosition();
        n->localPosition = {t0.worldPosition().x - cp.x, t0.worldPosition().y - cp.y, 0};
    };
    loose.setActive(true);
    r.step();
    const auto& c = t0.behaviour<Recorder>()->contacts;
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(c.back(), "enter:" + n->tag());
    r.checker.finish();
    EXPECT_EQ(r.checker.mismatches, 0) << r.checker.firstMismatch;
}

TEST(ContactRiders, ARiderMovedAfterSetUpCountsOnceThePassIsTold) {
    RiderRun r;
    SceneObject& t0 = r.obj("T0");
    SceneObject* n = r.riders("Carrier").front();
    r.step();
    const std::size_t before = t0.behaviour<Recorder>()->contacts.size();
    // Put the note on the target, in the carrier's units.
    const Vec3 cp = r.obj("Carrier").worldPosition();
    n->localPosition = {t0.worldPosition().x - cp.x, t0.worldPosition().y - cp.y, 0};
    r.scene().ridersMoved();
    r.step();
    const auto& c = t0.behaviour<Recorder>()->contacts;
    ASSERT_GT(c.size(), before);
    EXPECT_EQ(c.back(), "enter:" + n->tag());
    r.checker.finish();
    EXPECT_EQ(r.checker.mismatches, 0) << r.checker.firstMismatch;
}
