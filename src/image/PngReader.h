// The engine's own PNG reader.
//
// Every PNG of a data pack goes through here: font atlases, sprite sheets,
// map layers, water sheets and converted engine images. The reader accepts
// exactly the forms the importer writes, without interlace: 8-bit gray, gray
// and alpha, RGB, RGBA and palette images, and 16-bit gray. Anything else is
// refused with a one-line message.
//
// The file's structure (signature, chunks, header fields, palette, the five
// row filters) is decoded here; only the inflating of the joined image data is
// zlib's. The image data is inflated a few rows at a time and each row is
// rebuilt as it arrives, so the size a header declares costs memory only as
// the image data for it arrives. Neither chunk CRCs nor
// the stream's Adler-32 are verified, and every chunk other
// than IHDR, PLTE, IDAT and IEND (tRNS, gAMA, text chunks...) is skipped
// unread: transparency reaches a caller only through an image's own alpha.
//
// Both functions are pure: no globals, no file access, no logging; any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tdm::render {

// A decoded PNG. The record owns its vectors; the caller owns the record.
struct PngImage {
    std::int32_t width = 0;     // pixels per row, 1-16384
    std::int32_t height = 0;    // rows, 1-16384
    std::int32_t channels = 0;  // samples per pixel: 1 gray or palette index, 2 gray+alpha, 3 RGB, 4 RGBA
    std::int32_t bitDepth = 0;  // bits per sample: 8, or 16 for gray
    // height x width x channels x bitDepth/8 bytes, rows top to bottom with
    // nothing between them; 16-bit samples keep the file's order (high byte first).
    std::vector<std::uint8_t> pixels;
    // Empty, or exactly 768 bytes: the PLTE entries as R, G, B, then zeros up
    // to 256 entries. Taken from PLTE whatever the colour type.
    std::vector<std::uint8_t> palette;
    bool indexed = false;  // colour type 3 (palette)
};

// Decodes a whole PNG file held in memory. True with `out` filled; false with
// `error` set to one line without the file name (the caller puts the path and
// ": " in front):
//   "not a PNG file", "truncated PNG chunk", "bad PNG header chunk",
//   "PNG size out of range", "unsupported PNG bit depth or colour type",
//   "unsupported PNG compression, filter method or interlace",
//   "bad PNG palette", "PNG image data before the header",
//   "PNG without image data", "PNG image data too large",
//   "PNG image data does not inflate to the image size",
//   "unrecognized PNG filter".
// `out` is reset first and is not to be used after a failure. A file without
// IEND is truncated; nothing after IEND is looked at. Out-of-memory propagates.
[[nodiscard]] bool ReadPng(std::span<const std::uint8_t> bytes, PngImage& out, std::string& error);

// ReadPng for callers that keep the pixels in a form of their own: no image
// is held. Once the chunks up to IEND are read, `start` gets the record with
// the header's fields and the palette (no pixels) and returns false to stop
// (ReadPngRows then returns false and leaves `error` to the caller). Then
// every row, rebuilt, goes to `row` in order, top first, valid during the call
// only. ReadPng's messages; after a failure the rows handed so far are not to
// be used. A bad filter byte is reported only for a stream of the right size.
[[nodiscard]] bool ReadPngRows(std::span<const std::uint8_t> bytes,
                               const std::function<bool(const PngImage& header)>& start,
                               const std::function<void(std::int32_t y, const std::uint8_t* row)>& row,
                               std::string& error);

// ReadPng for callers that need one byte per pixel (map height and terrain
// layers, water sheets): the image must be 8-bit gray or palette, else
// "PNG is not an 8-bit gray or palette image". On success stores the size and
// moves the pixel bytes into `pixels` (its old contents are freed); the palette
// is dropped. ReadPng's messages pass through unchanged; on failure the out
// parameters are left as they were.
[[nodiscard]] bool ReadPngIndexed(std::span<const std::uint8_t> bytes, std::int32_t& width,
                                  std::int32_t& height, std::vector<std::uint8_t>& pixels,
                                  std::string& error);

}  // namespace tdm::render
