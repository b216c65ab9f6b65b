// The engine's plain raster image.
//
// An Image is a block of pixels of 8, 16, 24 or 32 bits, rows top to bottom,
// each row exactly width x bytes-per-pixel bytes long, with an optional
// 256-entry RGB palette and, once built for the renderer's pixel format, a
// 16-bit palette. The cursor, the full-screen GUI pictures, the haze and water
// images, font atlases and test images are Images.
//
// The pixels live in one of two owned stores: 16-bit images keep them in a
// vector of 16-bit words, every other depth in a byte vector; Pixels() gives
// the bytes of whichever store the depth uses. Whoever loads or creates an
// Image owns it (a value, or a std::unique_ptr where it must stay put); the
// record is movable, not copyable. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tdm::render {

struct Image {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bitsPerPixel = 0;   // 8, 16, 24 or 32
    std::int32_t bytesPerPixel = 0;  // bitsPerPixel / 8
    // The pixel store of 8-, 24- and 32-bit images; empty for 16-bit images.
    std::vector<std::uint8_t> pixelBytes;
    // The pixel store of 16-bit images (one word per pixel); empty otherwise.
    std::vector<std::uint16_t> pixels16;
    // 256 entries of R, G, B; null when the image has no palette.
    std::unique_ptr<std::array<std::uint8_t, 768>> palette;
    // The palette in the renderer's 16-bit pixel format; null until built.
    std::unique_ptr<std::array<std::uint16_t, 256>> palette16;

    // The first pixel byte of the store the depth uses; null when the image
    // holds no pixels.
    std::uint8_t* Pixels();
    const std::uint8_t* Pixels() const;
    // width x height x bytesPerPixel as stored: the byte count behind Pixels().
    std::size_t PixelByteCount() const;

    // Gives the image the size and depth and fresh zeroed pixels (16-bit
    // images in the word store, others in the byte store), with a zeroed
    // 768-byte palette when `withPalette`, else none; the 16-bit palette is
    // dropped. Whatever the image held before is released. Returns the image.
    // A negative size or a depth other than 8, 16, 24 and 32 is a broken
    // invariant that stops the program.
    static Image& InitEmpty(Image& image, std::int32_t width, std::int32_t height, std::int32_t bits,
                            bool withPalette);

    // Frees the pixel stores, the palette and the 16-bit palette; the size and
    // depth stay as they were.
    static void ReleasePixels(Image& image);
};

}  // namespace tdm::render
