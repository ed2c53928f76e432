// Lifecycle order, set-up ranks, frame order and time scale.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/time/game_time.h"
#include "tests/platform/recorder.h"

using namespace quorest;
using namespace quorest::test;

namespace {
std::vector<std::string> only(const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& l : journal())
        if (l.size() >= suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(l);
    return out;
}
}  // namespace

TEST(Lifecycle, CreatedInSceneOrderThenSetUpByRankThenSceneOrder) {
    auto g = startFixture("one.json");
    EXPECT_EQ(only(":created"),
              (std::vector<std::string>{"Keeper:created", "A:created", "B:created", "Switch:created"}));
    g->frame();
    // B's type has an earlier rank, so it is set up first although it comes later in the file.
    EXPECT_EQ(only(":setUp"), (std::vector<std::string>{"B:setUp", "Keeper:setUp", "A:setUp", "Switch:setUp"}));
}

TEST(Lifecycle, SceneValuesAreAppliedBeforeCreated) {
    auto g = startFixture("one.json");
    // Read before any frame, so the values can only come from loading and not from set-up or a
    // step.
    EXPECT_EQ(g->readField("A.Recorder.value"), 1);
    EXPECT_EQ(g->readField("A.Recorder.label"), "first");
    EXPECT_EQ(g->readField("B.EarlyRecorder.value"), 2);
}

TEST(FrameLoop, FixedStepsThenFramesInSceneOrder) {
    auto g = startFixture("two.json");
    // Drops what loading wrote, C:created among it, so the comparison below sees this one frame
    // alone. Its 0.02 s is exactly one fixed step.
    journal().clear();
    g->runtime().frame(0.02);
    EXPECT_EQ(journal(), (std::vector<std::string>{"C:setUp", "C:fixedStep", "C:frame"}));
}

TEST(FrameLoop, AccumulatorRunsFiftyStepsASecondAtAnyFrameRate) {
    // At 30 fps a frame owes one or two steps, at 360 fps mostly none, yet 2 s must come to 100
    // either way. The slack of one allows for rounding at the last step.
    for (int fps : {30, 60, 144, 360}) {
        auto o = platformOptions();
        o.fps = fps;
        auto g = startFixture("two.json", o);
        g->runSeconds(2.0);
        EXPECT_NEAR(static_cast<double>(g->runtime().time().fixedSteps()), 100.0, 1.0) << fps << " fps";
    }
}

TEST(FrameLoop, AHitchRunsEveryStepOwedWithTheTimersAndGameTime) {
    auto g = startFixture("ticker.json");
    auto& rt = g->runtime();
    rt.frame(0.02);  // set-up: the timer is due 1, 1.5, 2, ... s from here
    const double start = rt.time().now();
    rt.frame(3.0);
    // One step from the set-up frame and 3.0 / 0.02 = 150 from the hitch, which is short enough to
    // be taken in one frame.
    EXPECT_EQ(rt.time().fixedSteps(), 1 + 150);
    EXPECT_NEAR(rt.time().now() - start, 3.0, 1e-9);
    // Due at 1, 1.5, 2, 2.5 and 3 s; the call falling on the very end of the hitch counts.
    EXPECT_EQ(rt.scene().find("T")->behaviour<Ticker>()->timerCalls, 5);
}

// In a frame that catches up, each call of a timer comes between the steps
// its moment falls between, not all before the first step or after the last:
// due 1 s after set-up and every 0.5 s, after steps 51, 76, 101, 126 and 151.
TEST(FrameLoop, AHitchCallsEachTimerAtItsOwnStep) {
    auto g = startFixture("ticker.json");
    auto& rt = g->runtime();
    rt.frame(0.02);
    rt.frame(3.0);
    EXPECT_EQ(rt.scene().find("T")->behaviour<Ticker>()->callSteps, (std::vector<long long>{51, 76, 101, 126, 151}));
}

// A frame of up to eight steps is an ordinary one: its timers run after its
// steps. One of nine or more catches up: each call at its own step. The timer
// is due at the moment of step 51.
TEST(FrameLoop, AFrameOfMoreThanEightStepsCatchesUp) {
    for (const auto& [steps, calledAt] : {std::pair{8, 53LL}, std::pair{9, 51LL}}) {
        SCOPED_TRACE(steps);
        auto g = startFixture("ticker.json");
        auto& rt = g->runtime();
        for (int i = 0; i < 45; ++i) rt.frame(0.02);
        rt.frame(0.02 * steps);
        EXPECT_EQ(rt.time().fixedSteps(), 45 + steps);
        EXPECT_EQ(rt.scene().find("T")->behaviour<Ticker>()->callSteps, std::vector<long long>{calledAt});
    }
}

// What a step starts counts from the step's moment, in a frame of several
// steps too: a timer of 0.05 s started by the first of five steps is due
// before the frame's end, and called in it.
TEST(FrameLoop, ATimerStartedByAStepCountsFromThatStep) {
    auto g = startFixture("two.json");
    auto& rt = g->runtime();
    rt.frame(0.02);
    auto* c = rt.scene().find("C")->behaviour<Recorder>();
    bool called = false;
    c->onFixedStep = [&] {
        c->callAfter(0.05, [&] { called = true; });
        c->onFixedStep = nullptr;
    };
    rt.frame(0.1);
    EXPECT_TRUE(called);
}

// A press that pauses the game ends its frame's steps at its moment; the
// steps owed wait until the game goes on.
TEST(FrameLoop, APressThatPausesEndsTheFramesSteps) {
    auto g = startFixture("contacts.json");
    auto& rt = g->runtime();
    rt.frame(0.02);
    rt.scene().find("Target")->behaviour<Recorder>()->onPointerDown = [&] { rt.time().setTimeScale(0); };
    const long long before = rt.time().fixedSteps();
    InputEvent press{InputEvent::ObjectDown, 1, {}, "Target"};
    press.at = 0.03;  // between the frame's first and second step
    rt.frame(0.1, {press});
    EXPECT_EQ(rt.time().fixedSteps() - before, 1);
    rt.time().setTimeScale(1);
    rt.frame(0.0);
    EXPECT_EQ(rt.time().fixedSteps() - before, 5);
}

// An event stamped before its frame's start (a time stamp older than the
// frame) applies at once at its own moment, but never before the last fixed
// step, nor before the input that came before it: input keeps its order.
TEST(FrameLoop, InputStampedBeforeItsFrameKeepsItsMomentBackToTheLastStep) {
    auto g = startFixture("two.json");
    auto& rt = g->runtime();
    rt.frame(0.02);
    rt.frame(0.03);  // one step, 0.01 s owed: the last step is 0.01 s before the frame's end
    const double step = rt.time().stepTime();
    const auto focusLost = [](double at) {
        InputEvent e{InputEvent::FocusLost, 0, {}, ""};
        e.at = at;
        return e;
    };
    ASSERT_NEAR(rt.time().now() - step, 0.01, 1e-9);
    rt.frame(0.001, {focusLost(-0.5)});
    EXPECT_NEAR(rt.time().inputTime(), step, 1e-9) << "back to the last step only";
    double start = rt.time().now();
    rt.frame(0.001, {focusLost(-0.004)});
    EXPECT_NEAR(rt.time().inputTime() - start, -0.004, 1e-9) << "its own moment";
    const double before = rt.time().inputTime();
    rt.frame(0.001, {focusLost(-0.009)});
    EXPECT_NEAR(rt.time().inputTime(), before, 1e-9) << "not before the last frame's input";
    start = rt.time().now();
    rt.frame(0.005, {focusLost(0.004), focusLost(-0.002)});
    EXPECT_NEAR(rt.time().inputTime() - start, 0.004, 1e-9) << "not before the event before it";
    EXPECT_EQ(rt.time().stepTime(), step);  // no step ran meanwhile
}

TEST(FrameLoop, AStallOfMinutesIsTakenInBoundedFramesAndBeyondAMinuteDropped) {
    auto g = startFixture("two.json");
    auto& rt = g->runtime();
    rt.frame(0.02);
    const long long base = rt.time().fixedSteps();
    rt.frame(600);
    // One frame takes at most 5 s (250 steps); a minute more is owed, the rest dropped.
    EXPECT_EQ(rt.time().fixedSteps() - base, 250);
    EXPECT_NEAR(rt.time().backlog(), GameTime::kMaxBacklog, 1e-9);
    // Of the 600 s, 5 are taken at once and 60 stay owed, which leaves 535 dropped.
    EXPECT_NEAR(rt.time().dropped(), 600 - 5 - GameTime::kMaxBacklog, 1e-9);
    int frames = 0;
    while (rt.time().backlog() > 0 && frames < 100) {
        // A frame of zero length adds no time, so it only works off the backlog: 60 s at 5 s a
        // frame takes 12 frames and 3000 steps. The limit of 100 ends the loop if the backlog
        // never drains.
        rt.frame(0.0);
        ++frames;
        EXPECT_LE(rt.time().deltaTime(), GameTime::kMaxCatchUp);
    }
    EXPECT_EQ(frames, 12);
    EXPECT_EQ(rt.time().fixedSteps() - base, 250 + 3000);
}

TEST(FrameLoop, PausedTheTimeAHitchLeftOwedWaits) {
    auto g = startFixture("two.json");
    auto& rt = g->runtime();
    rt.frame(0.02);
    // Takes 5 s now and leaves 3 s owed.
    rt.frame(8.0);
    const long long steps = rt.time().fixedSteps();
    rt.time().setTimeScale(0);
    // Paused frames must neither work off the 3 s nor add their own time to it. After the pause, a
    // frame of zero length then runs exactly 3 / 0.02 = 150 steps.
    for (int i = 0; i < 10; ++i) rt.frame(1.0 / 60);
    EXPECT_EQ(rt.time().fixedSteps(), steps);
    EXPECT_NEAR(rt.time().backlog(), 3.0, 1e-9);
    rt.time().setTimeScale(1);
    rt.frame(0.0);
    EXPECT_EQ(rt.time().fixedSteps(), steps + 150);
}

TEST(FrameLoop, TimeScaleZeroHoldsStepsTimersAndSequencesWhileFramesGoOn) {
    auto g = startFixture("ticker.json");
    // Stops a little past 2.0 so that the call due there has surely happened.
    g->runSeconds(2.1);
    auto& rt = g->runtime();
    auto* ticker = rt.scene().find("T")->behaviour<Ticker>();
    auto* rec = rt.scene().find("T")->behaviour<Recorder>();
    const int calls = ticker->timerCalls, seq = ticker->sequenceSteps, steps = rec->fixedSteps, frames = rec->frames;
    EXPECT_EQ(calls, 3);  // at 1.0, 1.5 and 2.0 s
    rt.time().setTimeScale(0);
    g->runSeconds(3.0);
    EXPECT_EQ(ticker->timerCalls, calls);
    EXPECT_EQ(ticker->sequenceSteps, seq);
    EXPECT_EQ(rec->fixedSteps, steps);
    // Three seconds at 60 fps are about 180 frames, so frames must go on at their usual pace
    // during the pause.
    EXPECT_GT(rec->frames, frames + 150);
    rt.time().setTimeScale(1);
    // Game time stood at 2.1 s and now reaches 2.61 s, which passes the call due at 2.5 but not
    // the one at 3.0. Had the pause counted, more calls would be due.
    g->runSeconds(0.51);
    EXPECT_EQ(ticker->timerCalls, calls + 1);
}

TEST(Timers, RepeatingTimerStaysOnItsGridOverALongRun) {
    auto g = startFixture("ticker.json");
    auto* ticker = g->runtime().scene().find("T")->behaviour<Ticker>();
    // 300 s at an awkward frame rate: calls at 1 + 0.5k seconds, never drifting.
    auto o = platformOptions();
    o.fps = 47;
    auto h = startFixture("ticker.json", o);
    h->runSeconds(300.0);
    auto* t2 = h->runtime().scene().find("T")->behaviour<Ticker>();
    // The calls from 1 s to 300 s, half a second apart, number 599. The last falls on the end of
    // the run, hence the slack of one.
    EXPECT_NEAR(t2->timerCalls, 599, 1);
    (void)ticker;
}

TEST(Timers, SequenceStartedMidFrameWaitsFromThatMoment) {
    auto g = startFixture("ticker_slow.json");
    auto& rt = g->runtime();
    g->runSeconds(1.0);
    auto* ticker = rt.scene().find("T")->behaviour<Ticker>();
    const int before = ticker->sequenceSteps;
    ticker->wait = 0.1;
    ticker->start(ticker->run());  // runs its first step now, then waits 0.1 s of game time
    EXPECT_EQ(ticker->sequenceSteps, before + 1);
    g->runFrames(5);  // 0.083 s: a wait counted from the previous frame would end now
    EXPECT_EQ(ticker->sequenceSteps, before + 1) << "the new sequence must not wake early";
    // Six frames would be 0.1 s exactly, where rounding decides; seven are clearly past it and
    // still too few for a second wait.
    g->runFrames(2);  // 0.117 s
    EXPECT_EQ(ticker->sequenceSteps, before + 2);
}

TEST(Pointers, NoPointerEventBeforeSetUp) {
    // A finger already down on the first frame reaches only set-up behaviours.
    auto g = startFixture("pointers.json");
    // The finger goes down before the first frame, which is also the frame that sets the
    // behaviours up.
    g->fingerDown(1, "Left");
    g->frame();
    int events = 0;
    // Adds one for each entry that begins with this text, whatever kind of pointer event follows.
    for (auto& l : journal()) events += l.rfind("Left:pointer", 0) == 0;
    EXPECT_EQ(events, 0);
}
