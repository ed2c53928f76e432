#pragma once
// A sound clip: PCM at 48 kHz, 1 or 2 channels. Clips read from files keep
// their 16-bit samples in the mapped file (half the memory of floats, and
// only the pages played are read); clips made in code may use floats in -1..1;
// a frontend that decodes songs as they play gives a stream of them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/pcm_samples.h"
#include "platform/audio/sample_stream.h"

namespace quorest {

struct AudioClip {
    static constexpr int kRate = 48000;
    std::string path;  // content path
    int channels = 1;
    PcmSamples pcm;                        // interleaved, from a file
    std::vector<float> samples;            // interleaved, made in code (used when pcm is empty)
    std::shared_ptr<SampleStream> stream;  // decoded as it plays (used before the others when set)
    bool placeholder = false;              // the file was missing: silence
    bool leftOut = false;                  // not read for this scene (another level's): silence

    std::size_t sampleCount() const {
        return stream ? stream->sampleCount() : pcm.empty() ? samples.size() : pcm.size();
    }
    long long frames() const { return channels ? static_cast<long long>(sampleCount()) / channels : 0; }
    // Sample i (interleaved) in -1..1.
    float sampleAt(std::size_t i) const {
        if (stream) return static_cast<float>((*stream)[i]) * (1.0f / 32768.0f);
        return pcm.empty() ? samples[i] : static_cast<float>(pcm[i]) * (1.0f / 32768.0f);
    }
    double length() const { return static_cast<double>(frames()) / kRate; }
};

// Reads a 16-bit PCM WAV file (mono or stereo, 48 kHz). Returns false with a
// message naming what is wrong.
bool readWav(const std::string& file, AudioClip& out, std::string& error);
// Writes 16-bit PCM WAV.
bool writeWav(const std::string& file, const AudioClip& clip, std::string& error);

}  // namespace quorest
