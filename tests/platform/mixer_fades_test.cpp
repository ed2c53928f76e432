// No level change of a source steps the waveform: a volume change, a start,
// a stop, a pause, a resume and a restart each glide over the mixer's fade,
// while the source's place in its clip moves exactly as before.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"

namespace quorest {
namespace {

// A clip at a steady 0.5: any step in the output is the source's level moving.
AudioClip steadyClip(int frames) {
    AudioClip c;
    c.samples.assign(static_cast<std::size_t>(frames), 0.5f);
    return c;
}

// Renders in blocks of 100 frames, calling `change` before block `at`; the
// largest step between two output samples.
float largestStep(Mixer& m, int blocks, int at, const std::function<void()>& change) {
    std::vector<float> buf(200);
    float last = 0, most = 0;
    for (int b = 0; b < blocks; ++b) {
        if (b == at) change();
        m.render(buf.data(), 100);
        for (int i = 0; i < 100; ++i) {
            most = std::max(most, std::fabs(buf[2 * static_cast<std::size_t>(i)] - last));
            last = buf[2 * static_cast<std::size_t>(i)];
        }
    }
    return most;
}

TEST(MixerFades, EveryLevelChangeGlides) {
    struct Case {
        const char* what;
        std::function<void(AudioSource&)> before, change;
    };
    const std::vector<Case> cases = {
        {"start", [](AudioSource&) {}, [](AudioSource& s) { s.play(); }},
        {"stop", [](AudioSource& s) { s.play(); }, [](AudioSource& s) { s.stop(); }},
        {"pause", [](AudioSource& s) { s.play(); }, [](AudioSource& s) { s.pause(); }},
        {"resume",
         [](AudioSource& s) {
             s.play();
             s.pause();
         },
         [](AudioSource& s) { s.resume(); }},
        {"mute", [](AudioSource& s) { s.play(); }, [](AudioSource& s) { s.volume = 0; }},
        {"unmute",
         [](AudioSource& s) {
             s.volume = 0;
             s.play();
         },
         [](AudioSource& s) { s.volume = 1; }},
        {"restart on a clip that starts at zero", [](AudioSource& s) { s.play(); }, [](AudioSource& s) { s.play(); }},
    };
    const AudioClip clip = steadyClip(48000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int fade : {240, 1}) {
            Mixer m;
            m.fadeFrames = fade;
            AudioSource s;
            m.add(&s);
            s.clip = &clip;
            c.before(s);
            const float step = largestStep(m, 20, 10, [&] { c.change(s); });
            if (fade == 240) EXPECT_LT(step, 0.5f / 240 * 1.05f);  // a full change spread over 5 ms
            else EXPECT_GT(step, 0.4f);                            // at once: the step these fades take out
        }
    }
}

TEST(MixerFades, ARestartFadesTheOldSoundOutUnderTheNew) {
    // a rising clip: restarted in the middle, the old place fades out while the start fades in
    AudioClip ramp;
    for (int i = 0; i < 48000; ++i) ramp.samples.push_back(0.2f + 0.6f * static_cast<float>(i) / 48000);
    Mixer m;
    AudioSource s;
    m.add(&s);
    s.clip = &ramp;
    s.play();
    std::vector<float> buf(2 * 24000);
    m.render(buf.data(), 24000);
    const float before = buf[2 * 23999];
    s.play();
    m.render(buf.data(), 480);
    EXPECT_NEAR(buf[0], before, 0.01f);
    EXPECT_NEAR(s.position(), 480.0 / 48000, 1e-9);  // the new start keeps its time
    EXPECT_NEAR(buf[2 * 479], 0.2f, 0.01f);          // the old sound is gone after the fade
}

TEST(MixerFades, PlacesMoveAsWithoutFades) {
    const AudioClip clip = steadyClip(48000);
    Mixer m;
    AudioSource s;
    m.add(&s);
    s.clip = &clip;
    s.play();
    std::vector<float> buf(2 * 1000);
    m.render(buf.data(), 1000);
    s.pause();
    m.render(buf.data(), 1000);
    EXPECT_NEAR(s.position(), 1000.0 / 48000, 1e-9);
    s.resume();
    m.advance(1000);
    EXPECT_NEAR(s.position(), 2000.0 / 48000, 1e-9);
    s.stop();
    m.render(buf.data(), 1000);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.position(), 0.0);
    EXPECT_EQ(buf[2 * 999], 0.0f);  // silent after the fade-out
}

}  // namespace
}  // namespace quorest
