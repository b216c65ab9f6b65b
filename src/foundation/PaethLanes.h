// The PNG Paeth predictor on SSE2 lanes, shared by the PNG writer's row
// filter and the PNG reader's row rebuild.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

namespace tdm::foundation {

// Absolute values of eight signed 16-bit lanes.
[[gnu::always_inline]] inline __m128i Abs16(__m128i v) {
    return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

// The Paeth predictor of eight 16-bit lanes from the left (a), upper (b) and
// upper-left (c) samples: a when |p - a| is the least of the three distances
// to p = a + b - c, else b when |p - b| <= |p - c|, else c.
[[gnu::always_inline]] inline __m128i Paeth16(__m128i a, __m128i b, __m128i c) {
    const __m128i toB = _mm_sub_epi16(b, c);  // p - a
    const __m128i toA = _mm_sub_epi16(a, c);  // p - b
    const __m128i pa = Abs16(toB);
    const __m128i pb = Abs16(toA);
    const __m128i pc = Abs16(_mm_add_epi16(toB, toA));
    const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
    const __m128i useC = _mm_cmpgt_epi16(pb, pc);
    const __m128i bc = _mm_or_si128(_mm_and_si128(useC, c), _mm_andnot_si128(useC, b));
    return _mm_or_si128(_mm_andnot_si128(notA, a), _mm_and_si128(notA, bc));
}

}  // namespace tdm::foundation
#endif
