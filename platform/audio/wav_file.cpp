// 16-bit PCM WAV reading and writing.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mapped_file.h"

namespace quorest {

namespace {

// Bytes are joined lowest first: 80 BB 00 00 gives 0x80 + 0xBB00 = 48000. The top byte is widened
// to unsigned before its shift, since a value of 128 or more would otherwise reach an int's sign
// bit.
std::uint32_t u32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
void put32(std::vector<unsigned char>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<unsigned char>(x >> (8 * i)));
}
void put16(std::vector<unsigned char>& v, std::uint16_t x) {
    v.push_back(static_cast<unsigned char>(x));
    v.push_back(static_cast<unsigned char>(x >> 8));
}

}  // namespace

// Nothing in `out` changes until every check has passed, so a refused file leaves the caller's
// clip as it was.
bool readWav(const std::string& file, AudioClip& out, std::string& error) {
    auto mapped = mapFile(file, error);
    if (!mapped) return false;
    struct Bytes {
        const unsigned char* p;
        std::size_t n;
        std::size_t size() const { return n; }
        const unsigned char* data() const { return p; }
    } d{mapped->data, mapped->size};
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    std::size_t pos = 12;
    int channels = 0, bits = 0;
    bool haveFormat = false;
    std::uint32_t rate = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    // Chunks are walked by their 8-byte headers (name, then size), so unknown ones are skipped and
    // fmt and data may come in either order. Fewer than 8 leftover bytes end the walk.
    while (pos + 8 <= d.size()) {
        const std::uint32_t size = u32(d.data() + pos + 4);
        const unsigned char* body = d.data() + pos + 8;
        if (pos + 8 + size > d.size()) {
            error = "chunk runs past the end of the file";
            return false;
        }
        // A shorter fmt chunk is passed over like an unknown one, since the sample width is read
        // from its bytes 14 and 15.
        if (std::memcmp(d.data() + pos, "fmt ", 4) == 0 && size >= 16) {
            if (u16(body) != 1) {
                error = "not PCM";
                return false;
            }
            haveFormat = true;
            channels = u16(body + 2);
            rate = u32(body + 4);
            bits = u16(body + 14);
        } else if (std::memcmp(d.data() + pos, "data", 4) == 0) {
            data = body;
            dataSize = size;
        }
        // Chunk bodies are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    if (!haveFormat || !data) {
        error = "missing fmt or data chunk";
        return false;
    }
    if (channels != 1 && channels != 2) {
        error = "expected 1 or 2 channels, found " + std::to_string(channels);
        return false;
    }
    if (bits != 16) {
        error = "expected 16-bit samples, found " + std::to_string(bits);
        return false;
    }
    if (rate != AudioClip::kRate) {
        error = "expected 48000 Hz, found " + std::to_string(rate);
        return false;
    }
    out.channels = channels;
    // An odd last byte is dropped: 7 bytes give 3 samples.
    const std::size_t n = dataSize / 2;
    out.samples.clear();
    out.stream.reset();
    // The view points into the mapping, so the mapping is handed over with it. Data at an odd
    // address can't be read in place as 16-bit values and takes the copy below.
    if (reinterpret_cast<std::uintptr_t>(data) % alignof(std::int16_t) == 0) {
        // Little-endian host, as the file: the samples are used where they lie.
        out.pcm.view(std::move(mapped), reinterpret_cast<const std::int16_t*>(data), n);
    } else {
        std::vector<std::int16_t> copy(n);
        std::memcpy(copy.data(), data, n * 2);
        out.pcm.assign(std::move(copy));
    }
    return true;
}

bool writeWav(const std::string& file, const AudioClip& clip, std::string& error) {
    std::vector<unsigned char> v;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.sampleCount() * 2);
    v.insert(v.end(), {'R', 'I', 'F', 'F'});
    // 36 counts what follows this field besides the samples: 4 for WAVE, 8 + 16 for the fmt chunk
    // and 8 for the data header.
    put32(v, 36 + dataBytes);
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(v, 16);
    put16(v, 1);
    put16(v, static_cast<std::uint16_t>(clip.channels));
    put32(v, AudioClip::kRate);
    // Bytes per second, then bytes per frame: stereo gives 48000 * 2 * 2 = 192000 and 4.
    put32(v, AudioClip::kRate * clip.channels * 2);
    put16(v, static_cast<std::uint16_t>(clip.channels * 2));
    put16(v, 16);
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    put32(v, dataBytes);
    for (std::size_t i = 0; i < clip.sampleCount(); ++i) {
        const float s = clip.sampleAt(i);
        // The clamp keeps the product inside the 16-bit range, outside which the cast is
        // undefined. The cast drops the fraction: 0.5 gives 16383, and -1 gives -32767.
        float c = s < -1 ? -1 : (s > 1 ? 1 : s);
        put16(v, static_cast<std::uint16_t>(static_cast<std::int16_t>(c * 32767.0f)));
    }
    std::ofstream out(file, std::ios::binary);
    if (!out) {
        error = "cannot create";
        return false;
    }
    out.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
    if (!out) {
        error = "write failed";
        return false;
    }
    return true;
}

}  // namespace quorest
