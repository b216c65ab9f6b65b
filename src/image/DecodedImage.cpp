/*
 * Turns game picture names into pack paths, PNG files into plain pixel records, and engine images
 * into the same records. A caller takes the path from EngineImagePath, resolves it against its
 * pack and hands the result to LoadEngineImage, which builds a local record and moves it out only
 * at the end. Hash64 and CompareDecodedImages both go over size, depth, palette and pixels, one
 * giving a number, the other the first difference in words. No state is kept between calls.
 */
#include "image/DecodedImage.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "foundation/FileRead.h"
#include "image/Image.h"
#include "image/PngReader.h"

namespace tdm::render {

// The checks all come before the first assignment, so a refusal leaves the record as it was.
bool DecodedImage::Init(std::int32_t w, std::int32_t h, std::int32_t b, bool withPalette) {
    if (w < 0 || h < 0 || b < 0) {
        return false;
    }
    std::size_t pixelBytes = 0;
    if (b >= 8) {
        const std::uint64_t bytesPerPixel = static_cast<std::uint64_t>(b) / 8;
        const std::uint64_t count = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
        // Dividing the limit, rather than multiplying the count, keeps the test from wrapping. At
        // 32 bits the limit is 0x10000000 / 4 = 67108864 pixels: 8192 x 8192 passes, 8192 x 8193
        // is refused.
        if (count > 0x10000000u / bytesPerPixel) {
            return false;
        }
        pixelBytes = static_cast<std::size_t>(count * bytesPerPixel);
    }
    width = w;
    height = h;
    bits = b;
    pixels.assign(pixelBytes, 0);
    palette.clear();
    if (withPalette) {
        palette.assign(768, 0);
    }
    return true;
}

bool FileCanHoldPixels(std::uint64_t width, std::uint64_t height, std::int32_t bits, std::size_t fileBytes) {
    if (bits < 8 || width == 0 || height == 0) {
        return true;  // no pixel bytes
    }
    const std::uint64_t bytesPerPixel = static_cast<std::uint64_t>(bits) / 8;
    // A 100-byte file allows 12800 pixel bytes; at 24 bits that is 12800 / 3 = 4266 pixels, so 64
    // x 66 passes and 64 x 67 does not.
    const std::uint64_t most = kPixelBytesPerFileByte * static_cast<std::uint64_t>(fileBytes);
    // width and height are below 2^32: their product cannot wrap.
    return width <= 0xFFFFFFFFu && height <= 0xFFFFFFFFu && width * height <= most / bytesPerPixel;
}

void DecodedImage::Clear() {
    // Swapping with an empty temporary gives the memory back, where clear() would keep the
    // capacity. Width, height and bits keep their values.
    std::vector<std::uint8_t>().swap(pixels);
    std::vector<std::uint8_t>().swap(palette);
}

std::uint64_t DecodedImage::Hash64() const {
    std::uint64_t state = 0x14650FB0739D0383ull;
    const auto mix = [&state](std::uint8_t byte) { state = (state ^ byte) * 0x100000001B3ull; };
    for (const std::int32_t field : {width, height, bits}) {
        // Taking the bytes by shifts makes the hash independent of the machine's byte order: a
        // width of 258 is mixed as 2, 1, 0, 0.
        const auto value = static_cast<std::uint32_t>(field);
        for (int k = 0; k < 4; ++k) {
            mix(static_cast<std::uint8_t>(value >> (8 * k)));
        }
    }
    for (const std::uint8_t byte : palette) {
        mix(byte);
    }
    for (const std::uint8_t byte : pixels) {
        mix(byte);
    }
    return state;
}

DecodedImage DecodedImage::FromImage(const Image& image) {
    DecodedImage decoded;
    decoded.width = image.width;
    decoded.height = image.height;
    decoded.bits = image.bitsPerPixel;
    // Negative sizes count as 0, and the copy below stops at the bytes the image really stores. An
    // image with a size but no pixel store gives a record with empty pixels.
    const std::size_t count = static_cast<std::size_t>(std::max(image.width, 0)) *
                              static_cast<std::size_t>(std::max(image.height, 0)) *
                              static_cast<std::size_t>(std::max(image.bytesPerPixel, 0));
    const std::uint8_t* pixels = image.Pixels();
    if (pixels != nullptr) {
        decoded.pixels.assign(pixels, pixels + std::min(count, image.PixelByteCount()));
    }
    if (image.palette) {
        decoded.palette.assign(image.palette->begin(), image.palette->end());
    }
    return decoded;
}

bool IsLowerSnakeChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

bool IsLowerSnakeName(const char* begin, const char* end) {
    for (const char* p = begin; p != end; ++p) {
        if (!IsLowerSnakeChar(*p)) {
            return false;
        }
    }
    return true;
}

std::filesystem::path EngineImagePath(std::string oldPath) {
    // Folding comes first so that the prefix and the names below need only one spelling:
    // ".\Data\Haze\wibble_00.tif" becomes "data/haze/wibble_00.tif" and ends as
    // "packs/base/images/haze/0.png".
    for (char& c : oldPath) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        } else if (c == '\\') {
            c = '/';
        }
    }
    std::string_view path = oldPath;
    if (path.starts_with("./")) {
        path.remove_prefix(2);
    }
    constexpr std::string_view kScreens = "data/screens/";
    constexpr std::string_view kHaze = "data/haze/wibble_0";
    if (path == "data/cursor.tga") {
        return "packs/base/images/cursor.png";
    }
    // The length test demands at least one character between folder and extension, since
    // IsLowerSnakeName accepts an empty name. The name check then keeps out '/' and '.', so the
    // result stays directly in the screens folder.
    if (path.starts_with(kScreens) && path.ends_with(".tga") && path.size() > kScreens.size() + 4) {
        const std::string_view name = path.substr(kScreens.size(), path.size() - kScreens.size() - 4);
        if (IsLowerSnakeName(name.data(), name.data() + name.size())) {
            return std::filesystem::path("packs/base/images/screens") / (std::string(name) + ".png");
        }
        return {};
    }
    // The exact length leaves room for one digit and ".tif" after the prefix, which also makes the
    // digit's index valid.
    if (path.size() == kHaze.size() + 5 && path.starts_with(kHaze) && path.ends_with(".tif")) {
        const char digit = path[kHaze.size()];
        if (digit >= '0' && digit <= '5') {
            return std::filesystem::path("packs/base/images/haze") / (std::string(1, digit) + ".png");
        }
    }
    return {};
}

bool LoadEngineImage(const std::filesystem::path& path, DecodedImage& out, std::string& error) {
    const std::optional<std::vector<std::uint8_t>> bytes = foundation::ReadBinaryFile(path);
    if (!bytes) {
        error = "cannot open " + path.string();
        return false;
    }
    PngImage png;
    if (!ReadPng(*bytes, png, error)) {
        return false;
    }
    if (png.bitDepth != 8 || png.channels == 2 || (png.indexed && png.palette.empty())) {
        error = "unsupported engine image";
        return false;
    }
    // Filled apart from `out`, which is assigned only after the last check that can fail.
    DecodedImage image;
    image.width = png.width;
    image.height = png.height;
    image.bits = 8 * png.channels;
    image.pixels = std::move(png.pixels);
    if (png.indexed) {
        image.palette = std::move(png.palette);
    }
    out = std::move(image);
    return true;
}

bool CompareDecodedImages(const DecodedImage& a, const DecodedImage& b, char* message, std::size_t size) {
    // Returns false in every case, so a mismatch can be worded and answered in one statement.
    const auto differ = [&](const char* format, long long x, long long y) {
        if (message != nullptr && size != 0) {
            std::snprintf(message, size, format, x, y);
        }
        return false;
    };
    if (a.width != b.width) {
        return differ("width %lld vs %lld", a.width, b.width);
    }
    if (a.height != b.height) {
        return differ("height %lld vs %lld", a.height, b.height);
    }
    if (a.bits != b.bits) {
        return differ("bpp %lld vs %lld", a.bits, b.bits);
    }
    if (a.palette.size() != b.palette.size()) {
        return differ("palette size %lld vs %lld", static_cast<long long>(a.palette.size()),
                      static_cast<long long>(b.palette.size()));
    }
    // Both buffer sizes must be known equal before the loops, which index b by a's length.
    if (a.pixels.size() != b.pixels.size()) {
        return differ("pixel bytes %lld vs %lld", static_cast<long long>(a.pixels.size()),
                      static_cast<long long>(b.pixels.size()));
    }
    for (std::size_t k = 0; k < a.palette.size(); ++k) {
        if (a.palette[k] != b.palette[k]) {
            return differ("palette byte %lld differs (%lld)", static_cast<long long>(k),
                          static_cast<long long>(a.palette[k]) - b.palette[k]);
        }
    }
    for (std::size_t k = 0; k < a.pixels.size(); ++k) {
        if (a.pixels[k] != b.pixels[k]) {
            return differ("pixel byte %lld differs (%lld)", static_cast<long long>(k),
                          static_cast<long long>(a.pixels[k]) - b.pixels[k]);
        }
    }
    return true;
}

}  // namespace tdm::render
