// The mixer's soft limiter: quiet sums pass untouched, loud ones stay under
// the ceiling without flat tops, and the gain comes back after a burst.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/limiter.h"
#include "platform/audio/mixer.h"

namespace quorest {
namespace {

AudioClip sine(double hz, float amp, double seconds, int channels = 1) {
    AudioClip c;
    c.channels = channels;
    const int n = static_cast<int>(seconds * AudioClip::kRate);
    for (int i = 0; i < n; ++i)
        for (int ch = 0; ch < channels; ++ch)
            c.samples.push_back(amp * static_cast<float>(std::sin(2 * 3.14159265358979 * hz * i / AudioClip::kRate)));
    return c;
}

TEST(Limiter, QuietSumsPassUnchanged) {
    Limiter lim;
    std::vector<float> lr = {0.5f, -0.3f, 0.69f, -0.69f, 0.0f, 0.1f};
    const auto before = lr;
    lim.process(lr.data(), 3);
    EXPECT_EQ(lr, before);
    EXPECT_FLOAT_EQ(lim.gain(), 1.0f);
}

TEST(Limiter, FourFullVolumeSongsStayUnderTheCeilingWithoutFlatTops) {
    // four stereo sources at full scale: the raw sum reaches 4
    const AudioClip a = sine(220, 1.0f, 1.0, 2), b = sine(330, 1.0f, 1.0, 2), c = sine(110, 1.0f, 1.0),
                    d = sine(440, 1.0f, 1.0);
    Mixer m;
    AudioSource s[4];
    const AudioClip* clips[4] = {&a, &b, &c, &d};
    for (int i = 0; i < 4; ++i) {
        m.add(&s[i]);
        s[i].clip = clips[i];
        s[i].play();
    }
    std::vector<float> out;
    std::vector<float> buf(2 * 480);
    for (int k = 0; k < 100; ++k) {
        m.render(buf.data(), 480);
        out.insert(out.end(), buf.begin(), buf.end());
    }
    float peak = 0;
    for (float v : out) peak = std::fmax(peak, std::fabs(v));
    // a clipper holds the top for a good share of the samples; the limiter's curve keeps moving
    long nearTop = 0;
    for (float v : out)
        if (std::fabs(v) > peak - 0.001f) ++nearTop;
    EXPECT_LT(peak, 0.8913f);  // -1 dBFS
    EXPECT_GT(peak, 0.7f);
    EXPECT_LT(static_cast<double>(nearTop) / static_cast<double>(out.size()), 0.01);
}

TEST(Limiter, GainRecoversAfterABurstAndIgnoresBrokenSamples) {
    Limiter lim;
    std::vector<float> lr(2 * 48000, 0.2f);
    for (int i = 0; i < 480; ++i) lr[2 * static_cast<std::size_t>(i)] = 4.0f;  // 10 ms far too loud on the left
    lr[2000] = NAN;
    lim.process(lr.data(), 48000);
    for (int i = 0; i < 480; ++i) EXPECT_LT(lr[2 * static_cast<std::size_t>(i)], 0.89f);
    EXPECT_LT(lr[2 * 479 + 1], 0.2f * 0.3f);  // one gain for both sides: the right dips with the left
    EXPECT_EQ(lr[2000], 0.0f);
    EXPECT_GT(lim.gain(), 0.995f);  // a second later it is back to unity
    EXPECT_NEAR(lr.back(), 0.2f, 1e-3);
}

}  // namespace
}  // namespace quorest
