// WAV files that are not what the mixer plays: each refused saying what is wrong.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/audio/audio_clip.h"
#include "tests/support/paths.h"

namespace quorest::wav_read_test {
namespace {

void put(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

// A RIFF file of one fmt chunk (unless `withFormat` is false) and four bytes of samples.
std::string wav(int channels, int bits, bool withFormat = true) {
    std::string body = "WAVE";
    if (withFormat) {
        body += "fmt ";
        put(body, 16, 4);
        put(body, 1, 2);  // PCM
        put(body, static_cast<std::uint32_t>(channels), 2);
        put(body, 48000, 4);
        put(body, 48000u * static_cast<std::uint32_t>(channels * bits / 8), 4);
        put(body, static_cast<std::uint32_t>(channels * bits / 8), 2);
        put(body, static_cast<std::uint32_t>(bits), 2);
    }
    body += "data";
    put(body, 4, 4);
    body += std::string(4, '\0');
    std::string file = "RIFF";
    put(file, static_cast<std::uint32_t>(body.size()), 4);
    return file + body;
}

TEST(WavRead, EachUnplayableFileSaysWhatIsWrong) {
    const struct {
        const char* what;
        std::string bytes;
        std::string error;
    } cases[] = {
        {"no channels", wav(0, 16), "expected 1 or 2 channels, found 0"},
        {"three channels", wav(3, 16), "expected 1 or 2 channels, found 3"},
        {"8-bit samples", wav(1, 8), "expected 16-bit samples, found 8"},
        {"no fmt chunk", wav(1, 16, false), "missing fmt or data chunk"},
    };
    const std::string dir = test::tempDir("wav-read");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir + "/clip.wav";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        AudioClip clip;
        std::string error;
        EXPECT_FALSE(readWav(file, clip, error));
        EXPECT_EQ(error, c.error);
    }
    // The same file with one channel plays.
    std::ofstream(dir + "/good.wav", std::ios::binary | std::ios::trunc) << wav(1, 16);
    AudioClip clip;
    std::string error;
    EXPECT_TRUE(readWav(dir + "/good.wav", clip, error)) << error;
}

}  // namespace
}  // namespace quorest::wav_read_test
