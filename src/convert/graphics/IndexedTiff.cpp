/*
 * Decodes a little-endian palette TIFF into one index byte per pixel. ReadTags gathers the values
 * of the known tags into a map, and DecodeIndexedTiff checks the layout from that map before it
 * appends the strips, copied as they are or expanded by UnpackStrip. Each strip must give exactly
 * the bytes its rows need, which is what keeps the pixel buffer aligned with the image. Font mode
 * also admits 4-bit images, which are widened to bytes at the end. The colour map is not read, so
 * callers get indexes only.
 */
#include "convert/graphics/IndexedTiff.h"

#include <algorithm>
#include <map>

namespace tdm::convert {
namespace {

constexpr std::uint16_t kWidth = 256;
constexpr std::uint16_t kLength = 257;
constexpr std::uint16_t kBitsPerSample = 258;
constexpr std::uint16_t kCompression = 259;
constexpr std::uint16_t kPhotometric = 262;
constexpr std::uint16_t kStripOffsets = 273;
constexpr std::uint16_t kOrientation = 274;
constexpr std::uint16_t kSamplesPerPixel = 277;
constexpr std::uint16_t kRowsPerStrip = 278;
constexpr std::uint16_t kStripByteCounts = 279;
constexpr std::uint16_t kPlanar = 284;

// ReadTags skips tags not listed here without checking them, so a new tag must be added here
// before the decoder can see it.
bool IsKnownTag(std::uint32_t tag) {
    switch (tag) {
        case kWidth:
        case kLength:
        case kBitsPerSample:
        case kCompression:
        case kPhotometric:
        case kStripOffsets:
        case kOrientation:
        case kSamplesPerPixel:
        case kRowsPerStrip:
        case kStripByteCounts:
        case kPlanar:
            return true;
        default:
            return false;
    }
}

std::uint32_t U16(const std::uint8_t* p) { return p[0] | (static_cast<std::uint32_t>(p[1]) << 8); }
std::uint32_t U32(const std::uint8_t* p) { return U16(p) | (U16(p + 2) << 16); }

// Compares by subtraction instead of adding offset and length, so no pair of values can wrap.
bool Inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    return offset <= size && length <= size - offset;
}

using TagStore = std::map<std::uint32_t, std::vector<std::uint32_t>>;

bool Fail(std::string& error, const char* message) {
    error = message;
    return false;
}

// A tag that must hold one value: the value when it does, 0 when it holds
// more, `absent` when it is missing.
std::uint32_t Single(const TagStore& tags, std::uint32_t tag, std::uint32_t absent) {
    const auto found = tags.find(tag);
    if (found == tags.end()) {
        return absent;
    }
    // Returning 0 for several values works as a rejection, because the decoder accepts 0 for none
    // of the tags it reads this way. Bits per sample of 8, 8, 8 thus fails the layout check.
    return found->second.size() == 1 ? found->second[0] : 0;
}

// Present with exactly the one value `wanted`, or absent.
bool AbsentOrOnly(const TagStore& tags, std::uint32_t tag, std::uint32_t wanted) {
    const auto found = tags.find(tag);
    return found == tags.end() || (found->second.size() == 1 && found->second[0] == wanted);
}

bool ReadTags(std::span<const std::uint8_t> file, TagStore& tags, std::string& error) {
    const std::uint8_t* bytes = file.data();
    const std::uint64_t size = file.size();
    // 0x4949 is the little-endian byte order mark "II"; big-endian files are refused. The 8 bytes
    // also cover the directory offset read next.
    if (size < 8 || U16(bytes) != 0x4949 || U16(bytes + 2) != 42) {
        return Fail(error, "unsupported TIFF header");
    }
    const std::uint64_t ifd = U32(bytes + 4);
    if (!Inside(ifd, 2, size)) {
        return Fail(error, "truncated TIFF IFD");
    }
    const std::uint32_t count = U16(bytes + ifd);
    // Each entry takes 12 bytes, and the 4 after them hold the offset of the next directory, which
    // is required but not followed: only the first image is decoded.
    if (!Inside(ifd + 2, 12ull * count + 4, size)) {
        return Fail(error, "truncated TIFF tags");
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t e = ifd + 2 + 12ull * i;
        const std::uint32_t tag = U16(bytes + e);
        // Tags 322 to 325 describe tiles. They are tested before the known-tag filter, which would
        // otherwise skip them silently.
        if (tag >= 322 && tag <= 325) {
            return Fail(error, "tiled indexed TIFF is unsupported");
        }
        if (!IsKnownTag(tag)) {
            continue;
        }
        const std::uint32_t type = U16(bytes + e + 2);
        const std::uint32_t values = U32(bytes + e + 4);
        // Type 3 is a 16-bit value and type 4 a 32-bit one. The limit of 65536 bounds the list's
        // memory, and a known tag that appears twice is an error, not an overwrite.
        if ((type != 3 && type != 4) || values < 1 || values > 65536 || tags.count(tag) != 0) {
            return Fail(error, "invalid TIFF tag");
        }
        const std::uint64_t width = type == 3 ? 2 : 4;
        const std::uint64_t valueSize = values * width;
        // Values that fit in 4 bytes are stored in the entry itself; otherwise the entry holds
        // their offset. Two 16-bit values are read in place, three take 6 bytes and are read
        // elsewhere.
        const std::uint64_t at = valueSize <= 4 ? e + 8 : U32(bytes + e + 8);
        if (!Inside(at, valueSize, size)) {
            return Fail(error, "truncated TIFF tag values");
        }
        std::vector<std::uint32_t>& list = tags[tag];
        list.reserve(values);
        for (std::uint64_t k = 0; k < values; ++k) {
            list.push_back(type == 3 ? U16(bytes + at + 2 * k) : U32(bytes + at + 4 * k));
        }
    }
    return true;
}

// One PackBits strip appended to `pixels`: exactly `expected` bytes.
bool UnpackStrip(std::span<const std::uint8_t> file, std::uint64_t offset, std::uint64_t size,
                 std::uint64_t expected, std::vector<std::uint8_t>& pixels, std::string& error) {
    const std::uint8_t* bytes = file.data();
    // The caller must have checked that the strip lies inside the file.
    const std::uint64_t end = offset + size;
    std::uint64_t produced = 0;
    std::uint64_t p = offset;
    while (p < end) {
        const std::uint8_t c = bytes[p++];
        // 128 is PackBits' no-operation: it has no data byte and produces nothing.
        if (c == 128) {
            continue;
        }
        // Up to 127, the next c + 1 bytes are copied; above 128, the next byte is repeated 257 - c
        // times. So 2 copies three bytes, and 254 repeats one byte three times.
        const std::uint64_t out = c <= 127 ? c + 1u : 257u - c;
        const std::uint64_t source = c <= 127 ? out : 1;
        // Tested before anything is appended, so `produced` never passes `expected` and the
        // subtraction cannot wrap. The last condition stops a run from reading beyond its own
        // strip.
        if (out > expected - produced || !Inside(p, source, file.size()) || p + source > end) {
            return Fail(error, "invalid TIFF PackBits run");
        }
        if (c <= 127) {
            pixels.insert(pixels.end(), bytes + p, bytes + p + source);
        } else {
            pixels.insert(pixels.end(), static_cast<std::size_t>(out), bytes[p]);
        }
        p += source;
        produced += out;
    }
    if (produced != expected) {
        return Fail(error, "short TIFF PackBits strip");
    }
    return true;
}

}  // namespace

bool DecodeIndexedTiff(std::span<const std::uint8_t> bytes, std::uint32_t& width, std::uint32_t& height,
                       std::vector<std::uint8_t>& pixels, std::string& error, bool fontMode) {
    TagStore tags;
    if (!ReadTags(bytes, tags, error)) {
        return false;
    }
    const std::uint32_t w = Single(tags, kWidth, 0);
    const std::uint32_t h = Single(tags, kLength, 0);
    const std::uint32_t bits = Single(tags, kBitsPerSample, 0);
    // Without this tag the whole image is one strip, hence the height as the default.
    const std::uint32_t rowsPerStrip = Single(tags, kRowsPerStrip, h);
    // A missing width, height or bit depth arrives as 0 and fails here. The 4096 limits cap the
    // output at 16,777,216 pixels. Photometric 3 means palette colour.
    if (w == 0 || w > 4096 || h == 0 || h > 4096 || rowsPerStrip == 0 ||
        !(bits == 8 || (fontMode && bits == 4)) || !AbsentOrOnly(tags, kSamplesPerPixel, 1) ||
        !AbsentOrOnly(tags, kOrientation, 1) || Single(tags, kPlanar, 1) != 1 || Single(tags, kPhotometric, 3) != 3) {
        return Fail(error, "unsupported indexed TIFF layout");
    }
    const std::uint32_t compression = Single(tags, kCompression, 1);
    // 1 is uncompressed, 32773 is PackBits.
    if (compression != 1 && compression != 32773) {
        return Fail(error, "unsupported indexed TIFF layout");
    }
    const auto offsets = tags.find(kStripOffsets);
    const auto counts = tags.find(kStripByteCounts);
    if (offsets == tags.end() || counts == tags.end()) {
        return Fail(error, "invalid TIFF strips");
    }
    // Rounds up, in 64 bits because rowsPerStrip may be close to the 32-bit limit. A height of 100
    // with 32 rows per strip gives 131 / 32 = 4 strips, the last holding 4 rows.
    const std::uint64_t strips = (static_cast<std::uint64_t>(h) + rowsPerStrip - 1) / rowsPerStrip;
    if (offsets->second.size() != strips || counts->second.size() != strips) {
        return Fail(error, "invalid TIFF strips");
    }
    // Two pixels share a byte, and the widening below runs over all rows as one stream, so no row
    // may end in half a byte.
    if (fontMode && bits == 4 && w % 2 != 0) {
        return Fail(error, "odd font TIFF width");
    }
    // The outputs change from here on; a strip that fails later leaves the size set and `pixels`
    // partly filled.
    width = w;
    height = h;
    pixels.clear();
    pixels.reserve(static_cast<std::size_t>(w) * h);
    const std::uint64_t rowBytes = bits == 8 ? w : w / 2;
    for (std::uint64_t i = 0; i < strips; ++i) {
        const std::uint64_t offset = offsets->second[i];
        const std::uint64_t size = counts->second[i];
        if (!Inside(offset, size, bytes.size())) {
            return Fail(error, "truncated TIFF strip");
        }
        const std::uint64_t rows = std::min<std::uint64_t>(rowsPerStrip, h - i * rowsPerStrip);
        const std::uint64_t expected = rows * rowBytes;
        if (compression == 1) {
            // Stored strips must match exactly; padding at the end of a strip is refused.
            if (size != expected) {
                return Fail(error, "invalid TIFF strip size");
            }
            pixels.insert(pixels.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                          bytes.begin() + static_cast<std::ptrdiff_t>(offset + size));
        } else if (!UnpackStrip(bytes, offset, size, expected, pixels, error)) {
            return false;
        }
    }
    // `pixels` now holds w / 2 * h bytes, and each gives two pixels, which fills `wide` exactly.
    // The high half is the left pixel: 0x3A becomes 3 and 10.
    if (bits == 4) {
        std::vector<std::uint8_t> wide(static_cast<std::size_t>(w) * h);
        for (std::size_t k = 0; k < pixels.size(); ++k) {
            wide[2 * k] = pixels[k] >> 4;
            wide[2 * k + 1] = pixels[k] & 0x0F;
        }
        pixels.swap(wide);
    }
    return true;
}

bool DecodeFontTiff(std::span<const std::uint8_t> bytes, std::uint32_t& width, std::uint32_t& height,
                    std::vector<std::uint8_t>& pixels, std::string& error) {
    // Font mode only adds 4-bit input; 8-bit files decode as they do without it.
    return DecodeIndexedTiff(bytes, width, height, pixels, error, true);
}

}  // namespace tdm::convert
