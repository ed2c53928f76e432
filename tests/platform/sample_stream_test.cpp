// A clip whose samples arrive while it plays (SampleStream) sounds exactly as
// the same clip held whole, as long as its feeder keeps ahead of the mixer;
// what is missing reads as silence and is counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"

namespace quorest {
namespace {

constexpr int kChannels = 2;

std::vector<std::int16_t> ramp(long long frames) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(frames) * kChannels);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::int16_t>((i * 37) % 20000 - 10000);
    return s;
}

AudioClip wholeClip(const std::vector<std::int16_t>& s) {
    AudioClip c;
    c.channels = kChannels;
    c.pcm.assign(s);
    return c;
}

AudioClip streamClip(const std::vector<std::int16_t>& s, long long head, long long ring) {
    AudioClip c;
    c.channels = kChannels;
    c.stream = std::make_shared<SampleStream>(static_cast<long long>(s.size()) / kChannels, kChannels, head, ring);
    c.stream->put(0, s.data(), head);
    return c;
}

// What a feeder does: the frames from the place played on, `ahead` of them,
// past the head (a jump back starts the ring anew there). As on the page, it
// runs after a block is mixed: what a block plays must already be here.
void feed(SampleStream& st, const std::vector<std::int16_t>& s, long long at, long long ahead) {
    const long long from = std::max(at, st.headFrames());
    long long to = std::min(st.frames(), from + ahead);
    long long next = st.heldTo() > st.heldFrom() && from >= st.heldFrom() && from <= st.heldTo() ? st.heldTo() : from;
    for (; next < to; next += 500) {
        const long long n = std::min(500LL, to - next);
        st.put(next, s.data() + static_cast<std::size_t>(next) * kChannels, n);
    }
}

struct Pair {
    Mixer a, b;
    AudioSource whole, streamed;
    Pair(const AudioClip& w, const AudioClip& st) {
        a.fadeFrames = b.fadeFrames = 240;
        whole.clip = &w;
        streamed.clip = &st;
        a.add(&whole);
        b.add(&streamed);
    }
    ~Pair() {
        a.removeSource(&whole);
        b.removeSource(&streamed);
    }
};

TEST(SampleStream, FedAheadItSoundsAsTheWholeClip) {
    const auto s = ramp(40000);
    AudioClip w = wholeClip(s), st = streamClip(s, 3000, 4096);
    Pair p(w, st);
    std::vector<float> outA(2 * 700), outB(2 * 700);
    // Play, pause, resume, restart from the top (the head), a slower pitch.
    const std::vector<std::function<void(AudioSource&)>> steps = {
        [](AudioSource& x) { x.play(); },
        nullptr,
        nullptr,
        nullptr,
        [](AudioSource& x) { x.pause(); },
        nullptr,
        [](AudioSource& x) { x.resume(); },
        nullptr,
        nullptr,
        [](AudioSource& x) { x.play(); },
        nullptr,
        nullptr,
        [](AudioSource& x) { x.pitch = 0.75f; },
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    for (int round = 0; round < 3; ++round) {
        for (const auto& step : steps) {
            if (step) {
                step(p.whole);
                step(p.streamed);
            }
            p.a.render(outA.data(), 700);
            p.b.render(outB.data(), 700);
            ASSERT_EQ(outA, outB);
            feed(*st.stream, s, static_cast<long long>(p.streamed.positionFrames()), 2000);
        }
    }
    EXPECT_EQ(st.stream->missed(), 0);
    EXPECT_EQ(p.whole.positionFrames(), p.streamed.positionFrames());
}

TEST(SampleStream, WhatIsNotHereIsSilenceAndCounted) {
    const auto s = ramp(20000);
    AudioClip st = streamClip(s, 1000, 2048);
    AudioSource src;
    Mixer m;
    m.fadeFrames = 1;
    src.clip = &st;
    m.add(&src);
    src.play();
    std::vector<float> out(2 * 1000);
    m.render(out.data(), 999);  // the head (its last frame is read with the next)
    EXPECT_EQ(st.stream->missed(), 0);
    EXPECT_NE(out[2 * 998], 0.0f);
    m.render(out.data(), 1000);  // past the head: nothing fed
    EXPECT_EQ(out[2 * 500], 0.0f);
    EXPECT_GE(st.stream->missed(), 2 * 999);
    m.removeSource(&src);
}

TEST(SampleStream, TheRingHoldsTheLatestFramesAndStartsAnewOnAJump) {
    const auto s = ramp(100000);
    SampleStream st(100000, kChannels, 1000, 3000);  // a ring of 4096 frames
    EXPECT_EQ(st.ringFrames(), 4096);
    st.put(1000, s.data() + 2000, 3000);
    EXPECT_EQ(st.heldFrom(), 1000);
    EXPECT_EQ(st.heldTo(), 4000);
    st.put(4000, s.data() + 8000, 3000);  // follows: the oldest frames give way
    EXPECT_EQ(st.heldFrom(), 7000 - 4096);
    EXPECT_EQ(st.heldTo(), 7000);
    EXPECT_EQ(st[2 * 6999 + 1], s[2 * 6999 + 1]);
    EXPECT_EQ(st[2 * 2904], s[2 * 2904]);
    st.put(50000, s.data() + 100000, 100);  // a jump: only the new frames
    EXPECT_EQ(st.heldFrom(), 50000);
    EXPECT_EQ(st.heldTo(), 50100);
    EXPECT_EQ(st[2 * 50050], s[2 * 50050]);
    EXPECT_EQ(st[2 * 6000], 0);
    st.put(99950, s.data() + 2 * 99950, 200);  // cut at the clip's end
    EXPECT_EQ(st.heldTo(), 100000);
}

}  // namespace
}  // namespace quorest
