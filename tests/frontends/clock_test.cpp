// The sound device's clock and the frame deltas taken from it: game time must
// follow the device, not the wall clock, so the music and the notes stay
// together over a whole song even when the sound card's crystal is off.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "backends/common/device_clock.h"
#include "backends/common/input_moments.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/runtime/runtime.h"
#include "tests/support/probe.h"
#include "tests/support/paths.h"

namespace quorest::common {
namespace {

TEST(DeviceClock, RunsBetweenCallbacksAndNeverBackwards) {
    DeviceClock c(48000);
    EXPECT_EQ(c.position(5.0), 0.0);  // no callback yet
    EXPECT_FALSE(c.running(5.0));
    c.handed(480, 10.0);  // the first buffer: position 0 while it plays
    EXPECT_TRUE(c.running(10.1));
    EXPECT_DOUBLE_EQ(c.position(10.0), 0.0);
    EXPECT_NEAR(c.position(10.004), 0.004, 1e-12);
    // Capped at the end of the buffer when the next callback is late.
    EXPECT_NEAR(c.position(10.5), 0.01, 1e-12);
    EXPECT_FALSE(c.running(10.5));
    // A callback that comes early moves the clock forward to what was handed.
    c.handed(480, 10.5);
    EXPECT_NEAR(c.position(10.5), 0.01, 1e-12);
    c.handed(480, 10.501);
    EXPECT_NEAR(c.position(10.501), 0.02, 1e-12);
    // Asked for an earlier time, it keeps the position it already gave.
    EXPECT_NEAR(c.position(10.0), 0.02, 1e-12);
    EXPECT_EQ(c.framesHanded(), 1440);
}

TEST(FrameTimer, DeviceWhileItRunsWallOtherwise) {
    FrameTimer t;
    EXPECT_EQ(t.next(1.0, -1), 0.0);  // the first frame
    EXPECT_NEAR(t.next(1.016, -1), 0.016, 1e-12);
    EXPECT_FALSE(t.fromDevice());
    // The device starts: its first reading anchors it, then its advance is the delta.
    EXPECT_NEAR(t.next(1.032, 0.0), 0.0, 1e-12);
    EXPECT_NEAR(t.next(1.048, 0.015), 0.015, 1e-12);
    EXPECT_NEAR(t.next(1.060, 0.030), 0.015, 1e-12);
    EXPECT_TRUE(t.fromDevice());
    EXPECT_NEAR(t.clock(), 0.016 + 0.030, 1e-12);
    // The device falls silent: the wall clock, capped.
    EXPECT_NEAR(t.next(1.100, -1), 0.040, 1e-12);
    EXPECT_FALSE(t.fromDevice());
    // It comes back 40 ms behind: the frames wait for it, then follow it again.
    EXPECT_NEAR(t.next(1.110, 0.040), 0.0, 1e-12);
    EXPECT_NEAR(t.next(1.130, 0.070), 0.0, 1e-12);
    EXPECT_NEAR(t.next(1.150, 0.090), 0.020, 1e-12);
    EXPECT_NEAR(t.clock(), 0.016 + 0.090, 1e-12);
    // A long stall: the game is not held back that far; it goes on from the device as it is.
    EXPECT_NEAR(t.next(3.0, -1), FrameTimer::kMaxWallDelta, 1e-12);
    EXPECT_NEAR(t.next(3.02, 0.100), 0.0, 1e-12);
    EXPECT_NEAR(t.next(3.04, 0.120), 0.020, 1e-12);
    // The game stands still half a second while the device plays on: the next
    // frame takes the whole half second, so the steps owed catch up at once.
    EXPECT_NEAR(t.next(3.56, 0.620), 0.5, 1e-12);
    EXPECT_TRUE(t.fromDevice());
}

// A simulated sound card whose crystal runs `ppm` fast, with callbacks that
// come up to a millisecond late, pulling 512-frame buffers from a real runtime
// playing a looping tone; the game's frames come 360 times a second of wall
// time. Returns the drift of game time against the tone's position over the
// run: the mean offset over the last ten seconds minus that over the first ten.
double simulatedDrift(bool followDevice, double ppm, double seconds) {
    const std::string dir = test::tempDir("clock");
    AudioClip tone;
    tone.channels = 1;
    tone.samples.resize(AudioClip::kRate * 4);
    for (std::size_t i = 0; i < tone.samples.size(); ++i)
        tone.samples[i] = 0.3f * static_cast<float>(std::sin(static_cast<double>(i) * 0.05));
    std::string error;
    std::filesystem::create_directories(dir + "/sounds");
    EXPECT_TRUE(writeWav(dir + "/sounds/test_tone.wav", tone, error)) << error;

    ComponentRegistry registry;
    test::registerProbe(registry);
    RuntimeConfig cfg;
    cfg.contentRoots = {dir, test::sourceDir() + "/tests/e2e/fixtures", test::contentDir()};
    cfg.audioFollowsFrames = false;
    cfg.logToStderr = false;
    Runtime rt(registry, cfg);
    rt.startScene("scenes/music.json");
    AudioSource* music = rt.scene().find("Music")->part<AudioSource>();
    EXPECT_TRUE(music && music->isPlaying());

    DeviceClock clock(48000);
    FrameTimer timer;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> late(0, 0.001), frameJitter(-0.0003, 0.0003);
    const double bufferSeconds = 512.0 / (48000.0 * (1 + ppm * 1e-6));
    std::vector<float> buf(1024);
    long long k = 0;
    double nextCallback = 0.0005, nextFrame = 0;
    const double clipLen = tone.length();
    double wraps = 0, lastPos = 0;
    double sumFirst = 0, sumLast = 0;
    int nFirst = 0, nLast = 0;
    while (nextFrame < seconds) {
        if (nextCallback <= nextFrame) {
            clock.handed(512, nextCallback);
            std::lock_guard<std::mutex> l(rt.mixer().lock());
            rt.mixer().render(buf.data(), 512);
            ++k;
            nextCallback = static_cast<double>(k) * bufferSeconds + late(rng);
        } else {
            const double device = clock.running(nextFrame) ? clock.position(nextFrame) : -1;
            const double delta = followDevice ? timer.next(nextFrame, device) : timer.next(nextFrame, -1);
            rt.frame(delta);
            const double pos = music->position();
            if (pos < lastPos) wraps += clipLen;
            lastPos = pos;
            const double offset = rt.time().now() - (wraps + pos);
            if (nextFrame > 1 && nextFrame < 11) {
                sumFirst += offset;
                ++nFirst;
            }
            if (nextFrame > seconds - 10) {
                sumLast += offset;
                ++nLast;
            }
            nextFrame += 1.0 / 360 + frameJitter(rng);
        }
    }
    return sumLast / nLast - sumFirst / nFirst;
}

// Each event lands at its moment's fraction of the frame; what falls after
// the frame is held at its end, what fell before it goes before its start (a
// second at most), and no stamp takes an event before the one it followed.
TEST(InputMoments, PlacesEachEventAtItsMomentInTheFrameInOrder) {
    InputMoments m;
    m.frame(10.0, 0.01);  // the first frame: nothing before it to place against
    EXPECT_DOUBLE_EQ(m.place(9.995), 0.0);
    EXPECT_DOUBLE_EQ(m.place(10.5), 0.01) << "after the clock was read: the frame's end";
    struct Case {
        double moment, at;
        const char* what;
    };
    // A frame whose delta followed the device: 1 s of a stall, 1 s of game time.
    m.frame(11.0, 1.0);
    for (const Case& c : {Case{10.25, 0.25, "a quarter into the stall"}, Case{10.75, 0.75, "three quarters"},
                          Case{10.5, 0.75, "stamped before the event it followed: held behind it"},
                          Case{12.0, 1.0, "in the future: the frame's end"}})
        EXPECT_NEAR(m.place(c.moment), c.at, 1e-12) << c.what;
    // The wall clock stood in, capped: 1 s of waiting became 0.25 s of game time.
    m.frame(12.0, 0.25);
    for (const Case& c : {Case{10.9, -0.025, "before the last frame: before its start"},
                          Case{-1, -0.025, "not known: where the last was"}, Case{11.5, 0.125, "half way"},
                          Case{-1, 0.125, "not known: where the last was"}})
        EXPECT_NEAR(m.place(c.moment), c.at, 1e-12) << c.what;
    EXPECT_DOUBLE_EQ(m.frameNow(), 12.0);
    // A frame of no time places everything at its start.
    m.frame(12.5, 0.0);
    EXPECT_DOUBLE_EQ(m.place(12.2), 0.0);
    // Handed over long after: a second before the frame's start at most; and
    // an event without a moment first in its frame is at its start.
    m.frame(13.0, 1.0);
    EXPECT_DOUBLE_EQ(m.place(2.0), -InputMoments::kOldest);
    m.frame(14.0, 1.0);
    EXPECT_DOUBLE_EQ(m.place(-1), 0.0);
    EXPECT_DOUBLE_EQ(m.place(12.9), 0.0) << "not before the event it followed";
}

TEST(DeviceClock, GameTimeFollowsTheDeviceOverASong) {
    // Three minutes on a card 100 ppm fast: the wall clock would fall 18 ms behind.
    const double device = simulatedDrift(true, 100, 180);
    const double wall = simulatedDrift(false, 100, 180);
    EXPECT_LT(std::fabs(device), 0.002) << "drift following the device: " << device * 1000 << " ms";
    EXPECT_GT(std::fabs(wall), 0.012) << "drift following the wall clock: " << wall * 1000 << " ms";
    // And on a slow card.
    EXPECT_LT(std::fabs(simulatedDrift(true, -100, 180)), 0.002);
}

}  // namespace
}  // namespace quorest::common
