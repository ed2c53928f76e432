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
    long clipped = 0;            // samples at full scale
    double sideDb = 0;           // right over left RMS in dB (0 for mono; negative leans left)
    double longestSilence = 0;   // seconds below -60 dBFS (10 ms windows)
    double silenceAt = 0;        // where it starts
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
