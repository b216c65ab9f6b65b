// Frames of the 16-bit renderer as PNG files, for the harness's shots and
// captures.
//
// The pixels are RGB555 (bits 10-14 red, 5-9 green, 0-4 blue, bit 15
// ignored); the file is 8-bit RGB (colour type 2), rows unfiltered, each
// 5-bit channel c widened to c * 8 + c / 4. Nothing is compressed: one IDAT
// holds a zlib stream (78 01) of stored deflate blocks of at most 65535 bytes
// and the Adler-32 of the raw rows, so a file is about three bytes a pixel.
//
// Row y starts at pixel y * stride. A negative side, a stride below the width
// or raw rows of more than 2^31 - 1 bytes are refused: false, and no pixel is
// read and nothing written. Logs nothing; callers report the result.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tdm::image {

// The whole file in `out` (replaced); false for refused sizes (out untouched).
[[nodiscard]] bool EncodePng16(const std::uint16_t* pixels, std::int32_t width, std::int32_t height,
                               std::int32_t stride, std::vector<std::uint8_t>& out);

// Encodes the file and writes it at `path` (created when missing): true when
// every byte was written. The bytes go to a temporary file beside it that is
// renamed over the old one, so a write that fails part-way leaves an older
// file whole and no temporary behind; through a symbolic link the link's
// target is replaced. The file is not synced to disk (frame shots are test
// output).
[[nodiscard]] bool WritePng16(const std::filesystem::path& path, const std::uint16_t* pixels, std::int32_t width,
                              std::int32_t height, std::int32_t stride);

}  // namespace tdm::image
