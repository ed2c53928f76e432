// Analysis of rendered WAV files.
#include "tools/songgen/analyse.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace songgen {

namespace {

// Table-driven CRC-32 as PNG uses it. It returns the running value without the final inversion,
// which the caller applies.
std::uint32_t crc32(const unsigned char* d, size_t n, std::uint32_t c = 0xFFFFFFFFu) {
    static std::uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t k = i;
            // Eight shift steps work out one byte's effect in advance, so the loop below needs a
            // single lookup per byte.
            for (int j = 0; j < 8; ++j) k = k & 1 ? 0xEDB88320u ^ (k >> 1) : k >> 1;
            table[i] = k;
        }
        ready = true;
    }
    for (size_t i = 0; i < n; ++i) c = table[(c ^ d[i]) & 0xFF] ^ (c >> 8);
    return c;
}

// PNG stores numbers with the highest byte first: 0x0102 becomes 0, 0, 1, 2.
void put32be(std::vector<unsigned char>& v, std::uint32_t x) {
    for (int i = 3; i >= 0; --i) v.push_back(static_cast<unsigned char>(x >> (8 * i)));
}

// Appends one PNG chunk. The length counts the data alone, while the checksum covers the four type
// letters and the data.
void chunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& data) {
    put32be(png, static_cast<std::uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    put32be(png, crc32(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

// PNG with uncompressed ("stored") deflate blocks: big, but needs no library.
bool writePng(const std::string& path, int w, int h, const std::vector<unsigned char>& rgb, std::string& error) {
    std::vector<unsigned char> raw;
    for (int y = 0; y < h; ++y) {
        // Each row starts with its filter type; 0 means the bytes are stored as they are.
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + size_t(y) * w * 3, rgb.begin() + size_t(y + 1) * w * 3);
    }
    std::vector<unsigned char> z{0x78, 0x01};
    // A stored block's length has 16 bits, so 100000 bytes become blocks of 65535 and 34465. The
    // pos == 0 case still writes one block when there is no data.
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n >= raw.size();
        // The block header is the final-block flag, then the length and its complement, both low
        // byte first.
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<unsigned char>(n & 0xFF));
        z.push_back(static_cast<unsigned char>(n >> 8));
        z.push_back(static_cast<unsigned char>(~n & 0xFF));
        z.push_back(static_cast<unsigned char>((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
        if (last) break;
    }
    // Adler-32 over the unpacked bytes, which closes the zlib stream; unlike the block lengths it
    // is written high byte first.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32be(z, (b << 16) | a);
    std::vector<unsigned char> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> ihdr;
    put32be(ihdr, static_cast<std::uint32_t>(w));
    put32be(ihdr, static_cast<std::uint32_t>(h));
    // Eight bits per channel, RGB colour, standard compression and filtering, no interlacing.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    // A file that could not be opened is caught here too, since writing to a failed stream fails.
    if (!out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()))) {
        error = path + ": cannot write";
        return false;
    }
    return true;
}

}  // namespace

bool writeSpectrogram(const WavData& w, const std::string& png, std::string& error, double pixelsPerSecond) {
    const auto m = monoOf(w);
    // Ten seconds at 40 pixels per second are 400 columns. Beyond 2400 the width stops growing and
    // each column covers more time.
    const int W = std::clamp(static_cast<int>(w.seconds() * pixelsPerSecond), 64, 2400);
    const int wave = 60, H = 240, total = wave + H;
    std::vector<unsigned char> rgb(size_t(W) * total * 3, 0);
    const size_t per = std::max<size_t>(1, m.size() / W);
    for (int x = 0; x < W; ++x) {
        // Both start at 0, so each bar touches the centre line and silence draws a thin line.
        double lo = 0, hi = 0;
        for (size_t k = size_t(x) * per; k < std::min(m.size(), size_t(x + 1) * per); ++k) {
            lo = std::min(lo, m[k]);
            hi = std::max(hi, m[k]);
        }
        // Maps 1 to row 0, 0 to row 29 and -1 to row 59.
        const int y0 = static_cast<int>((1 - hi) * (wave - 1) / 2), y1 = static_cast<int>((1 - lo) * (wave - 1) / 2);
        for (int y = y0; y <= y1; ++y) {
            unsigned char* p = &rgb[(size_t(y) * W + x) * 3];
            p[0] = 120, p[1] = 220, p[2] = 120;
        }
    }
    const int N = 2048;
    std::vector<double> hann(N);
    // A Hann window fades both ends of the piece to zero, so that cutting it out does not smear
    // tones over neighbouring rows.
    for (int i = 0; i < N; ++i) hann[i] = 0.5 - 0.5 * std::cos(2 * 3.14159265358979 * i / (N - 1));
    for (int x = 0; x < W; ++x) {
        const size_t c = size_t(x) * per;
        for (int yb = 0; yb < H; ++yb) {
            // Rows are spaced by equal ratios from 40 Hz to 16000 Hz; halfway up lies 800 Hz.
            const double f = 40.0 * std::pow(16000.0 / 40.0, double(yb) / (H - 1));
            // Goertzel's method: this factor tunes the recurrence below to one frequency, so rows
            // need not fall on the even spacing of an FFT.
            const double k = 2 * std::cos(2 * 3.14159265358979 * f / w.rate);
            double s1 = 0, s2 = 0;
            for (int i = 0; i < N; ++i) {
                const size_t idx = c + size_t(i);
                // The window starts at the column's first sample; whatever reaches past the end
                // counts as silence.
                const double v = idx < m.size() ? m[idx] * hann[i] : 0.0;
                const double s0 = v + k * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            // Rounding can push the power just below zero, hence the max. A full-scale sine under
            // this window sums to about N / 4, so dividing by that gives 1, or 0 dB.
            const double mag = std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - k * s1 * s2)) / (N / 4);
            // Brightness runs from 0 at -90 dB to 1 at 0 dB; -45 dB gives 0.5.
            const double db = std::clamp((toDb(mag) + 90.0) / 90.0, 0.0, 1.0);
            // Low frequencies are at the bottom: yb 0 is row 299, and yb 239 is row 60, just under
            // the waveform.
            unsigned char* p = &rgb[(size_t(total - 1 - yb) * W + x) * 3];
            // Colours go from black through dark purple and orange to yellow: a brightness of 0.5
            // gives about 204, 76, 25, and 1 gives 255, 255, 0.
            p[0] = static_cast<unsigned char>(255 * std::min(1.0, db * 1.6));
            p[1] = static_cast<unsigned char>(255 * std::clamp(db * 1.6 - 0.5, 0.0, 1.0));
            p[2] = static_cast<unsigned char>(255 * std::clamp(0.6 - db, 0.0, 1.0) * db * 2);
        }
    }
    return writePng(png, W, total, rgb, error);
}

}  // namespace songgen
