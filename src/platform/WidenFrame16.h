// Widening the renderer's 16-bit frames into the 32-bit pixels a window
// texture holds, so that no renderer has to convert them pixel by pixel.
//
// Each channel is scaled to 8 bits and rounded down (5 bits: v * 255 / 31,
// 6 bits: v * 255 / 63), as SDL reads 16-bit colours, and alpha is 0xFF;
// the top bit of an XRGB1555 pixel is ignored. The result is laid out as
// XRGB8888 (0xAARRGGBB, also ARGB8888) or XBGR8888 (0xAABBGGRR, also
// ABGR8888).
//
// Pure; allocates nothing; any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tdm::platform {

enum class Frame16Format : std::uint8_t { kRgb565, kXrgb1555 };
enum class Pixel32Order : std::uint8_t { kXrgb, kXbgr };

// One pixel.
std::uint32_t WidenPixel16(std::uint16_t pixel, Frame16Format format, Pixel32Order order);

// `count` pixels from `source` into `destination` (the two do not overlap).
void WidenPixels16(const std::uint16_t* source, std::uint32_t* destination, std::size_t count, Frame16Format format,
                   Pixel32Order order);

// `height` rows of `width` pixels; row steps in bytes.
void WidenFrame16(const std::uint16_t* source, std::ptrdiff_t source_pitch_bytes, std::uint32_t* destination,
                  std::ptrdiff_t destination_pitch_bytes, std::int32_t width, std::int32_t height,
                  Frame16Format format, Pixel32Order order);

}  // namespace tdm::platform
