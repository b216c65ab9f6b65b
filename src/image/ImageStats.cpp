/*
 * Measures how far apart two pixel buffers are by bringing both to 8-bit channels first, so images
 * of different formats can be compared. CompareImageStats walks the pixels once, reads each pair
 * through ReadPixel, and gathers the sum, the maximum, the count and the optional difference
 * picture in that pass. The views are only borrowed and must cover their stated size.
 */
#include "image/ImageStats.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tdm::render {

namespace {

struct Rgb {
    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;
};

// Repeating the top bits in the low ones stretches the range to its full end: 31 gives 248 | 7 =
// 255 and 0 stays 0, where a plain shift would stop at 248.
std::int32_t Expand5(std::uint32_t v) { return static_cast<std::int32_t>((v << 3) | (v >> 2)); }
std::int32_t Expand6(std::uint32_t v) { return static_cast<std::int32_t>((v << 2) | (v >> 4)); }

Rgb ReadPixel(const ImageView& view, std::int32_t x, std::int32_t y) {
    const std::uint8_t* row = view.pixels + static_cast<std::ptrdiff_t>(y) * view.stride;
    if (view.format == kImageView555 || view.format == kImageView565) {
        std::uint16_t c = 0;
        // memcpy reads the word at any alignment, as a row may start at an odd address. The word
        // is taken in the machine's byte order.
        std::memcpy(&c, row + static_cast<std::ptrdiff_t>(x) * 2, sizeof c);
        if (view.format == kImageView555) {
            return {Expand5((c >> 10) & 0x1F), Expand5((c >> 5) & 0x1F), Expand5(c & 0x1F)};
        }
        return {Expand5((c >> 11) & 0x1F), Expand6((c >> 5) & 0x3F), Expand5(c & 0x1F)};
    }
    std::uint32_t c = 0;
    std::memcpy(&c, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof c);
    return {static_cast<std::int32_t>((c >> 16) & 0xFF), static_cast<std::int32_t>((c >> 8) & 0xFF),
            static_cast<std::int32_t>(c & 0xFF)};
}

}  // namespace

ImageStats& CompareImageStats(ImageStats& result, const ImageView& a, const ImageView& b, std::int32_t tolerance,
                              std::vector<std::uint32_t>* difference) {
    result = ImageStats{};
    if (difference != nullptr) {
        difference->clear();
    }
    // Beyond this point the pixel count is above 0, which the mean's division relies on. Refused
    // images leave the freshly reset result, with `comparable` false.
    if (a.width != b.width || a.height != b.height || a.width <= 0 || a.height <= 0) {
        return result;
    }
    result.comparable = true;
    result.pixels = static_cast<std::uint64_t>(a.width) * static_cast<std::uint64_t>(a.height);
    if (difference != nullptr) {
        difference->assign(static_cast<std::size_t>(result.pixels), 0u);
    }
    std::uint64_t sum = 0;
    for (std::int32_t y = 0; y < a.height; ++y) {
        for (std::int32_t x = 0; x < a.width; ++x) {
            const Rgb pa = ReadPixel(a, x, y);
            const Rgb pb = ReadPixel(b, x, y);
            const std::int32_t dr = std::abs(pa.r - pb.r);
            const std::int32_t dg = std::abs(pa.g - pb.g);
            const std::int32_t db = std::abs(pa.b - pb.b);
            const std::int32_t e = std::max({dr, dg, db});
            // The sum takes all three channels, the error only the largest: differences of 10, 0
            // and 20 add 30 to the sum and give an error of 20. An error equal to the tolerance
            // does not count as differing.
            sum += static_cast<std::uint64_t>(dr + dg + db);
            result.maxError = std::max(result.maxError, e);
            if (e > tolerance) {
                ++result.differingPixels;
            }
            if (difference != nullptr) {
                std::uint32_t entry = 0;
                if (e > tolerance) {
                    // An error of 51 gives 51 * 127 / 255 + 128 = 153, and 255 gives 255.
                    entry = static_cast<std::uint32_t>(e * 127 / 255 + 128) << 16;
                } else {
                    // The weights add up to 256, so shifting by 10 instead of 8 leaves a quarter:
                    // white becomes 63, well below the red of a flagged pixel.
                    const auto g = static_cast<std::uint32_t>((pb.g * 150 + pb.b * 29 + pb.r * 77) >> 10);
                    entry = g << 16 | g << 8 | g;
                }
                (*difference)[static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) +
                              static_cast<std::size_t>(x)] = entry;
            }
        }
    }
    result.meanError = static_cast<double>(sum) / (static_cast<double>(result.pixels) * 3.0);
    return result;
}

}  // namespace tdm::render
