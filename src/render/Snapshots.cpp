/*
 * Picks the next free snapshot name from a list of existing names and turns pixel buffers into
 * JPEG or PNG files. A 16-bit frame is widened to packed RGB, encoded into a byte vector in memory
 * and only then written, so a file is opened only once encoding has succeeded. BGR input joins the
 * same path after a channel swap, and RGB goes straight to the PNG encoder. Failures come back as
 * an empty result or false.
 */
#include "render/Snapshots.h"

#include <algorithm>
#include <cstdio>

#include "foundation/AsciiCase.h"
#include "foundation/NumberText.h"
#include "foundation/PlatformServices.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace tdm::render {

namespace {

constexpr std::string_view kPrefix = "lidoria_snapshot_";
constexpr std::string_view kSuffix = ".jpg";
constexpr std::int32_t kMaxSide = 65535;
// At three bytes a pixel this gives 2147483646 bytes, one below the largest signed 32-bit value.
constexpr std::int64_t kMaxPixels = 715827882;

// The product is taken in 64 bits because two permitted sides can overflow 32: 65535 x 65535 is
// 4294836225.
bool FitsLimits(std::int32_t width, std::int32_t height) {
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
           static_cast<std::int64_t>(width) * height <= kMaxPixels;
}

// The number a snapshot name counts with, or nothing for a name that does not count.
std::optional<std::int64_t> SnapshotNumber(std::string_view name) {
    // Leaves zero to eight characters between prefix and suffix, which bounds the number below at
    // 99999999 and guarantees the eight characters taken from the end.
    if (name.size() < kPrefix.size() + kSuffix.size() || name.size() > kPrefix.size() + 8 + kSuffix.size()) {
        return std::nullopt;
    }
    const std::string lower = foundation::AsciiLowerText(name);
    if (!lower.starts_with(kPrefix) || !lower.ends_with(kSuffix)) {
        return std::nullopt;
    }
    const std::string_view middle =
        std::string_view(lower).substr(kPrefix.size(), lower.size() - kPrefix.size() - kSuffix.size());
    // Four digits fill the window exactly: "0042.jpg" reads as 42. A shorter middle pulls in the
    // end of the prefix, so "42" is read from "t_42.jpg", which does not start with a digit.
    if (middle.size() <= 4) {
        // From the eighth-last character on, as atoi reads it.
        return foundation::ParseLeadingInt(std::string_view(lower).substr(lower.size() - 8));
    }
    if (!std::all_of(middle.begin(), middle.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int64_t number = 0;
    for (const char c : middle) {
        number = number * 10 + (c - '0');
    }
    return number;
}

// The encoder calls this repeatedly with consecutive pieces of output; `context` is the vector
// that collects them in order.
void AppendChunk(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* chunk = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), chunk, chunk + size);
}

std::optional<std::vector<std::uint8_t>> EncodeRgbJpeg(const std::vector<std::uint8_t>& rgb, std::int32_t width,
                                                       std::int32_t height, int quality) {
    std::vector<std::uint8_t> bytes;
    if (stbi_write_jpg_to_func(AppendChunk, &bytes, width, height, 3, rgb.data(), quality) == 0) {
        return std::nullopt;
    }
    return bytes;
}

bool WriteWhole(std::string_view path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = foundation::OpenFile(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may fail to reach the disk only at the flush or the close, so each result
    // counts. The close runs whatever happened before it, and a false return can leave a partial
    // file.
    const bool flushed = std::fflush(file) == 0 && std::ferror(file) == 0;
    const bool closed = std::fclose(file) == 0;
    return written && flushed && closed;
}

}  // namespace

std::string NextSnapshotPath(std::span<const std::string> names) {
    // Starting at -1 makes the first name number 0 when nothing matches. Gaps are not filled: 0, 1
    // and 5 lead to 6.
    std::int64_t best = -1;
    for (const std::string& name : names) {
        if (const std::optional<std::int64_t> number = SnapshotNumber(name)) {
            best = std::max(best, *number);
        }
    }
    if (best + 1 > kLastSnapshotNumber) {
        return {};
    }
    char text[64];
    std::snprintf(text, sizeof text, "Lidoria_Snapshot_%04lld.jpg", static_cast<long long>(best + 1));
    return text;
}

std::vector<std::uint8_t> Rgb16ToRgb24(const std::uint16_t* pixels, std::int32_t row_pixels, std::int32_t width,
                                       std::int32_t height, bool is555) {
    // A valid frame yields at least three bytes, so callers can take an empty vector as refusal.
    // `row_pixels` counts pixels, not bytes, and may exceed the width; the padding is skipped.
    if (pixels == nullptr || !FitsLimits(width, height) || row_pixels < width) {
        return {};
    }
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    std::uint8_t* out = rgb.data();
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint16_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(row_pixels);
        for (std::int32_t x = 0; x < width; ++x, out += 3) {
            const unsigned p = row[x];
            const unsigned r = is555 ? (p >> 10) & 0x1F : (p >> 11) & 0x1F;
            const unsigned g = is555 ? (p >> 5) & 0x1F : (p >> 5) & 0x3F;
            const unsigned b = p & 0x1F;
            // Repeating the top bits in the low ones stretches the full range: five-bit 31 becomes
            // 248 | 7 = 255 and 16 becomes 132, while six-bit green 63 becomes 252 | 3 = 255.
            out[0] = static_cast<std::uint8_t>((r << 3) | (r >> 2));
            out[1] = static_cast<std::uint8_t>(is555 ? (g << 3) | (g >> 2) : (g << 2) | (g >> 4));
            out[2] = static_cast<std::uint8_t>((b << 3) | (b >> 2));
        }
    }
    return rgb;
}

std::optional<std::vector<std::uint8_t>> EncodeFrameJpeg(const std::uint16_t* pixels, std::int32_t row_pixels,
                                                         std::int32_t width, std::int32_t height, bool is555,
                                                         int quality) {
    const std::vector<std::uint8_t> rgb = Rgb16ToRgb24(pixels, row_pixels, width, height, is555);
    if (rgb.empty()) {
        return std::nullopt;
    }
    return EncodeRgbJpeg(rgb, width, height, quality);
}

bool WriteSnapshotJpeg(std::string_view path, const std::uint16_t* pixels, std::int32_t row_pixels,
                       std::int32_t width, std::int32_t height, bool is555, int quality) {
    const std::optional<std::vector<std::uint8_t>> jpeg =
        EncodeFrameJpeg(pixels, row_pixels, width, height, is555, quality);
    if (path.empty() || !jpeg) {
        return false;
    }
    return WriteWhole(path, *jpeg);
}

bool WriteBgrJpeg(std::string_view path, const std::uint8_t* bgr, std::int32_t width, std::int32_t height,
                  int quality) {
    if (path.empty() || bgr == nullptr || !FitsLimits(width, height)) {
        return false;
    }
    // The swap works on a copy, as the caller's pixels are read-only.
    std::vector<std::uint8_t> rgb(bgr, bgr + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        std::swap(rgb[i], rgb[i + 2]);
    }
    // Quality is clamped here, so 150 becomes 100; EncodeFrameJpeg hands its value on as given.
    const std::optional<std::vector<std::uint8_t>> jpeg = EncodeRgbJpeg(rgb, width, height, std::clamp(quality, 1, 100));
    return jpeg && WriteWhole(path, *jpeg);
}

bool WriteRgbPng(std::string_view path, const std::uint8_t* rgb, std::int32_t width, std::int32_t height) {
    if (path.empty() || rgb == nullptr || !FitsLimits(width, height)) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    // The last argument is the row stride in bytes: rows must be tightly packed.
    if (stbi_write_png_to_func(AppendChunk, &bytes, width, height, 3, rgb, width * 3) == 0) {
        return false;
    }
    return WriteWhole(path, bytes);
}

}  // namespace tdm::render
