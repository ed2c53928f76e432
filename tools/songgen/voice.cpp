// Formant singer: phones become segments with vocal-tract targets; the
// renderer glides between them while a glottal buzz and noise excite a
// cascade of resonators.
#include "tools/songgen/voice.h"

#include <cstring>
#include <stdexcept>

namespace songgen {

namespace {

// kind: V vowel, A approximant, N nasal, F voiceless fricative, Z voiced
// fricative, P voiceless stop, B voiced stop, H aspirate.
struct PhoneDef {
    const char* name;
    char kind;
    // Targets are unscaled; targetsOf multiplies them by the profile's formantScale, so 730 Hz
    // becomes 876 Hz at a scale of 1.2.
    double f1, f2, f3;     // formant targets (adult male), Hz
    double f1e, f2e, f3e;  // vowel end targets for diphthongs (0 = same)
    double voice;          // buzz level
    double fric;           // fricative or burst noise level
    double fricHz, fricQ;
    // The vowel at vowelIndex ignores this and takes the length its caller passes. For a stop it
    // covers closure, burst and aspiration together, so it must stay longer than the last two:
    // 0.030 s for voiced burst-free margins is ample, 0.040 s is the floor for voiceless ones.
    double dur;  // default length, seconds
};

// Rows are found by name, so their order is free. The "h" row has zero formants because targetsOf
// borrows those of a vowel in the same word.
const PhoneDef kPhones[] = {
    // vowels
    {"a", 'V', 730, 1090, 2440, 0, 0, 0, 1.0, 0, 0, 0, 0.2},
    {"e", 'V', 530, 1840, 2480, 0, 0, 0, 1.0, 0, 0, 0, 0.2},
    {"i", 'V', 290, 2250, 3000, 0, 0, 0, 0.9, 0, 0, 0, 0.2},
    {"o", 'V', 560, 850, 2410, 0, 0, 0, 1.0, 0, 0, 0, 0.2},
    {"u", 'V', 320, 870, 2240, 0, 0, 0, 0.9, 0, 0, 0, 0.2},
    {"uh", 'V', 640, 1190, 2390, 0, 0, 0, 1.0, 0, 0, 0, 0.2},
    {"ae", 'V', 660, 1720, 2410, 0, 0, 0, 1.0, 0, 0, 0, 0.2},
    {"ai", 'V', 730, 1090, 2440, 300, 2200, 2950, 1.0, 0, 0, 0, 0.2},
    {"ei", 'V', 480, 1900, 2500, 300, 2250, 3000, 1.0, 0, 0, 0, 0.2},
    {"oi", 'V', 560, 850, 2410, 300, 2200, 2950, 1.0, 0, 0, 0, 0.2},
    {"au", 'V', 730, 1090, 2440, 330, 880, 2240, 1.0, 0, 0, 0, 0.2},
    {"ou", 'V', 520, 880, 2410, 330, 860, 2240, 1.0, 0, 0, 0, 0.2},
    // approximants and nasals
    {"l", 'A', 360, 1100, 2700, 0, 0, 0, 0.55, 0, 0, 0, 0.06},
    {"r", 'A', 420, 1250, 1650, 0, 0, 0, 0.55, 0, 0, 0, 0.06},
    {"w", 'A', 300, 620, 2200, 0, 0, 0, 0.5, 0, 0, 0, 0.06},
    {"y", 'A', 260, 2100, 3000, 0, 0, 0, 0.5, 0, 0, 0, 0.05},
    {"m", 'N', 260, 1000, 2200, 0, 0, 0, 0.32, 0, 0, 0, 0.07},
    {"n", 'N', 260, 1500, 2500, 0, 0, 0, 0.32, 0, 0, 0, 0.07},
    // stops: loci, burst noise
    {"b", 'B', 220, 900, 2200, 0, 0, 0, 0.12, 0.35, 700, 0.8, 0.05},
    {"d", 'B', 220, 1700, 2600, 0, 0, 0, 0.12, 0.35, 3800, 1.2, 0.05},
    {"g", 'B', 240, 1900, 2300, 0, 0, 0, 0.12, 0.4, 2000, 1.5, 0.055},
    {"p", 'P', 220, 900, 2200, 0, 0, 0, 0.0, 0.5, 900, 0.7, 0.06},
    {"t", 'P', 220, 1700, 2600, 0, 0, 0, 0.0, 0.6, 4200, 1.2, 0.06},
    {"k", 'P', 240, 1900, 2300, 0, 0, 0, 0.0, 0.6, 2200, 1.5, 0.065},
    // fricatives
    {"s", 'F', 300, 1700, 2600, 0, 0, 0, 0.0, 0.55, 6500, 2.0, 0.09},
    {"sh", 'F', 300, 1800, 2500, 0, 0, 0, 0.0, 0.55, 3200, 1.5, 0.09},
    {"f", 'F', 300, 1000, 2300, 0, 0, 0, 0.0, 0.18, 4000, 0.5, 0.08},
    {"th", 'F', 300, 1500, 2500, 0, 0, 0, 0.0, 0.16, 5200, 0.6, 0.075},
    {"z", 'Z', 260, 1700, 2600, 0, 0, 0, 0.35, 0.35, 6500, 2.0, 0.07},
    {"v", 'Z', 260, 1000, 2300, 0, 0, 0, 0.4, 0.14, 3500, 0.6, 0.06},
    {"h", 'H', 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0, 0, 0.05},
};

// Returns a pointer into the static table, which stays valid for the whole run, or nullptr for a
// name that isn't in it.
const PhoneDef* findPhone(const std::string& name) {
    for (const auto& p : kPhones)
        if (name == p.name) return &p;
    return nullptr;
}

// Holds phone names from kPhones, not spellings: "ee" is stored as the vowel "i". There is exactly
// one vowel; onset and coda may be empty.
struct Syllable {
    std::vector<std::string> onset, coda;
    std::string vowel;
};

// Spellings understood in sung syllables, longest first.
const char* const kVowelSpellings[][2] = {
    {"ee", "i"},  {"oo", "u"},  {"ah", "a"},  {"eh", "e"},  {"oh", "o"},  {"uh", "uh"}, {"ae", "ae"},
    {"ai", "ai"}, {"ay", "ei"}, {"ey", "ei"}, {"ei", "ei"}, {"oi", "oi"}, {"oy", "oi"}, {"au", "au"},
    {"ow", "au"}, {"ou", "ou"}, {"a", "a"},   {"e", "e"},   {"i", "i"},   {"o", "o"},   {"u", "uh"}};
// The two-letter entries must come first, or "sh" would be read as "s" then "h". These spellings
// double as phone names, so each one needs a row in kPhones.
const char* const kConsonantSpellings[] = {"sh", "th", "b", "d", "g", "p", "t", "k", "s", "f",
                                           "z",  "v",  "l", "r", "w", "y", "m", "n", "h"};

// Splits a syllable into consonants, one vowel, consonants. "skree" gives onset s, k, r and vowel
// "i"; "hey" gives onset h and vowel "ei". Only lower-case spellings match, and an empty string
// throws for want of a vowel.
Syllable parseSyllable(const std::string& s) {
    Syllable out;
    size_t i = 0;
    auto consonantAt = [&](size_t at) -> const char* {
        for (const char* c : kConsonantSpellings) {
            const size_t n = std::strlen(c);
            // compare() clips at the end of the string, so a final "s" can't match "sh" by reading
            // past it. It throws if `at` is beyond the size, which the callers' checks on i rule
            // out.
            if (s.compare(at, n, c) == 0) return c;
        }
        return nullptr;
    };
    auto vowelAt = [&](size_t at) -> const char* const* {
        for (const auto& v : kVowelSpellings) {
            const size_t n = std::strlen(v[0]);
            if (s.compare(at, n, v[0]) == 0) return v;
        }
        return nullptr;
    };
    while (i < s.size() && !vowelAt(i)) {
        const char* c = consonantAt(i);
        if (!c) throw std::runtime_error("cannot sing \"" + s + "\": unknown letter '" + s.substr(i, 1) + "'");
        out.onset.push_back(c);
        i += std::strlen(c);
    }
    if (i >= s.size()) throw std::runtime_error("cannot sing \"" + s + "\": no vowel");
    // Can't be null: the loop above stopped before the end of the string, which happens only where
    // a vowel matches.
    const auto* v = vowelAt(i);
    out.vowel = v[1];
    i += std::strlen(v[0]);
    // A second vowel ends in the throw below, so "lala" is refused and has to be given as two
    // notes.
    while (i < s.size()) {
        const char* c = consonantAt(i);
        if (!c) throw std::runtime_error("cannot sing \"" + s + "\": only consonants may follow the vowel");
        out.coda.push_back(c);
        i += std::strlen(c);
    }
    return out;
}

// One stretch of time with fixed targets.
struct Segment {
    // Seconds on the output buffer's time line. Segments are laid end to end in time order, and
    // render() relies on that when it steps through them.
    double t0, t1;
    double f[3];   // formant targets at start
    double fe[3];  // targets at end (glides)
    double voice, asp, fric, fricHz, fricQ;
    bool burst;  // noise decays quickly inside the segment
};

// Fills start and end targets. An end value of 0 falls back to the start value, so a plain vowel
// holds still, while "ai" at scale 1 moves its first formant from 730 to 300 Hz.
void targetsOf(const PhoneDef& p, const PhoneDef* vowelRef, double scale, double* f, double* fe) {
    const PhoneDef& src = (p.kind == 'H' && vowelRef) ? *vowelRef : p;
    f[0] = src.f1 * scale;
    f[1] = src.f2 * scale;
    f[2] = src.f3 * scale;
    fe[0] = (src.f1e > 0 ? src.f1e : src.f1) * scale;
    fe[1] = (src.f2e > 0 ? src.f2e : src.f2) * scale;
    fe[2] = (src.f3e > 0 ? src.f3e : src.f3) * scale;
}

// Turns phones into segments; the vowel (index `vowelIndex`) starts at
// `onset` and lasts `vowelLength`.
std::vector<Segment> buildSegments(const std::vector<const PhoneDef*>& phones, size_t vowelIndex, double onset,
                                   double vowelLength, double scale) {
    std::vector<Segment> segs;
    // the vowel that an aspirate or stop release colours
    auto nextVowel = [&](size_t from) -> const PhoneDef* {
        // Looks ahead first, since a consonant leans toward the vowel it leads into; a coda
        // consonant finds none there and falls back to the nearest vowel behind it.
        for (size_t j = from; j < phones.size(); ++j)
            if (phones[j]->kind == 'V') return phones[j];
        for (size_t j = from; j-- > 0;)
            if (phones[j]->kind == 'V') return phones[j];
        return nullptr;
    };
    // The leading consonants are placed ahead of the onset so that the vowel itself lands on the
    // beat. For "skree" they take 0.09 + 0.065 + 0.06 = 0.215 s, so the first segment starts that
    // much early, possibly at a negative time.
    double before = 0;
    for (size_t j = 0; j < vowelIndex; ++j) before += phones[j]->dur;
    double t = onset - before;
    for (size_t j = 0; j < phones.size(); ++j) {
        const PhoneDef& p = *phones[j];
        // Only the vowel at vowelIndex is stretched; any further vowel in a spoken word keeps its
        // default 0.2 s.
        const double dur = j == vowelIndex ? vowelLength : p.dur;
        // Zeroed, so each case below sets only the levels its kind uses and the rest stay silent.
        Segment s{};
        targetsOf(p, nextVowel(j + 1), scale, s.f, s.fe);
        s.fricHz = p.fricHz;
        s.fricQ = p.fricQ;
        switch (p.kind) {
            case 'V':
            case 'A':
            case 'N':
                s.t0 = t;
                s.t1 = t + dur;
                s.voice = p.voice;
                segs.push_back(s);
                break;
            case 'F':
            case 'Z':
                s.t0 = t;
                s.t1 = t + dur;
                s.voice = p.voice;
                s.fric = p.fric;
                segs.push_back(s);
                break;
            case 'H':
                s.t0 = t;
                s.t1 = t + dur;
                s.asp = 0.5;
                segs.push_back(s);
                break;
            case 'B':
            case 'P': {
                // closure, then a short burst; voiceless stops add aspiration
                const double burst = p.kind == 'B' ? 0.012 : 0.018;
                // The three parts add up to dur, keeping the following phone in place. For "t",
                // 0.06 s splits into 0.020 closure, 0.018 burst and 0.022 aspiration; for "b",
                // 0.05 s splits into 0.038 and 0.012.
                const double asp = p.kind == 'P' ? 0.022 : 0.0;
                Segment c = s;
                c.t0 = t;
                c.t1 = t + dur - burst - asp;
                c.voice = p.voice;
                segs.push_back(c);
                Segment b = s;
                b.t0 = c.t1;
                b.t1 = b.t0 + burst;
                b.fric = p.fric;
                b.burst = true;
                b.voice = p.kind == 'B' ? 0.3 : 0.0;
                segs.push_back(b);
                if (asp > 0) {
                    Segment a = s;
                    a.t0 = b.t1;
                    a.t1 = a.t0 + asp;
                    a.asp = 0.45;
                    // The breath after the burst already sounds through the vowel's formants
                    // instead of the stop's own. No reference vowel is needed here because a vowel
                    // row carries its own targets.
                    if (const PhoneDef* v = nextVowel(j + 1)) targetsOf(*v, nullptr, scale, a.f, a.fe);
                    segs.push_back(a);
                }
                break;
            }
        }
        t += dur;
    }
    return segs;
}

// Pitch plan for one note, in MIDI semitones. A fromMidi of 0 or more replaces the scoop; the two
// are not added.
struct Contour {
    double startMidi, endMidi;  // linear drift over the vowel (spoken words)
    double fromMidi;            // slide from, or -1
    double scoop;
};

// The voice's sound source and filters, and the controls that steer them:
// formants, loudness and pitch move once a block, the sound follows sample
// by sample.
struct VoiceSynth {
    // Samples between control updates. The smoothing factors and the vibrato step are computed
    // from it, so steerFormants, steerLoudness and steerPitch must each run exactly once per
    // block.
    static constexpr int kBlock = 32;

    // Held by reference, so the profile must outlive the synth.
    const VoiceProfile& v;
    Rng rng;
    Resonator r[5];
    Biquad fricFilter;
    OnePoleLp tilt;
    Osc glottis{0.0}, ring{0.0}, vib{0.0};
    double jit = 0, jitTarget = 0;
    double dc = 0;
    // smoothed controls
    double voiceAmp = 0, aspAmp = 0, fricAmp = 0;
    // Current formants, started at the first segment's targets so the voice doesn't sweep up from
    // zero.
    double cf[3];
    double fricHzSet = -1;
    double curHz = 0;
    // The controls move once a block; the sound follows them sample by
    // sample with a 0.8 ms lag, so a consonant's burst rises instead of
    // switching on between two samples.
    const double glide = 1.0 - std::exp(-1.0 / (0.0008 * kRate));
    // Lagged copies of the three levels above. The steer methods write the Amp values; sample()
    // moves these toward them and uses only these for the sound.
    double voiceNow = 0, aspNow = 0, fricNow = 0;

    VoiceSynth(const VoiceProfile& profile, std::uint64_t seed, const Segment& first)
        : v(profile), rng(seed), cf{first.f[0], first.f[1], first.f[2]} {
        tilt.set(v.tilt * 2.0);
    }

    // Formant targets: glide within diphthongs, move toward target in ~25 ms.
    void steerFormants(const Segment& s, double t) {
        // Progress through the segment, 0 to 1; the 1 ms floor avoids dividing by zero on an empty
        // one.
        const double u = std::clamp((t - s.t0) / std::max(1e-3, s.t1 - s.t0), 0.0, 1.0);
        // A diphthong holds its first target for 55% of the segment and then moves. In a 0.2 s
        // vowel that is 0.11 s of hold and 0.09 s of glide.
        const double g = std::clamp((u - 0.55) / 0.45, 0.0, 1.0);
        double tgt[3];
        for (int k = 0; k < 3; ++k) tgt[k] = s.f[k] + (s.fe[k] - s.f[k]) * g;
        // One-pole smoothing with an 18 ms time constant, worked out per block: about 75% of a
        // jump is covered after 25 ms.
        const double follow = 1.0 - std::exp(-static_cast<double>(kBlock) / (0.018 * kRate));
        for (int k = 0; k < 3; ++k) cf[k] += (tgt[k] - cf[k]) * follow;
        r[0].set(cf[0], 70 + cf[0] * 0.05);
        r[1].set(cf[1], 90 + cf[1] * 0.03);
        r[2].set(cf[2], 140 + cf[2] * 0.02);
        // The two upper resonators depend only on the profile, not on the phone.
        r[3].set(3400 * v.formantScale, 250);
        r[4].set(4300 * v.formantScale, 320);
        // A segment without noise leaves the filter alone, so the fading tail of a fricative keeps
        // its own band. The remembered frequency avoids setting the filter again every block.
        if (s.fricHz > 0 && s.fricHz != fricHzSet) {
            fricFilter.bandpass(s.fricHz, s.fricQ);
            fricHzSet = s.fricHz;
        }
    }

    void steerLoudness(const Segment& s, double t, bool released) {
        const double ramp = 1.0 - std::exp(-static_cast<double>(kBlock) / (0.006 * kRate));
        // Releasing only sets the targets to zero; the levels then die away through the 6 ms ramp.
        double tv = released ? 0.0 : s.voice, ta = released ? 0.0 : s.asp;
        double tfr = released ? 0.0 : s.fric;
        // The burst's noise falls to about 14% within 12 ms.
        if (s.burst) tfr *= std::exp(-(t - s.t0) / 0.006);
        voiceAmp += (tv - voiceAmp) * ramp;
        aspAmp += (ta - aspAmp) * ramp;
        // A burst is too short for the normal ramp, so its level covers 90% of the distance in one
        // block; the per-sample lag still softens the edge.
        fricAmp += (tfr - fricAmp) * (s.burst ? 0.9 : ramp);
    }

    // The contour's drift and slide or scoop, vibrato after its delay,
    // jitter, and a small fall as the note lets go (at `end`).
    void steerPitch(const Contour& contour, double t, double vowelOnset, double vowelLength, double end) {
        // Negative during the leading consonants, where the drift hasn't begun and the slide or
        // scoop stays at its full offset.
        double tv0 = t - vowelOnset;
        double midi = contour.startMidi;
        if (tv0 > 0 && vowelLength > 0)
            midi += (contour.endMidi - contour.startMidi) * std::clamp(tv0 / vowelLength, 0.0, 1.0);
        double offset;
        // Sliding from 60 to 64 starts at -4 semitones and is down to about -1.5 after 30 ms.
        // Clamping the time at 0 stops the exponential from growing before the vowel.
        if (contour.fromMidi >= 0)
            offset = (contour.fromMidi - contour.startMidi) * std::exp(-std::max(0.0, tv0) / 0.03);
        else offset = -contour.scoop * std::exp(-std::max(0.0, tv0) / 0.035);
        const double vibAmt = v.vibratoDepth * std::clamp((tv0 - v.vibratoDelay) / 0.2, 0.0, 1.0);
        // Jitter picks a new random target in about 8% of blocks and drifts 5% of the way there
        // per block, so the pitch wanders instead of jumping.
        if (rng.uni() < 0.08) jitTarget = rng.bip() * v.jitter;
        jit += (jitTarget - jit) * 0.05;
        const double vibNow = vib.phase;
        vib.advance(v.vibratoRate * kBlock / kRate);
        midi += offset + vibAmt * std::sin(kTwoPi * vibNow) + jit + v.transpose;
        // Starts 30 ms before the end and takes 80 ms, so the full 0.6 semitone is reached just as
        // render's 50 ms release runs out.
        if (t > end - 0.03) midi -= 0.6 * std::clamp((t - (end - 0.03)) / 0.08, 0.0, 1.0);
        curHz = midiToHz(midi);
    }

    // One sample: buzz and breath through the formants, the fricative's
    // noise beside them, then the profile's colour.
    double sample() {
        voiceNow += (voiceAmp - voiceNow) * glide;
        aspNow += (aspAmp - aspNow) * glide;
        fricNow += (fricAmp - fricNow) * glide;
        double buzz = glottis.saw(curHz);
        if (v.pulseWidth > 0) {
            // The pulse is high for 35% of the cycle; 0.35 × 0.8 nearly equals 0.65 × 0.43, which
            // keeps its average close to zero. pulseWidth is the share of pulse in the mix, not
            // its duty.
            buzz = buzz * (1.0 - v.pulseWidth) + v.pulseWidth * (glottis.phase < 0.35 ? 0.8 : -0.43);
        }
        buzz = tilt.process(buzz) * 1.5;
        const double noise = rng.bip();
        // breath follows the glottal cycle a little
        const double breathy = v.breath * voiceNow * (0.6 + 0.4 * (glottis.phase < 0.5 ? 1.0 : 0.0));
        // Breath scales with the voicing level and vanishes with it, while aspiration sounds
        // without any buzz.
        double x = buzz * voiceNow + noise * (aspNow + breathy);
        // The resonators run in series, each one fed by the one before.
        for (auto& res : r) x = res.process(x);
        x *= 0.12;
        if (fricNow > 1e-4) x += fricFilter.process(static_cast<float>(rng.bip())) * fricNow;
        // remove any DC the cascade lets through
        dc += (x - dc) * 0.002;
        x -= dc;
        // At a drive of 0.6 the signal is raised 3.4 times before clipping and divided by 1.6
        // after it.
        if (v.drive > 0) x = softClip(x * (1.0 + v.drive * 4.0)) / (1.0 + v.drive);
        if (v.ringHz > 0) x *= (1.0 - v.ringMix) + v.ringMix * ring.sine(v.ringHz);
        return x;
    }
};

// Adds one note or word to `out`, leaving what is already there. The buffer grows when the note
// runs past its end and never shrinks.
void render(Buffer& out, const VoiceProfile& v, const std::vector<Segment>& segs, double vowelOnset, double vowelLength,
            const Contour& contour, double velocity, std::uint64_t seed) {
    if (segs.empty()) return;
    const double release = 0.05;
    const double tStart = segs.front().t0, end = segs.back().t1, tEnd = end + release;
    // Consonants that would begin before time zero are cut off. Time is still counted from the
    // buffer's start, so the vowel stays on its onset.
    const long s0 = std::max(0L, toSample(tStart)), s1 = toSample(tEnd);
    if (s1 <= s0) return;
    if (out.size() < static_cast<size_t>(s1) + 1) out.resize(static_cast<size_t>(s1) + 1, 0.0f);

    VoiceSynth synth(v, seed, segs[0]);
    size_t seg = 0;
    for (long i = s0; i < s1; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // True for the first sample as well, so pitch and formants are set before sample() first
        // runs.
        if ((i - s0) % VoiceSynth::kBlock == 0) {
            while (seg + 1 < segs.size() && t >= segs[seg].t1) ++seg;
            synth.steerFormants(segs[seg], t);
            synth.steerLoudness(segs[seg], t, t >= end);
            synth.steerPitch(contour, t, vowelOnset, vowelLength, end);
        }
        const double x = synth.sample();
        // gentle final fade so nothing clicks
        double env = 1.0;
        if (t > end) env = std::max(0.0, 1.0 - (t - end) / release);
        if (t < tStart + 0.004) env *= (t - tStart) / 0.004;
        out[static_cast<size_t>(i)] += static_cast<float>(x * env * velocity * v.gain);
    }
}

// Lookups can't fail here, because the parser yields only names that have a row in kPhones. A new
// spelling needs its phone added there too.
std::vector<const PhoneDef*> phonesOf(const Syllable& s, size_t& vowelIndex) {
    std::vector<const PhoneDef*> out;
    for (const auto& c : s.onset) out.push_back(findPhone(c));
    vowelIndex = out.size();
    out.push_back(findPhone(s.vowel));
    for (const auto& c : s.coda) out.push_back(findPhone(c));
    return out;
}

}  // namespace

// Parses only for the exception, so a bad syllable can be reported before anything is rendered.
void checkSyllable(const std::string& syllable) { (void)parseSyllable(syllable); }

void singNote(Buffer& out, const VoiceProfile& v, const SungNote& n, std::uint64_t seed) {
    const Syllable syl = parseSyllable(n.syllable);
    size_t vi = 0;
    auto phones = phonesOf(syl, vi);
    double coda = 0;
    for (size_t j = vi + 1; j < phones.size(); ++j) coda += phones[j]->dur;
    // The closing consonants are taken out of the note's length, but the vowel keeps at least 45%
    // of it. "beep" over 0.4 s sings 0.34 s of vowel; "doom" over 0.1 s keeps 0.045 s and ends
    // slightly late, at 0.115 s.
    const double vowel = std::max(n.length * 0.45, n.length - coda);
    auto segs = buildSegments(phones, vi, n.onset, vowel, v.formantScale);
    // Start and end pitch are equal, so a sung note has no drift.
    Contour c{n.midi, n.midi, n.fromMidi >= 0 ? n.fromMidi + 0.0 : -1.0, v.scoop};
    if (c.fromMidi >= 0) c.fromMidi = n.fromMidi;
    render(out, v, segs, n.onset, vowel, c, n.velocity, seed);
}

// Takes phone names, not spellings: "i" rather than "ee". Throws on an unknown name or when there
// is no vowel.
void speakWord(Buffer& out, const VoiceProfile& v, const std::vector<std::string>& names, double onset,
               double vowelLength, double midiStart, double midiEnd, std::uint64_t seed, double velocity) {
    std::vector<const PhoneDef*> phones;
    size_t vi = std::string::npos;
    for (const auto& nm : names) {
        const PhoneDef* p = findPhone(nm);
        if (!p) throw std::runtime_error("unknown phone \"" + nm + "\"");
        // The first vowel is the one placed at `onset` and given vowelLength.
        if (p->kind == 'V' && vi == std::string::npos) vi = phones.size();
        phones.push_back(p);
    }
    if (vi == std::string::npos) throw std::runtime_error("a spoken word needs a vowel");
    auto segs = buildSegments(phones, vi, onset, vowelLength, v.formantScale);
    // The pitch drifts from midiStart to midiEnd over that first vowel and holds midiEnd for the
    // rest of the word.
    Contour c{midiStart, midiEnd, -1.0, v.scoop};
    render(out, v, segs, onset, vowelLength, c, velocity, seed);
}

// Builds a profile by overriding VoiceProfile's defaults; fields a branch doesn't mention keep
// them. Throws on an unknown name.
VoiceProfile voiceByName(const std::string& name) {
    VoiceProfile v;
    v.name = name;
    if (name == "vs") {
        // the player: a bright, boyish, slightly beepy voice
        v.formantScale = 1.2;
        v.breath = 0.05;
        v.tilt = 2200;
        v.pulseWidth = 0.35;
        v.vibratoDepth = 0.2;
        v.scoop = 0.7;
        // Each entry must get through parseSyllable, so it needs exactly one vowel and only listed
        // consonants.
        v.syllables = {"bee", "bo", "bap", "beep", "ba", "doo", "bop", "dee"};
    } else if (name == "lirabel") {
        // the level-1 singer: clear, airy soprano
        v.formantScale = 1.17;
        v.breath = 0.09;
        v.tilt = 1500;
        v.vibratoDepth = 0.3;
        v.vibratoRate = 5.2;
        v.scoop = 0.6;
        v.syllables = {"la", "loo", "lee", "na"};
    } else if (name == "dorrak") {
        // level 2: a chesty baritone with a little grit
        v.formantScale = 0.95;
        v.breath = 0.04;
        v.tilt = 1400;
        v.drive = 0.25;
        v.vibratoDepth = 0.22;
        v.scoop = 1.0;
        v.syllables = {"da", "dum", "hey", "ya", "bah", "doo"};
    } else if (name == "skarnoth") {
        // level 3: a dark alien voice, ring-modulated and growling
        v.formantScale = 0.88;
        v.breath = 0.06;
        v.tilt = 1600;
        v.drive = 0.6;
        v.ringHz = 38;
        // The ring modulator replaces 35% of the signal, so the voice pulses in level without
        // dropping to silence.
        v.ringMix = 0.35;
        v.vibratoDepth = 0.35;
        v.vibratoRate = 6.3;
        v.scoop = 1.5;
        v.jitter = 0.1;
        v.syllables = {"kah", "zo", "gah", "vor", "skree", "doom"};
    } else if (name == "announcer") {
        // the countdown voice
        v.formantScale = 1.05;
        v.breath = 0.05;
        v.tilt = 1900;
        // With no vibrato or scoop, the pitch follows the drift given to speakWord, apart from
        // slight jitter and the fall at the end.
        v.vibratoDepth = 0.0;
        v.scoop = 0.0;
        v.jitter = 0.02;
    } else {
        throw std::runtime_error("unknown voice \"" + name + "\" (expected vs, lirabel, dorrak, skarnoth)");
    }
    return v;
}

}  // namespace songgen
