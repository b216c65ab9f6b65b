/*
 * Converts 16-bit pixels to opaque 32-bit ones, scaling each channel to the full range of 0 to
 * 255. The format and channel order are chosen once per call and become template arguments, so the
 * loop over a row carries no such decision in its vector part. Rows are handled in blocks of eight
 * where SSE2 is available, and one pixel at a time for the remainder. Both ways must give
 * identical values, or the last pixels of a row would differ in shade from the rest.
 */
#include "platform/WidenFrame16.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tdm::platform {

namespace {

// Rounds down and reaches both ends: 0 stays 0, 16 becomes 131 (4080 / 31) and 31 becomes 255.
constexpr std::uint32_t Widen5(std::uint32_t v) { return v * 255 / 31; }
constexpr std::uint32_t Widen6(std::uint32_t v) { return v * 255 / 63; }

#if defined(__SSE2__)
// v * 255 / 31 and v * 255 / 63, rounded down, in 16-bit lanes: exact for
// every 5-bit and 6-bit v.
__m128i Widen5Lanes(__m128i v) { return _mm_srli_epi16(_mm_mullo_epi16(v, _mm_set1_epi16(1053)), 7); }
// The added 3 makes up for the rounded factor: 21 must give 85, and (21 * 259 + 3) >> 6 does,
// while without the 3 it would be 84. The largest product, 63 * 259 + 3 = 16320, fits a 16-bit
// lane.
__m128i Widen6Lanes(__m128i v) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(v, _mm_set1_epi16(259)), _mm_set1_epi16(3)), 6);
}

// Eight pixels: the channels in 16-bit lanes, widened there, then paired
// into 32-bit lanes as (green << 8 | low channel) and (0xFF00 | high channel).
template <Frame16Format kFormat, Pixel32Order kOrder>
void WidenEight(const std::uint16_t* source, std::uint32_t* destination) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
    const __m128i five = _mm_set1_epi16(0x1F);
    __m128i r;
    __m128i g;
    if constexpr (kFormat == Frame16Format::kRgb565) {
        // Red is the topmost field, so the shift alone isolates it; in the other format the unused
        // bit 15 has to be masked off.
        r = _mm_srli_epi16(p, 11);
        g = Widen6Lanes(_mm_and_si128(_mm_srli_epi16(p, 5), _mm_set1_epi16(0x3F)));
    } else {
        r = _mm_and_si128(_mm_srli_epi16(p, 10), five);
        g = Widen5Lanes(_mm_and_si128(_mm_srli_epi16(p, 5), five));
    }
    r = Widen5Lanes(r);
    const __m128i b = Widen5Lanes(_mm_and_si128(p, five));
    const __m128i low = kOrder == Pixel32Order::kXrgb ? b : r;
    const __m128i high = kOrder == Pixel32Order::kXrgb ? r : b;
    const __m128i lower_half = _mm_or_si128(_mm_slli_epi16(g, 8), low);
    // Puts 0xFF in the top byte of each pixel, which makes it opaque.
    const __m128i upper_half = _mm_or_si128(high, _mm_set1_epi16(static_cast<short>(0xFF00)));
    // Interleaving places each lower half beneath its upper half: this store writes pixels 0 to 3,
    // the next one 4 to 7.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination), _mm_unpacklo_epi16(lower_half, upper_half));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 4), _mm_unpackhi_epi16(lower_half, upper_half));
}
#endif

template <Frame16Format kFormat, Pixel32Order kOrder>
void WidenRun(const std::uint16_t* source, std::uint32_t* destination, std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__)
    // A run of 19 pixels takes two blocks of eight and leaves three for the loop below; without
    // SSE2 that loop does them all.
    for (; i + 8 <= count; i += 8) {
        WidenEight<kFormat, kOrder>(source + i, destination + i);
    }
#endif
    for (; i < count; ++i) {
        destination[i] = WidenPixel16(source[i], kFormat, kOrder);
    }
}

using RunFunction = void (*)(const std::uint16_t*, std::uint32_t*, std::size_t);

RunFunction SelectRun(Frame16Format format, Pixel32Order order) {
    if (format == Frame16Format::kRgb565) {
        return order == Pixel32Order::kXrgb ? &WidenRun<Frame16Format::kRgb565, Pixel32Order::kXrgb>
                                            : &WidenRun<Frame16Format::kRgb565, Pixel32Order::kXbgr>;
    }
    return order == Pixel32Order::kXrgb ? &WidenRun<Frame16Format::kXrgb1555, Pixel32Order::kXrgb>
                                        : &WidenRun<Frame16Format::kXrgb1555, Pixel32Order::kXbgr>;
}

}  // namespace

// For example, 0xF800 in kRgb565 is full red: 0xFFFF0000 in kXrgb order and 0xFF0000FF in kXbgr.
std::uint32_t WidenPixel16(std::uint16_t pixel, Frame16Format format, Pixel32Order order) {
    const std::uint32_t p = pixel;
    std::uint32_t r = 0;
    std::uint32_t g = 0;
    if (format == Frame16Format::kRgb565) {
        r = Widen5(p >> 11);
        g = Widen6((p >> 5) & 0x3F);
    } else {
        r = Widen5((p >> 10) & 0x1F);
        g = Widen5((p >> 5) & 0x1F);
    }
    const std::uint32_t b = Widen5(p & 0x1F);
    return order == Pixel32Order::kXrgb ? 0xFF000000u | r << 16 | g << 8 | b : 0xFF000000u | b << 16 | g << 8 | r;
}

void WidenPixels16(const std::uint16_t* source, std::uint32_t* destination, std::size_t count, Frame16Format format,
                   Pixel32Order order) {
    SelectRun(format, order)(source, destination, count);
}

void WidenFrame16(const std::uint16_t* source, std::ptrdiff_t source_pitch_bytes, std::uint32_t* destination,
                  std::ptrdiff_t destination_pitch_bytes, std::int32_t width, std::int32_t height,
                  Frame16Format format, Pixel32Order order) {
    // A negative width would turn into a huge count in the cast to size_t below.
    if (width <= 0 || height <= 0) {
        return;
    }
    const RunFunction run = SelectRun(format, order);
    const auto* from = reinterpret_cast<const std::uint8_t*>(source);
    auto* to = reinterpret_cast<std::uint8_t*>(destination);
    // Pitches are in bytes, hence the byte pointers. A pitch larger than the row leaves the gap
    // between rows untouched, and a negative one steps backwards through memory from the row
    // passed in.
    for (std::int32_t y = 0; y < height; ++y) {
        run(reinterpret_cast<const std::uint16_t*>(from + y * source_pitch_bytes),
            reinterpret_cast<std::uint32_t*>(to + y * destination_pitch_bytes), static_cast<std::size_t>(width));
    }
}

}  // namespace tdm::platform
