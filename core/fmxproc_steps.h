// What the resampler's passes share: the ring of work rows between the
// horizontal and the vertical pass, and the SIMD steps on SSE2 (every x86-64
// processor; elsewhere the passes take their plain loops). Channel sums are
// 32-bit lanes in pixel byte order: blue, green, red, alpha.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorin {

// Rows of the horizontal pass's output, made when the vertical pass first
// asks for them and kept in a ring of Slots rows (row r in slot r mod Slots; Qt reserves the word slots).
// The vertical pass walks down the picture, so a window of rows that every
// output row's contributors fit in is all the work picture it needs: the
// rows stay in the cache and no picture-sized buffer has to be allocated.
class TWorkRows {
public:
    TWorkRows(int Width, int Slots)
        : rowWidth(Width),
          slotCount(std::max(Slots, 1)),
          tags(size_t(slotCount), -1),
          pixels(size_t(rowWidth) * slotCount) {}

    bool Has(int Row) const { return tags[size_t(Row % slotCount)] == Row; }
    // The slot of Row, which the caller fills at once.
    uint32_t* Take(int Row) {
        tags[size_t(Row % slotCount)] = Row;
        return Line(Row);
    }
    const uint32_t* Line(int Row) const { return pixels.data() + size_t(Row % slotCount) * rowWidth; }
    uint32_t* Line(int Row) { return pixels.data() + size_t(Row % slotCount) * rowWidth; }

private:
    int rowWidth, slotCount;
    std::vector<int> tags;
    std::vector<uint32_t> pixels;
};

// floor((n + 0.5) / d) from floats is exact for 0 <= n < 256 d when d stays
// below 2^14: n + 0.5 needs 24 bits, and the two roundings move the quotient
// (below 256) by less than 2^-15, while it lies at least 0.5 / d away from
// the next integer.
inline constexpr int32_t MaxFloatDivisor = (1 << 14) - 1;

// The largest sum whose quotient by D is still 255; larger sums clamp to it.
inline float DivisionTop(int32_t D) { return float(256 * D - 1); }

#if defined(__SSE2__)

// Adds the channels of pixels A and B times the two 16-bit weights in
// Weights (A's in the low half of each lane) to Sums.
inline __m128i PairStep(__m128i Sums, uint32_t A, uint32_t B, __m128i Weights) {
    const __m128i ab = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(A)), _mm_cvtsi32_si128(int(B)));
    return _mm_add_epi32(Sums, _mm_madd_epi16(_mm_unpacklo_epi8(ab, _mm_setzero_si128()), Weights));
}

// The channels of one pixel as 32-bit lanes.
inline __m128i Widened(uint32_t P) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(P)), zero), zero);
}

// Sums divided by the divisor whose reciprocal and DivisionTop are given,
// truncated and clamped to 0..255 (a negative sum gives 0, as its truncated
// quotient would after clamping).
inline __m128i Divided(__m128i Sums, __m128 Reciprocal, __m128 Top) {
    const __m128 v = _mm_min_ps(_mm_max_ps(_mm_cvtepi32_ps(Sums), _mm_setzero_ps()), Top);
    return _mm_cvttps_epi32(_mm_mul_ps(_mm_add_ps(v, _mm_set1_ps(0.5f)), Reciprocal));
}

// One pixel from its four channels in 0..255.
inline uint32_t Packed(__m128i Channels) {
    const __m128i w = _mm_packs_epi32(Channels, Channels);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(w, w)));
}

// Four pixels from their channels, as 16 bytes.
inline __m128i Packed4(__m128i P0, __m128i P1, __m128i P2, __m128i P3) {
    return _mm_packus_epi16(_mm_packs_epi32(P0, P1), _mm_packs_epi32(P2, P3));
}

#endif

}  // namespace quorin
