// Snapshots: the numbering of "Lidoria_Snapshot_%04d.jpg" files in the photos
// directory, 16-bit frames turned into 24-bit RGB, the two JPEG writers and a
// PNG writer of RGB pixels
// (the encoding is stb_image_write's, collected in memory and written to the
// file in one piece). No state; the writers log nothing and report by their
// result only. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::render {

// The highest snapshot number; after it no file name is left.
inline constexpr std::int64_t kLastSnapshotNumber = 99999999;

// The file name (no directory) for the next snapshot: one above the highest
// number among `names`, matched without regard to letter case against
// "lidoria_snapshot_" + number + ".jpg". Four characters between the two are
// read as atoi reads them (so "12" or "ab" there count as 0, fewer characters
// give 0); five to eight characters count with their whole number when all are
// digits, so 10000 is followed by 10001. Longer names are ignored; gaps are not
// filled. Empty when the next number would pass kLastSnapshotNumber.
std::string NextSnapshotPath(std::span<const std::string> names);

// The frame as rows of red, green, blue bytes without padding. Empty when
// `pixels` is null, the width or height is below 1 or above 65535, the row
// step (in pixels) is smaller than the width, or the frame has more than
// 715,827,882 pixels. Bit 15 of an RGB555 pixel is ignored.
std::vector<std::uint8_t> Rgb16ToRgb24(const std::uint16_t* pixels, std::int32_t row_pixels, std::int32_t width,
                                       std::int32_t height, bool is555);

// The JPEG file's bytes at `quality` (handed to the encoder as it is), or
// nothing when the frame breaks the limits above or the encoder fails.
std::optional<std::vector<std::uint8_t>> EncodeFrameJpeg(const std::uint16_t* pixels, std::int32_t row_pixels,
                                                         std::int32_t width, std::int32_t height, bool is555,
                                                         int quality);

// Encodes the frame and writes it to `path`, replacing a file there. False
// when the path is empty, the frame gives no JPEG or the file cannot be
// written whole (nothing is created for a frame that gives no JPEG).
bool WriteSnapshotJpeg(std::string_view path, const std::uint16_t* pixels, std::int32_t row_pixels,
                       std::int32_t width, std::int32_t height, bool is555, int quality);

// Writes `width` x `height` blue-green-red pixels as a JPEG file, the quality
// clamped to 1..100. False for an empty path, null pixels, sizes outside the
// limits above, an encoder failure or a file that cannot be written whole.
bool WriteBgrJpeg(std::string_view path, const std::uint8_t* bgr, std::int32_t width, std::int32_t height,
                  int quality);

// Writes `width` x `height` red-green-blue pixels (rows without padding) as a
// PNG file (stb_image_write's encoding), replacing a file there. False for
// an empty path, null pixels, sizes outside the limits above, an encoder
// failure or a file that cannot be written whole.
bool WriteRgbPng(std::string_view path, const std::uint8_t* rgb, std::int32_t width, std::int32_t height);

}  // namespace tdm::render
