/*
 * Expands palettes into 16-bit pixels and shrinks 16-bit images. Downscale16 drives the shrinking
 * through scratch images, and Resample16 does each halving as well as the last pass into the
 * caller's destination. For every output pixel, Resample16 splits four neighbouring source pixels
 * into channels, mixes each channel with Lerp5 and packs the three results again. Nothing is kept
 * between calls.
 */
#include "render/Resample16.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "foundation/Pixel16.h"

namespace tdm::render {

namespace {

struct Channels {
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
};

// The 5-bit channels; of RGB565's six green bits the upper five.
Channels Unpack16(std::uint16_t p, bool is555) {
    if (is555) {
        return {(p >> 10) & 31, (p >> 5) & 31, p & 31};
    }
    return {(p >> 11) & 31, (p >> 6) & 31, p & 31};
}

}  // namespace

void PaletteToRgb16(const std::uint8_t* palette, bool is555, std::uint16_t out[256]) {
    for (std::size_t i = 0; i < 256; ++i) {
        out[i] = foundation::PackRgb16(is555, palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);
    }
}

// The double sum is narrowed to float before it is rounded. With both weights 0.5, channels 10 and
// 11 give 10.5 and so 10, while 11 and 12 give 11.5 and so 12.
std::int32_t Lerp5(std::int32_t a, std::int32_t b, float wa, float wb) {
    return static_cast<std::int32_t>(
        std::lrintf(static_cast<float>(static_cast<double>(a) * wa + static_cast<double>(b) * wb)));
}

void Resample16(const std::uint16_t* source, std::int32_t source_width, std::int32_t source_height,
                std::uint16_t* destination, std::int32_t destination_width, std::int32_t destination_height,
                bool is555) {
    // Each output pixel reads a 2 x 2 block, so the source needs two columns and two rows; the
    // destination sizes are divisors below.
    if (destination_width < 1 || destination_height < 1 || source_width < 2 || source_height < 2) {
        return;
    }
    // Dividing by the full destination width keeps the last sample short of the last source
    // column, so col + 1 stays in the row. From 4 columns to 2 the step is 1.5, and x = 1 mixes
    // columns 1 and 2 equally.
    const double x_step = static_cast<float>(static_cast<double>(source_width - 1) / destination_width);
    const double y_step = static_cast<float>(static_cast<double>(source_height - 1) / destination_height);
    const std::int32_t green_max = is555 ? 31 : 63;
    const std::int32_t green_scale = is555 ? 32 : 64;
    const std::size_t stride = static_cast<std::size_t>(source_width);
    for (std::int32_t y = 0; y < destination_height; ++y) {
        const double sy = y * y_step;
        const auto row = static_cast<std::size_t>(sy);
        const float fy = static_cast<float>(sy - static_cast<double>(row));
        const float gy = static_cast<float>(1.0 - fy);
        const std::uint16_t* top = source + row * stride;
        const std::uint16_t* bottom = top + stride;
        std::uint16_t* out = destination + static_cast<std::size_t>(y) * static_cast<std::size_t>(destination_width);
        for (std::int32_t x = 0; x < destination_width; ++x) {
            const double sx = x * x_step;
            const auto col = static_cast<std::size_t>(sx);
            const float fx = static_cast<float>(sx - static_cast<double>(col));
            const float gx = static_cast<float>(1.0 - fx);
            const Channels p00 = Unpack16(top[col], is555);
            const Channels p01 = Unpack16(top[col + 1], is555);
            const Channels p10 = Unpack16(bottom[col], is555);
            const Channels p11 = Unpack16(bottom[col + 1], is555);
            // Rounds after the vertical mixes and again after the horizontal one, so the result
            // can differ from a single weighted sum: 0, 1, 1, 1 with equal weights gives left 0
            // and right 1, then 0, not 0.75 rounded to 1.
            const auto blend = [&](std::int32_t c00, std::int32_t c01, std::int32_t c10, std::int32_t c11) {
                const std::int32_t right = Lerp5(c01, c11, gy, fy);
                const std::int32_t left = Lerp5(c00, c10, gy, fy);
                return Lerp5(left, right, gx, fx);
            };
            const std::int32_t red = blend(p00.red, p01.red, p10.red, p11.red);
            const std::int32_t green = blend(p00.green, p01.green, p10.green, p11.green);
            const std::int32_t blue = blend(p00.blue, p01.blue, p10.blue, p11.blue);
            // The multiplication shifts red and green above blue. For RGB565, red 1, green 2, blue
            // 3 gives (32 + 2) * 64 + 3 = 2179.
            out[x] = static_cast<std::uint16_t>(((std::min(red, 31) << 5) + std::min(green, green_max)) * green_scale +
                                                std::min(blue, 31));
        }
    }
}

void Downscale16(const std::uint16_t* source, std::int32_t source_width, std::int32_t source_height,
                 std::uint16_t* destination, std::int32_t destination_width, std::int32_t destination_height,
                 bool is555) {
    std::vector<std::uint16_t> current;
    const std::uint16_t* pixels = source;
    std::int32_t w = source_width;
    std::int32_t h = source_height;
    // A width that can no longer be halved ends the halving, also for a
    // destination that is no wider than nothing.
    while (w / 2 >= 1 && destination_width <= w / 2) {
        // Odd sizes round down: 100 columns bound for 20 become 50, then 25, and stop there
        // because 12 is less than 20.
        const std::int32_t half_w = w / 2;
        const std::int32_t half_h = h / 2;
        std::vector<std::uint16_t> half(static_cast<std::size_t>(half_w) * static_cast<std::size_t>(std::max(half_h, 0)));
        Resample16(pixels, w, h, half.data(), half_w, half_h, is555);
        // Replaced only after the resample, since pixels may still point into the old scratch
        // image until then.
        current = std::move(half);
        pixels = current.data();
        w = half_w;
        h = half_h;
    }
    Resample16(pixels, w, h, destination, destination_width, destination_height, is555);
}

}  // namespace tdm::render
