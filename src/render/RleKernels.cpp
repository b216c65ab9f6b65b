#include "render/RleKernels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "render/TranslucentBlend_internal.h"
#include "render/ViewProjection.h"

namespace tdm::render {

namespace {

constexpr std::uint32_t kDepthHalf = 0xFFFF0000u;
constexpr std::uint32_t kDepthStep = 1u << 16;

// The rows and columns of a frame a kernel writes.
struct Window {
    bool unclipped = false;
    std::int32_t first_row = 0;
    std::int32_t end_row = 0;  // one past the last decoded row
    std::int32_t skip = 0;     // the left skip
    std::int32_t limit = 0;    // one past the last writable source column
};

bool OpenWindow(const SpanRect& r, Window& w) {
    w.unclipped = r.clip_x0 <= 0 && r.clip_y0 <= 0 && r.src_w <= r.clip_x1 && r.src_h <= r.clip_y1;
    std::int64_t rows = r.src_h;
    if (!w.unclipped) {
        w.first_row = std::max(r.clip_y0, 0);
        rows = static_cast<std::int64_t>(r.clip_y1) - r.clip_y0;
    }
    if (rows <= 0 || r.src_w <= 0) {
        return false;
    }
    // Never decode past the frame's last row.
    w.end_row = static_cast<std::int32_t>(std::min<std::int64_t>(w.first_row + rows, r.src_h));
    w.skip = std::max(r.clip_x0, 0);
    w.limit = w.unclipped ? r.src_w : std::min(r.clip_x1, r.src_w);
    return true;
}

std::ptrdiff_t At(std::int64_t row, std::int64_t pitch, std::int64_t column) {
    return static_cast<std::ptrdiff_t>(row * pitch + column);
}

// Walks one row: calls on_run(sx, count, bytes) for every run (count signed,
// zero included; bytes points past the count byte) and returns the stream
// after the row.
template <bool kCountsOnly, typename OnRun>
const std::uint8_t* WalkRow(const std::uint8_t* p, std::int32_t width, OnRun&& on_run) {
    std::int32_t sx = 0;
    while (sx < width) {
        const std::int32_t count = static_cast<std::int8_t>(*p++);
        on_run(sx, count, p);
        if (count > 0) {
            if constexpr (!kCountsOnly) {
                p += count;
            }
            sx += count;
        } else {
            sx -= count;
        }
    }
    return p;
}

template <bool kCountsOnly>
const std::uint8_t* SkipRow(const std::uint8_t* p, std::int32_t width) {
    return WalkRow<kCountsOnly>(p, width, [](std::int32_t, std::int32_t, const std::uint8_t*) {});
}

// Visible pixels of the colour run (sx, count) as [begin, end).
struct Span {
    std::int32_t begin;
    std::int32_t end;
};

Span Visible(const Window& w, std::int32_t sx, std::int32_t count) {
    return Span{std::max(sx, w.skip), std::min(sx + count, w.limit)};
}

// Full-size colour frames: span(entries, pixel bytes, n) for the visible
// pixels of every colour run.
template <typename Entry, typename OnSpan>
void DrawColourSpans(Entry* destination, const std::uint8_t* frame, const SpanRect& r, OnSpan on_span) {
    Window w;
    if (!OpenWindow(r, w)) {
        return;
    }
    const std::uint8_t* p = frame;
    for (std::int32_t row = 0; row < w.end_row; ++row) {
        if (row < w.first_row) {
            p = SkipRow<false>(p, r.src_w);
            continue;
        }
        const std::ptrdiff_t base =
            At(static_cast<std::int64_t>(r.dst_y) + (row - w.first_row), r.dst_pitch,
               static_cast<std::int64_t>(r.dst_x) - w.skip);
        p = WalkRow<false>(p, r.src_w, [&](std::int32_t sx, std::int32_t count, const std::uint8_t* bytes) {
            if (count <= 0) {
                return;
            }
            const Span span = Visible(w, sx, count);
            if (span.end > span.begin) {
                on_span(destination + (base + span.begin), bytes + (span.begin - sx), span.end - span.begin);
            }
        });
    }
}

// Full-size colour frames: write(entry, pixel byte) for every visible pixel.
template <typename Entry, typename Write>
void DrawColourRuns(Entry* destination, const std::uint8_t* frame, const SpanRect& r, Write write) {
    DrawColourSpans(destination, frame, r, [&](Entry* out, const std::uint8_t* bytes, std::int32_t n) {
        for (std::int32_t i = 0; i < n; ++i) {
            write(out[i], bytes[i]);
        }
    });
}

std::uint32_t DepthWord(std::int64_t depth) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(depth) << 16);
}

// The number of even integers in [from, to) (any sign).
std::int64_t EvensBetween(std::int64_t from, std::int64_t to) {
    return ((to + 1) >> 1) - ((from + 1) >> 1);
}

}  // namespace

bool CheckRleFrame(const std::uint8_t* bytes, std::size_t size, std::int32_t width, std::int32_t height,
                   bool counts_only, std::size_t& length, std::string& error) {
    std::size_t at = 0;
    for (std::int32_t row = 0; row < height; ++row) {
        std::int32_t sx = 0;
        while (sx < width) {
            if (at >= size) {
                error = "run-length frame ends inside row " + std::to_string(row);
                return false;
            }
            const std::int32_t count = static_cast<std::int8_t>(bytes[at++]);
            const std::int32_t pixels = count < 0 ? -count : count;
            if (pixels > width - sx) {
                error = "run-length frame: a run crosses the end of row " + std::to_string(row);
                return false;
            }
            if (count > 0 && !counts_only) {
                if (size - at < static_cast<std::size_t>(count)) {
                    error = "run-length frame ends inside row " + std::to_string(row);
                    return false;
                }
                at += static_cast<std::size_t>(count);
            }
            sx += pixels;
        }
    }
    length = at;
    return true;
}

void BlitRle16(std::uint16_t* target, const std::uint8_t* frame, const std::uint16_t* palette, SpanRect rect,
               bool translucent, std::uint32_t masks) {
    if (translucent) {
        DrawColourRuns(target, frame, rect, [&](std::uint16_t& entry, std::uint8_t b) {
            entry = detail::Blend(b, entry, palette, masks);
        });
    } else {
        DrawColourRuns(target, frame, rect, [&](std::uint16_t& entry, std::uint8_t b) { entry = palette[b]; });
    }
}

void BlitRle16Plain(std::uint16_t* target, const std::uint8_t* frame, const std::uint16_t* palette, SpanRect rect) {
    BlitRle16(target, frame, palette, rect, false, 0);
}

void BlitRle16Translucent(std::uint16_t* target, const std::uint8_t* frame, const std::uint16_t* palette,
                          SpanRect rect, std::uint32_t masks) {
    BlitRle16(target, frame, palette, rect, true, masks);
}

namespace {
void DrawTop32Plain(std::uint32_t* world, const std::uint8_t* frame, const std::uint16_t* palette,
                    const SpanRect& rect);
}  // namespace

void BlitRleTop32(std::uint32_t* world, const std::uint8_t* frame, const std::uint16_t* palette, SpanRect rect,
                  bool translucent, std::uint32_t masks) {
    if (translucent) {
        DrawColourRuns(world, frame, rect, [&](std::uint32_t& entry, std::uint8_t b) {
            entry = kDepthHalf | detail::Blend(b, static_cast<std::uint16_t>(entry), palette, masks);
        });
    } else {
        DrawTop32Plain(world, frame, palette, rect);
    }
}

void BlitRleTop32Plain(std::uint32_t* world, const std::uint8_t* frame, const std::uint16_t* palette, SpanRect rect) {
    BlitRleTop32(world, frame, palette, rect, false, 0);
}

void BlitRleTop32Translucent(std::uint32_t* world, const std::uint8_t* frame, const std::uint16_t* palette,
                             SpanRect rect, std::uint32_t masks) {
    BlitRleTop32(world, frame, palette, rect, true, masks);
}

void BlitRleType2(std::uint32_t* world, const std::uint8_t* frame, const std::uint16_t* palette, SpanRect rect) {
    Window w;
    if (!OpenWindow(rect, w)) {
        return;
    }
    if (!w.unclipped) {
        BlitRleTop32(world, frame, palette, rect, false, 0);
        return;
    }
    const std::uint16_t width_colour = static_cast<std::uint16_t>(rect.src_w);
    const std::uint8_t* p = frame;
    for (std::int32_t row = 0; row < w.end_row; ++row) {
        const std::ptrdiff_t base = At(static_cast<std::int64_t>(rect.dst_y) + row, rect.dst_pitch, rect.dst_x);
        bool after_colour = false;
        p = WalkRow<false>(p, rect.src_w, [&](std::int32_t sx, std::int32_t count, const std::uint8_t* bytes) {
            if (count < 0) {
                after_colour = false;
                return;
            }
            const Span span = Visible(w, sx, count);
            for (std::int32_t x = span.begin; x < span.end; ++x) {
                std::uint32_t& entry = world[base + x];
                const std::uint16_t colour = x == sx && !after_colour ? width_colour : palette[bytes[x - sx]];
                entry = (entry & kDepthHalf) | colour;
            }
            after_colour = true;
        });
    }
}

namespace {

// How far ahead of the drawn row the full-size depth draws ask for entries.
constexpr std::int32_t kRowsAhead = 2;

// Asks for the cache lines of `count` entries from `first` on.
inline void PrefetchEntries(const std::uint32_t* first, std::int32_t count) {
    if (count <= 0) {
        return;
    }
    constexpr std::uintptr_t kLine = 64;
    std::uintptr_t at = reinterpret_cast<std::uintptr_t>(first) & ~(kLine - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(first + count);
    for (; at < end; at += kLine) {
        __builtin_prefetch(reinterpret_cast<const void*>(at), 1);
    }
}

#if defined(__SSE2__)
// The colour's share of the blend for every pixel byte: the palette colour
// under opaque bytes, and under the three translucent levels the part of the
// blend that does not depend on the entry (the sums wrap at 16 bits, as the
// blend's do).
struct ColourTerms {
    alignas(16) std::uint16_t of[256];
};

void FillColourTerms(ColourTerms& t, const std::uint16_t* palette, __m128i h, __m128i q) {
    for (int k = 0; k < 64; k += 8) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(palette + k));
        const __m128i cq = _mm_srli_epi16(_mm_and_si128(c, q), 2);
        const __m128i ch = _mm_srli_epi16(_mm_and_si128(c, h), 1);
        _mm_store_si128(reinterpret_cast<__m128i*>(t.of + k), c);
        _mm_store_si128(reinterpret_cast<__m128i*>(t.of + 64 + k), _mm_add_epi16(cq, ch));
        _mm_store_si128(reinterpret_cast<__m128i*>(t.of + 128 + k), ch);
        _mm_store_si128(reinterpret_cast<__m128i*>(t.of + 192 + k), cq);
    }
}

// Eight or four pixels of the full-size ordinary and flat draws at once: the same
// rule as the scalar loop, on 16-bit lanes (the colour and the depth halves
// of the entries apart). The entry's share of the blend is its quarter under
// levels 1 and 3 and its half under levels 2 and 3. `ramp16` holds the
// ramp's depth half.
template <int kPixels>
[[gnu::always_inline]] inline void DepthGroup(std::uint32_t* out, const std::uint8_t* in, const ColourTerms& terms,
                                              __m128i ramp16, __m128i h, __m128i q) {
    static_assert(kPixels == 4 || kPixels == 8);
    const __m128i e0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    const __m128i e1 = kPixels == 8 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + 4)) : e0;
    // The colour halves to the low quadword, the depth halves to the high one.
    constexpr int kEvenFirst = _MM_SHUFFLE(3, 1, 2, 0);
    const __m128i s0 = _mm_shuffle_epi32(_mm_shufflehi_epi16(_mm_shufflelo_epi16(e0, kEvenFirst), kEvenFirst), kEvenFirst);
    const __m128i s1 = _mm_shuffle_epi32(_mm_shufflehi_epi16(_mm_shufflelo_epi16(e1, kEvenFirst), kEvenFirst), kEvenFirst);
    const __m128i d = _mm_unpacklo_epi64(s0, s1);
    const __m128i g = _mm_unpackhi_epi64(s0, s1);
    std::uint64_t bytes8 = 0;
    __builtin_memcpy(&bytes8, in, kPixels);
    __m128i c = _mm_cvtsi32_si128(terms.of[in[0]]);
    c = _mm_insert_epi16(c, terms.of[in[1]], 1);
    c = _mm_insert_epi16(c, terms.of[in[2]], 2);
    c = _mm_insert_epi16(c, terms.of[in[3]], 3);
    if constexpr (kPixels == 8) {
        c = _mm_insert_epi16(c, terms.of[in[4]], 4);
        c = _mm_insert_epi16(c, terms.of[in[5]], 5);
        c = _mm_insert_epi16(c, terms.of[in[6]], 6);
        c = _mm_insert_epi16(c, terms.of[in[7]], 7);
    }
    const __m128i b = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(bytes8)), _mm_setzero_si128());
    const __m128i bit6 = _mm_srai_epi16(_mm_slli_epi16(b, 9), 15);
    const __m128i bit7 = _mm_srai_epi16(_mm_slli_epi16(b, 8), 15);
    const __m128i dq = _mm_and_si128(_mm_srli_epi16(_mm_and_si128(d, q), 2), bit6);
    const __m128i dh = _mm_and_si128(_mm_srli_epi16(_mm_and_si128(d, h), 1), bit7);
    const __m128i blended = _mm_add_epi16(c, _mm_add_epi16(dq, dh));
    // Drawn where the entry's depth is at most the ramp's (unsigned).
    const __m128i drawn = _mm_cmpeq_epi16(_mm_subs_epu16(g, ramp16), _mm_setzero_si128());
    const __m128i colour = _mm_or_si128(_mm_and_si128(drawn, blended), _mm_andnot_si128(drawn, d));
    // Opaque drawn pixels take the ramp's depth; the rest keep their own.
    const __m128i take = _mm_andnot_si128(_mm_or_si128(bit6, bit7), drawn);
    const __m128i depth = _mm_or_si128(_mm_and_si128(take, ramp16), _mm_andnot_si128(take, g));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(colour, depth));
    if constexpr (kPixels == 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(colour, depth));
    }
}
#endif

// The ordinary and flat depth-ramp draws at full size: no edges, no light;
// every visible entry of a colour run is rewritten whether drawn or not
// (drawn or kept as it was), translucent pixels keep the entry's depth.
template <bool flat>
void DepthRampFull(std::uint32_t* world, const std::uint8_t* frame, const std::uint16_t* palette,
                   const SpanRect& rect, const Window& w, std::int32_t depth_base, std::int32_t row_offset,
                   std::uint32_t masks) {
    std::uint32_t ramp = DepthWord(flat ? static_cast<std::int64_t>(depth_base) - static_cast<std::int64_t>(rect.src_h) * 16
                                        : static_cast<std::int64_t>(depth_base) - static_cast<std::int64_t>(row_offset) * 8);
    std::int64_t offset = row_offset;
    const std::int32_t width = rect.src_w;
    const std::int32_t skip = w.skip;
    const std::int32_t limit = w.limit;
    const std::ptrdiff_t pitch = rect.dst_pitch;
    const std::int32_t drawn_rows = w.end_row - w.first_row;
#if defined(__SSE2__)
    const __m128i h = _mm_set1_epi16(static_cast<std::int16_t>(masks & 0xFFFFu));
    const __m128i q = _mm_set1_epi16(static_cast<std::int16_t>(masks >> 16));
    ColourTerms terms;
    FillColourTerms(terms, palette, h, q);
    const std::uint32_t half_mask = masks & 0xFFFFu;
    const std::uint32_t quarter_mask = masks >> 16;
#endif
    const std::uint8_t* p = frame;
    std::int32_t row = 0;
    for (; row < w.first_row; ++row, ++offset) {
        if (flat || offset >= 0) {
            ramp += 16 * kDepthStep;
        } else {
            ramp -= 8 * kDepthStep;
        }
        p = SkipRow<false>(p, width);
    }
    // Entry of source column 0 in the current row.
    std::uint32_t* row_out = world + (At(rect.dst_y, pitch, rect.dst_x) - skip);
    for (std::int32_t k = 1; k < kRowsAhead && k < drawn_rows; ++k) {
        PrefetchEntries(row_out + skip + k * pitch, limit - skip);
    }
    for (; row < w.end_row; ++row, ++offset, row_out += pitch) {
        if (flat || offset >= 0) {
            ramp += 16 * kDepthStep;
        } else {
            ramp -= 8 * kDepthStep;
        }
        if (row + kRowsAhead < w.end_row) {
            PrefetchEntries(row_out + skip + kRowsAhead * pitch, limit - skip);
        }
        const std::uint32_t depth_now = ramp;
#if defined(__SSE2__)
        const __m128i ramp16 = _mm_set1_epi16(static_cast<std::int16_t>(depth_now >> 16));
#endif
        std::int32_t sx = 0;
        while (sx < width) {
            const std::int32_t count = static_cast<std::int8_t>(*p++);
            if (count <= 0) {
                sx -= count;
                continue;
            }
            const std::uint8_t* bytes = p;
            p += count;
            const std::int32_t begin = std::max(sx, skip);
            const std::int32_t end = std::min(sx + count, limit);
            std::int32_t n = end - begin;
            std::uint32_t* out = row_out + begin;
            const std::uint8_t* in = bytes + (begin - sx);
            sx += count;
#if defined(__SSE2__)
            for (; n >= 8; n -= 8, out += 8, in += 8) {
                DepthGroup<8>(out, in, terms, ramp16, h, q);
            }
            if (n >= 4) {
                DepthGroup<4>(out, in, terms, ramp16, h, q);
                n -= 4;
                out += 4;
                in += 4;
            }
#endif
            for (; n > 0; --n, ++out, ++in) {
                const std::uint8_t b = *in;
                const std::uint32_t entry = *out;
                const std::uint32_t g = entry & kDepthHalf;
                const std::uint32_t depth = (b >> 6) != 0 ? g : depth_now;
#if defined(__SSE2__)
                // The same sum as DepthGroup's, without a branch on the level.
                const std::uint32_t quarter = ((entry & quarter_mask) >> 2) & (0u - ((b >> 6) & 1u));
                const std::uint32_t half = ((entry & half_mask) >> 1) & (0u - (b >> 7));
                const std::uint32_t colour = (terms.of[b] + quarter + half) & 0xFFFFu;
#else
                const std::uint32_t colour = detail::Blend(b, entry, palette, masks);
#endif
                *out = g <= depth_now ? depth | colour : entry;
            }
        }
    }
}

#if defined(__x86_64__)
#define TDM_WIDE_KERNELS 1
#define TDM_WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,bmi2")))
// g++ 12's AVX-512 headers start some results from a self-initialised
// "undefined" register, which -Wmaybe-uninitialized reports once inlined.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// The wide draw works on pairs of pieces: a piece is up to sixteen entries
// of one colour run (a longer run gives several), and two pieces, usually
// two rows of a frame, are drawn in one step of 32 word lanes with the
// colour and the depth halves of their entries apart. Each 128-bit lane L
// holds pixels 4L to 4L + 3 of the first piece in its low four words and
// those of the second in its high four (the order the packing and
// unpacking instructions keep). Lanes past a piece's length are neither
// read nor written. The palette's first 64 colours sit in two registers, and
// their quarters and halves (the blend's colour terms) in two more each; the
// lookups take a pixel byte's low six bits. The level's terms follow the
// blend: level 1 the colour's quarter and half plus the entry's quarter,
// level 2 the two halves, level 3 the colour's quarter plus the entry's half
// and quarter; the sums wrap at 16 bits.
struct WideTerms {
    __m512i palette_low;   // colours 0-31
    __m512i palette_high;  // colours 32-63
    __m512i h;             // the half mask in every word
    __m512i q;             // the quarter mask in every word
    __m512i spread;        // word 0 to the low four words of each 128-bit lane, word 1 to the high four
    __m512i quarter_low;   // the quarters of colours 0-31
    __m512i quarter_high;  // of colours 32-63
    __m512i half_low;      // their halves
    __m512i half_high;
};

struct WidePiece {
    std::uint32_t* out;
    const std::uint8_t* in;
    std::int32_t n;       // 0 to 16
    std::uint32_t depth;  // the ramp's depth (the entry's high word)
};

[[gnu::always_inline]] TDM_WIDE_TARGET inline void FillWideTerms(WideTerms& t, const std::uint16_t* palette,
                                                                 std::uint32_t masks) {
    t.palette_low = _mm512_loadu_si512(palette);
    t.palette_high = _mm512_loadu_si512(palette + 32);
    t.h = _mm512_set1_epi16(static_cast<std::int16_t>(masks & 0xFFFFu));
    t.q = _mm512_set1_epi16(static_cast<std::int16_t>(masks >> 16));
    t.spread = _mm512_set_epi16(1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1,
                                0, 0, 0, 0);
    t.quarter_low = _mm512_srli_epi16(_mm512_and_si512(t.palette_low, t.q), 2);
    t.quarter_high = _mm512_srli_epi16(_mm512_and_si512(t.palette_high, t.q), 2);
    t.half_low = _mm512_srli_epi16(_mm512_and_si512(t.palette_low, t.h), 1);
    t.half_high = _mm512_srli_epi16(_mm512_and_si512(t.palette_high, t.h), 1);
}

// Writes the `live` entries of a piece. Whole pieces are written without a
// mask, which the processor stores faster; the entries are the same.
[[gnu::always_inline]] TDM_WIDE_TARGET inline void StorePiece(std::uint32_t* out, __mmask16 live, __m512i entries) {
    if (live == 0xFFFF) {
        _mm512_storeu_si512(out, entries);
    } else {
        _mm512_mask_storeu_epi32(out, live, entries);
    }
}

// One step: the entries of the two pieces (`live_a` and `live_b` their
// pixels), their pixel bytes in word lanes with the lanes of levels 1, 2, 3
// and of any level as masks, `depths` the ramp's depth of the first piece in
// its word 0 and of the second in its word 1. Lanes not drawn are written
// back as they were.
[[gnu::always_inline]] TDM_WIDE_TARGET inline void WideStep(std::uint32_t* out_a, __mmask16 live_a,
                                                            std::uint32_t* out_b, __mmask16 live_b, __m512i bytes,
                                                            __mmask32 bit6, __mmask32 bit7, __mmask32 both,
                                                            __mmask32 translucent, __m128i depths,
                                                            const WideTerms& t) {
    const __m512i ea = _mm512_maskz_loadu_epi32(live_a, out_a);
    const __m512i eb = _mm512_maskz_loadu_epi32(live_b, out_b);
    const __m512i low_words = _mm512_set1_epi32(0xFFFF);
    const __m512i e = _mm512_packus_epi32(_mm512_and_si512(ea, low_words), _mm512_and_si512(eb, low_words));
    const __m512i g = _mm512_packus_epi32(_mm512_srli_epi32(ea, 16), _mm512_srli_epi32(eb, 16));
    const __m512i c = _mm512_permutex2var_epi16(t.palette_low, bytes, t.palette_high);
    const __m512i cq = _mm512_permutex2var_epi16(t.quarter_low, bytes, t.quarter_high);
    const __m512i ch = _mm512_permutex2var_epi16(t.half_low, bytes, t.half_high);
    __m512i term = _mm512_mask_add_epi16(c, bit6, cq, ch);
    term = _mm512_mask_mov_epi16(term, bit7, ch);
    term = _mm512_mask_mov_epi16(term, both, cq);
    const __m512i dq = _mm512_maskz_srli_epi16(bit6, _mm512_and_si512(e, t.q), 2);
    const __m512i dh = _mm512_maskz_srli_epi16(bit7, _mm512_and_si512(e, t.h), 1);
    const __m512i colour = _mm512_add_epi16(term, _mm512_add_epi16(dq, dh));
    const __m512i ramp = _mm512_permutexvar_epi16(t.spread, _mm512_castsi128_si512(depths));
    // Drawn where the entry's depth is at most the ramp's; opaque drawn
    // pixels take the ramp's depth, the rest keep their own.
    const __mmask32 drawn = _mm512_cmple_epu16_mask(g, ramp);
    const __m512i colour_out = _mm512_mask_mov_epi16(e, drawn, colour);
    const __m512i depth_out = _mm512_mask_mov_epi16(g, _kandn_mask32(translucent, drawn), ramp);
    StorePiece(out_a, live_a, _mm512_unpacklo_epi16(colour_out, depth_out));
    StorePiece(out_b, live_b, _mm512_unpackhi_epi16(colour_out, depth_out));
}

[[gnu::always_inline]] TDM_WIDE_TARGET inline void WidePair(const WidePiece& a, const WidePiece& b,
                                                            const WideTerms& t) {
    const auto live_a = static_cast<__mmask16>(_bzhi_u32(0xFFFFu, static_cast<unsigned>(a.n)));
    const auto live_b = static_cast<__mmask16>(_bzhi_u32(0xFFFFu, static_cast<unsigned>(b.n)));
    const __m128i pa = _mm_maskz_loadu_epi8(live_a, a.in);
    const __m128i pb = _mm_maskz_loadu_epi8(live_b, b.in);
    const __m512i bytes = _mm512_cvtepu8_epi16(
        _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpacklo_epi32(pa, pb)), _mm_unpackhi_epi32(pa, pb), 1));
    const __mmask32 bit6 = _mm512_test_epi16_mask(bytes, _mm512_set1_epi16(0x40));
    const __mmask32 bit7 = _mm512_test_epi16_mask(bytes, _mm512_set1_epi16(0x80));
    WideStep(a.out, live_a, b.out, live_b, bytes, bit6, bit7, bit6 & bit7, bit6 | bit7,
             _mm_cvtsi32_si128(static_cast<int>((a.depth & 0xFFFFu) | b.depth << 16)), t);
}

// Collects the pieces of a draw and draws them two by two, in batches so
// that the vector steps run in a loop of their own. Pieces of one row never
// share an entry; pieces of different rows do not either when the rows lie
// at least the drawn width apart (else each row is finished before the next
// is read).
struct WidePairs {
    static constexpr std::int32_t kBatch = 64;
    static constexpr std::int32_t kAhead = 6;
    WideTerms terms;
    std::int32_t count = 0;
    WidePiece pieces[kBatch + 1];

    [[gnu::always_inline]] TDM_WIDE_TARGET inline void Add(std::uint32_t* out, const std::uint8_t* in,
                                                           std::int32_t n, std::uint32_t depth) {
        for (; n > 0; n -= 16, out += 16, in += 16) {
            pieces[count++] = WidePiece{out, in, std::min(n, 16), depth};
            if (count == kBatch) {
                Finish();
            }
        }
    }
    [[gnu::always_inline]] TDM_WIDE_TARGET inline void Finish() {
        if ((count & 1) != 0) {
            pieces[count] = WidePiece{pieces[count - 1].out, pieces[count - 1].in, 0, 0};
            ++count;
        }
        for (std::int32_t k = 0; k < count; k += 2) {
            if (k + kAhead < count) {
                __builtin_prefetch(pieces[k + kAhead].out, 1);
                __builtin_prefetch(pieces[k + kAhead].out + pieces[k + kAhead].n - 1, 1);
                __builtin_prefetch(pieces[k + kAhead + 1].out, 1);
                __builtin_prefetch(pieces[k + kAhead + 1].out + pieces[k + kAhead + 1].n - 1, 1);
            }
            WidePair(pieces[k], pieces[k + 1], terms);
        }
        count = 0;
    }
};

// The rows of both pieces of a pair in words 0 and 1.
[[gnu::always_inline]] TDM_WIDE_TARGET inline __m128i PairRows(const RlePiecePair& pair) {
    std::uint32_t rows_bits;
    std::memcpy(&rows_bits, pair.row, sizeof(rows_bits));
    return _mm_cvtsi32_si128(static_cast<int>(rows_bits));
}
// The ramp's depths of both pieces of a pair in words 0 and 1 (see
// DrawIndexedPairs): base + 16 r - 24 min(r, cap) for each piece's row r.
[[gnu::always_inline]] TDM_WIDE_TARGET inline __m128i PairDepths(const RlePiecePair& pair, __m128i base16,
                                                                __m128i cap16) {
    const __m128i rows = PairRows(pair);
    const __m128i up = _mm_mullo_epi16(_mm_min_epu16(rows, cap16), _mm_set1_epi16(24));
    return _mm_sub_epi16(_mm_add_epi16(base16, _mm_slli_epi16(rows, 4)), up);
}
// The same where the depth runs straight over the drawn rows: base + slope r.
[[gnu::always_inline]] TDM_WIDE_TARGET inline __m128i PairDepthsStraight(const RlePiecePair& pair, __m128i base16,
                                                                        __m128i slope16) {
    return _mm_add_epi16(base16, _mm_mullo_epi16(PairRows(pair), slope16));
}

// The pairs of a frame's run index, for frames whose rows lie at least the
// drawn width apart: the pixel bytes are already in their lanes and their
// levels are masks. `top` is the entry of source column 0 of source row 0
// (as an address: the frame may start above or left of the target), `start`
// the ramp's depth before row 0. Unless `whole`, only the pixels of rows
// `first_row` to `end_row` - 1 and of columns `skip` to `limit` - 1 are
// drawn.
template <bool flat, bool whole>
TDM_WIDE_TARGET void DrawIndexedPairs(std::uintptr_t top, std::ptrdiff_t pitch, const RleRunIndex& index,
                                      std::uint32_t start, std::int64_t row_offset, std::int32_t first_row,
                                      std::int32_t end_row, std::int32_t skip, std::int32_t limit,
                                      const WideTerms& terms) {
    // The ramp's depth after row r: +16 a row, or -8 a row while the row
    // offset is below 0, that is 16 (r + 1) less 24 for each of the first
    // r + 1 rows that lie above the anchor (none when flat). Found for both
    // pieces of a pair at once in 16-bit lanes, which wrap as the depth
    // does; r + 1 fits (rows are below 65535), and so the rows above, taken
    // at most 65535, give the same minimum.
    //   With a rows above, 16 (r + 1) - 24 min(r + 1, a) is 16 r - 8 - 24
    // min(r, a - 1) for a >= 1 and 16 r + 16 - 24 min(r, 0) for a = 0.
    const std::int64_t above = flat ? 0 : std::clamp<std::int64_t>(-row_offset, 0, 0xFFFF);
    const std::int64_t cap = above > 0 ? above - 1 : 0;
    const std::int64_t base = static_cast<std::int64_t>(start) + (above > 0 ? -8 : 16);
    const __m128i base16 = _mm_set1_epi16(static_cast<std::int16_t>(static_cast<std::uint16_t>(base & 0xFFFF)));
    const __m128i cap16 = _mm_set1_epi16(static_cast<std::int16_t>(static_cast<std::uint16_t>(cap)));
    // With no row above the anchor the depth rises by 16 a row; with every
    // drawn row above it (r <= cap), it falls by 8.
    const bool falling = above > 0 && end_row - 1 <= cap;
    const bool straight = above == 0 || falling;
    const __m128i slope16 = _mm_set1_epi16(static_cast<std::int16_t>(falling ? -8 : 16));

    auto address_of = [&](const RlePiecePair& pair, int half) {
        return top + static_cast<std::uintptr_t>((static_cast<std::ptrdiff_t>(pair.row[half]) * pitch + pair.x[half]) *
                                                 static_cast<std::ptrdiff_t>(sizeof(std::uint32_t)));
    };
    // The pixels of a piece inside the window.
    auto visible = [&](const RlePiecePair& pair, int half) -> __mmask16 {
        if constexpr (whole) {
            return pair.live[half];
        } else {
            const std::int32_t row = static_cast<std::int32_t>(pair.row[half]);
            if (row < first_row || row >= end_row) {
                return 0;
            }
            const std::int32_t x = pair.x[half];
            const auto from = static_cast<unsigned>(std::clamp(skip - x, 0, 16));
            const auto to = static_cast<unsigned>(std::clamp(limit - x, 0, 16));
            return static_cast<__mmask16>(pair.live[half] & ((1u << to) - 1u) & ~((1u << from) - 1u));
        }
    };
    // The entries some pairs ahead are asked for while a pair is drawn.
    constexpr std::size_t kAhead = 4;
    const RlePiecePair* const pairs = index.pairs.data();
    const std::size_t count = index.pairs.size();
    auto draw = [&]<bool kStraight>() TDM_WIDE_TARGET {
        // The places of the pieces of the next kAhead pairs, found once.
        std::uintptr_t places[kAhead][2];
        for (std::size_t k = 0; k < kAhead && k < count; ++k) {
            places[k][0] = address_of(pairs[k], 0);
            places[k][1] = address_of(pairs[k], 1);
        }
        for (std::size_t k = 0; k < count; ++k) {
            const std::uintptr_t place_a = places[k % kAhead][0];
            const std::uintptr_t place_b = places[k % kAhead][1];
            if (k + kAhead < count) {
                const RlePiecePair& ahead = pairs[k + kAhead];
                const std::uintptr_t a = address_of(ahead, 0);
                const std::uintptr_t b = address_of(ahead, 1);
                __builtin_prefetch(reinterpret_cast<const void*>(a), 1);
                __builtin_prefetch(reinterpret_cast<const void*>(a + 60), 1);
                __builtin_prefetch(reinterpret_cast<const void*>(b), 1);
                __builtin_prefetch(reinterpret_cast<const void*>(b + 60), 1);
                places[k % kAhead][0] = a;
                places[k % kAhead][1] = b;
            }
            const RlePiecePair& pair = pairs[k];
            const __mmask16 live_a = visible(pair, 0);
            const __mmask16 live_b = visible(pair, 1);
            if (!whole && (live_a | live_b) == 0) {
                continue;
            }
            // A piece with nothing to draw takes the other's entries (an empty
            // second piece of a pair has the first one's place).
            std::uint32_t* const out_a = reinterpret_cast<std::uint32_t*>(whole || live_a != 0 ? place_a : place_b);
            std::uint32_t* const out_b = reinterpret_cast<std::uint32_t*>(whole || live_b != 0 ? place_b : place_a);
            WideStep(out_a, live_a, out_b, live_b,
                     _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pair.pixels))),
                     pair.level1, pair.level2, pair.level3, pair.translucent,
                     kStraight ? PairDepthsStraight(pair, base16, slope16) : PairDepths(pair, base16, cap16), terms);
        }
    };
    if (straight) {
        draw.template operator()<true>();
    } else {
        draw.template operator()<false>();
    }
}

// DepthRampFull with the paired wide steps for the colour runs; `whole` when
// the frame is not clipped (no left skip, every column writable).
// With `indexed` the runs come from `index` (the frame's run index) instead
// of the count bytes; an unclipped frame then draws its pieces directly.
template <bool flat, bool whole, bool indexed>
TDM_WIDE_TARGET void DepthRampFullWide(std::uint32_t* world, const std::uint8_t* frame,
                                       const RleRunIndex* index, const std::uint16_t* palette,
                                       const SpanRect& rect, const Window& w, std::int32_t depth_base,
                                       std::int32_t row_offset, std::uint32_t masks) {
    std::uint32_t ramp = DepthWord(flat ? static_cast<std::int64_t>(depth_base) - static_cast<std::int64_t>(rect.src_h) * 16
                                        : static_cast<std::int64_t>(depth_base) - static_cast<std::int64_t>(row_offset) * 8);
    std::int64_t offset = row_offset;
    const std::int32_t width = rect.src_w;
    const std::int32_t skip = whole ? 0 : w.skip;
    const std::int32_t limit = whole ? width : w.limit;
    const std::int32_t visible = limit - skip;
    const std::ptrdiff_t pitch = rect.dst_pitch;
    const std::int32_t first_row = w.first_row;
    const std::int32_t end_row = w.end_row;
    const bool rows_apart = pitch >= visible || pitch <= -static_cast<std::ptrdiff_t>(visible);
    WidePairs pairs;
    FillWideTerms(pairs.terms, palette, masks);
    if constexpr (indexed) {
        if (rows_apart) {
            const std::ptrdiff_t origin = At(static_cast<std::int64_t>(rect.dst_y) - first_row, pitch,
                                             static_cast<std::int64_t>(rect.dst_x) - skip);
            DrawIndexedPairs<flat, whole>(
                reinterpret_cast<std::uintptr_t>(world) +
                    static_cast<std::uintptr_t>(origin * static_cast<std::ptrdiff_t>(sizeof(std::uint32_t))),
                pitch, *index, ramp >> 16, row_offset, first_row, end_row, skip, limit, pairs.terms);
            return;
        }
    }
    const std::uint8_t* p = frame;
    std::int32_t row = 0;
    for (; row < first_row; ++row, ++offset) {
        if (flat || offset >= 0) {
            ramp += 16 * kDepthStep;
        } else {
            ramp -= 8 * kDepthStep;
        }
        if constexpr (!indexed) {
            p = SkipRow<false>(p, width);
        }
    }
    std::uint32_t* row_out = world + (At(rect.dst_y, pitch, rect.dst_x) - skip);
    for (; row < end_row; ++row, ++offset, row_out += pitch) {
        if (flat || offset >= 0) {
            ramp += 16 * kDepthStep;
        } else {
            ramp -= 8 * kDepthStep;
        }
        const std::uint32_t depth = ramp >> 16;
        if constexpr (indexed) {
            const RleRun* const last =
                index->runs.data() + index->row_starts[static_cast<std::size_t>(row) + 1];
            for (const RleRun* run = index->runs.data() + index->row_starts[static_cast<std::size_t>(row)];
                 run < last; ++run) {
                const std::int32_t x = run->x;
                if constexpr (whole) {
                    pairs.Add(row_out + x, frame + run->offset, run->count, depth);
                } else {
                    const std::int32_t begin = std::max(x, skip);
                    const std::int32_t end = std::min(x + run->count, limit);
                    pairs.Add(row_out + begin, frame + run->offset + (begin - x), end - begin, depth);
                }
            }
        } else {
            std::int32_t sx = 0;
            do {
                const std::int32_t count = static_cast<std::int8_t>(*p++);
                if (count <= 0) {
                    sx -= count;
                    continue;
                }
                if constexpr (whole) {
                    // A run that overshoots its row stops at the frame's edge.
                    pairs.Add(row_out + sx, p, std::min(count, width - sx), depth);
                } else {
                    const std::int32_t begin = std::max(sx, skip);
                    const std::int32_t end = std::min(sx + count, limit);
                    pairs.Add(row_out + begin, p + (begin - sx), end - begin, depth);
                }
                p += count;
                sx += count;
            } while (sx < width);
        }
        if (!rows_apart) {
            pairs.Finish();
        }
    }
    pairs.Finish();
}

#pragma GCC diagnostic pop

bool ProcessorHasWideKernels() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi2");
}
#else
bool ProcessorHasWideKernels() { return false; }
#endif

KernelWidth g_kernelWidth = ProcessorHasWideKernels() ? KernelWidth::kWide : KernelWidth::kBaseline;

// The depth-ramp draw, one instance per mode and size so that the pixel loop
// carries no test of either.
template <DepthMode mode, bool half>
void DepthRamp(std::uint32_t* world, const std::uint8_t* frame, const std::uint16_t* palette, const SpanRect& rect,
               const Window& w, std::int32_t depth_base, std::int32_t row_offset, std::uint32_t masks,
               std::uint16_t keyline, std::uint8_t* light, std::int32_t light_pitch) {
    constexpr bool flat = mode == DepthMode::kFlat;
    constexpr bool ordinary = mode == DepthMode::kOrdinary;
    constexpr bool select = mode == DepthMode::kSelect;
    const bool keylines = mode == DepthMode::kKeyline && w.unclipped;
    constexpr bool may_keep_depth = !select && mode != DepthMode::kKeyline;
    std::int64_t base = depth_base;
    if (half && ordinary && (rect.dst_y & 1) != 0) {
        base += 8;
    }
    std::uint32_t ramp = DepthWord(flat ? base - static_cast<std::int64_t>(rect.src_h) * 16
                                        : base - static_cast<std::int64_t>(row_offset) * 8);
    std::int64_t offset = row_offset;
    // Half-size column tests.
    enum class Columns { kEvenInRun, kOddColumns, kAlternate };
    const Columns columns = flat && w.unclipped                       ? Columns::kEvenInRun
                            : (flat && !w.unclipped) || (ordinary && w.unclipped) ? Columns::kOddColumns
                                                                                  : Columns::kAlternate;
    const std::int32_t visible_parity = w.unclipped && ordinary ? 0 : 1;
    const std::int64_t half_x = rect.dst_x / 2;
    const std::uint8_t edge_light = w.unclipped && !half ? 4 : 2;

    const std::uint8_t* p = frame;
    for (std::int32_t row = 0; row < w.end_row; ++row, ++offset) {
        if (flat || offset >= 0) {
            ramp += 16 * kDepthStep;
        } else {
            ramp -= 8 * kDepthStep;
        }
        const std::int32_t rel = row - w.first_row;
        if (row < w.first_row || (half && (rel & 1) != visible_parity)) {
            p = SkipRow<false>(p, rect.src_w);
            continue;
        }
        const std::int64_t dest_row = half ? rect.dst_y / 2 + rel / 2 : static_cast<std::int64_t>(rect.dst_y) + rel;
        const std::ptrdiff_t row_base = At(dest_row, rect.dst_pitch, 0);
        const std::ptrdiff_t light_base = At(dest_row, light_pitch, 0);
        if constexpr (!half) {
            // The entries some rows down, while this row is drawn: the rows
            // of a sprite lie a screen width apart, so each is a miss of its
            // own unless asked for early.
            if (rel == 0) {
                for (std::int32_t k = 1; k < kRowsAhead && k < w.end_row - w.first_row; ++k) {
                    PrefetchEntries(world + row_base + k * static_cast<std::ptrdiff_t>(rect.dst_pitch) + rect.dst_x,
                                    w.limit - w.skip);
                }
            }
            if (row + kRowsAhead < w.end_row) {
                PrefetchEntries(world + row_base + kRowsAhead * static_cast<std::ptrdiff_t>(rect.dst_pitch) + rect.dst_x,
                                w.limit - w.skip);
            }
        }
        const bool keep_under_half = half && ordinary;
        const bool keep_opaque = keep_under_half && offset >= 0;
        std::int64_t column = half_x;

        auto plot = [&](std::int64_t x, std::uint8_t b, bool edge) {
            std::uint32_t& entry = world[row_base + x];
            const std::uint32_t g = entry & kDepthHalf;
            if (g > ramp) {
                if (keylines && edge) {
                    entry = keyline;
                }
                return;
            }
            const bool translucent = (b >> 6) != 0;
            const bool keep = may_keep_depth && ((!half && translucent) || (keep_under_half && translucent) || keep_opaque);
            const std::uint32_t depth = keep ? g : ramp;
            entry = depth | detail::Blend(b, static_cast<std::uint16_t>(entry), palette, masks);
            if (select && light != nullptr) {
                light[light_base + x] = edge ? edge_light : 2;
            }
        };

        p = WalkRow<false>(p, rect.src_w, [&](std::int32_t sx, std::int32_t count, const std::uint8_t* bytes) {
            if (count <= 0) {
                if (!half) {
                    return;
                }
                const std::int32_t start = std::max(sx, w.skip);
                const std::int32_t r = sx - count - start;
                if (r <= 0) {
                    return;
                }
                if (w.unclipped && ordinary) {
                    column += (r + (start & 1)) / 2;
                } else if (flat && !w.unclipped) {
                    column += r / 2 + (start & 1);
                } else {
                    column += r / 2;
                }
                return;
            }
            const Span span = Visible(w, sx, count);
            const std::int32_t last = sx + count - 1;
            for (std::int32_t x = span.begin; x < span.end; ++x) {
                const bool edge = x == sx || (count > 1 && x == last);
                const std::uint8_t b = bytes[x - sx];
                if (!half) {
                    plot(static_cast<std::int64_t>(rect.dst_x) + x - w.skip, b, edge);
                    continue;
                }
                bool drawn;
                switch (columns) {
                    case Columns::kEvenInRun:
                        drawn = ((x - sx) & 1) == 0;
                        break;
                    case Columns::kOddColumns:
                        drawn = (x & 1) != 0;
                        break;
                    default:
                        drawn = (((x - span.begin) + (sx & 1)) & 1) != 0;
                        break;
                }
                if (drawn) {
                    plot(column, b, edge);
                    ++column;
                }
            }
        });
    }
}

}  // namespace

KernelWidth WidestKernelWidth() {
    return ProcessorHasWideKernels() ? KernelWidth::kWide : KernelWidth::kBaseline;
}

KernelWidth CurrentKernelWidth() { return g_kernelWidth; }

KernelWidth UseKernelWidth(KernelWidth width) {
    const KernelWidth before = g_kernelWidth;
    g_kernelWidth = width == KernelWidth::kWide && ProcessorHasWideKernels() ? KernelWidth::kWide
                                                                             : KernelWidth::kBaseline;
    return before;
}

namespace {

// Adds a piece of `count` (1 to 16) pixels to the index's last pair, or to a
// new one.
void AddPiece(RleRunIndex& index, bool& second_half, std::uint16_t row, std::int32_t x, std::int32_t count,
              const std::uint8_t* pixels) {
    if (!second_half) {
        index.pairs.emplace_back();
    }
    RlePiecePair& pair = index.pairs.back();
    const int half = second_half ? 1 : 0;
    pair.row[half] = row;
    pair.x[half] = static_cast<std::uint16_t>(x);
    pair.live[half] = static_cast<std::uint16_t>((1u << count) - 1u);
    for (int i = 0; i < count; ++i) {
        const int at = 8 * (i / 4) + 4 * half + i % 4;
        const std::uint8_t b = pixels[i];
        pair.pixels[at] = b;
        const std::uint32_t bit = 1u << at;
        pair.level1 |= (b & 0x40) != 0 ? bit : 0;
        pair.level2 |= (b & 0x80) != 0 ? bit : 0;
        pair.translucent |= (b & 0xC0) != 0 ? bit : 0;
        pair.level3 |= (b & 0xC0) == 0xC0 ? bit : 0;
    }
    if (!second_half) {
        // An empty second piece on the first one's row until one comes.
        pair.row[1] = row;
        pair.x[1] = static_cast<std::uint16_t>(x);
    }
    second_half = !second_half;
}

}  // namespace

bool IndexRleRuns(const std::uint8_t* frame, std::size_t size, std::int32_t width, std::int32_t height,
                  RleRunIndex& index) {
    index = {};
    bool second_half = false;
    if (width <= 0 || width > 0xFFFF || height <= 0 || height > 0xFFFF) {
        return false;
    }
    index.row_starts.reserve(static_cast<std::size_t>(height) + 1);
    std::size_t at = 0;
    for (std::int32_t row = 0; row < height; ++row) {
        index.row_starts.push_back(static_cast<std::uint32_t>(index.runs.size()));
        std::int32_t sx = 0;
        while (sx < width) {
            if (at >= size) {
                index = {};
                return false;
            }
            const std::int32_t count = static_cast<std::int8_t>(frame[at++]);
            if (count <= 0) {
                sx -= count;
                continue;
            }
            if (size - at < static_cast<std::size_t>(count)) {
                index = {};
                return false;
            }
            RleRun run;
            run.x = static_cast<std::uint16_t>(sx);
            run.count = static_cast<std::uint16_t>(std::min(count, width - sx));
            run.offset = static_cast<std::uint32_t>(at);
            index.runs.push_back(run);
            for (std::int32_t done = 0; done < run.count; done += 16) {
                AddPiece(index, second_half, static_cast<std::uint16_t>(row), run.x + done,
                         std::min(run.count - done, 16), frame + at + done);
            }
            at += static_cast<std::size_t>(count);
            sx += count;
        }
    }
    index.row_starts.push_back(static_cast<std::uint32_t>(index.runs.size()));
    index.width = width;
    return true;
}

void BlitRleDepth32(std::uint32_t* world, const std::uint8_t* frame, const std::uint16_t* palette,
                    const SpanRect& rect, std::int32_t depth_base, std::int32_t row_offset, std::uint32_t masks,
                    DepthMode mode, bool half, std::uint16_t keyline, std::uint8_t* light,
                    std::int32_t light_pitch, const RleRunIndex* runs) {
    Window w;
    if (!OpenWindow(rect, w)) {
        return;
    }
    auto draw = [&]<DepthMode m>() {
        if (half) {
            DepthRamp<m, true>(world, frame, palette, rect, w, depth_base, row_offset, masks, keyline, light,
                               light_pitch);
        } else if constexpr (m == DepthMode::kOrdinary || m == DepthMode::kFlat) {
#if defined(TDM_WIDE_KERNELS)
            if (g_kernelWidth == KernelWidth::kWide) {
                constexpr bool flat = m == DepthMode::kFlat;
                const bool indexed = runs != nullptr && runs->width == rect.src_w &&
                                     runs->row_starts.size() == static_cast<std::size_t>(rect.src_h) + 1;
                // [unclipped][indexed]
                constexpr decltype(&DepthRampFullWide<flat, true, true>) kDraws[2][2] = {
                    {&DepthRampFullWide<flat, false, false>, &DepthRampFullWide<flat, false, true>},
                    {&DepthRampFullWide<flat, true, false>, &DepthRampFullWide<flat, true, true>}};
                kDraws[w.unclipped][indexed](world, frame, runs, palette, rect, w, depth_base, row_offset,
                                             masks);
                return;
            }
#endif
            DepthRampFull<m == DepthMode::kFlat>(world, frame, palette, rect, w, depth_base, row_offset, masks);
        } else {
            DepthRamp<m, false>(world, frame, palette, rect, w, depth_base, row_offset, masks, keyline, light,
                                light_pitch);
        }
    };
    switch (mode) {
        case DepthMode::kOrdinary:
            draw.operator()<DepthMode::kOrdinary>();
            break;
        case DepthMode::kKeyline:
            draw.operator()<DepthMode::kKeyline>();
            break;
        case DepthMode::kFlat:
            draw.operator()<DepthMode::kFlat>();
            break;
        case DepthMode::kSelect:
            draw.operator()<DepthMode::kSelect>();
            break;
    }
}

namespace {
#if defined(TDM_WIDE_KERNELS)
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
// Palette entries of the 16 pixel bytes of `index` (32-bit lanes) in the
// low words of the `drawn` lanes. The palette is read no further than the
// largest byte drawn (entry 1 at least; every palette holds 64 or 256):
// four bytes ending at the entry, starting at it for entry 0.
[[gnu::always_inline]] TDM_WIDE_TARGET inline __m512i GatherColours(__m512i index, __mmask16 drawn,
                                                                    const std::uint16_t* palette) {
    const __mmask16 above_zero = _mm512_test_epi32_mask(index, index);
    const __m512i from = _mm512_mask_sub_epi32(index, above_zero, index, _mm512_set1_epi32(1));
    const __m512i pair = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), drawn, from, palette, 2);
    return _mm512_and_si512(_mm512_mask_srli_epi32(pair, above_zero, pair, 16), _mm512_set1_epi32(0xFFFF));
}

// The top draw of `n` pixels of one run, sixteen a step: depth 0xFFFF and
// the palette colour.
TDM_WIDE_TARGET void Top32SpanWide(std::uint32_t* out, const std::uint8_t* bytes, std::int32_t n,
                                   const std::uint16_t* palette) {
    const __m512i depth_half = _mm512_set1_epi32(static_cast<int>(kDepthHalf));
    for (; n > 0; n -= 16, out += 16, bytes += 16) {
        const auto live = static_cast<__mmask16>(n >= 16 ? 0xFFFFu : _bzhi_u32(0xFFFFu, static_cast<unsigned>(n)));
        const __m512i index = _mm512_cvtepu8_epi32(_mm_maskz_loadu_epi8(live, bytes));
        _mm512_mask_storeu_epi32(out, live, _mm512_or_si512(GatherColours(index, live, palette), depth_half));
    }
}

// The depths of the 256 height bytes (their high words) in eight registers
// of 32 words, looked up by two-register word permutes.
struct WideDepths {
    __m512i words[8];
};

TDM_WIDE_TARGET void FillWideDepths(WideDepths& t, const std::uint32_t* depth_of) {
    alignas(64) std::uint16_t high[256];
    for (std::size_t v = 0; v < 256; ++v) {
        high[v] = static_cast<std::uint16_t>(depth_of[v] >> 16);
    }
    for (std::size_t k = 0; k < 8; ++k) {
        t.words[k] = _mm512_load_si512(high + 32 * k);
    }
}

// The words of a 256-word table held in eight registers at the 32 byte
// values of `index` (one a word lane).
[[gnu::always_inline]] TDM_WIDE_TARGET inline __m512i LookUpWords(const __m512i* words, __m512i index) {
    const __m512i low = _mm512_permutex2var_epi16(words[0], index, words[1]);
    const __m512i second = _mm512_permutex2var_epi16(words[2], index, words[3]);
    const __m512i third = _mm512_permutex2var_epi16(words[4], index, words[5]);
    const __m512i high = _mm512_permutex2var_epi16(words[6], index, words[7]);
    const __mmask32 bit6 = _mm512_test_epi16_mask(index, _mm512_set1_epi16(0x40));
    const __mmask32 bit7 = _mm512_test_epi16_mask(index, _mm512_set1_epi16(0x80));
    const __m512i below = _mm512_mask_mov_epi16(low, bit6, second);
    const __m512i above = _mm512_mask_mov_epi16(third, bit6, high);
    return _mm512_mask_mov_epi16(below, bit7, above);
}

// A draw's palette in eight registers of 32 colours, looked up as the depths
// are. Entries are loaded as far as the largest pixel byte drawn so far, by
// masked loads that stop at that entry: a draw reads no palette entry past
// the largest a drawn pixel names (a character's palette holds 64 colours).
struct WidePalette {
    __m512i words[8];
    const std::uint16_t* palette = nullptr;
    std::int32_t loaded = -1;  // the last entry loaded
};

TDM_WIDE_TARGET void StartWidePalette(WidePalette& t, const std::uint16_t* palette) {
    for (__m512i& words : t.words) {
        words = _mm512_setzero_si512();
    }
    t.palette = palette;
    t.loaded = -1;
}

// Loads the entries after the last one loaded up to `last` (at most 255).
[[gnu::noinline]] TDM_WIDE_TARGET void LoadWidePalette(WidePalette& t, std::int32_t last) {
    for (std::int32_t block = (t.loaded + 1) / 32; block <= last / 32; ++block) {
        const std::int32_t entries = std::min(last - block * 32 + 1, 32);
        const auto lanes = static_cast<__mmask32>(_bzhi_u32(0xFFFFFFFFu, static_cast<unsigned>(entries)));
        t.words[block] = _mm512_maskz_loadu_epi16(lanes, t.palette + block * 32);
    }
    t.loaded = last;
}

// The colours of 32 pixel bytes, in word lanes; the bytes of lanes not drawn
// are 0.
[[gnu::always_inline]] TDM_WIDE_TARGET inline __m512i LookUpColours(WidePalette& t, __m256i bytes) {
    const __m256i loaded = _mm256_set1_epi8(static_cast<char>(static_cast<std::uint8_t>(t.loaded)));
    if (t.loaded < 0 || _mm256_cmpgt_epu8_mask(bytes, loaded) != 0) [[unlikely]] {
        __m128i top = _mm_max_epu8(_mm256_castsi256_si128(bytes), _mm256_extracti128_si256(bytes, 1));
        top = _mm_max_epu8(top, _mm_srli_si128(top, 8));
        top = _mm_max_epu8(top, _mm_srli_si128(top, 4));
        top = _mm_max_epu8(top, _mm_srli_si128(top, 2));
        top = _mm_max_epu8(top, _mm_srli_si128(top, 1));
        const std::int32_t last = _mm_cvtsi128_si32(top) & 0xFF;
        if (last > t.loaded) {
            LoadWidePalette(t, last);
        }
    }
    return LookUpWords(t.words, _mm512_cvtepu8_epi16(bytes));
}

// Half the colour plus half the entry's colour, in the low words.
[[gnu::always_inline]] TDM_WIDE_TARGET inline __m512i HalfAndHalf(__m512i colour, __m512i entry, __m512i half_mask) {
    const __m512i sum = _mm512_add_epi32(_mm512_srli_epi32(_mm512_and_si512(colour, half_mask), 1),
                                         _mm512_srli_epi32(_mm512_and_si512(entry, half_mask), 1));
    return _mm512_and_si512(sum, _mm512_set1_epi32(0xFFFF));
}

// The full-size height draw of `n` visible pixels of one run, 32 a step in
// two halves of sixteen: each pixel's depth word by its height byte, its
// colour from the palette by its pixel byte.
TDM_WIDE_TARGET void HeightSpanWide(std::uint32_t* out, const std::uint8_t* bytes, const std::uint8_t* heights,
                                    std::int32_t n, const WideDepths& depths, WidePalette& palette,
                                    std::uint32_t h, bool translucent) {
    const __m512i depth_half = _mm512_set1_epi32(static_cast<int>(kDepthHalf));
    const __m512i half_mask = _mm512_set1_epi32(static_cast<int>(h));
    for (; n > 0; n -= 32, out += 32, bytes += 32, heights += 32) {
        const auto live =
            static_cast<__mmask32>(n >= 32 ? 0xFFFFFFFFu : _bzhi_u32(0xFFFFFFFFu, static_cast<unsigned>(n)));
        const __m512i depth_words =
            LookUpWords(depths.words, _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(live, heights)));
        const __m512i depth_a = _mm512_slli_epi32(_mm512_cvtepu16_epi32(_mm512_castsi512_si256(depth_words)), 16);
        const __m512i depth_b =
            _mm512_slli_epi32(_mm512_cvtepu16_epi32(_mm512_extracti64x4_epi64(depth_words, 1)), 16);
        const auto live_a = static_cast<__mmask16>(live);
        const auto live_b = static_cast<__mmask16>(live >> 16);
        const __m512i entry_a = _mm512_maskz_loadu_epi32(live_a, out);
        const __m512i entry_b = _mm512_maskz_loadu_epi32(live_b, out + 16);
        const __mmask16 drawn_a =
            _mm512_mask_cmple_epu32_mask(live_a, _mm512_and_si512(entry_a, depth_half), depth_a);
        const __mmask16 drawn_b =
            _mm512_mask_cmple_epu32_mask(live_b, _mm512_and_si512(entry_b, depth_half), depth_b);
        const auto drawn = static_cast<__mmask32>(drawn_a | (static_cast<std::uint32_t>(drawn_b) << 16));
        if (drawn == 0) {
            continue;
        }
        const __m512i colours = LookUpColours(palette, _mm256_maskz_loadu_epi8(drawn, bytes));
        __m512i colour_a = _mm512_cvtepu16_epi32(_mm512_castsi512_si256(colours));
        __m512i colour_b = _mm512_cvtepu16_epi32(_mm512_extracti64x4_epi64(colours, 1));
        if (translucent) {
            colour_a = HalfAndHalf(colour_a, entry_a, half_mask);
            colour_b = HalfAndHalf(colour_b, entry_b, half_mask);
        }
        _mm512_mask_storeu_epi32(out, drawn_a, _mm512_or_si512(depth_a, colour_a));
        _mm512_mask_storeu_epi32(out + 16, drawn_b, _mm512_or_si512(depth_b, colour_b));
    }
}
#endif

void DrawTop32Plain(std::uint32_t* world, const std::uint8_t* frame, const std::uint16_t* palette,
                    const SpanRect& rect) {
#if defined(TDM_WIDE_KERNELS)
    if (g_kernelWidth == KernelWidth::kWide) {
        DrawColourSpans(world, frame, rect, [&](std::uint32_t* out, const std::uint8_t* bytes, std::int32_t n) {
            Top32SpanWide(out, bytes, n, palette);
        });
        return;
    }
#endif
    DrawColourRuns(world, frame, rect, [&](std::uint32_t& entry, std::uint8_t b) { entry = kDepthHalf | palette[b]; });
}
#if defined(TDM_WIDE_KERNELS)
#pragma GCC diagnostic pop
#endif
}  // namespace

void BlitRleHeight32(std::uint32_t* world, const std::uint8_t* frame, const std::uint8_t* heights,
                     const std::uint16_t* palette, SpanRect rect, std::int32_t depth_base, float height_scale,
                     std::uint32_t masks, bool translucent, bool half) {
    Window w;
    if (!OpenWindow(rect, w)) {
        return;
    }
    const std::uint32_t h = masks & 0xFFFFu;
    const double bias = w.unclipped ? 0.0 : 1.0;
    const double scale = height_scale;
    // A pixel's depth depends on its height byte alone: each of the 256
    // products is taken once for the draw.
    std::uint32_t depth_of[256];
    for (std::int32_t v = 0; v < 256; ++v) {
        depth_of[v] = DepthWord(depth_base + DoubleToInt64OrZero((v + bias) * scale));
    }
    const std::int64_t half_row = !translucent && (rect.clip_y0 & 1) != 0 ? (static_cast<std::int64_t>(rect.dst_y) - 1) / 2
                                                                           : rect.dst_y / 2;
    const std::int64_t half_x = rect.dst_x / 2;
    const std::int64_t skipped_odds = w.skip / 2;
#if defined(TDM_WIDE_KERNELS)
    const bool wide = !half && g_kernelWidth == KernelWidth::kWide;
    WideDepths depths;
    WidePalette wide_palette;
    if (wide) {
        FillWideDepths(depths, depth_of);
        StartWidePalette(wide_palette, palette);
    }
#endif
    const std::uint8_t* p = frame;
    for (std::int32_t row = 0; row < w.end_row; ++row) {
        const std::int32_t rel = row - w.first_row;
        if (row < w.first_row || (half && ((translucent ? rel : row) & 1) == 0)) {
            p = SkipRow<false>(p, rect.src_w);
            continue;
        }
        const std::int64_t dest_row = half ? half_row + rel / 2 : static_cast<std::int64_t>(rect.dst_y) + rel;
        const std::ptrdiff_t row_base = At(dest_row, rect.dst_pitch, 0);
        p = WalkRow<false>(p, rect.src_w, [&](std::int32_t sx, std::int32_t count, const std::uint8_t* bytes) {
            if (count <= 0) {
                return;
            }
            const std::uint8_t* run_heights = heights + (bytes - frame);
            const Span span = Visible(w, sx, count);
#if defined(TDM_WIDE_KERNELS)
            if (wide && span.end > span.begin) {
                HeightSpanWide(world + row_base + (static_cast<std::int64_t>(rect.dst_x) + span.begin - w.skip),
                               bytes + (span.begin - sx), run_heights + (span.begin - sx), span.end - span.begin,
                               depths, wide_palette, h, translucent);
                return;
            }
#endif
            for (std::int32_t x = span.begin; x < span.end; ++x) {
                std::int64_t column;
                if (half) {
                    if ((x & 1) == 0) {
                        continue;
                    }
                    column = half_x + x / 2 - skipped_odds;
                } else {
                    column = static_cast<std::int64_t>(rect.dst_x) + x - w.skip;
                }
                const std::uint32_t depth = depth_of[run_heights[x - sx]];
                std::uint32_t& entry = world[row_base + column];
                if ((entry & kDepthHalf) > depth) {
                    continue;
                }
                const std::uint16_t c = palette[bytes[x - sx]];
                const std::uint16_t colour =
                    translucent ? static_cast<std::uint16_t>(((c & h) >> 1) + ((entry & h) >> 1)) : c;
                entry = depth | colour;
            }
        });
    }
}

void BlitShadow32(std::uint32_t* world, const std::uint8_t* mask, SpanRect rect, std::int32_t depth_base,
                  std::uint32_t masks, bool half) {
    Window w;
    if (!OpenWindow(rect, w)) {
        return;
    }
    const std::uint32_t h = masks & 0xFFFFu;
    std::uint32_t shade = DepthWord(static_cast<std::int64_t>(depth_base) - static_cast<std::int64_t>(rect.src_h) * 16);
    auto darken = [&](std::uint32_t& entry) {
        if ((entry & kDepthHalf) <= shade) {
            entry = shade | ((entry & h) >> 1);
        }
    };
    const std::uint8_t* p = mask;
    for (std::int32_t row = 0; row < w.end_row; ++row) {
        shade += 16 * kDepthStep;
        const std::int32_t rel = row - w.first_row;
        if (row < w.first_row || (half && (rel & 1) == 0)) {
            p = SkipRow<true>(p, rect.src_w);
            continue;
        }
        if (!half) {
            const std::ptrdiff_t base = At(static_cast<std::int64_t>(rect.dst_y) + rel, rect.dst_pitch,
                                           static_cast<std::int64_t>(rect.dst_x) - w.skip);
            p = WalkRow<true>(p, rect.src_w, [&](std::int32_t sx, std::int32_t count, const std::uint8_t*) {
                if (count <= 0) {
                    return;
                }
                const Span span = Visible(w, sx, count);
                for (std::int32_t x = span.begin; x < span.end; ++x) {
                    darken(world[base + x]);
                }
            });
            continue;
        }
        // Half size: a covered run is visited at every other pixel; a visit
        // takes two pixels of the left skip while any remains.
        const std::ptrdiff_t base = At(rect.dst_y / 2 + rel / 2, rect.dst_pitch, 0);
        std::int64_t column = rect.dst_x / 2;
        std::int32_t skip_left = w.skip;
        p = WalkRow<true>(p, rect.src_w, [&](std::int32_t sx, std::int32_t count, const std::uint8_t*) {
            if (count < 0) {
                const std::int32_t n = -count;
                const std::int32_t skipped = std::min(skip_left, n);
                skip_left -= skipped;
                column += (n - skipped) / 2;
                return;
            }
            for (std::int32_t v = 0; v < count; v += 2) {
                if (skip_left > 0) {
                    skip_left = std::max(skip_left - 2, 0);
                    continue;
                }
                if (sx + v < w.limit) {
                    darken(world[base + column]);
                }
                ++column;
            }
        });
    }
}

void BlitMaskClear8(std::uint8_t* bytes, const std::uint8_t* mask, SpanRect rect) {
    Window w;
    if (!OpenWindow(rect, w)) {
        return;
    }
    const std::uint8_t* p = mask;
    for (std::int32_t row = 0; row < w.end_row; ++row) {
        if (row < w.first_row) {
            p = SkipRow<true>(p, rect.src_w);
            continue;
        }
        const std::ptrdiff_t base = At(static_cast<std::int64_t>(rect.dst_y) + (row - w.first_row), rect.dst_pitch,
                                       static_cast<std::int64_t>(rect.dst_x) - w.skip);
        p = WalkRow<true>(p, rect.src_w, [&](std::int32_t sx, std::int32_t count, const std::uint8_t*) {
            if (count <= 0) {
                return;
            }
            const Span span = Visible(w, sx, count);
            if (span.begin < span.end) {
                std::fill(bytes + base + span.begin, bytes + base + span.end, std::uint8_t{0});
            }
        });
    }
}

void BlitRleMax8(std::uint8_t* bytes, const std::uint8_t* frame, SpanRect rect, bool half) {
    Window w;
    if (!OpenWindow(rect, w)) {
        return;
    }
    const std::int64_t dst_x = rect.dst_x;
    const std::uint8_t* p = frame;
    for (std::int32_t row = 0; row < w.end_row; ++row) {
        const std::int32_t rel = row - w.first_row;
        if (row < w.first_row || (half && ((static_cast<std::int64_t>(rect.dst_y) + rel) & 1) != 0)) {
            p = SkipRow<false>(p, rect.src_w);
            continue;
        }
        const std::int64_t dest_row = half ? rect.dst_y / 2 + rel / 2 : static_cast<std::int64_t>(rect.dst_y) + rel;
        const std::ptrdiff_t row_base = At(dest_row, rect.dst_pitch, 0);
        p = WalkRow<false>(p, rect.src_w, [&](std::int32_t sx, std::int32_t count, const std::uint8_t* pixels) {
            if (count <= 0) {
                return;
            }
            const Span span = Visible(w, sx, count);
            for (std::int32_t x = span.begin; x < span.end; ++x) {
                std::int64_t column;
                if (half) {
                    if (((dst_x + x) & 1) != 0) {
                        continue;
                    }
                    column = dst_x / 2 + EvensBetween(dst_x + w.skip, dst_x + x);
                } else {
                    column = dst_x + x - w.skip;
                }
                const std::int32_t value = pixels[x - sx] - 24;
                std::uint8_t& target = bytes[row_base + column];
                if (value > target) {
                    target = static_cast<std::uint8_t>(value);
                }
            }
        });
    }
}

}  // namespace tdm::render
