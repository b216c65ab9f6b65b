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
//
// Loading: the game names its pictures by the paths of the original data
// files (".\\Data\\Haze\\wibble_00.tif", "data/cursor.tga", the screens).
// Those the importer converts are read from the active pack (the mod overlay
// first) and must be there: a converted image that cannot be read ends the
// program, since the pack is broken. Every other path is read from disk,
// found without regard to case, through a decoder; a failure there is only
// logged and remembered as the last missing file, which a later palette
// build on the missing image reports.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::render {

struct DecodedImage;

// A decoder of whole-file bytes: DecodeTiff, DecodeTiffNoThrow, DecodeTga.
using ImageDecoder = bool (*)(const std::uint8_t* bytes, std::size_t size, DecodedImage& out);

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

    // Size only: 16 bits, 2 bytes per pixel and no pixel store; the caller
    // fills pixels16 itself (the water image).
    static Image& InitBlank(Image& image, std::int32_t width, std::int32_t height);

    // Frees the pixel stores, the palette and the 16-bit palette; the size and
    // depth stay as they were.
    static void ReleasePixels(Image& image);

    // A new image of the decoded size and depth with a copy of its pixel bytes
    // and, when the decoded palette is not empty, of its 768 palette bytes. A
    // decoded record whose pixel bytes do not match its size and depth, or
    // whose depth is none of 8, 16, 24 and 32, is a broken invariant.
    static std::unique_ptr<Image> FromDecoded(const DecodedImage& decoded);

    // LoadWith(DecodeTiff, path), and LoadWith(DecodeTiffNoThrow, path) for
    // the renderer's haze images.
    static std::unique_ptr<Image> LoadFile(std::string_view path);
    static std::unique_ptr<Image> LoadFileNoThrow(std::string_view path);

    // Loads the image the game names by `path` ('\\' separates too). A path
    // the importer converts (EngineImagePath) is read from the active pack
    // under the current directory, the mod overlay winning; when that fails
    // the program ends through FatalError "Cannot load %s: %s. Import the
    // game data again" with the resolved path and the reader's message. Any
    // other path is read from disk (a relative one found component by
    // component without regard to case below the current directory) and
    // decoded with `decoder`; when the file cannot be read or decoded, logs
    // "image: cannot load %s" with the path, remembers the path as the last
    // missing file and returns null.
    static std::unique_ptr<Image> LoadWith(ImageDecoder decoder, std::string_view path);

    // The path of the last failed disk load; empty while none has failed.
    static const std::string& LastMissingFile();

    // Releases the pixels and frees the record; null is allowed.
    static void Delete(std::unique_ptr<Image>& image);
};

// The owning holder of a loaded image; reset() is Image::Delete.
using ImageHolder = std::unique_ptr<Image>;

}  // namespace tdm::render
