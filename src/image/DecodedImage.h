// The decoded-image record and the engine's readers of the original game's
// picture files.
//
// The game still asks for its images by the original file names (the cursor
// "data/cursor.tga", the screens under "data/screens/", the six haze frames).
// EngineImagePath maps such a name to the PNG the importer wrote into the pack
// and LoadEngineImage reads it; DecodeTga and DecodeTiff read the original TGA
// and little-endian TIFF files themselves. The importer decodes the original
// cursor, screens and haze with the same DecodeTga and DecodeTiffNoThrow, so a
// converted PNG holds exactly what the game would have decoded.
//
// The decoders reproduce the original game's, oddities included: TGA image
// types 4-8 and above 11, and TIFF compressions other than none and PackBits,
// succeed with an all-zero image of the header's size (as far as
// FileCanHoldPixels allows it); TIFF field types are not consulted. Offsets and sizes are checked in 64 bits, so no damaged file
// makes them read outside their input.
//
// A decoder fills a local record and moves it into the caller's only on
// success: a failed decode leaves the caller's record as it was. Decoders
// answer false without a message; the caller words the failure. Every
// function here is pure (LoadEngineImage reads one file) and may run on any
// thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tdm::render {

struct Image;

struct DecodedImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // 8 (palette index or gray), 24 (R, G, B) or 32 (R, G, B, A); a TIFF gives
    // 8 x its samples per pixel, so 16 (gray and alpha) occurs too.
    std::int32_t bits = 0;
    // width x height x bits / 8 bytes, rows top to bottom.
    std::vector<std::uint8_t> pixels;
    // Empty, or 768 bytes: 256 entries of R, G, B.
    std::vector<std::uint8_t> palette;

    // Prepares the record: false when a size or bits is negative, or when the
    // pixels would pass 0x10000000 bytes; otherwise zeroed pixels (none for
    // bits below 8) and an empty palette, or 768 zero bytes with `withPalette`.
    [[nodiscard]] bool Init(std::int32_t width, std::int32_t height, std::int32_t bits, bool withPalette);
    // Frees the pixel and palette buffers.
    void Clear();
    // The reverse of Image::FromDecoded: the size, the bits, the image's
    // width x height x bytes-per-pixel pixel bytes and its 768 palette bytes
    // when it has a palette.
    static DecodedImage FromImage(const Image& image);
    // FNV-1a (64-bit, prime 0x100000001B3, started at 0x14650FB0739D0383) of
    // width, height and bits as four bytes each, low byte first, then the
    // palette bytes, then the pixel bytes.
    std::uint64_t Hash64() const;
};

// The most pixel bytes a decoder makes of each byte of its file: more than
// any encoding the decoders read packs into one byte (a run-length packet of
// 2 to 5 bytes gives at most 128 pixels, two PackBits bytes 128 bytes).
inline constexpr std::uint64_t kPixelBytesPerFileByte = 128;

// Whether a width x height image of `bits` per pixel stays within
// kPixelBytesPerFileByte times the file's `fileBytes`. Both decoders refuse a
// header that promises more before they take memory for it, so memory grows
// with the file, not with what its header claims; zero images of unread
// types and compressions and short strips are bound by the same rule.
[[nodiscard]] bool FileCanHoldPixels(std::uint64_t width, std::uint64_t height, std::int32_t bits,
                                     std::size_t fileBytes);

// The game's TGA decoder: types 1, 2, 9 and 10 of 8 (gray or with a 24-bit
// colour map), 24 and 32 bits, stored bottom row first, left to right, the
// colour map starting at entry 0. Never throws: out-of-memory gives false.
[[nodiscard]] bool DecodeTga(const std::uint8_t* bytes, std::size_t size, DecodedImage& out);

// The game's TIFF decoder: little-endian, strips or tiles, uncompressed or
// PackBits, an optional colour map (tag 320: 3 x 256 values, 3 x 16 for 4-bit
// images, each / 257). Out-of-memory propagates.
[[nodiscard]] bool DecodeTiff(const std::uint8_t* bytes, std::size_t size, DecodedImage& out);
// DecodeTiff with out-of-memory giving false.
[[nodiscard]] bool DecodeTiffNoThrow(const std::uint8_t* bytes, std::size_t size, DecodedImage& out);

// The pack PNG of an engine image named by its old path (A-Z folded, '\'
// read as '/', one leading "./" dropped): "data/cursor.tga", a screen
// "data/screens/<lower snake name>.tga" or a haze frame
// "data/haze/wibble_0<0-5>.tif", as "packs/base/images/..."; empty for any
// other name.
std::filesystem::path EngineImagePath(std::string oldPath);

// Reads an engine PNG into `out`: 8-bit gray, palette (with PLTE), RGB or
// RGBA, as bits 8, 8 with a 768-byte palette, 24 or 32. False with "cannot
// open " + path, a PNG reader message, or "unsupported engine image"; `out`
// is then unchanged.
[[nodiscard]] bool LoadEngineImage(const std::filesystem::path& path, DecodedImage& out, std::string& error);

// True when the images are equal. Otherwise, when `message` is not null and
// `size` not 0, the first difference (width, height, bits, palette size, pixel
// byte count, then the first differing palette and pixel byte) is formatted
// into it, truncated to `size`, as "width %lld vs %lld", "height ...", "bpp
// ...", "palette size ...", "pixel bytes ...", "palette byte %lld differs
// (%lld)" or "pixel byte %lld differs (%lld)" (a's value first; the index and
// a's byte minus b's).
[[nodiscard]] bool CompareDecodedImages(const DecodedImage& a, const DecodedImage& b, char* message,
                                        std::size_t size);

// a-z, 0-9 or '_'.
bool IsLowerSnakeChar(char c);
// Every character a lower snake character (true for an empty text).
bool IsLowerSnakeName(const char* begin, const char* end);

}  // namespace tdm::render
