/*
 * Puts a block of 32-bit pixels over another, either copied byte for byte or mixed by the source's
 * own alpha and one fade for the whole block. Picture::copyPixels calls in with both pointers
 * already at the first pixel of the clipped area, so nothing here clips. A blend picks its row
 * routine once, by what the processor can do, then runs it row by row. The wide routines work on
 * groups of pixels and hand the rest of a row down to narrower ones, ending in the one-pixel loop,
 * so a change to the sum in one must be made in the others.
 */
#include "backends/sdl/soft_blend.h"

#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// Limited to GCC and Clang because the target attribute and __builtin_cpu_supports used below are
// their extensions.
#define QUOREST_BLEND_AVX2 1
#endif

namespace quorest::sdl {

namespace {

// x / 255 rounded, for x up to 255 * 255 + 128 (x already holds the + 128).
inline unsigned div255(unsigned x) { return (x + (x >> 8)) >> 8; }

// Colours are straight, not premultiplied: a source channel of 200 with alpha 128 over 100 gives
// (200 * 128 + 100 * 127 + 128) / 255 = 150. The alpha byte goes through the same sum.
void blendPixels(const std::uint32_t* src, std::uint32_t* dst, int n, unsigned alpha) {
    for (int i = 0; i < n; ++i) {
        const std::uint32_t p = src[i], q = dst[i];
        unsigned a = p >> 24;
        // The fade scales the pixel's own alpha: 128 faded by 128 becomes 64.
        if (alpha != 255) a = div255(a * alpha + 128);
        if (a == 0) continue;
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= div255(((p >> shift) & 0xFF) * a + ((q >> shift) & 0xFF) * (255 - a) + 128) << shift;
        dst[i] = out;
    }
}

#if defined(__SSE2__)
// The same, four pixels at a time in 16-bit lanes.
inline __m128i div255(__m128i x) { return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8); }

// Each pixel's alpha in its four lanes (alpha is the fourth byte of a pixel).
inline __m128i spreadAlpha(__m128i px16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xFF), 0xFF); }

// The unsigned 16-bit lanes just hold the sums: s * a + d * (255 - a) is at most 65025, or 65153
// with the 128 added, and div255 adds at most 254 more. This needs alpha to be no more than 255.
void blendRow(const std::uint32_t* src, std::uint32_t* dst, int n, unsigned alpha) {
    const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
    const __m128i fade = _mm_set1_epi16(static_cast<short>(alpha));
    const __m128i amask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i a = _mm_and_si128(s, amask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;  // all four transparent
        // A shortcut with the same result as the sum, valid only without a fade: at a = 255 the
        // destination's share is zero. One pixel of the four below 255 sends the whole group
        // through the sum.
        if (alpha == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(a, amask)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);  // all four opaque
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
        const __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
        __m128i alo = spreadAlpha(slo), ahi = spreadAlpha(shi);
        if (alpha != 255) {
            alo = div255(_mm_add_epi16(_mm_mullo_epi16(alo, fade), c128));
            ahi = div255(_mm_add_epi16(_mm_mullo_epi16(ahi, fade), c128));
        }
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(slo, alo), _mm_mullo_epi16(dlo, _mm_sub_epi16(c255, alo)));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(shi, ahi), _mm_mullo_epi16(dhi, _mm_sub_epi16(c255, ahi)));
        lo = div255(_mm_add_epi16(lo, c128));
        hi = div255(_mm_add_epi16(hi, c128));
        // The lanes are at most 255 by now, so the saturating pack only narrows them to bytes.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
    // The 0 to 3 pixels left over.
    blendPixels(src + i, dst + i, n - i, alpha);
}
#else
void blendRow(const std::uint32_t* src, std::uint32_t* dst, int n, unsigned alpha) { blendPixels(src, dst, n, alpha); }
#endif

#if defined(QUOREST_BLEND_AVX2)
// The same eight pixels at a time, where the processor has AVX2 (chosen at
// run time: the program itself is built for any x86-64). The same sums, so
// the same pixels.
__attribute__((target("avx2"))) inline __m256i div255x8(__m256i x) {
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

// The helpers carry the attribute too: without it a build for plain x86-64 rejects the AVX2
// intrinsics in them.
__attribute__((target("avx2"))) inline __m256i spreadAlphaX8(__m256i px16) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(px16, 0xFF), 0xFF);
}

__attribute__((target("avx2"))) void blendRowAvx2(const std::uint32_t* src, std::uint32_t* dst, int n, unsigned alpha) {
    const __m256i zero = _mm256_setzero_si256(), c255 = _mm256_set1_epi16(255), c128 = _mm256_set1_epi16(128);
    const __m256i fade = _mm256_set1_epi16(static_cast<short>(alpha));
    const __m256i amask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i a = _mm256_and_si256(s, amask);
        // The mask has one bit for each of 32 bytes, so all set reads as -1 in an int.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero)) == -1) continue;  // all eight transparent
        if (alpha == 255 && _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, amask)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);  // all eight opaque
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        // Within each 128-bit half: pixels 0-1 in lo, 2-3 in hi; the pack puts them back in order.
        const __m256i slo = _mm256_unpacklo_epi8(s, zero), shi = _mm256_unpackhi_epi8(s, zero);
        const __m256i dlo = _mm256_unpacklo_epi8(d, zero), dhi = _mm256_unpackhi_epi8(d, zero);
        __m256i alo = spreadAlphaX8(slo), ahi = spreadAlphaX8(shi);
        if (alpha != 255) {
            alo = div255x8(_mm256_add_epi16(_mm256_mullo_epi16(alo, fade), c128));
            ahi = div255x8(_mm256_add_epi16(_mm256_mullo_epi16(ahi, fade), c128));
        }
        __m256i lo =
            _mm256_add_epi16(_mm256_mullo_epi16(slo, alo), _mm256_mullo_epi16(dlo, _mm256_sub_epi16(c255, alo)));
        __m256i hi =
            _mm256_add_epi16(_mm256_mullo_epi16(shi, ahi), _mm256_mullo_epi16(dhi, _mm256_sub_epi16(c255, ahi)));
        lo = div255x8(_mm256_add_epi16(lo, c128));
        hi = div255x8(_mm256_add_epi16(hi, c128));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_packus_epi16(lo, hi));
    }
    // Clean upper halves before any SSE code runs (the rest of the row, SDL's
    // own copies): left dirty, they made SDL's blended copies three times slower.
    _mm256_zeroupper();
    // At most 7 pixels remain: of a row of 15, eight are done above, four in blendRow's own loop
    // and three in blendPixels.
    blendRow(src + i, dst + i, n - i, alpha);
}
#endif

using RowBlend = void (*)(const std::uint32_t*, std::uint32_t*, int, unsigned);

RowBlend chooseRowBlend() {
#if defined(QUOREST_BLEND_AVX2)
    if (__builtin_cpu_supports("avx2")) return blendRowAvx2;
#endif
    return blendRow;
}

template <typename T>
T* rowAt(T* p, int pitch, int y) {
    using Byte = std::conditional_t<std::is_const_v<T>, const unsigned char, unsigned char>;
    // Pitches count bytes, not pixels, so the step is made on a byte pointer that keeps the
    // constness of T.
    return reinterpret_cast<T*>(reinterpret_cast<Byte*>(p) + static_cast<long>(pitch) * y);
}

}  // namespace

void blendOver(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int w, int h, unsigned alpha) {
    // Static, so the processor is asked on the first call only.
    static const RowBlend row = chooseRowBlend();
    if (alpha == 0) return;
    for (int y = 0; y < h; ++y) row(rowAt(src, srcPitch, y), rowAt(dst, dstPitch, y), w, alpha);
}

// Takes the source's alpha byte along and applies no fade, so it suits opaque pictures at full
// alpha. The blocks must not overlap, and w must not be negative, as it becomes an unsigned size.
void copyOver(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int w, int h) {
    for (int y = 0; y < h; ++y)
        std::memcpy(rowAt(dst, dstPitch, y), rowAt(src, srcPitch, y), static_cast<std::size_t>(w) * 4);
}

}  // namespace quorest::sdl
