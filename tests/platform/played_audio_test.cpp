// A long clip read from a file hands its played pages back to the system, and
// still plays the same when started again or moved back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "tests/support/paths.h"

using namespace quorest;

namespace {

// Bytes of the mapping that holds `at` resident in this process (/proc/self/smaps).
long long residentBytes(const void* at) {
    std::ifstream smaps("/proc/self/smaps");
    const auto a = reinterpret_cast<std::uintptr_t>(at);
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        unsigned long long lo = 0, hi = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> lo >> dash >> hi && dash == '-') {
            inside = a >= lo && a < hi;
            continue;
        }
        if (inside && line.rfind("Rss:", 0) == 0) return std::stoll(line.substr(4)) * 1024;
    }
    return -1;
}

// Plays `frames` frames of `src` (pitch 1, volume 1) into interleaved stereo.
std::vector<float> play(AudioSource& src, long long frames) {
    std::vector<float> out(static_cast<std::size_t>(2 * frames), 0.0f);
    for (long long done = 0; done < frames; done += 480)
        src.mixInto(out.data() + 2 * done, static_cast<int>(std::min<long long>(480, frames - done)));
    return out;
}

}  // namespace

TEST(PlayedAudio, PagesPlayedAreHandedBackAndReadAgainTheSame) {
    constexpr long long kFrames = 8 * AudioClip::kRate;  // 8 s of stereo: 1.5 MB
    AudioClip made;
    made.channels = 2;
    made.samples.resize(static_cast<std::size_t>(2 * kFrames));
    for (std::size_t i = 0; i < made.samples.size(); ++i)
        made.samples[i] = 0.9f * std::sin(static_cast<float>(i) * 0.0137f) * (i % 2 ? 1.0f : -0.5f);
    const std::string file = test::tempDir("played-audio") + "/song.wav";
    std::string error;
    ASSERT_TRUE(writeWav(file, made, error)) << error;

    AudioClip clip;
    ASSERT_TRUE(readWav(file, clip, error)) << error;
    ASSERT_TRUE(clip.pcm.mapped());
    ASSERT_EQ(clip.frames(), kFrames);
    // What the file holds, read through the mapping: every page of it now resident.
    const std::vector<std::int16_t> held(clip.pcm.data(), clip.pcm.data() + clip.pcm.size());
    const long long fileBytes = static_cast<long long>(held.size()) * static_cast<long long>(sizeof(std::int16_t));
    EXPECT_GT(residentBytes(clip.pcm.data()), fileBytes * 9 / 10);
    // (the first 5 ms after a start fade in, so they are left out)
    auto matches = [&](const std::vector<float>& out, long long fromFrame) {
        long long wrong = 0;
        for (std::size_t i = 2 * 240; i < out.size(); ++i)
            wrong += out[i] != static_cast<float>(held[static_cast<std::size_t>(2 * fromFrame) + i]) / 32768.0f;
        return wrong;
    };

    AudioSource src;
    src.clip = &clip;
    src.play();
    EXPECT_EQ(matches(play(src, kFrames - 10), 0), 0);
    // Played to its last moments: all but the last second or so is handed back.
    EXPECT_LT(residentBytes(clip.pcm.data()), fileBytes / 4);

    // Moved back to 3 s: the dropped pages read the same again.
    src.setPositionFrames(3.0 * AudioClip::kRate);
    EXPECT_EQ(matches(play(src, AudioClip::kRate), 3 * AudioClip::kRate), 0);
    // Played again from the start, to the end.
    src.play();
    EXPECT_EQ(matches(play(src, kFrames - 10), 0), 0);
    EXPECT_LT(residentBytes(clip.pcm.data()), fileBytes / 4);
}
