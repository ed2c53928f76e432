/*
 * Converts between interleaved 16-bit samples in memory and RIFF/WAVE files on disk. Reading loads
 * the whole file into a byte vector, then walks its chunks and fills a WavData. Writing assembles
 * a fixed 44-byte header plus samples in memory before touching the disk. Both directions handle
 * bytes explicitly as little-endian, so the results do not depend on the host. Failures return
 * false with a message that starts with the path.
 */
#pragma once
// 16-bit PCM WAV files: writing (songgen) and reading (songgen's analysis and
// the content tests). Header-only and free of the game's own code.
#include <bit>
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace songgen {

struct WavData {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;  // interleaved
    // The samples of all channels share one vector, so the count is divided by channels first:
    // 88200 samples, 2 channels and rate 44100 give 1.0 second. A default-constructed WavData
    // yields 0 instead of dividing by zero.
    double seconds() const { return channels && rate ? double(samples.size()) / channels / rate : 0.0; }
};

// Fields of `out` are filled as chunks are met, so after a false return it may hold a partial
// result.
inline bool readWavFile(const std::string& path, WavData& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    in.seekg(0, std::ios::end);
    std::vector<unsigned char> d(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())));
    in.seekg(0, std::ios::beg);
    if (!in.read(reinterpret_cast<char*>(d.data()), static_cast<std::streamsize>(d.size()))) {
        error = path + ": cannot read";
        return false;
    }
    // Neither this lambda nor u16 checks bounds; each call relies on an earlier size test, such as
    // the loop condition or the `size >= 16` check.
    auto u32 = [&](size_t p) {
        return std::uint32_t(d[p]) | std::uint32_t(d[p + 1]) << 8 | std::uint32_t(d[p + 2]) << 16 |
               std::uint32_t(d[p + 3]) << 24;
    };
    auto u16 = [&](size_t p) { return std::uint16_t(d[p] | d[p + 1] << 8); };
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0) {
        error = path + ": not a RIFF/WAVE file";
        return false;
    }
    size_t pos = 12;
    bool fmt = false, data = false;
    while (pos + 8 <= d.size()) {
        const std::uint32_t size = u32(pos + 4);
        const size_t body = pos + 8;
        if (body + size > d.size()) {
            error = path + ": chunk runs past the end of the file";
            return false;
        }
        // Sixteen bytes cover the fields read here, the last being the bit depth at body + 14 and
        // 15. Larger fmt chunks are accepted and their extra bytes skipped.
        if (std::memcmp(d.data() + pos, "fmt ", 4) == 0 && size >= 16) {
            if (u16(body) != 1) {
                error = path + ": not PCM";
                return false;
            }
            out.channels = u16(body + 2);
            out.rate = static_cast<int>(u32(body + 4));
            out.bits = u16(body + 14);
            fmt = true;
        } else if (std::memcmp(d.data() + pos, "data", 4) == 0) {
            // The bit depth is known only once fmt has been parsed, so a data chunk that comes
            // first is rejected.
            if (!fmt || out.bits != 16) {
                error = path + ": expected 16-bit samples after a fmt chunk";
                return false;
            }
            // Integer division drops a trailing odd byte, which keeps the copy below inside the
            // chunk.
            out.samples.resize(size / 2);
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(out.samples.data(), d.data() + body, out.samples.size() * 2);
            } else {
                for (size_t i = 0; i < out.samples.size(); ++i)
                    out.samples[i] = static_cast<std::int16_t>(u16(body + 2 * i));
            }
            data = true;
        }
        // Chunks are padded to an even length that the size field leaves out: a 5-byte body
        // starting at 20 puts the next header at 26. Unknown chunks are stepped over the same way.
        pos = body + size + (size & 1);
    }
    if (!fmt || !data) {
        error = path + ": missing fmt or data chunk";
        return false;
    }
    return true;
}

// Writes 16-bit samples at `rate` (interleaved when `channels` is 2).
inline bool writeWavFile(const std::string& path, const std::vector<std::int16_t>& samples, int rate, int channels,
                         std::string& error) {
    std::vector<unsigned char> v;
    v.reserve(44 + samples.size() * 2);
    auto put = [&](const char* s) {
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<unsigned char>(s[i]));
    };
    auto p32 = [&](std::uint32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<unsigned char>(x >> (8 * i)));
    };
    auto p16 = [&](std::uint16_t x) {
        v.push_back(static_cast<unsigned char>(x));
        v.push_back(static_cast<unsigned char>(x >> 8));
    };
    const std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
    put("RIFF");
    // The RIFF size excludes its own first 8 bytes: 100 samples make 200 data bytes, a field of
    // 236 and a file of 244.
    p32(36 + bytes);
    put("WAVE");
    put("fmt ");
    p32(16);
    p16(1);
    p16(static_cast<std::uint16_t>(channels));
    p32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    p32(static_cast<std::uint32_t>(rate * channels * 2));
    p16(static_cast<std::uint16_t>(channels * 2));
    p16(16);
    put("data");
    p32(bytes);
    // The cast keeps the two's complement bits, so -2 is stored as FE FF.
    for (std::int16_t s : samples) p16(static_cast<std::uint16_t>(s));
    // Written beside the file and renamed over it: a running game maps its
    // sound files, and truncating a mapped file under it would crash it.
    const std::string part = path + ".part";
    {
        // The inner scope closes the stream before the rename. Flushing inside the condition makes
        // a late write error count as a failure while the old file is still untouched.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size())) ||
            !out.flush()) {
            error = path + ": cannot write";
            std::remove(part.c_str());
            return false;
        }
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        error = path + ": cannot replace";
        std::remove(part.c_str());
        return false;
    }
    return true;
}

}  // namespace songgen
