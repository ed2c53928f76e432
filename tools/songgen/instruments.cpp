// Synthesised instruments. Each event gets fresh oscillators and filters,
// so rendering order never changes the sound.
#include "tools/songgen/instruments.h"

#include <stdexcept>

namespace songgen {

namespace {

// Makes room for `seconds` of sound from `time` and returns the first sample.
size_t reserve(Buffer& out, double time, double seconds, size_t& count) {
    // An event with a negative time is moved to the start of the buffer, not clipped: it keeps its
    // full length and begins at sample 0.
    const long s0 = std::max(0L, toSample(time));
    count = static_cast<size_t>(seconds * kRate);
    // The buffer only grows, and new room is silent, so events can be added in any order and
    // overlap freely. Growing may move the samples in memory, which is why callers get an index
    // and not a pointer.
    if (out.size() < static_cast<size_t>(s0) + count) out.resize(static_cast<size_t>(s0) + count, 0.0f);
    return static_cast<size_t>(s0);
}

// Both phases are in cycles while the index is in radians, hence the division by two pi. An index
// of 1.1 swings the carrier phase by about 0.175 of a cycle each way.
double fmSine(double phaseCarrier, double phaseMod, double index) {
    return sinCycles(phaseCarrier + index * sinCycles(phaseMod) / kTwoPi);
}

// Metallic noise for hats and cymbals: inharmonic square partials.
struct Metal {
    Osc osc[6];
    double hz[6];
    // The uneven ratios keep the partials from merging into one pitch: with a base of 410 they run
    // from 410 to about 1598 Hz. The staggered start phases keep the six squares from all
    // switching at the same sample.
    explicit Metal(double base) {
        static const double ratios[6] = {1.0, 1.483, 1.932, 2.546, 2.630, 3.897};
        for (int i = 0; i < 6; ++i) {
            hz[i] = base * ratios[i];
            osc[i].phase = 0.13 * i;
        }
    }
    // plain squares: their aliasing disappears in the high-passed hiss anyway
    double next() {
        double s = 0;
        for (int i = 0; i < 6; ++i) {
            osc[i].advance(hz[i] / kRate);
            s += osc[i].phase < 0.5 ? 1.0 : -1.0;
        }
        return s / 6.0;
    }
};

}  // namespace

// Matching is exact, including case. A new drum needs its enumerator, a line here, its name in the
// error text and a case in renderDrum, whose switch has no default and would otherwise draw
// nothing.
Drum drumByName(const std::string& n) {
    if (n == "kick") return Drum::Kick;
    if (n == "snare") return Drum::Snare;
    if (n == "clap") return Drum::Clap;
    if (n == "hat") return Drum::Hat;
    if (n == "open") return Drum::OpenHat;
    if (n == "crash") return Drum::Crash;
    if (n == "ride") return Drum::Ride;
    if (n == "tom1") return Drum::TomHigh;
    if (n == "tom2") return Drum::TomMid;
    if (n == "tom3") return Drum::TomLow;
    if (n == "rim") return Drum::Rim;
    if (n == "shaker") return Drum::Shaker;
    throw std::runtime_error("unknown drum \"" + n +
                             "\" (expected kick, snare, clap, hat, open, crash, ride, tom1, tom2, tom3, rim, shaker)");
}

// The render functions do not reject unknown names but fall through to their last branch:
// renderBass plays anything except round and pluck as reese, and renderDrum treats an unknown kit
// like funk. A misspelt preset therefore has to be caught here.
void checkPreset(const std::string& part, const std::string& p) {
    auto ok = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (p == n) return;
        std::string all;
        for (const char* n : names) all += std::string(all.empty() ? "" : ", ") + n;
        throw std::runtime_error("unknown " + part + " sound \"" + p + "\" (expected " + all + ")");
    };
    if (part == "kit") ok({"soft", "funk", "heavy"});
    else if (part == "bass") ok({"round", "pluck", "reese"});
    else if (part == "pad") ok({"warm", "strings", "dark", "choir"});
    else if (part == "keys") ok({"epiano", "stab", "organ"});
    else if (part == "arp") ok({"pluck", "bell", "glass"});
    else if (part == "lead") ok({"bell", "flute", "square", "saw", "brass"});
    else throw std::runtime_error("unknown part \"" + part + "\"");
}

namespace {

void drumKick(Buffer& out, double time, double vel, bool soft, bool heavy, Rng& rng) {
    size_t n = 0;
    // The pitch drops quickly from f0 to f1, which gives the thump: 165 to 48 Hz for funk, 210 to
    // 42 Hz for heavy. tp is the time constant of that drop and ta that of the loudness; the event
    // is given room for four times ta.
    const double f0 = soft ? 115 : heavy ? 210 : 165, f1 = soft ? 52 : heavy ? 42 : 48;
    const double tp = soft ? 0.03 : heavy ? 0.045 : 0.035, ta = soft ? 0.22 : heavy ? 0.38 : 0.3;
    const size_t s0 = reserve(out, time, ta * 4, n);
    double ph = 0;
    Biquad click;
    click.highpass(2500, 0.7);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = f1 + (f0 - f1) * expNeg(t / tp);
        ph += f / kRate;
        double x = sinCycles(ph) * expNeg(t / ta);
        x += click.process(rng.bip()) * expNeg(t / 0.003) * (soft ? 0.15 : 0.45);
        // Clipping comes before the velocity is applied, so a quiet heavy kick has the same
        // distortion as a loud one.
        if (heavy) x = softClip(x * 2.2) * 0.8;
        if (t < 0.001) x *= t / 0.001;
        // Fades the last eighth linearly, so the kick does not stop with a click: a heavy one
        // lasts 1.52 s and fades over the last 0.19 s. With fewer than 8 samples n / 8 is 0, the
        // test is never true and nothing is divided by zero.
        if (i + n / 8 > n) x *= double(n - i) / (n / 8);
        out[s0 + i] += static_cast<float>(x * vel);
    }
}

void drumSnare(Buffer& out, double time, double vel, bool soft, bool heavy, Rng& rng) {
    size_t n = 0;
    const size_t s0 = reserve(out, time, soft ? 0.5 : 0.6, n);
    Biquad hp, bp;
    hp.highpass(soft ? 1800 : 1200, 0.7);
    bp.peak(heavy ? 3000 : 5000, 0.8, 6);
    double ph = 0;
    const double body = heavy ? 170 : 190;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The body starts 60 Hz above its resting pitch and settles within a few hundredths of a
        // second: 250 to 190 Hz, or 230 to 170 Hz for the heavy kit.
        ph += (body + 60 * expNeg(t / 0.01)) / kRate;
        double tone = sinCycles(ph) * expNeg(t / (soft ? 0.035 : 0.05)) * (soft ? 0.35 : 0.6);
        double nz = bp.process(hp.process(rng.bip())) * expNeg(t / (soft ? 0.14 : heavy ? 0.2 : 0.13));
        double x = tone + nz * (soft ? 0.55 : 0.8);
        if (heavy) x = softClip(x * 1.6);
        if (t < 0.0008) x *= t / 0.0008;
        out[s0 + i] += static_cast<float>(x * vel);
    }
}

void drumClap(Buffer& out, double time, double vel, Rng& rng) {
    size_t n = 0;
    const size_t s0 = reserve(out, time, 0.5, n);
    Biquad bp;
    bp.bandpass(1300, 1.2);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Three short bursts at 0, 11 and 22 ms imitate several hands, and a longer tail at 0.7
        // starts with the third. Taking the maximum instead of the sum keeps overlapping bursts
        // from piling up in level.
        double env = 0;
        for (int k = 0; k < 3; ++k) {
            const double tk = t - 0.011 * k;
            if (tk >= 0) env = std::max(env, expNeg(tk / 0.005));
        }
        if (t >= 0.022) env = std::max(env, 0.7 * expNeg((t - 0.022) / 0.12));
        // The noise is filtered before the envelope is applied, so the filter cannot smear the
        // sharp edges of the bursts.
        out[s0 + i] += static_cast<float>(bp.process(rng.bip()) * env * vel * 2.2);
    }
}

// Hats, cymbals and the shaker: filtered metal and noise.
void drumMetal(Buffer& out, Drum d, double time, double vel, bool soft, Rng& rng) {
    size_t n = 0;
    const double decay = d == Drum::Hat       ? (soft ? 0.03 : 0.04)
                         : d == Drum::OpenHat ? 0.28
                         : d == Drum::Ride    ? 0.45
                         : d == Drum::Shaker  ? 0.05
                                              : 0.55;
    // Six decay constants are enough for the short sounds: a funk hat gets 0.24 + 0.05 = 0.29 s.
    // The crash would need 3.3 s, so the cap holds it to 1.85 s.
    const size_t s0 = reserve(out, time, std::min(decay * 6, 1.8) + 0.05, n);
    Metal metal(d == Drum::Ride ? 330 : 410);
    Biquad hp, hp2;
    hp.highpass(d == Drum::Crash ? 4500 : d == Drum::Shaker ? 5000 : 7000, 0.7);
    hp2.highpass(d == Drum::Crash ? 4500 : 7000, 0.7);
    // The share of square partials against noise; the two always add up to 1. The shaker is pure
    // noise and the ride mostly metal, which lets its pitch come through.
    const double metalMix = d == Drum::Shaker ? 0.0 : d == Drum::Ride ? 0.8 : soft ? 0.3 : 0.55;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double src = metal.next() * metalMix + rng.bip() * (1.0 - metalMix);
        double env = d == Drum::Shaker ? std::min(1.0, t / 0.012) * expNeg(t / decay) : expNeg(t / decay);
        double x = hp2.process(hp.process(src)) * env;
        if (t < 0.0005) x *= t / 0.0005;
        // Fades the last fifth. The capped crash needs this most, since it has run through only
        // about 3.4 of its decay constants when its room ends.
        if (i + n / 5 > n) x *= double(n - i) / (n / 5);
        const double lvl = d == Drum::Crash ? 0.9 : d == Drum::Ride ? 0.45 : d == Drum::Shaker ? 0.5 : 0.6;
        out[s0 + i] += static_cast<float>(x * vel * lvl);
    }
}

void drumTom(Buffer& out, Drum d, double time, double vel, bool heavy, Rng& rng) {
    size_t n = 0;
    const double f = d == Drum::TomHigh ? 200 : d == Drum::TomMid ? 150 : 105;
    const size_t s0 = reserve(out, time, 0.8, n);
    double ph = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The drum starts at one and a half times its resting pitch and falls back with a 40 ms
        // time constant, so the low tom goes from 157.5 to 105 Hz.
        ph += f * (1 + 0.5 * expNeg(t / 0.04)) / kRate;
        double x = sinCycles(ph) * expNeg(t / 0.22) + rng.bip() * 0.2 * expNeg(t / 0.01);
        if (heavy) x = softClip(x * 1.5);
        if (t < 0.001) x *= t / 0.001;
        out[s0 + i] += static_cast<float>(x * vel * 0.8);
    }
}

void drumRim(Buffer& out, double time, double vel, Rng& rng) {
    size_t n = 0;
    const size_t s0 = reserve(out, time, 0.12, n);
    Biquad bp;
    bp.bandpass(1700, 4);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The click and the 820 Hz knock pass through the same narrow band-pass, whose own ringing
        // joins them into one woody sound.
        double x = bp.process(rng.bip() * expNeg(t / 0.002) + sinCycles(820 * t) * expNeg(t / 0.015));
        out[s0 + i] += static_cast<float>(x * vel * 1.6);
    }
}

}  // namespace

void renderDrum(Buffer& out, Drum d, double time, double vel, const std::string& kit, std::uint64_t seed) {
    Rng rng(seed);
    // Funk is the kit that is neither soft nor heavy. The kit does not reach every drum: clap and
    // rim ignore it, the hats and cymbals only react to soft, and the toms only to heavy.
    const bool soft = kit == "soft", heavy = kit == "heavy";
    switch (d) {
        case Drum::Kick:
            drumKick(out, time, vel, soft, heavy, rng);
            break;
        case Drum::Snare:
            drumSnare(out, time, vel, soft, heavy, rng);
            break;
        case Drum::Clap:
            drumClap(out, time, vel, rng);
            break;
        case Drum::Hat:
        case Drum::OpenHat:
        case Drum::Ride:
        case Drum::Crash:
        case Drum::Shaker:
            drumMetal(out, d, time, vel, soft, rng);
            break;
        case Drum::TomHigh:
        case Drum::TomMid:
        case Drum::TomLow:
            drumTom(out, d, time, vel, heavy, rng);
            break;
        case Drum::Rim:
            drumRim(out, time, vel, rng);
            break;
    }
}

void renderBass(Buffer& out, const Tone& tn, const std::string& p) {
    const double hz = midiToHz(tn.midi);
    const bool round = p == "round", pluck = p == "pluck";
    const double rel = p == "reese" ? 0.12 : 0.07;
    size_t n = 0;
    // The release starts when the written length is over, so room for it is added, plus 10 ms of
    // margin.
    const size_t s0 = reserve(out, tn.time, tn.length + rel + 0.01, n);
    Osc a(0.0), b(0.37), sub(0.0);
    Svf f;
    DcBlocker dc(20.0);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double x;
        if (round) {
            x = sub.sine(hz) + 0.25 * a.tri(hz * 2) * expNeg(t / 0.1);
            x *= adsr(t, tn.length, 0.005, 0.3, 0.75, rel);
        } else if (pluck) {
            if (i % 16 == 0) f.set(220 + 2200 * expNeg(t / 0.06), 1.6);
            // The sub is added after the filter, so the fundamental stays firm while the cutoff
            // falls from 2420 towards 220 Hz.
            x = f.process(0.6 * a.saw(hz) + 0.4 * b.square(hz, 0.5)) + 0.5 * sub.sine(hz);
            x *= adsr(t, tn.length, 0.003, 0.18, 0.6, rel);
        } else {  // reese
            if (i % 16 == 0) f.set(380 + 500 * expNeg(t / 0.15), 1.2);
            // The two saws sit 0.6 % above and below the note and drift against each other: at 100
            // Hz they run at 100.6 and 99.4 Hz and beat 1.2 times a second. Clipping before the
            // envelope keeps the grit even throughout the note.
            x = f.process(0.5 * a.saw(hz * 1.006) + 0.5 * b.saw(hz * 0.994)) * 1.4 + 0.6 * sub.sine(hz);
            x = softClip(x * 1.8) * 0.8;
            x *= adsr(t, tn.length, 0.006, 0.4, 0.85, rel);
            // the enveloped sub's first cycles leave a DC step under each note
            x = dc.process(x);
        }
        out[s0 + i] += static_cast<float>(x * tn.velocity);
    }
}

void renderPad(Buffer& out, const Tone& tn, const std::string& p, std::uint64_t seed) {
    const double hz = midiToHz(tn.midi);
    const double att = p == "strings" ? 0.12 : p == "dark" ? 0.5 : p == "choir" ? 0.3 : 0.25;
    const double rel = p == "dark" ? 1.2 : p == "choir" ? 0.9 : 0.7;
    size_t n = 0;
    const size_t s0 = reserve(out, tn.time, tn.length + rel + 0.01, n);
    Rng rng(seed);
    // Random start phases keep stacked pad notes from sounding like copies. Braces draw the
    // numbers from left to right and the lfo takes the fourth, so changing the order of the draws
    // changes every pad.
    Osc o[3] = {Osc(rng.uni()), Osc(rng.uni()), Osc(rng.uni())};
    const double det[3] = {0.9965, 1.0, 1.0035};
    Svf f;
    Resonator r1, r2, r3;
    if (p == "choir") {
        r1.set(430, 90);
        r2.set(780, 110);
        r3.set(2500, 200);
    }
    Osc lfo(rng.uni());
    const bool choir = p == "choir";
    const double base = p == "warm" ? 1300 : p == "strings" ? 2600 : 700;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = adsr(t, tn.length, att, 1.0, 0.85, rel);
        double x = 0;
        if (choir) {
            // The third oscillator is not played in the choir branch, so its phase stays at its
            // random start value and serves as a fixed offset that keeps the vibrato of different
            // voices apart.
            const double vib = 1.0 + 0.004 * sinCycles(5.0 * t + o[2].phase);
            x = 0.5 * o[0].saw(hz * vib * 0.998) + 0.5 * o[1].saw(hz * vib * 1.002);
            x = r3.process(r2.process(r1.process(x))) * 0.5;
        } else {
            for (int k = 0; k < 3; ++k) x += o[k].saw(hz * det[k]);
            x /= 3.0;
            if (i % 32 == 0) {
                const double l = lfo.phase;
                // This runs once in 32 samples, so it steps the 0.15 Hz lfo by 32 samples at once;
                // the two numbers must change together. The cutoff drifts by a quarter either way,
                // for strings between 1950 and 3250 Hz.
                lfo.advance(0.15 * 32.0 / kRate);
                f.set(base * (1.0 + 0.25 * sinCycles(l)), 0.8);
            }
            x = f.process(x);
        }
        out[s0 + i] += static_cast<float>(x * env * tn.velocity);
    }
}

void renderKeys(Buffer& out, const Tone& tn, const std::string& p) {
    const double hz = midiToHz(tn.midi);
    const double rel = p == "organ" ? 0.05 : 0.15;
    const double tail = p == "epiano" ? std::min(2.5, tn.length + 0.6) : tn.length + rel;
    size_t n = 0;
    const size_t s0 = reserve(out, tn.time, tail + 0.01, n);
    Osc a(0.0), b(0.25), c(0.5);
    Svf f;
    double pc = 0, pm = 0, pt = 0;
    const bool epiano = p == "epiano", stab = p == "stab";
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double x;
        if (epiano) {
            pc += hz / kRate;
            pm += hz / kRate;
            pt += hz * 14.0 / kRate;
            // A falling index makes the note bright when struck and mellow afterwards: it goes
            // from 1.35 towards 0.25. Carrier and modulator run at the same frequency, so the
            // overtones stay harmonic.
            const double idx = 1.1 * expNeg(t / 0.35) + 0.25;
            x = fmSine(pc, pm, idx) + 0.12 * sinCycles(pt) * expNeg(t / 0.03);
            double env = expNeg(t / 1.1);
            // The epiano decays by itself, and the release multiplies that decay down to zero
            // within 0.15 s of the written end. The lower bound of 0 keeps the gain from turning
            // negative in the samples after that.
            if (t > tn.length) env *= std::max(0.0, 1.0 - (t - tn.length) / rel);
            x *= env;
        } else if (stab) {
            if (i % 16 == 0) f.set(700 + 3000 * expNeg(t / 0.09), 1.0);
            x = f.process(0.5 * a.saw(hz * 0.997) + 0.5 * b.saw(hz * 1.003));
            x *= adsr(t, tn.length, 0.004, 0.15, 0.5, rel);
        } else {
            x = 0.6 * a.sine(hz) + 0.3 * b.sine(hz * 2) + 0.15 * c.sine(hz * 3);
            x *= adsr(t, tn.length, 0.01, 0.1, 0.9, rel);
        }
        out[s0 + i] += static_cast<float>(x * tn.velocity);
    }
}

void renderPluck(Buffer& out, const Tone& tn, const std::string& p) {
    const double hz = midiToHz(tn.midi);
    const double decay = p == "pluck" ? 0.25 : p == "bell" ? 0.7 : 0.9;
    // rings past its written length for a short damped release
    const double release = 0.3;
    // A 1 s bell is given min(3.5, 1.3) = 1.3 s and starts its final fade at 1.0 s, exactly at its
    // written end. With a very long note the five decay constants set the limit and the fade falls
    // inside the written length.
    const double total = std::min(decay * 5, tn.length + release);
    size_t n = 0;
    const size_t s0 = reserve(out, tn.time, total, n);
    Osc a(0.0);
    Svf f;
    double pc = 0, pm = 0;
    const bool pluck = p == "pluck", bell = p == "bell";
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double x;
        if (pluck) {
            if (i % 16 == 0) f.set(500 + 4500 * expNeg(t / 0.04), 1.1);
            x = f.process(a.saw(hz)) * expNeg(t / decay);
        } else if (bell) {
            pc += hz / kRate;
            // A modulator at 3.5 times the carrier, or 2.76 in the glass branch, puts the
            // overtones off the harmonic series, which is what makes the tone sound struck.
            pm += hz * 3.5 / kRate;
            x = fmSine(pc, pm, 1.8 * expNeg(t / 0.2)) * expNeg(t / decay);
        } else {
            pc += hz / kRate;
            pm += hz * 2.76 / kRate;
            x = fmSine(pc, pm, 1.2 * expNeg(t / 0.5)) * expNeg(t / decay);
        }
        if (t < 0.002) x *= t / 0.002;
        if (t > total - release) x *= std::max(0.0, (total - t) / release);
        out[s0 + i] += static_cast<float>(x * tn.velocity);
    }
}

void renderLead(Buffer& out, const Tone& tn, const std::string& p, std::uint64_t seed) {
    // The bell lead is the pluck bell, which takes no seed, so the seed has no effect on it. Of
    // the other presets only the flute uses random numbers, for its breath.
    if (p == "bell") {
        renderPluck(out, tn, "bell");
        return;
    }
    const double hz = midiToHz(tn.midi);
    const double rel = p == "flute" ? 0.12 : 0.1;
    size_t n = 0;
    const size_t s0 = reserve(out, tn.time, tn.length + rel + 0.01, n);
    Rng rng(seed);
    Osc a(0.0), b(0.5), vib(0.0);
    Svf f;
    const bool flute = p == "flute", square = p == "square", brass = p == "brass";
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Vibrato stays out of the attack: its depth is zero until 0.15 s, 0.3 % at 0.25 s and the
        // full 0.6 % from 0.35 s on. The 5.5 Hz oscillator runs all the time, so the swing is
        // already moving when it fades in.
        const double v = 1.0 + 0.006 * std::clamp((t - 0.15) / 0.2, 0.0, 1.0) * vib.sine(5.5);
        double x;
        if (flute) {
            x = a.sine(hz * v) + 0.12 * b.sine(hz * 2 * v) + rng.bip() * 0.04;
            x *= adsr(t, tn.length, 0.04, 0.2, 0.85, rel);
        } else if (square) {
            if (i % 32 == 0) f.set(2600, 0.8);
            // a 30 % pulse averages -0.4: lifted by that, it carries no DC
            x = f.process(a.square(hz * v, 0.3) + 0.4) * 0.8;
            x *= adsr(t, tn.length, 0.008, 0.15, 0.75, rel);
        } else if (brass) {
            // The cutoff opens and closes like a blown note: it starts at 500 + 400 = 900 Hz,
            // rises with a 50 ms time constant and sinks back towards 900 Hz with one of 0.6 s.
            if (i % 16 == 0) f.set(500 + 2000 * (1 - expNeg(t / 0.05)) * expNeg(t / 0.6) + 400, 0.9);
            x = f.process(0.5 * a.saw(hz * v) + 0.5 * b.saw(hz * v * 1.004));
            x *= adsr(t, tn.length, 0.03, 0.3, 0.8, rel);
        } else {  // saw
            if (i % 32 == 0) f.set(2400, 0.9);
            x = f.process(0.5 * a.saw(hz * v * 0.996) + 0.5 * b.saw(hz * v * 1.004));
            x *= adsr(t, tn.length, 0.01, 0.2, 0.8, rel);
        }
        out[s0 + i] += static_cast<float>(x * tn.velocity);
    }
}

}  // namespace songgen
