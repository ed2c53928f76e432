#pragma once
// Ears substitute: levels, silences and beat alignment of rendered files,
// and spectrogram pictures to look at.
#include <string>
#include <vector>

#include "tools/songgen/wav_io.h"

namespace songgen {

struct FileStats {
    double seconds = 0;
    double peakDb = -200, rmsDb = -200;
    long clipped = 0;            // samples at full scale
    double longestSilence = 0;   // seconds below -60 dBFS (10 ms windows)
    double silenceAt = 0;        // where it starts
    std::vector<double> secondPeakDb, secondRmsDb;
};

FileStats analyseWav(const WavData& w);

// Mean onset strength at beat times divided by that at off-grid times
// (32nd-note offsets) between `from` and `to` seconds. Well above 1 means
// the music's hits sit on the beat grid.
double beatContrast(const WavData& w, double beatSeconds, double from, double to);

// Waveform strip over a log-frequency spectrogram, as an RGB PNG.
bool writeSpectrogram(const WavData& w, const std::string& png, std::string& error, double pixelsPerSecond = 40);

}  // namespace songgen
