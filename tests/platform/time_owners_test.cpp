// Timers and timed sequences on their own clock: every call and wake due by a
// pass runs in it, each at its own moment, and an inactive owner's wait.
#include <gtest/gtest.h>

#include <vector>

#include "platform/time/sequence.h"
#include "platform/time/time_owner.h"
#include "platform/time/timers.h"

using namespace quorest;

namespace {

// Drives Timers and Sequences by hand: a test starts work for an owner, then calls runDue with
// made-up times in seconds, so no real time passes. Flipping the owner's flag changes what live()
// answers between passes. Timers report through counters, and sequences through a vector of wake
// times.
struct Owner : TimeOwner {
    bool active = true;
    bool live() const override { return active; }
};

// Each wake records the clock's reading at that moment. The vector and the clock are held by
// reference across the waits, so both must still exist whenever the sequence is resumed.
Sequence tick(std::vector<double>& at, const Sequences& clock, double wait, int times) {
    for (int i = 0; i < times; ++i) {
        co_await waitSeconds(wait);
        at.push_back(clock.now());
    }
}

}  // namespace

TEST(TimeOwners, ATimerDueSeveralTimesInOnePassIsCalledEachTime) {
    Timers timers;
    Owner owner;
    std::vector<double> due;
    int calls = 0;
    timers.start(&owner, 0, 0.1, 0.1, [&] { ++calls; });
    // Calls fall due at 0.1, 0.2, 0.3, 0.4 and 0.5; the next, at 0.6, is past 0.55. The callback
    // receives each due moment, not the time of the pass.
    timers.runDue(0.55, [&](double at) { due.push_back(at); });
    EXPECT_EQ(calls, 5);
    ASSERT_EQ(due.size(), 5u);
    for (std::size_t i = 0; i < due.size(); ++i) EXPECT_NEAR(due[i], 0.1 * static_cast<double>(i + 1), 1e-9);
}

TEST(TimeOwners, AnInactiveOwnersTimerIsNotCalledAndKeepsItsGrid) {
    Timers timers;
    Owner owner;
    int calls = 0;
    timers.start(&owner, 0, 0.5, 0.5, [&] { ++calls; });
    owner.active = false;
    // The calls due at 0.5 and 1.0 go by here while the owner is inactive.
    timers.runDue(1.2);
    EXPECT_EQ(calls, 0);
    owner.active = true;
    timers.runDue(1.4);
    EXPECT_EQ(calls, 0) << "the calls it missed are not made up";
    timers.runDue(1.5);
    EXPECT_EQ(calls, 1) << "the next call stays at 1.5 s";
}

TEST(TimeOwners, ASequenceWakesForEveryWaitThatEndsInOnePassAtItsOwnMoment) {
    Sequences seqs;
    Owner owner;
    std::vector<double> at;
    seqs.start(&owner, tick(at, seqs, 0.1, 10));
    // In doubles 0.1 + 0.1 + 0.1 comes out slightly above 0.3, so a plain comparison of the sum
    // with the pass's time would miss the third wake.
    seqs.runDue(0.3);  // the third wait ends at the pass's own moment
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 0.1, 1e-9);
    EXPECT_NEAR(at[1], 0.2, 1e-9);
    EXPECT_NEAR(at[2], 0.3, 1e-9);
}

TEST(TimeOwners, AnInactiveOwnersSequenceWaitsUntilItIsLiveAgain) {
    Sequences seqs;
    Owner owner;
    std::vector<double> at;
    seqs.start(&owner, tick(at, seqs, 0.1, 1));
    owner.active = false;
    seqs.runDue(0.5);
    EXPECT_TRUE(at.empty());
    owner.active = true;
    // Unlike a timer's missed call, the wait that ended at 0.1 is held, and its one wake comes in
    // this pass.
    seqs.runDue(0.6);
    EXPECT_EQ(at.size(), 1u);
}

TEST(TimeOwners, ATimerStartedByACallWaitsForTheNextPass) {
    Timers timers;
    Owner owner;
    int inner = 0;
    // The inner timer has no delay, so it is due at once, yet it must not run in the pass that
    // started it. The second pass is also at time 0, which shows that a new pass is enough and the
    // clock need not move.
    timers.start(&owner, 0, 0, 0, [&] { timers.start(&owner, 0, 0, 0, [&] { ++inner; }); });
    timers.runDue(0);
    EXPECT_EQ(inner, 0);
    timers.runDue(0);
    EXPECT_EQ(inner, 1);
}
