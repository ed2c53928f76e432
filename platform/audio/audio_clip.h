#pragma once
// A sound clip: PCM at 48 kHz, 1 or 2 channels, as floats in -1..1.
#include <string>
#include <vector>

namespace quorest {

struct AudioClip {
    static constexpr int kRate = 48000;
    std::string path;          // content path
    int channels = 1;
    std::vector<float> samples;  // interleaved
    bool placeholder = false;    // the file was missing: silence

    long long frames() const { return channels ? static_cast<long long>(samples.size()) / channels : 0; }
    double length() const { return static_cast<double>(frames()) / kRate; }
};

// Reads a 16-bit PCM WAV file (mono or stereo, 48 kHz). Returns false with a
// message naming what is wrong.
bool readWav(const std::string& file, AudioClip& out, std::string& error);
// Writes 16-bit PCM WAV.
bool writeWav(const std::string& file, const AudioClip& clip, std::string& error);

}  // namespace quorest
