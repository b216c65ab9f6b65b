// How far two images of one size differ, pixel by pixel: the largest channel
// difference, the mean channel difference and the number of pixels that
// differ by more than a tolerance, with an optional difference image. The
// test harness checks captured frames against golden images with it; the
// images may be in either 16-bit format of the renderer or 32-bit.
// Any thread; nothing shared.
#pragma once

#include <cstdint>
#include <vector>

namespace tdm::render {

// The pixel formats an ImageView is read in.
inline constexpr std::int32_t kImageView555 = 0;  // 16-bit x-5-5-5, red in the high bits
inline constexpr std::int32_t kImageView565 = 1;  // 16-bit 5-6-5
// Any other value: 32-bit 0x00RRGGBB.
inline constexpr std::int32_t kImageView32 = 2;

struct ImageView {
    const std::uint8_t* pixels = nullptr;  // first byte of row 0
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stride = 0;  // bytes from one row to the next
    std::int32_t format = kImageView32;
};

struct ImageStats {
    bool comparable = false;  // same width and height, both above 0
    std::int32_t maxError = 0;  // a pixel's error: its largest channel difference (0..255)
    double meanError = 0.0;     // the sum of all channel differences / (pixels x 3)
    std::uint64_t differingPixels = 0;  // pixels whose error is above the tolerance
    std::uint64_t pixels = 0;
};

// Compares A with B. With `difference`, it is emptied and, for comparable
// images, filled with one 0x00RRGGBB entry per pixel: red 128..255 by the
// error for a pixel above the tolerance, else B's pixel in grey at a quarter
// of its brightness.
ImageStats& CompareImageStats(ImageStats& result, const ImageView& a, const ImageView& b, std::int32_t tolerance,
                              std::vector<std::uint32_t>* difference = nullptr);

}  // namespace tdm::render
