// The PNG encoder behind every image the importer stores in a pack.
//
// Sprite sheets and palettes, font atlases, screens, the cursor and map layers
// all become PNG files here. The pack records the SHA-256 of every file and a
// re-import must reproduce it, so the bytes are fixed completely: the
// signature, IHDR, PLTE (indexed images only), exactly one IDAT with the whole
// zlib stream of ZlibCompress at quality 8 (for images written in bands, its
// pieces: see PngBand), IEND, and no other chunk.
//
// The four 8-bit kinds of EncodePng choose a filter per row: the cost of a
// filter is the sum of its bytes read as signed 8-bit magnitudes, None is
// kept unless Sub, Up, Average or Paeth (tested in that order) costs strictly
// less. The file is then byte for byte what stb_image_write writes at its
// default level. Indexed and 16-bit gray images use filter None on every row.
//
// Every entry point is reentrant and is called from worker threads; an empty
// result means the input was refused (or memory ran out): no message, the
// caller words its own error. Inputs whose scanlines (height x (row bytes +
// 1)) reach 2^31 bytes are refused, since the compressor's count is 32-bit.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tdm::convert {

// `channels` 1 gray, 2 gray+alpha, 3 RGB, 4 RGBA; pixels row-major, top row
// first, width x height x channels bytes. Empty for a width or height of 0 or
// less, channels outside 1-4 or a pixel span of another length.
[[nodiscard]] std::vector<std::uint8_t> EncodePng(int width, int height, int channels,
                                                  std::span<const std::uint8_t> pixels);

// One index byte per pixel into `palette`, RGB triples red first (1-256
// entries). Empty for bad sizes, a palette that is empty, not a multiple of 3
// or longer than 768 bytes, or an index not below the number of entries.
[[nodiscard]] std::vector<std::uint8_t> EncodePngIndexed(int width, int height,
                                                         std::span<const std::uint8_t> indices,
                                                         std::span<const std::uint8_t> palette);

// One 16-bit gray value per pixel in machine order, written high byte first.
// Empty for bad sizes.
[[nodiscard]] std::vector<std::uint8_t> EncodePngGray16(int width, int height,
                                                        std::span<const std::uint16_t> values);

// Large images in row bands. Each band is filtered and compressed on its own
// (its matches reach back only inside the band), so that bands can be
// encoded on several threads; JoinPngBands puts them in order into one PNG
// laid out as EncodePng's (one IDAT with one zlib stream). A band's first row
// reads no row above: it keeps None unless Sub costs strictly less, but the
// top band's first row chooses among all five as EncodePng's does. So one
// band gives exactly EncodePng's (or EncodePngGray16's) bytes, and a fixed
// split gives the same bytes whatever encodes the bands.
struct PngBand {
    std::vector<std::uint8_t> deflate;  // the band's piece of the stream
    std::uint32_t adler = 1;            // the Adler-32 of its scanlines
    std::uint64_t scanlineBytes = 0;
};

// `rows` rows of an 8-bit image of `channels` 1-4 (top row first); `top` for
// the image's first band, `last` for its last. False for bad sizes or when
// memory runs out. Reentrant. `scratch`, when not null, holds the band's
// scanlines on the way (grown as needed, never shrunk), so that a caller
// encoding many bands reuses one buffer's memory.
[[nodiscard]] bool EncodePngBand(int width, int rows, int channels, std::span<const std::uint8_t> pixels, bool top,
                                 bool last, PngBand& band, std::vector<std::uint8_t>* scratch = nullptr);
// `rows` rows of a 16-bit gray image, as EncodePngGray16 writes them.
[[nodiscard]] bool EncodePngGray16Band(int width, int rows, std::span<const std::uint16_t> values, bool last,
                                       PngBand& band, std::vector<std::uint8_t>* scratch = nullptr);
// The PNG of the bands, top first: `bitDepth` 8 with `channels` 1-4, or 16
// with 1 (gray). Empty when the bands do not hold `height` rows of `width`
// pixels, or memory runs out.
[[nodiscard]] std::vector<std::uint8_t> JoinPngBands(int width, int height, int channels, int bitDepth,
                                                     std::span<const PngBand> bands);

}  // namespace tdm::convert
