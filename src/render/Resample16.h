// The two conversions of 16-bit images outside the blitters: a 256-colour
// palette into 16-bit pixels, and shrinking a 16-bit image into a smaller one.
//
// Images are plain arrays of 16-bit pixels, width x height, rows top to bottom
// without gaps, RGB565 or (is555) RGB555; the caller owns both source and
// destination and the destination holds its width x height pixels. Every
// result is computed in scalar float and double arithmetic in a fixed order
// (no fused multiply-add), so it is the same on every machine. Any thread.
#pragma once

#include <cstdint>

namespace tdm::render {

// Entry i of `out` is the palette's colour i (768 bytes, R G B triples), each
// channel truncated to the layout's bits.
void PaletteToRgb16(const std::uint8_t* palette, bool is555, std::uint16_t out[256]);

// A bilinear resample on 5-bit channels (the lowest green bit of RGB565 is
// dropped and written 0). Output pixel (x, y) samples the source at
// (x * (W - 1) / w, y * (H - 1) / h), so even a resample to the same size
// blends towards the left and top. Does nothing (the destination keeps its
// pixels) when the destination is below 1 pixel either way or the source below
// 2.
void Resample16(const std::uint16_t* source, std::int32_t source_width, std::int32_t source_height,
                std::uint16_t* destination, std::int32_t destination_width, std::int32_t destination_height,
                bool is555);

// Halves the image with Resample16 while the destination width is at most half
// the current width (the height is not consulted) and that half is at least
// one pixel, then resamples the result
// into the destination. A halving that leaves a height below 2 makes the rest
// produce nothing. May throw std::bad_alloc for its scratch images.
void Downscale16(const std::uint16_t* source, std::int32_t source_width, std::int32_t source_height,
                 std::uint16_t* destination, std::int32_t destination_width, std::int32_t destination_height,
                 bool is555);

// The 5-bit channel between a and b: lrintf of a * wa + b * wb in double
// (round half to even in the default rounding mode).
std::int32_t Lerp5(std::int32_t a, std::int32_t b, float wa, float wb);

}  // namespace tdm::render
