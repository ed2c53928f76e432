#pragma once
// Turns a score into its sound files and note charts.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/songgen/score.h"

namespace songgen {

struct SoundOut {
    std::string name;  // without ".wav"
    Buffer audio;      // not yet normalised; the left side of a stereo sound
    Buffer right;      // the right side, or empty for a mono sound
    double peakDb = -1.5;
    int channels() const { return right.empty() ? 1 : 2; }
};

struct ChartOut {
    std::string name;  // e.g. "level1_player"
    std::string json;
};

struct SongReport {
    std::string title;
    int level = 0;
    double musicSeconds = 0, availableSeconds = 0;
    int notes[2] = {0, 0};   // chart notes per side (opponent, player)
    double busiestRate = 0;  // chart notes per second in the busiest turn
    std::string busiestWhere;
    double maxArrivalError = 0;  // seconds, from the written heights
    double beatSeconds = 0;
    struct SectionLevel {
        std::string name;
        double from = 0, to = 0;  // seconds
        double rmsDb = 0;         // of the first track, as written (normalised)
    };
    std::vector<SectionLevel> sections;
};

struct SongResult {
    std::vector<SoundOut> sounds;
    std::vector<ChartOut> charts;
    SongReport report;
};

// Renders everything a score makes; checks the notes (throws on faults).
SongResult renderSong(const Score& s);

// Normalises to `peakDb` and converts to 16-bit samples (interleaved when
// `right` is given; both sides share one gain).
std::vector<std::int16_t> toPcm(const Buffer& audio, double peakDb, const Buffer* right = nullptr);
std::vector<std::int16_t> toPcm(const SoundOut& s);

// Cuts trailing silence (below -60 dB of the peak) and fades the last 20 ms.
void trimTail(Buffer& b);
void trimTail(Stereo& b);

}  // namespace songgen
