// The PNG encoder behind every image the importer stores in a pack.
//
// Sprite sheets and palettes, font atlases, screens, the cursor and map layers
// all become PNG files here. The pack records the SHA-256 of every file and a
// re-import must reproduce it, so the bytes are fixed completely: the
// signature, IHDR, PLTE (indexed images only), exactly one IDAT with the whole
// zlib stream of ZlibCompress at quality 8, IEND, and no other chunk.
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

// The CRC-32 of PNG chunks (ISO 3309, reflected 0xEDB88320), eight bytes a
// step.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

}  // namespace tdm::convert
