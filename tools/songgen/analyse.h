#pragma once
// Ears substitute: levels, silences and beat alignment of rendered files,
// and spectrogram pictures to look at.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/songgen/wav_io.h"

namespace songgen {

struct FileStats {
    double seconds = 0;
    double peakDb = -200, rmsDb = -200;
    long clipped = 0;           // samples at full scale
    double sideDb = 0;          // right over left RMS in dB (0 for mono; negative leans left)
    double longestSilence = 0;  // seconds below -60 dBFS (10 ms windows)
    double silenceAt = 0;       // where it starts
    std::vector<double> secondPeakDb, secondRmsDb;
};

inline double toDb(double v) { return v > 0 ? 20.0 * std::log10(v) : -200.0; }

inline std::vector<double> monoOf(const WavData& w) {
    const int ch = std::max(1, w.channels);
    std::vector<double> m(w.samples.size() / ch);
    for (size_t i = 0; i < m.size(); ++i) {
        double s = 0;
        for (int c = 0; c < ch; ++c) s += w.samples[i * ch + c];
        m[i] = s / ch / 32768.0;
    }
    return m;
}

// Levels, clipping, silences and per-second levels of a file.
inline FileStats analyseWav(const WavData& w) {
    FileStats st;
    const auto m = monoOf(w);
    st.seconds = w.seconds();
    double peak = 0, sum = 0;
    // the peak of any channel: a sound panned to one side is as loud there as its samples
    for (std::int16_t s : w.samples) {
        if (s >= 32767 || s <= -32767) st.clipped++;
        peak = std::max(peak, std::fabs(s / 32768.0));
    }
    for (double v : m) sum += v * v;
    if (w.channels == 2) {
        double el = 0, er = 0;
        for (size_t i = 0; i + 1 < w.samples.size(); i += 2) {
            el += double(w.samples[i]) * w.samples[i];
            er += double(w.samples[i + 1]) * w.samples[i + 1];
        }
        st.sideDb = el > 0 && er > 0 ? 10.0 * std::log10(er / el) : 0.0;
    }
    st.peakDb = toDb(peak);
    st.rmsDb = m.empty() ? -200 : toDb(std::sqrt(sum / m.size()));
    const size_t win = static_cast<size_t>(w.rate / 100);
    double run = 0, runStart = 0;
    for (size_t i = 0; win && i + win <= m.size(); i += win) {
        double e = 0;
        for (size_t k = 0; k < win; ++k) e += m[i + k] * m[i + k];
        if (toDb(std::sqrt(e / win)) < -60) {
            if (run == 0) runStart = double(i) / w.rate;
            run += 0.01;
            if (run > st.longestSilence) {
                st.longestSilence = run;
                st.silenceAt = runStart;
            }
        } else {
            run = 0;
        }
    }
    for (size_t i = 0; i < m.size(); i += static_cast<size_t>(w.rate)) {
        double p = 0, e = 0;
        const size_t end = std::min(m.size(), i + static_cast<size_t>(w.rate));
        for (size_t k = i; k < end; ++k) {
            p = std::max(p, std::fabs(m[k]));
            e += m[k] * m[k];
        }
        st.secondPeakDb.push_back(toDb(p));
        st.secondRmsDb.push_back(toDb(std::sqrt(e / double(end - i))));
    }
    return st;
}

// The largest mean of any channel over any 1 s window (the whole file when
// shorter), in full-scale units: the DC a sound carries. The windows are
// Hann-weighted and step 0.1 s: a plain 1 s mean would read a loud bass note
// as DC (at 41 Hz it leaks 0.8 % of the note's amplitude), the Hann window
// leaks under 0.001 % there.
inline double worstDc(const WavData& w) {
    const size_t ch = static_cast<size_t>(std::max(1, w.channels));
    const size_t frames = w.samples.size() / ch;
    if (frames == 0) return 0;
    const size_t win = std::min(frames, static_cast<size_t>(w.rate));
    const size_t step = std::max<size_t>(1, static_cast<size_t>(w.rate / 10));
    std::vector<double> hann(win);
    double sum = 0;
    for (size_t i = 0; i < win; ++i) sum += hann[i] = 0.5 - 0.5 * std::cos(2 * 3.14159265358979 * (i + 0.5) / win);
    double worst = 0;
    for (size_t a = 0;; a += step) {
        const size_t from = std::min(a, frames - win);
        for (size_t c = 0; c < ch; ++c) {
            double m = 0;
            for (size_t i = 0; i < win; ++i) m += hann[i] * w.samples[(from + i) * ch + c];
            worst = std::max(worst, std::fabs(m / sum / 32768.0));
        }
        if (from + win >= frames) break;
    }
    return worst;
}

// A biquad in doubles for measuring (RBJ forms, Butterworth Q).
struct MeterFilter {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    static MeterFilter pass(bool high, double hz, int rate) {
        const double w = 2 * 3.14159265358979 * hz / rate, c = std::cos(w), al = std::sin(w) / std::sqrt(2.0);
        MeterFilter f;
        const double a0 = 1 + al;
        f.b0 = (high ? (1 + c) : (1 - c)) / 2 / a0;
        f.b1 = (high ? -(1 + c) : (1 - c)) / a0;
        f.b2 = f.b0;
        f.a1 = -2 * c / a0;
        f.a2 = (1 - al) / a0;
        return f;
    }
    static MeterFilter raw(double b0, double b1, double b2, double a1, double a2) {
        MeterFilter f;
        f.b0 = b0, f.b1 = b1, f.b2 = b2, f.a1 = a1, f.a2 = a2;
        return f;
    }
    double process(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// RMS in dBFS of the two channels' mean between `lo` and `hi` Hz (fourth-order
// band edges) from `from` to `to` seconds.
inline double bandDb(const WavData& w, double lo, double hi, double from, double to) {
    const auto m = monoOf(w);
    MeterFilter f[4] = {MeterFilter::pass(true, lo, w.rate), MeterFilter::pass(true, lo, w.rate),
                        MeterFilter::pass(false, hi, w.rate), MeterFilter::pass(false, hi, w.rate)};
    const size_t a = static_cast<size_t>(std::max(0.0, from) * w.rate),
                 b = std::min(m.size(), static_cast<size_t>(to * w.rate));
    double e = 0;
    for (size_t i = 0; i < b; ++i) {
        double x = m[i];
        for (auto& k : f) x = k.process(x);
        if (i >= a) e += x * x;
    }
    return b > a ? toDb(std::sqrt(e / double(b - a))) : -200;
}

// Correlation of the left and right channels from `from` to `to` seconds: 1 is
// mono, 0 two unrelated sides.
inline double correlationLR(const WavData& w, double from, double to) {
    if (w.channels != 2) return 1;
    const size_t frames = w.samples.size() / 2;
    const size_t a = static_cast<size_t>(std::max(0.0, from) * w.rate),
                 b = std::min(frames, static_cast<size_t>(to * w.rate));
    double lr = 0, ll = 0, rr = 0;
    for (size_t i = a; i < b; ++i) {
        const double l = w.samples[2 * i], r = w.samples[2 * i + 1];
        lr += l * r, ll += l * l, rr += r * r;
    }
    return ll > 0 && rr > 0 ? lr / std::sqrt(ll * rr) : 1;
}

// Integrated loudness in LUFS (ITU-R BS.1770: K-weighting, 400 ms blocks
// overlapping by 75 %, gated at -70 LUFS and 10 LU under the ungated mean).
// The filter coefficients are the standard's, for 48 kHz.
inline double loudnessLufs(const WavData& w) {
    const size_t ch = static_cast<size_t>(std::max(1, w.channels)), frames = w.samples.size() / ch;
    std::vector<std::vector<double>> sq(ch, std::vector<double>(frames + 1, 0.0));
    for (size_t c = 0; c < ch; ++c) {
        MeterFilter shelf = MeterFilter::raw(1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241,
                                             0.73248077421585);
        MeterFilter hp = MeterFilter::raw(1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621);
        for (size_t i = 0; i < frames; ++i) {
            const double y = hp.process(shelf.process(w.samples[i * ch + c] / 32768.0));
            sq[c][i + 1] = sq[c][i] + y * y;
        }
    }
    const size_t block = static_cast<size_t>(w.rate * 0.4), hop = block / 4;
    std::vector<double> z;
    for (size_t a = 0; a + block <= frames; a += hop) {
        double sum = 0;
        for (size_t c = 0; c < ch; ++c) sum += (sq[c][a + block] - sq[c][a]) / double(block);
        z.push_back(sum);
    }
    auto gatedMean = [&z](double gateLufs) {
        double s = 0;
        long n = 0;
        for (double v : z)
            if (v > 0 && -0.691 + 10 * std::log10(v) > gateLufs) s += v, ++n;
        return n ? s / double(n) : 0.0;
    };
    const double absolute = gatedMean(-70);
    if (absolute <= 0) return -200;
    const double relative = gatedMean(-0.691 + 10 * std::log10(absolute) - 10);
    return relative > 0 ? -0.691 + 10 * std::log10(relative) : -200;
}

// Onset strength at time t: how many dB the 20 ms after t are louder than the
// 20 ms before it (best within 10 ms of t), 0 when quieter. `energy` holds
// running sums of squared samples.
inline double onsetAt(const std::vector<double>& energy, int rate, double t) {
    const long w = rate / 50, step = rate / 1000, n = static_cast<long>(energy.size()) - 1;
    double best = 0;
    for (long c = static_cast<long>(t * rate) - rate / 100; c <= static_cast<long>(t * rate) + rate / 100; c += step) {
        if (c - w < 0 || c + w > n) continue;
        const double before = energy[static_cast<size_t>(c)] - energy[static_cast<size_t>(c - w)] + 1e-12;
        const double after = energy[static_cast<size_t>(c + w)] - energy[static_cast<size_t>(c)] + 1e-12;
        best = std::max(best, 10.0 * std::log10(after / before));
    }
    return best;
}

// Mean onset strength at beat times divided by that at off-grid times
// (32nd-note offsets) between `from` and `to` seconds. Well above 1 means
// the music's hits sit on the beat grid.
inline double beatContrast(const WavData& w, double beat, double from, double to) {
    const auto m = monoOf(w);
    std::vector<double> energy(m.size() + 1, 0.0);
    for (size_t i = 0; i < m.size(); ++i) energy[i + 1] = energy[i] + m[i] * m[i];
    double on = 0, off = 0;
    int n = 0;
    for (double t = from; t + beat <= to; t += beat) {
        on += onsetAt(energy, w.rate, t);
        off += 0.5 * (onsetAt(energy, w.rate, t + beat * 0.125) + onsetAt(energy, w.rate, t + beat * 0.375));
        ++n;
    }
    if (n == 0) return 0;
    return on / std::max(off, 1e-3 * n);
}

// Waveform strip over a log-frequency spectrogram, as an RGB PNG.
bool writeSpectrogram(const WavData& w, const std::string& png, std::string& error, double pixelsPerSecond = 40);

}  // namespace songgen
