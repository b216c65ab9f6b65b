/*
 * Turns one image of an icon or cursor file into ARGB pixels. The two file-level readers check the
 * header and pick an entry, then DecodeIconImage cuts that entry's bytes out of the file and hands
 * them to ReadLayout and DecodePixels. ReadLayout does the bounds work for both bitmaps at once,
 * so the pixel loops index without further checks, apart from the palette index. It has to succeed
 * before HasOwnAlpha or DecodePixels may run.
 */
#include "content/icons/IconFile.h"

namespace tdm::content {

namespace {

constexpr std::uint64_t kFileHeaderBytes = 6;
constexpr std::uint64_t kEntryBytes = 16;
constexpr std::uint64_t kBitmapHeaderBytes = 40;

// Neither this nor U32 checks bounds; the caller must have shown that the bytes exist.
std::uint16_t U16(std::span<const std::uint8_t> bytes, std::uint64_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t U32(std::span<const std::uint8_t> bytes, std::uint64_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Whether `count` bytes from `at` lie inside `bytes`.
bool Fits(std::span<const std::uint8_t> bytes, std::uint64_t at, std::uint64_t count) {
    // Subtracting after the first test avoids a sum that could wrap. With 16 bytes, `at` 10 and
    // `count` 8, only 6 bytes remain and the answer is false.
    return at <= bytes.size() && count <= bytes.size() - at;
}

// The fields of a BITMAPINFOHEADER that the decoder uses, and where the parts
// of the image start inside the entry's bytes.
struct BitmapLayout {
    std::int32_t width = 0;
    std::int32_t height = 0;  // of the picture: half the header's height
    std::uint32_t depth = 0;
    // 0 for 24 and 32 bits, where the colour bitmap directly follows the header.
    std::uint64_t palette_entries = 0;
    std::uint64_t palette_start = 0;
    std::uint64_t colour_start = 0;
    std::uint64_t colour_row_bytes = 0;
    std::uint64_t mask_start = 0;
    std::uint64_t mask_row_bytes = 0;
};

// Needs at least kBitmapHeaderBytes bytes in `image`, which DecodeIconImage ensures; the fixed
// field offsets below rely on it.
bool ReadLayout(std::span<const std::uint8_t> image, BitmapLayout& layout) {
    const std::uint64_t header_bytes = U32(image, 0);
    if (header_bytes < kBitmapHeaderBytes || header_bytes > image.size()) {
        return false;
    }
    const auto width = static_cast<std::int32_t>(U32(image, 4));
    // Read as signed, so a negative height, which marks a top-down bitmap, fails the test below.
    const auto height = static_cast<std::int32_t>(U32(image, 8));
    const std::uint32_t depth = U16(image, 14);
    const std::uint32_t compression = U32(image, 16);
    const std::uint32_t colours_used = U32(image, 32);
    // The height must be even because it counts the colour rows and the mask rows together: 64
    // stands for a picture 32 high, and the limit of 512 for one of 256.
    if (width < 1 || width > 256 || height <= 0 || height % 2 != 0 || height > 512 || compression != 0) {
        return false;
    }
    std::uint64_t palette_entries = 0;
    if (depth == 1 || depth == 4 || depth == 8) {
        // A count of 0 means the full palette of the depth, for example 16 entries at 4 bits.
        palette_entries = colours_used != 0 ? colours_used : std::uint64_t{1} << depth;
    } else if (depth != 24 && depth != 32) {
        return false;
    }
    if (palette_entries > 256) {
        return false;
    }
    layout.width = width;
    layout.height = height / 2;
    layout.depth = depth;
    layout.palette_entries = palette_entries;
    layout.palette_start = header_bytes;
    // Rounds the row's bits up to whole 32-bit words: 17 pixels of 24 bits are 408 bits, so 13
    // words or 52 bytes.
    layout.colour_row_bytes = (static_cast<std::uint64_t>(width) * depth + 31) / 32 * 4;
    layout.mask_row_bytes = (static_cast<std::uint64_t>(width) + 31) / 32 * 4;
    layout.colour_start = header_bytes + 4 * palette_entries;
    layout.mask_start = layout.colour_start + layout.colour_row_bytes * static_cast<std::uint64_t>(layout.height);
    const std::uint64_t end = layout.mask_start + layout.mask_row_bytes * static_cast<std::uint64_t>(layout.height);
    // The mask is the last part, so this one comparison covers the palette and both bitmaps. It
    // also bounds the pixel buffer that the caller allocates afterwards.
    return end <= image.size();
}

// Whether a 32-bit image carries its own alpha: any pixel's fourth byte set.
bool HasOwnAlpha(std::span<const std::uint8_t> image, const BitmapLayout& layout) {
    // Many 32-bit icons leave the fourth byte at 0 throughout and rely on the mask. Taking that
    // byte as alpha would make them wholly invisible, so a single non-zero byte decides for the
    // entire image.
    for (std::int32_t y = 0; y < layout.height; ++y) {
        const std::uint64_t row = layout.colour_start + static_cast<std::uint64_t>(y) * layout.colour_row_bytes;
        for (std::int32_t x = 0; x < layout.width; ++x) {
            if (image[row + 4 * static_cast<std::uint64_t>(x) + 3] != 0) {
                return true;
            }
        }
    }
    return false;
}

std::uint32_t RgbAt(std::span<const std::uint8_t> image, std::uint64_t at) {
    // Pixels and palette entries are both stored blue, green, red.
    return static_cast<std::uint32_t>(image[at + 2]) << 16 | static_cast<std::uint32_t>(image[at + 1]) << 8 |
           image[at];
}

bool DecodePixels(std::span<const std::uint8_t> image, const BitmapLayout& layout, IconImage& out) {
    const bool own_alpha = layout.depth == 32 && HasOwnAlpha(image, layout);
    for (std::int32_t r = 0; r < layout.height; ++r) {
        // Both bitmaps are stored bottom row first.
        const auto source_row = static_cast<std::uint64_t>(layout.height - 1 - r);
        const std::uint64_t colour_row = layout.colour_start + source_row * layout.colour_row_bytes;
        const std::uint64_t mask_row = layout.mask_start + source_row * layout.mask_row_bytes;
        for (std::int32_t x = 0; x < layout.width; ++x) {
            const auto column = static_cast<std::uint64_t>(x);
            // The leftmost pixel is the highest bit of its mask byte: column 10 is bit 5 of byte
            // 1. A set bit means transparent.
            const bool masked = (image[mask_row + column / 8] >> (7 - column % 8) & 1) != 0;
            std::uint32_t alpha = masked ? 0 : 255;
            std::uint32_t colour = 0;
            std::uint32_t& pixel = out.pixels[static_cast<std::size_t>(r) * out.width + column];
            if (layout.depth >= 24) {
                const std::uint64_t at = colour_row + column * (layout.depth / 8);
                colour = RgbAt(image, at);
                // An image with its own alpha ignores the mask; other true-colour images keep the
                // mask's 0 or 255.
                if (own_alpha) {
                    alpha = image[at + 3];
                }
            } else {
                // Pixel x starts at bit x * depth, most significant bits first.
                const std::uint64_t bit = column * layout.depth;
                // At 4 bits, column 3 starts at bit 12, which is byte 1 with shift 0, so its low
                // half is the index.
                const std::uint32_t shift = 8 - layout.depth - static_cast<std::uint32_t>(bit % 8);
                const std::uint32_t index = (image[colour_row + bit / 8] >> shift) & ((1u << layout.depth) - 1);
                // The header may declare fewer colours than the depth can address, so an index can
                // lie past the palette and into the colour bitmap.
                if (index >= layout.palette_entries) {
                    return false;
                }
                colour = RgbAt(image, layout.palette_start + 4 * static_cast<std::uint64_t>(index));
                // A set mask bit over a set 1-bit pixel inverts the screen in
                // Windows; drawn here as opaque black.
                if (layout.depth == 1 && masked && index != 0) {
                    pixel = 0xFF000000u;
                    continue;
                }
            }
            // The colour is dropped when alpha is 0, so that transparent pixels compare equal
            // whatever the file stored under them.
            pixel = alpha != 0 ? alpha << 24 | colour : 0;
        }
    }
    return true;
}

}  // namespace

bool CheckIconHeader(std::span<const std::uint8_t> file, std::uint16_t type) {
    if (file.size() < kFileHeaderBytes || U16(file, 0) != 0 || U16(file, 2) != type) {
        return false;
    }
    const std::uint64_t count = U16(file, 4);
    // A count of 0 is refused here, so entry 0 exists for the callers that go on to decode it.
    return count != 0 && Fits(file, kFileHeaderBytes, kEntryBytes * count);
}

bool DecodeIconImage(std::span<const std::uint8_t> file, std::size_t index, bool with_hotspot, IconImage& out) {
    // Repeats the size test because this function can be called without CheckIconHeader; the type
    // is not looked at here.
    if (file.size() < kFileHeaderBytes || index >= U16(file, 4)) {
        return false;
    }
    const std::uint64_t entry = kFileHeaderBytes + kEntryBytes * index;
    if (!Fits(file, entry, kEntryBytes)) {
        return false;
    }
    const std::uint64_t size = U32(file, entry + 8);
    const std::uint64_t offset = U32(file, entry + 12);
    // The size must cover the fixed header as well, since ReadLayout reads up to byte 35 before it
    // compares any other length.
    if (!Fits(file, offset, size) || size < kBitmapHeaderBytes) {
        return false;
    }
    const std::span<const std::uint8_t> image = file.subspan(offset, size);
    BitmapLayout layout;
    if (!ReadLayout(image, layout)) {
        return false;
    }
    out.width = layout.width;
    out.height = layout.height;
    // In an icon entry these two fields hold planes and depth, so they must not be taken as a
    // hotspot.
    out.hotspot_x = with_hotspot ? U16(file, entry + 4) : 0;
    out.hotspot_y = with_hotspot ? U16(file, entry + 6) : 0;
    // DecodePixels writes by index and does not grow the buffer, so it needs its full size first.
    out.pixels.assign(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height), 0u);
    return DecodePixels(image, layout, out);
}

bool DecodeCurFile(std::span<const std::uint8_t> file, IconImage& out) {
    return CheckIconHeader(file, kCursorFileType) && DecodeIconImage(file, 0, true, out);
}

bool DecodeIcoLargest(std::span<const std::uint8_t> file, IconImage& out) {
    if (!CheckIconHeader(file, kIconFileType)) {
        return false;
    }
    const std::size_t count = U16(file, 4);
    std::size_t best = 0;
    std::uint32_t best_score = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t entry = kFileHeaderBytes + kEntryBytes * i;
        // The width is one byte, so 256 is stored as 0.
        const std::uint32_t width = file[entry] == 0 ? 256 : file[entry];
        // Multiplying by 64 lets the width outweigh any depth below 64: 48 wide at 8 bits scores
        // 3080, 32 wide at 32 bits 2080.
        const std::uint32_t score = width * 64 + U16(file, entry + 6);
        // The strict comparison keeps the first of equal entries. Every score is at least 64, so
        // entry 0 always replaces the initial 0.
        if (score > best_score) {
            best = i;
            best_score = score;
        }
    }
    return DecodeIconImage(file, best, false, out);
}

}  // namespace tdm::content
