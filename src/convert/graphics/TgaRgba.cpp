/*
 * Decodes a TGA image held in memory into RGBA bytes in one forward pass. The header is checked
 * first and condensed into a Layout, then a single read offset moves past the ID field and the
 * palette into the pixel data. Raw and run-length data share one loop, which hands stored pixels
 * in file order to WritePixel; that places each one by the image's orientation and converts its
 * colour. Every refusal leaves through Fail, which sets the message and returns false.
 */
#include "convert/graphics/TgaRgba.h"

namespace tdm::convert {
namespace {

std::uint32_t U16(const std::uint8_t* p) { return p[0] | (static_cast<std::uint32_t>(p[1]) << 8); }

// Compares by subtraction, so a large offset or length cannot wrap round as offset + length could.
bool Inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    return offset <= size && length <= size - offset;
}

bool Fail(std::string& error, const char* message) {
    error = message;
    return false;
}

struct Layout {
    bool mapped = false;
    bool rightToLeft = false;
    bool topDown = false;
    bool alphaBits = false;  // descriptor bits 0-3 not all 0 (16-bit alpha)
    bool transparentIndex0 = false;
    std::uint32_t depth = 0;
    std::uint32_t first = 0;
    std::uint32_t length = 0;
    // Points into the caller's file bytes, not a copy, so a Layout must not outlive them.
    const std::uint8_t* map = nullptr;  // B, G, R entries as stored
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Writes stored pixel k from `p`; false for an index outside the map.
bool WritePixel(const Layout& layout, std::uint64_t k, const std::uint8_t* p, std::uint8_t* pixels) {
    // Needs k < width x height, which the caller's loop ensures. In a 4 x 3 image stored bottom-up
    // and left to right, k = 5 is stored row 1, column 1 and lands in output row 3 - 1 - 1 = 1, at
    // byte (1 x 4 + 1) x 4 = 20.
    const std::uint64_t storedRow = k / layout.width;
    const std::uint64_t storedColumn = k % layout.width;
    const std::uint64_t row = layout.topDown ? storedRow : layout.height - 1 - storedRow;
    const std::uint64_t column = layout.rightToLeft ? layout.width - 1 - storedColumn : storedColumn;
    std::uint8_t* out = pixels + (row * layout.width + column) * 4;
    if (layout.mapped) {
        const std::uint32_t v = p[0];
        // The map may start above index 0: with first 16 and length 4, indices 16-19 pass and 18
        // reads the entry at byte 6.
        if (v < layout.first || v >= layout.first + layout.length) {
            return false;
        }
        const std::uint8_t* entry = layout.map + (v - layout.first) * 3;
        out[0] = entry[2];
        out[1] = entry[1];
        out[2] = entry[0];
        out[3] = layout.transparentIndex0 && v == 0 ? 0 : 255;
    } else if (layout.depth == 16) {
        const std::uint32_t w = U16(p);
        // Repeats the top bits in the low ones so that the 5-bit range fills 0-255: 31 gives 248 |
        // 7 = 255, 16 gives 128 | 4 = 132.
        const auto widen = [](std::uint32_t x) { return static_cast<std::uint8_t>((x << 3) | (x >> 2)); };
        out[0] = widen((w >> 10) & 31);
        out[1] = widen((w >> 5) & 31);
        out[2] = widen(w & 31);
        out[3] = !layout.alphaBits || (w & 0x8000) ? 255 : 0;
    } else {
        out[0] = p[2];
        out[1] = p[1];
        out[2] = p[0];
        // A 32-bit pixel's alpha byte is taken as stored, whatever the descriptor's alpha bits
        // say; those matter to 16-bit pixels only.
        out[3] = layout.depth == 32 ? p[3] : 255;
    }
    return true;
}

}  // namespace

bool DecodeTgaRgba(std::span<const std::uint8_t> file, bool transparentIndex0, int& width, int& height,
                   std::vector<std::uint8_t>& pixels, std::string& error) {
    const std::uint8_t* bytes = file.data();
    const std::uint64_t size = file.size();
    if (size < 18) {
        return Fail(error, "truncated TGA header");
    }
    const std::uint32_t type = bytes[2];
    const std::uint32_t mapType = bytes[1];
    const std::uint32_t depth = bytes[16];
    const std::uint32_t entryBits = bytes[7];
    const std::uint32_t descriptor = bytes[17];
    Layout layout;
    layout.depth = depth;
    if (type == 1 || type == 9) {
        layout.mapped = true;
        if (mapType != 1 || depth != 8 || entryBits != 24) {
            return Fail(error, "unsupported TGA layout");
        }
    } else if (type == 2 || type == 10) {
        if (mapType != 0 || (depth != 16 && depth != 24 && depth != 32)) {
            return Fail(error, "unsupported TGA layout");
        }
    } else {
        return Fail(error, "unsupported TGA layout");
    }
    if ((descriptor & 0xC0) != 0 || (transparentIndex0 && !layout.mapped)) {
        return Fail(error, "unsupported TGA layout");
    }
    layout.width = U16(bytes + 12);
    layout.height = U16(bytes + 14);
    if (layout.width == 0 || layout.height == 0 ||
        static_cast<std::uint64_t>(layout.width) * layout.height > 16777216u) {
        return Fail(error, "invalid TGA dimensions");
    }
    layout.rightToLeft = (descriptor & 0x10) != 0;
    layout.topDown = (descriptor & 0x20) != 0;
    layout.alphaBits = (descriptor & 0x0F) != 0;
    layout.transparentIndex0 = transparentIndex0;
    std::uint64_t p = 18 + static_cast<std::uint64_t>(bytes[0]);
    if (layout.mapped) {
        layout.first = U16(bytes + 3);
        layout.length = U16(bytes + 5);
        // The index is one byte, hence the bound of 256. Both fields are 16-bit, so their sum
        // cannot wrap.
        if (layout.length < 1 || layout.first + layout.length > 256 || !Inside(p, 3ull * layout.length, size)) {
            return Fail(error, "invalid TGA palette");
        }
        layout.map = bytes + p;
        p += 3ull * layout.length;
    }
    const std::uint64_t n = static_cast<std::uint64_t>(layout.width) * layout.height;
    pixels.assign(static_cast<std::size_t>(n * 4), 0);
    const std::uint64_t b = depth / 8;
    const bool runLength = type >= 9;
    std::uint64_t k = 0;
    while (k < n) {
        std::uint64_t count = 1;
        bool repeat = false;
        if (runLength) {
            if (!Inside(p, 1, size)) {
                return Fail(error, "truncated TGA packet");
            }
            const std::uint8_t header = bytes[p];
            // Header 0x83 gives count 4 with one stored pixel to repeat; 0x03 gives count 4 with
            // four stored pixels following. Raw files keep count 1 and read no header.
            count = (header & 127u) + 1;
            repeat = header >= 128;
            p += 1;
        }
        // A packet running past the last pixel is refused, not clipped. This check covers all
        // reads and writes of the loop below, and it also catches raw data that ends early.
        if (count > n - k || !Inside(p, repeat ? b : count * b, size)) {
            return Fail(error, "invalid TGA run");
        }
        for (std::uint64_t j = 0; j < count; ++j, ++k) {
            if (!WritePixel(layout, k, bytes + p + (repeat ? 0 : j * b), pixels.data())) {
                return Fail(error, "TGA index outside palette");
            }
        }
        p += repeat ? b : count * b;
    }
    // Reached once all n pixels are written; bytes left after them are ignored.
    width = static_cast<int>(layout.width);
    height = static_cast<int>(layout.height);
    return true;
}

}  // namespace tdm::convert
