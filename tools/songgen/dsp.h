#pragma once
// Small signal-processing kit for songgen: noise, oscillators, envelopes,
// filters and a reverb. Everything is deterministic: noise comes from seeded
// generators, never from the clock.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace songgen {

constexpr int kRate = 48000;
constexpr double kBeat = 0.67;  // one battle-clock tick (a battle song's tempo is a ratio of it)
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<float>;

inline double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
inline long toSample(double seconds) { return static_cast<long>(std::floor(seconds * kRate + 0.5)); }
inline float dbToGain(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

// Adds `src` into `dst` at sample offset `at`, growing `dst` when needed.
inline void mixInto(Buffer& dst, const Buffer& src, long at, float gain = 1.0f) {
    if (at < 0) at = 0;
    if (dst.size() < static_cast<size_t>(at) + src.size()) dst.resize(static_cast<size_t>(at) + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[static_cast<size_t>(at) + i] += src[i] * gain;
}

// xorshift64*: small, fast, the same sequence on every machine.
struct Rng {
    std::uint64_t s;
    explicit Rng(std::uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
        if (s == 0) s = 1;
    }
    std::uint32_t next() {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return static_cast<std::uint32_t>((s * 0x2545F4914F6CDD1Dull) >> 32);
    }
    float uni() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
    float bip() { return uni() * 2.0f - 1.0f; }                                     // [-1, 1)
};

// Stable seed from a name, so each sound gets its own noise.
inline std::uint64_t seedOf(const char* name, std::uint64_t salt = 0) {
    std::uint64_t h = 1469598103934665603ull ^ salt;
    for (const char* p = name; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 1099511628211ull;
    return h;
}

// Sine of a phase given in cycles, from a table (fast, and the same everywhere).
inline double sinCycles(double phase) {
    constexpr int N = 4096;
    static const std::vector<double> table = [] {
        std::vector<double> t(N + 1);
        for (int i = 0; i <= N; ++i) t[i] = std::sin(kTwoPi * i / N);
        return t;
    }();
    double p = phase - std::floor(phase);
    const double x = p * N;
    const int i = static_cast<int>(x);
    const double f = x - i;
    return table[i] + (table[i + 1] - table[i]) * f;
}

// exp(-u) for u >= 0 from a table (envelopes; fast and the same everywhere).
inline double expNeg(double u) {
    constexpr int N = 8192;
    constexpr double kMax = 32.0;
    static const std::vector<double> table = [] {
        std::vector<double> t(N + 1);
        for (int i = 0; i <= N; ++i) t[i] = std::exp(-kMax * i / N);
        return t;
    }();
    if (u <= 0) return u == 0 ? 1.0 : std::exp(-u);
    if (u >= kMax) return 0.0;
    const double x = u * (N / kMax);
    const int i = static_cast<int>(x);
    const double f = x - i;
    return table[i] + (table[i + 1] - table[i]) * f;
}

// tanh by a rational fit, clamped: soft clipping that costs a few multiplications.
inline double softClip(double x) {
    if (x > 3.0) return 1.0;
    if (x < -3.0) return -1.0;
    const double x2 = x * x;
    return x * (27.0 + x2) / (27.0 + 9.0 * x2);
}

// Exponential decay exp(-t / tau), one multiplication per sample.
struct Decay {
    double v = 1.0, k = 1.0;
    explicit Decay(double tau) : k(std::exp(-1.0 / (tau * kRate))) {}
    double next() {
        const double r = v;
        v *= k;
        return r;
    }
};

// PolyBLEP correction for a discontinuity at phase 0 (t in [0,1), dt = increment).
inline double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Band-limited sawtooth / square / triangle-ish oscillator driven by a phase in [0,1).
struct Osc {
    double phase = 0.0;
    explicit Osc(double startPhase = 0.0) : phase(startPhase) {}
    double saw(double hz) {
        const double dt = hz / kRate;
        double v = 2.0 * phase - 1.0 - polyBlep(phase, dt);
        advance(dt);
        return v;
    }
    double square(double hz, double width = 0.5) {
        const double dt = hz / kRate;
        double v = phase < width ? 1.0 : -1.0;
        v += polyBlep(phase, dt);
        double t2 = phase - width;
        if (t2 < 0) t2 += 1.0;
        v -= polyBlep(t2, dt);
        advance(dt);
        return v;
    }
    double sine(double hz) {
        double v = sinCycles(phase);
        advance(hz / kRate);
        return v;
    }
    double tri(double hz) {
        double v = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        advance(hz / kRate);
        return v;
    }
    void advance(double dt) {
        phase += dt;
        if (phase >= 1.0) phase -= std::floor(phase);
    }
};

// Linear attack, exponential-ish decay to sustain, linear release after the gate.
inline float adsr(double t, double gate, double a, double d, double s, double r) {
    if (t < 0) return 0.0f;
    double level;
    if (t < a) {
        level = t / a;
    } else {
        const double td = t - a;
        level = s + (1.0 - s) * expNeg(td / std::max(d, 1e-4));
    }
    if (t > gate) {
        // level held at the gate, then released linearly
        double atGate = gate < a ? gate / a : s + (1.0 - s) * expNeg((gate - a) / std::max(d, 1e-4));
        const double tr = t - gate;
        if (tr >= r) return 0.0f;
        level = atGate * (1.0 - tr / r);
    }
    return static_cast<float>(level);
}

// RBJ biquad, direct form I in floats.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void set(double b0n, double b1n, double b2n, double a0, double a1n, double a2n) {
        b0 = static_cast<float>(b0n / a0);
        b1 = static_cast<float>(b1n / a0);
        b2 = static_cast<float>(b2n / a0);
        a1 = static_cast<float>(a1n / a0);
        a2 = static_cast<float>(a2n / a0);
    }
    void lowpass(double hz, double q) {
        const double w = kTwoPi * std::min(hz, kRate * 0.45) / kRate, c = std::cos(w), al = std::sin(w) / (2 * q);
        set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al);
    }
    void highpass(double hz, double q) {
        const double w = kTwoPi * std::min(hz, kRate * 0.45) / kRate, c = std::cos(w), al = std::sin(w) / (2 * q);
        set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al);
    }
    void bandpass(double hz, double q) {  // 0 dB peak gain
        const double w = kTwoPi * std::min(hz, kRate * 0.45) / kRate, c = std::cos(w), al = std::sin(w) / (2 * q);
        set(al, 0, -al, 1 + al, -2 * c, 1 - al);
    }
    void peak(double hz, double q, double db) {
        const double A = std::pow(10.0, db / 40.0);
        const double w = kTwoPi * std::min(hz, kRate * 0.45) / kRate, c = std::cos(w), al = std::sin(w) / (2 * q);
        set(1 + al * A, -2 * c, 1 - al * A, 1 + al / A, -2 * c, 1 - al / A);
    }
    float process(float x) {
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Trapezoidal state-variable filter; safe to sweep every sample.
struct Svf {
    double ic1 = 0, ic2 = 0, g = 0, k = 1, a1 = 0, a2 = 0, a3 = 0;
    double low = 0, band = 0, high = 0;
    void set(double hz, double q) {
        hz = std::clamp(hz, 10.0, kRate * 0.45);
        g = std::tan(kPi * hz / kRate);
        k = 1.0 / q;
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    double process(double x) {
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        low = v2;
        band = v1;
        high = x - k * v1 - v2;
        return low;
    }
};

// Klatt-style resonator (unity gain at DC), for formants.
struct Resonator {
    double a = 1, b = 0, c = 0, y1 = 0, y2 = 0;
    void set(double hz, double bw) {
        const double T = 1.0 / kRate;
        c = -std::exp(-2 * kPi * bw * T);
        b = 2 * std::exp(-kPi * bw * T) * std::cos(2 * kPi * hz * T);
        a = 1 - b - c;
    }
    double process(double x) {
        const double y = a * x + b * y1 + c * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

struct OnePoleLp {
    double a = 0, y = 0;
    void set(double hz) { a = 1.0 - std::exp(-kTwoPi * hz / kRate); }
    double process(double x) { return y += a * (x - y); }
};

// Freeverb-style mono reverb: parallel damped combs into series allpasses.
class Reverb {
public:
    // `spread` lengthens every delay line by that many samples: the right channel
    // of a stereo reverb uses 23, so the two sides decorrelate into width.
    Reverb(double size, double damp, int spread = 0) {
        static const int combs[8] = {1557, 1617, 1491, 1422, 1277, 1356, 1188, 1116};
        static const int alls[4] = {556, 441, 341, 225};
        for (int i = 0; i < 8; ++i)
            comb_.push_back({Buffer(static_cast<size_t>((combs[i] + spread) * 48000 / 44100), 0.0f), 0, 0.0f});
        for (int i = 0; i < 4; ++i)
            all_.push_back({Buffer(static_cast<size_t>((alls[i] + spread) * 48000 / 44100), 0.0f), 0, 0.0f});
        feedback_ = static_cast<float>(0.7 + 0.28 * size);
        damp_ = static_cast<float>(damp);
    }
    float process(float x) {
        float out = 0;
        const float in = x * 0.015f;
        for (auto& c : comb_) {
            float y = c.buf[c.pos];
            c.store = y * (1 - damp_) + c.store * damp_;
            c.buf[c.pos] = in + c.store * feedback_;
            if (++c.pos >= c.buf.size()) c.pos = 0;
            out += y;
        }
        for (auto& a : all_) {
            float b = a.buf[a.pos];
            a.buf[a.pos] = out + b * 0.5f;
            out = b - out;
            if (++a.pos >= a.buf.size()) a.pos = 0;
        }
        return out;
    }

private:
    struct Line {
        Buffer buf;
        size_t pos;
        float store;
    };
    std::vector<Line> comb_, all_;
    float feedback_, damp_;
};

// Runs a whole buffer through a reverb, with a tail of `tail` seconds.
inline Buffer reverbed(const Buffer& in, double size, double damp, double tail, int spread = 0) {
    Reverb r(size, damp, spread);
    Buffer out(in.size() + static_cast<size_t>(tail * kRate), 0.0f);
    for (size_t i = 0; i < out.size(); ++i) out[i] = r.process(i < in.size() ? in[i] : 0.0f);
    return out;
}

// Echo with feedback and a darkening loop filter.
inline Buffer echoed(const Buffer& in, double delaySec, double feedback, double tail) {
    const size_t d = static_cast<size_t>(delaySec * kRate);
    Buffer out(in.size() + static_cast<size_t>(tail * kRate), 0.0f);
    OnePoleLp lp;
    lp.set(3000);
    for (size_t i = 0; i < out.size(); ++i) {
        float x = i < in.size() ? in[i] : 0.0f;
        float fb = i >= d ? out[i - d] : 0.0f;
        out[i] = x + static_cast<float>(lp.process(fb)) * static_cast<float>(feedback);
    }
    for (size_t i = 0; i < out.size(); ++i) out[i] -= i < in.size() ? in[i] : 0.0f;  // wet only
    return out;
}

// Peak limiter with look-ahead: keeps |x| (and |y|, for a stereo pair, with one
// gain for both sides) under `ceiling`, releasing over `releaseSec`.
inline void limit(Buffer& x, Buffer* y, float ceiling, double releaseSec = 0.08, double lookSec = 0.003) {
    const size_t n = x.size();
    if (n == 0) return;
    if (y) y->resize(n, 0.0f);
    const size_t look = static_cast<size_t>(lookSec * kRate) + 1;
    auto need = [&](size_t i) {
        const float a = y ? std::max(std::fabs(x[i]), std::fabs((*y)[i])) : std::fabs(x[i]);
        return a > ceiling ? ceiling / a : 1.0f;
    };
    // windowed minimum of the needed gain over [i, i + look), by a monotonic queue
    std::vector<float> win(n, 1.0f);
    std::vector<size_t> q(n);
    size_t head = 0, tail = 0;
    for (size_t j = 0; j < n + look; ++j) {
        if (j < n) {
            const float v = need(j);
            while (tail > head && need(q[tail - 1]) >= v) --tail;
            q[tail++] = j;
        }
        if (j + 1 >= look) {
            const size_t i = j + 1 - look;
            if (i >= n) break;
            while (q[head] < i) ++head;
            win[i] = need(q[head]);
        }
    }
    const float rel = static_cast<float>(1.0 - std::exp(-1.0 / (releaseSec * kRate)));
    float cur = 1.0f;
    for (size_t i = 0; i < n; ++i) {
        if (win[i] < cur) cur = win[i];
        else cur += (win[i] - cur) * rel;
        x[i] *= cur;
        if (y) (*y)[i] *= cur;
    }
}
inline void limit(Buffer& x, float ceiling, double releaseSec = 0.08, double lookSec = 0.003) {
    limit(x, nullptr, ceiling, releaseSec, lookSec);
}

inline float peakOf(const Buffer& x) {
    float p = 0;
    for (float v : x) p = std::max(p, std::fabs(v));
    return p;
}

// First-order DC-blocking high-pass, -3 dB at `hz`: y = x - x1 + r * y1.
struct DcBlocker {
    double r = 1, x1 = 0, y1 = 0;
    explicit DcBlocker(double hz = 10.0) : r(std::exp(-kTwoPi * hz / kRate)) {}
    double process(double x) {
        y1 = x - x1 + r * y1;
        x1 = x;
        return y1;
    }
};

// Second-order Butterworth high-pass in doubles (a float biquad this low
// would lose its poles to rounding).
struct HighPass2 {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    explicit HighPass2(double hz) {
        const double w = kTwoPi * hz / kRate, c = std::cos(w), al = std::sin(w) / (2 * std::sqrt(0.5)), a0 = 1 + al;
        b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = (1 + c) / 2 / a0, a1 = -2 * c / a0, a2 = (1 - al) / a0;
    }
    double process(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// Takes the DC out of a rendered sound: a 20 Hz high-pass (-0.3 dB at the
// lowest bass note, 41 Hz; -33 dB at 3 Hz, where a beat's worth of one-sided
// swings would move a 1 s average). A loop is filtered round: the filter
// first runs over the whole loop once, so its state at the join is the one
// the end leaves and the loop stays seamless.
// `hz` and `secondOrder` choose another corner and the one-pole form.
inline void blockDc(Buffer& b, bool loop = false, double hz = 20.0, bool secondOrder = true) {
    auto run = [&b, loop](auto f) {
        if (loop)
            for (float x : b) f.process(x);
        for (float& x : b) x = static_cast<float>(f.process(x));
    };
    if (secondOrder) run(HighPass2(hz));
    else run(DcBlocker(hz));
}

// RBJ high shelf in doubles: `db` above `hz`, nothing below.
inline void highShelf(Buffer& b, double hz, double db) {
    const double A = std::pow(10.0, db / 40.0), w = kTwoPi * hz / kRate, c = std::cos(w), sn = std::sin(w);
    const double al = sn / 2 * std::sqrt(2.0), sq = 2 * std::sqrt(A) * al;
    const double a0 = (A + 1) - (A - 1) * c + sq;
    const double b0 = A * ((A + 1) + (A - 1) * c + sq) / a0, b1 = -2 * A * ((A - 1) + (A + 1) * c) / a0,
                 b2 = A * ((A + 1) + (A - 1) * c - sq) / a0, a1 = 2 * ((A - 1) - (A + 1) * c) / a0,
                 a2 = ((A + 1) - (A - 1) * c - sq) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& v : b) {
        const double x = v, y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        v = static_cast<float>(y);
    }
}

// A stereo pair of buffers; both sides always have the same length.
struct Stereo {
    Buffer l, r;
    size_t size() const { return l.size(); }
    void resize(size_t n) {
        l.resize(n, 0.0f);
        r.resize(n, 0.0f);
    }
    float peak() const { return std::max(peakOf(l), peakOf(r)); }
};

// Equal-power placement: pan -1 is hard left, 0 the centre (gain 1 on each
// side), 1 hard right.
inline void panGains(double pan, float& gl, float& gr) {
    const double a = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4;
    gl = static_cast<float>(std::cos(a) * std::sqrt(2.0));
    gr = static_cast<float>(std::sin(a) * std::sqrt(2.0));
}

// Adds a mono buffer into a stereo one at a place in the field.
inline void addPanned(Stereo& dst, const Buffer& src, double pan, float gain = 1.0f, size_t at = 0) {
    float gl, gr;
    panGains(pan, gl, gr);
    if (dst.size() < at + src.size()) dst.resize(at + src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        dst.l[at + i] += src[i] * gain * gl;
        dst.r[at + i] += src[i] * gain * gr;
    }
}

// Adds a stereo reverb of `send`: the two sides run delay lines of slightly
// different lengths, so the room sounds wide even from a centred source.
inline void addStereoReverb(Stereo& dst, const Buffer& send, double size, double damp, double tail, float gain) {
    const Buffer wl = reverbed(send, size, damp, tail, 0), wr = reverbed(send, size, damp, tail, 23);
    if (dst.size() < wl.size()) dst.resize(wl.size());
    for (size_t i = 0; i < wl.size(); ++i) {
        dst.l[i] += wl[i] * gain;
        dst.r[i] += wr[i] * gain;
    }
}

}  // namespace songgen
