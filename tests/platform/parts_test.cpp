// Canvas scaler maths, slider clamping, animation controllers, the mixer.
#include <gtest/gtest.h>

#include <vector>

#include <cmath>
#include <stdexcept>

#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/base/random.h"
#include "platform/view/parts.h"

using namespace quorest;

// The scale is the width ratio to the power 1 - match times the height ratio to the power match.
// At 1280 by 720 against 800 by 600 the ratios are 1.6 and 1.2, so match 0 gives 1.6, match 1
// gives 1.2, and 0.5 gives their geometric mean, about 1.386, not the plain average of 1.4.
TEST(CanvasScaler, FactorBlendsWidthAndHeightLogarithmically) {
    CanvasScaler s;
    s.referenceResolution = {800, 600};
    struct {
        float w, h, match, expect;
    } cases[] = {
        {1280, 720, 0, 1.6f},
        {1280, 720, 1, 1.2f},
        {1280, 720, 0.5f, std::sqrt(1.6f * 1.2f)},
        {1560, 720, 0.65f, std::exp(std::log(1.95f) * 0.35f + std::log(1.2f) * 0.65f)},
    };
    for (auto& c : cases) {
        s.match = c.match;
        EXPECT_NEAR(s.scaleFactor(c.w, c.h), c.expect, 1e-4f);
    }
}

TEST(Slider, ValueStaysInRange) {
    Slider s;
    s.setMax(100);
    s.setMin(0);
    // Values outside the range are pulled to the nearer end rather than refused: 150 becomes 100
    // and -3 becomes 0.
    s.setValue(150);
    EXPECT_EQ(s.value(), 100);
    s.setValue(-3);
    EXPECT_EQ(s.value(), 0);
    s.setValue(25);
    EXPECT_FLOAT_EQ(s.fraction(), 0.25f);
}

// The sequence of a seed is ours, not the standard library's: these draws
// hold with libstdc++, libc++ (the web build checks the same numbers,
// tests/web/load.test.js) and any later toolchain.
TEST(Random, ASeedGivesTheSameDrawsEverywhere) {
    Random r(42);
    std::vector<int> below;
    below.reserve(10);
    for (int i = 0; i < 10; ++i) below.push_back(r.below(100));
    // The numbers are compared in the order drawn, so a change to the generator, to how below maps
    // its output, or to how much it consumes per call shows up here.
    EXPECT_EQ(below, (std::vector<int>{6, 24, 50, 62, 81, 28, 36, 44, 50, 57}));
    Random q(7);
    EXPECT_FLOAT_EQ(q.between(1.0f, 1.7f), 1.0065887f);
    EXPECT_FLOAT_EQ(q.between(1.0f, 1.7f), 1.5643059f);
}

TEST(Random, BelowIsZeroForEmptyRangesAndBetweenCoversBothEnds) {
    Random r(5);
    // An empty or negative range gives 0 instead of dividing by zero or failing, so a caller
    // picking an index must still check that there is something to pick.
    EXPECT_EQ(r.below(0), 0);
    EXPECT_EQ(r.below(-4), 0);
    // Both start outside the range on the wrong side, so the first draw replaces them.
    float lo = 2, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        const int b = r.below(3);
        EXPECT_TRUE(b >= 0 && b < 3);
        const float f = r.between(1.0f, 1.7f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_GE(lo, 1.0f);
    EXPECT_LE(hi, 1.7f);
}

namespace {
// Two states steered by the integer P: 1 leads to left from any state, 0 leads from left back to
// idle. The idle clip fades its alpha from 1 to 0 over one second, which lets a test read the time
// from the pose.
AnimController poseController() {
    AnimController c;
    c.params = {{"P", false, 0, {}}};
    AnimClip idle{"idle", 1, true, 8, {}, {{0, {0, 0, 0}, {1, 1, 1}, 1}, {1, {0, 1, 0}, {1, 1, 1}, 0}}};
    AnimClip left{"left", 0.5f, false, 8, {}, {}};
    c.clips = {{"idle", idle}, {"left", left}};
    c.states = {{"idle", "idle"}, {"left", "left"}};
    c.transitions = {{"*", "left", {{"P", AnimCondition::Equals, 1, {}}}},
                     {"left", "idle", {{"P", AnimCondition::Equals, 0, {}}}}};
    // Must come after the tables are filled and before an Animator gets the controller:
    // setController throws std::logic_error for one that is not linked.
    c.link();
    return c;
}
}  // namespace

TEST(Animation, ParametersDriveStatesAndReassigningDoesNotRestart) {
    AnimController c = poseController();
    Animator a;
    a.setController(&c);
    EXPECT_EQ(a.state(), "idle");
    a.advance(0.5f);
    // Halfway between the keys at 0 and 1 s, alpha is halfway from 1 to 0.
    EXPECT_NEAR(a.pose().alpha, 0.5f, 1e-5f);
    a.setController(&c);  // the same controller: nothing restarts
    EXPECT_NEAR(a.stateTime(), 0.5f, 1e-5f);
    a.setInteger("P", 1);
    a.advance(0.1f);
    EXPECT_EQ(a.state(), "left");
    a.setInteger("P", 0);
    a.advance(0.1f);
    EXPECT_EQ(a.state(), "idle");
}

TEST(Animation, OverrideKeepsStatesAndReplacesClips) {
    AnimController base = poseController();
    AnimController skin;
    // The skin holds a plain pointer, so the base has to stay alive as long as the skin is used.
    // The skin has no states or transitions of its own and takes them from the base.
    skin.base = &base;
    skin.clips = {{"other", AnimClip{"other", 1, true, 8, {}, {{0, {}, {2, 2, 1}, 1}}}}};
    skin.overrides = {{"idle", "other"}};
    skin.link();
    Animator a;
    a.setController(&base);
    a.setInteger("P", 1);
    a.advance(0.1f);
    a.setController(&skin);
    EXPECT_EQ(a.state(), "left");  // the state and parameters carry over
    a.setInteger("P", 0);
    a.advance(0.1f);
    EXPECT_EQ(a.state(), "idle");
    // The idle clip has scale 1 throughout, so a 2 can come only from the clip put in its place.
    EXPECT_FLOAT_EQ(a.pose().scale.x, 2.0f);
}

TEST(Animation, ParametersByIdAndByNameAreOneValueKeptAcrossControllers) {
    const AnimParamId p = animParamId("P");
    EXPECT_EQ(p.index, animParamId("P").index);
    // Looking a name up this way does not register it, so an unknown name gives an invalid id.
    EXPECT_FALSE(findAnimParamId("no parameter has this name").valid());
    Animator a;
    a.setInteger(p, 1);  // before any controller: kept, not replaced by the default
    AnimController c = poseController();
    a.setController(&c);
    // No advance has run yet: setController itself follows the transitions with the kept value 1.
    EXPECT_EQ(a.state(), "left");
    EXPECT_EQ(a.integer("P"), 1);
    // Written as a bool, read as the same value: false meets the condition that P equals 0, so the
    // next advance returns to idle.
    a.setBool("P", false);
    EXPECT_FALSE(a.boolean(p));
    a.advance(0.1f);
    EXPECT_EQ(a.state(), "idle");
    EXPECT_EQ(a.integer("no parameter has this name"), 0);

    AnimController unlinked;
    unlinked.path = "anim/unlinked.json";
    EXPECT_THROW(a.setController(&unlinked), std::logic_error);
}

TEST(Mixer, SourcesPauseAndResumeAtTheirPlaceAndPitchChangesRate) {
    AudioClip clip;
    clip.samples.assign(48000, 0.5f);
    Mixer m;
    AudioSource a, b;
    m.add(&a);
    m.add(&b);
    a.clip = &clip;
    b.clip = &clip;
    b.pitch = 1.5f;
    a.play();
    b.play();
    std::vector<float> buf(2 * 4800);
    m.render(buf.data(), 4800);
    EXPECT_NEAR(a.position(), 0.1, 1e-6);
    EXPECT_NEAR(b.position(), 0.15, 1e-6);
    // 0.5 + 0.5 once the starts have faded in, brought down to the limiter's knee
    EXPECT_NEAR(buf[2 * 1000], 0.7f, 0.02f);
    a.pause();
    // Moves the sources on by 4800 frames without rendering sound; the paused one must not move.
    m.advance(4800);
    EXPECT_NEAR(a.position(), 0.1, 1e-6);
    a.resume();
    m.advance(4800);
    EXPECT_NEAR(a.position(), 0.2, 1e-6);
    a.stop();
    a.resume();  // a stopped source stays silent
    EXPECT_FALSE(a.isPlaying());
}

TEST(Mixer, ALoopWrapsAndKeepsItsStartTheMasterVolumeScalesAndPitchZeroHolds) {
    AudioClip clip;
    clip.samples.assign(4800, 0.25f);  // 0.1 s
    Mixer m;
    AudioSource looped, held;
    m.add(&looped);
    m.add(&held);
    looped.clip = &clip;
    looped.loop = true;
    held.clip = &clip;
    held.pitch = 0;
    looped.play();
    held.play();
    std::vector<float> buf(2 * 12000);
    m.render(buf.data(), 12000);  // 2.5 times the clip
    EXPECT_TRUE(looped.isPlaying());
    // 12000 frames are two and a half rounds of the 4800-frame clip, which leaves half of 0.1 s.
    EXPECT_NEAR(looped.position(), 0.05, 1e-6);
    // At pitch 0 the place never reaches the clip's end, so the source goes on playing at 0 until
    // it is stopped.
    EXPECT_TRUE(held.isPlaying());
    EXPECT_NEAR(held.position(), 0.0, 1e-9);
    // Stopped so that the loop alone is heard below; by frame 1000 the fade-out is over.
    held.stop();
    m.masterVolume = 0.5f;
    m.render(buf.data(), 4800);
    EXPECT_NEAR(buf[2 * 1000], 0.125f, 1e-4f);  // the loop's 0.25 at half volume
    EXPECT_DOUBLE_EQ(looped.startedAt(), m.gameTimeOf(0)) << "a loop's wraps are no new start";
}
