/*
 * Copies, keys, brightens and lights rectangles of pixels. A SpanRect block whose target may be
 * smaller than its window goes through ClipSpanToDestination first, and the narrowed block then
 * goes to a kernel, which checks no bounds itself. The 8-bit image loops turn bytes into colours
 * through a palette, while the water copy moves 32-bit entries and lets bit 16 and a code byte
 * choose the lighting. With SSE2 some of its rows go four entries at a time, so WaterColour and
 * WaterRow4 must change together to keep giving equal results.
 */
#include "render/SpanKernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <utility>

#include "render/TranslucentBlend_internal.h"

namespace tdm::render {

namespace {

// The 64-bit arguments keep the product from overflowing: row 50000 at pitch 50000 is 2500000000,
// too large for a signed 32-bit index.
std::ptrdiff_t At(std::int64_t row, std::int64_t pitch, std::int64_t column) {
    return static_cast<std::ptrdiff_t>(row * pitch + column);
}

}  // namespace

// Works on 64-bit copies and writes the block back only on success, so a false result leaves it as
// it was. Example: dst_x -3, columns 0 to 10 of a frame 10 wide and a width of 5 give c0 = 3, x =
// 0 and c1 = min(10, 3 + 5) = 8, so columns 3 to 7 land on 0 to 4.
bool ClipSpanToDestination(SpanRect& block, std::int32_t width, std::int32_t height) {
    // Widened: positions come from layouts and may lie anywhere.
    std::int64_t c0 = std::max(block.clip_x0, 0);
    std::int64_t c1 = std::min(block.clip_x1, block.src_w);
    std::int64_t r0 = std::max(block.clip_y0, 0);
    std::int64_t r1 = std::min(block.clip_y1, block.src_h);
    std::int64_t x = block.dst_x;
    std::int64_t y = block.dst_y;
    if (x < 0) {
        // Subtracting the negative position moves the window's start right. This has to precede
        // the limit on c1, which counts from the final c0 and x.
        c0 -= x;
        x = 0;
    }
    if (y < 0) {
        r0 -= y;
        y = 0;
    }
    // For x beyond the width the bracket is negative, which puts c1 below c0 and leads to the
    // false result.
    c1 = std::min<std::int64_t>(c1, c0 + (static_cast<std::int64_t>(width) - x));
    r1 = std::min<std::int64_t>(r1, r0 + (static_cast<std::int64_t>(height) - y));
    if (c1 <= c0 || r1 <= r0) {
        return false;
    }
    block.dst_x = static_cast<std::int32_t>(x);
    block.dst_y = static_cast<std::int32_t>(y);
    block.clip_x0 = static_cast<std::int32_t>(c0);
    block.clip_x1 = static_cast<std::int32_t>(c1);
    block.clip_y0 = static_cast<std::int32_t>(r0);
    block.clip_y1 = static_cast<std::int32_t>(r1);
    return true;
}

std::uint16_t BlendTranslucent16(std::uint8_t b, std::uint16_t d, const std::uint16_t* palette, std::uint32_t masks) {
    return detail::Blend(b, d, palette, masks);
}

// Taking the larger byte instead of a sum rules out overflow and makes a repeated blit harmless:
// 90 over 60 gives 90, 40 over 60 leaves 60.
void BlitMax8(std::uint8_t* destination, const std::uint8_t* source, SpanRect r) {
    for (std::int32_t i = r.clip_y0; i < r.clip_y1; ++i) {
        for (std::int32_t j = r.clip_x0; j < r.clip_x1; ++j) {
            const std::uint8_t value = source[At(i, r.src_w, j)];
            std::uint8_t& target =
                destination[At(static_cast<std::int64_t>(r.dst_y) + (i - r.clip_y0), r.dst_pitch,
                               static_cast<std::int64_t>(r.dst_x) + (j - r.clip_x0))];
            if (value > target) {
                target = value;
            }
        }
    }
}

void BlitImageKeyed16(std::uint16_t* destination, const std::uint8_t* image, const std::uint16_t* palette,
                      ImageRect r) {
    // The row step arrives in bytes but the destination is indexed in 16-bit entries: 1280 bytes
    // are 640 entries.
    const std::int64_t pitch = r.dst_pitch / 2;
    for (std::int32_t row = r.height - 1; row >= 0; --row) {
        for (std::int32_t column = 0; column < r.width; ++column) {
            const std::uint8_t s =
                image[At(static_cast<std::int64_t>(r.src_y) + row, r.src_pitch, static_cast<std::int64_t>(r.src_x) + column)];
            if (s != 0) {
                destination[At(row, pitch, static_cast<std::int64_t>(r.dst_x) + column)] = palette[s];
            }
        }
    }
}

void BlitImage32(std::uint32_t* destination, const std::uint8_t* image, const std::uint16_t* palette, ImageRect r,
                 bool skip_zero, std::uint16_t colour_mask) {
    for (std::int32_t row = r.height - 1; row >= 0; --row) {
        for (std::int32_t column = 0; column < r.width; ++column) {
            const std::uint8_t s =
                image[At(static_cast<std::int64_t>(r.src_y) + row, r.src_pitch, static_cast<std::int64_t>(r.src_x) + column)];
            if (!skip_zero || s != 0) {
                std::uint32_t& entry = destination[At(static_cast<std::int64_t>(r.dst_y) + row, r.dst_pitch,
                                                      static_cast<std::int64_t>(r.dst_x) + column)];
                // With a full mask, entry 0x12345678 and palette colour 0xABCD give 0x1234ABCD.
                entry = (entry & 0xFFFF0000u) | static_cast<std::uint16_t>(palette[s] & colour_mask);
            }
        }
    }
}

namespace {

// The colour half of a lit water entry u under highlight code `code`.
std::uint32_t WaterColour(std::uint32_t u, std::uint8_t code, std::uint32_t h, std::uint32_t q, HighlightTints tints) {
    std::uint32_t colour = u & 0xFFFFu;
    switch (code) {
        case 1:
            // The format's masks clear the lowest bit (h) or two bits (q) of each channel, so the
            // shifts push nothing into the neighbouring channel. RGB565 white under this code:
            // 0x39E7 + 0x7BEF + 0x39E7 = 0xEFBD.
            colour = ((u & q) >> 2) + ((u & h) >> 1) + tints[0];
            break;
        case 2:
            colour = ((u & h) >> 1) + tints[1];
            break;
        case 3:
            colour = ((u & q) >> 2) + tints[2];
            break;
        case 4:
            colour = 0xFFFF;
            break;
        default:
            break;
    }
    return colour & 0xFFFFu;
}

}  // namespace

#if defined(__SSE2__)
namespace {

// Chooses bit by bit, so each mask lane must be all ones or all zeros, as the SSE2 comparisons
// deliver it.
__m128i Select(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// One full-size row of the lit copy, four entries at a time, the rest one by
// one; the same results as the entry-wise rule of BlitWaterRect32.
void WaterRow4(std::uint32_t* to, const std::uint32_t* from, const std::uint8_t* codes, std::uint32_t width,
               std::uint32_t h, std::uint32_t q, HighlightTints tints) {
    const __m128i half_mask = _mm_set1_epi32(static_cast<int>(h));
    const __m128i quarter_mask = _mm_set1_epi32(static_cast<int>(q));
    const __m128i tint1 = _mm_set1_epi32(tints[0]);
    const __m128i tint2 = _mm_set1_epi32(tints[1]);
    const __m128i tint3 = _mm_set1_epi32(tints[2]);
    const __m128i low = _mm_set1_epi32(0xFFFF);
    const __m128i depth_bit = _mm_set1_epi32(0x10000);
    const __m128i zero = _mm_setzero_si128();
    std::uint32_t t = 0;
    for (; t + 4 <= width; t += 4) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + t));
        std::int32_t code_bytes = 0;
        // memcpy reads the four code bytes without any alignment demand. The two unpacks against
        // zero then widen them to 32-bit lanes, so that each code stands beside its own entry.
        std::memcpy(&code_bytes, codes + t, 4);
        const __m128i code = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(code_bytes), zero), zero);
        const __m128i quarter = _mm_srli_epi32(_mm_and_si128(u, quarter_mask), 2);
        const __m128i halved = _mm_srli_epi32(_mm_and_si128(u, half_mask), 1);
        __m128i colour = _mm_and_si128(u, low);
        // The result for each code is computed in all lanes and kept where the code matches. A
        // lane matches at most one code, so the order of the four selections does not matter.
        colour = Select(_mm_cmpeq_epi32(code, _mm_set1_epi32(1)),
                        _mm_add_epi32(_mm_add_epi32(quarter, halved), tint1), colour);
        colour = Select(_mm_cmpeq_epi32(code, _mm_set1_epi32(2)), _mm_add_epi32(halved, tint2), colour);
        colour = Select(_mm_cmpeq_epi32(code, _mm_set1_epi32(3)), _mm_add_epi32(quarter, tint3), colour);
        colour = Select(_mm_cmpeq_epi32(code, _mm_set1_epi32(4)), low, colour);
        const __m128i lit = _mm_cmpeq_epi32(_mm_and_si128(u, depth_bit), zero);
        // A sum may carry past bit 15, so the colour is cut to 16 bits before it joins the upper
        // half of u; otherwise the carry would alter the depth.
        const __m128i out = _mm_or_si128(_mm_andnot_si128(low, u), _mm_and_si128(colour, low));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + t), Select(lit, out, u));
    }
    // Handles the last width mod 4 entries, where a load of four would reach past the row: width 7
    // is one group and three single entries.
    for (; t < width; ++t) {
        const std::uint32_t u = from[t];
        if ((u & 0x10000u) != 0) {
            to[t] = u;
            continue;
        }
        to[t] = (u & 0xFFFF0000u) | WaterColour(u, codes[t], h, q, tints);
    }
}

}  // namespace
#endif

// Takes one of three paths: whole-row moves at full size without codes, WaterRow4 for lit
// full-size copies where the ranges allow it, and the entry loop for the rest. `codes` shares the
// source's index, so it needs the same row step and extent.
void BlitWaterRect32(std::uint32_t* destination, const std::uint32_t* source, const std::uint8_t* codes,
                     CopyRect r, std::uint32_t masks, HighlightTints tints, bool half) {
    // A null source with codes would be read through; it draws nothing.
    if (source == nullptr || r.width == 0 || r.height == 0) {
        // Leaving here for a zero height also protects the unsigned height - 1 further down, which
        // would wrap round.
        return;
    }
    if (codes == nullptr && !half) {
        // The test comes before the decrement, so the unsigned i runs from height - 1 down to 0
        // and stops. memmove takes care of overlap within a row.
        for (std::uint32_t i = r.height; i-- > 0;) {
            std::memmove(destination + (static_cast<std::size_t>(r.dst_y) + i) * r.dst_pitch + r.dst_x,
                         source + (static_cast<std::size_t>(r.src_y) + i) * r.src_pitch + r.src_x,
                         static_cast<std::size_t>(r.width) * sizeof(std::uint32_t));
        }
        return;
    }
    const std::uint32_t h = masks & 0xFFFFu;
    const std::uint32_t q = masks >> 16;
#if defined(__SSE2__)
    // Four at a time only where no write can land on an entry still to be read.
    const auto span = [&r](const std::uint32_t* buffer, std::size_t y, std::size_t x, std::size_t pitch) {
        const std::uint32_t* begin = buffer + y * pitch + x;
        // The end is one past the last entry of the last row, not a full row step on: height 3,
        // pitch 100 and width 20 end at begin + 220.
        return std::pair{begin, begin + (r.height - 1) * pitch + r.width};
    };
    const auto [read_begin, read_end] = span(source, r.src_y, r.src_x, r.src_pitch);
    const auto [write_begin, write_end] = span(destination, r.dst_y, r.dst_x, r.dst_pitch);
    // Being less than the other start plus one means ending at or before it. std::less orders
    // pointers into different buffers, which the plain operator does not guarantee. Working in
    // place is allowed because each group is loaded before it is stored to the same entries.
    const bool apart = std::less<>{}(read_end, write_begin + 1) || std::less<>{}(write_end, read_begin + 1) ||
                       (read_begin == write_begin && r.src_pitch == r.dst_pitch);  // in place
    if (codes != nullptr && !half && apart) {
        for (std::uint32_t i = 0; i < r.height; ++i) {
            const std::size_t from = (static_cast<std::size_t>(r.src_y) + i) * r.src_pitch + r.src_x;
            WaterRow4(destination + (static_cast<std::size_t>(r.dst_y) + i) * r.dst_pitch + r.dst_x, source + from,
                      codes + from, r.width, h, q, tints);
        }
        return;
    }
#endif
    const std::uint32_t step = half ? 2 : 1;
    const std::uint32_t rows = half ? r.height / 2 : r.height;
    // Only the start position is halved; dst_pitch is still the destination's real row step.
    const std::size_t dst_y = half ? r.dst_y / 2 : r.dst_y;
    const std::size_t dst_x = half ? r.dst_x / 2 : r.dst_x;
    for (std::uint32_t i = 0; i < rows; ++i) {
        const std::size_t from = (static_cast<std::size_t>(r.src_y) + static_cast<std::size_t>(step) * i) * r.src_pitch + r.src_x;
        std::uint32_t* to = destination + (dst_y + i) * r.dst_pitch + dst_x;
        // At half size a width of 5 reads t = 0, 2, 4 and writes three entries, while a height of
        // 5 gives two rows.
        for (std::uint32_t t = 0; t < r.width; t += step) {
            const std::uint32_t u = source[from + t];
            std::uint32_t out = u;
            if (codes != nullptr && (u & 0x10000u) == 0) {
                // At half size the upper bits become zero for every entry with bit 16 clear, even
                // if its code leaves the colour alone. Without codes the entry is copied with its
                // depth.
                out = (half ? 0u : (u & 0xFFFF0000u)) | WaterColour(u, codes[from + t], h, q, tints);
            }
            to[t / step] = out;
        }
    }
}

}  // namespace tdm::render
