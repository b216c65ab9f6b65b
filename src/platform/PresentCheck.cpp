/*
 * Compares a window read-back with the 16-bit frame drawn into it and tallies the pixels.
 * ComparePresentedPixels first turns the whole source into 8-bit colours, then walks the window:
 * SourceLines gives the candidate rows and columns, and Near tests their pairings until one fits.
 * A window pixel counts as either compared or outside, and mismatches and outsideLit are subsets
 * of those two.
 */
#include "platform/PresentCheck.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace tdm::platform {

namespace {

// The source lines (one or two) that window line `line` of a picture
// `picture` lines long shows of `count` source lines.
struct Candidates {
    std::array<std::int32_t, 2> at{};
    std::int32_t count = 1;
};

Candidates SourceLines(std::int64_t line, std::int64_t picture, std::int64_t count) {
    const std::int64_t n = count * (2 * line + 1);
    const std::int64_t two_picture = 2 * picture;
    Candidates result;
    result.at[0] = static_cast<std::int32_t>(std::min(n / two_picture, count - 1));
    if (n % two_picture == 0 && result.at[0] > 0) {
        result.at[1] = result.at[0] - 1;
        result.count = 2;
    }
    return result;
}

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// The channels are compared as int, so differences can go negative without wrapping: a source red
// of 100 accepts 92 to 108.
bool Near(const Rgb& a, std::uint32_t window_pixel) {
    const int r = static_cast<int>((window_pixel >> 16) & 0xFF);
    const int g = static_cast<int>((window_pixel >> 8) & 0xFF);
    const int b = static_cast<int>(window_pixel & 0xFF);
    return std::abs(r - a.r) <= 8 && std::abs(g - a.g) <= 8 && std::abs(b - a.b) <= 8;
}

}  // namespace

PresentCheckResult ComparePresentedPixels(const PresentCheckSource& source, const PresentCheckTarget& target,
                                          std::int32_t x, std::int32_t y, std::int32_t rw, std::int32_t rh) {
    PresentCheckResult result;
    // Only the loop bounds are cut to the target. With x = -10, window column 0 still maps as
    // picture column 10, because the mapping below subtracts the uncut x and y.
    const std::int32_t left = std::max(x, 0);
    const std::int32_t top = std::max(y, 0);
    const std::int32_t right = std::min(x + rw, target.width);
    const std::int32_t bottom = std::min(y + rh, target.height);
    const SDL_PixelFormatDetails* details = SDL_GetPixelFormatDetails(source.format);
    // The source's colours once, as the window shows them.
    std::vector<Rgb> colours(static_cast<std::size_t>(std::max(source.width, 0)) *
                             static_cast<std::size_t>(std::max(source.height, 0)));
    for (std::int32_t sy = 0; sy < source.height && details != nullptr; ++sy) {
        // The pitch counts bytes, so the row is reached through a byte pointer before the cast
        // back.
        const auto* row = reinterpret_cast<const std::uint16_t*>(reinterpret_cast<const std::uint8_t*>(source.pixels) +
                                                                  static_cast<std::ptrdiff_t>(sy) * source.pitchBytes);
        for (std::int32_t sx = 0; sx < source.width; ++sx) {
            Rgb& c = colours[static_cast<std::size_t>(sy) * source.width + sx];
            SDL_GetRGB(row[sx], details, nullptr, &c.r, &c.g, &c.b);
        }
    }
    for (std::int32_t wy = 0; wy < target.height; ++wy) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(target.pixels) +
                                                                  static_cast<std::ptrdiff_t>(wy) * target.pitchBytes);
        const bool row_inside = wy >= top && wy < bottom && source.height > 0 && source.width > 0;
        const Candidates rows = row_inside ? SourceLines(wy - y, rh, source.height) : Candidates{};
        for (std::int32_t wx = 0; wx < target.width; ++wx) {
            const std::uint32_t pixel = row[wx];
            if (!row_inside || wx < left || wx >= right) {
                ++result.outside;
                // The top byte of an XRGB8888 pixel carries no colour and is masked off before the
                // test for black.
                if ((pixel & 0xFFFFFF) != 0) {
                    ++result.outsideLit;
                }
                continue;
            }
            ++result.compared;
            const Candidates columns = SourceLines(wx - x, rw, source.width);
            bool match = false;
            // When both the row and the column fall on a boundary, up to four source pixels are
            // tried.
            for (std::int32_t i = 0; i < rows.count && !match; ++i) {
                for (std::int32_t j = 0; j < columns.count && !match; ++j) {
                    match = Near(colours[static_cast<std::size_t>(rows.at[i]) * source.width + columns.at[j]], pixel);
                }
            }
            if (!match) {
                ++result.mismatches;
            }
        }
    }
    return result;
}

}  // namespace tdm::platform
