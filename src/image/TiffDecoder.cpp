// The game's TIFF decoder (DecodeTiff of DecodedImage.h).
//
// It reads what the original game's decoder reads, the same way: the value
// field of each entry whatever its type, arrays always as 32-bit values,
// strips or tiles, and only compression 1 and PackBits (any other value leaves
// the pixels zero). Every offset and size is checked in 64 bits.
#include <cstring>
#include <new>

#include "image/DecodedImage.h"

namespace tdm::render {
namespace {

// Built byte by byte, so a value is read low byte first at any address, aligned or not. The caller
// must have checked that both bytes lie in the file.
std::uint32_t U16(const std::uint8_t* p) { return p[0] | (static_cast<std::uint32_t>(p[1]) << 8); }
std::uint32_t U32(const std::uint8_t* p) { return U16(p) | (U16(p + 2) << 16); }

// Whether `length` bytes at `offset` lie inside a file of `size` bytes.
bool Inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    // The subtraction runs only once offset <= size holds, so it cannot wrap, while offset +
    // length could for huge values. A length of 0 at offset == size passes.
    return offset <= size && length <= size - offset;
}

// The raw value fields of one directory, with the arrays DecodeTiff loads from them afterwards. An
// entry that is not in the file leaves its field 0, and for the offset fields 0 is taken as
// absent.
struct TiffTags {
    std::uint32_t width = 0;            // 256
    std::uint32_t length = 0;           // 257
    std::uint16_t bitsPerSample = 0;    // 258
    std::uint32_t compression = 0;      // 259
    std::uint32_t stripCount = 0;       // count field of 273
    std::uint32_t stripOffsets = 0;     // 273
    std::uint16_t samplesPerPixel = 0;  // 277
    // Tells a stored 0, which DecodeTiff refuses, from a missing entry, which it lets through with
    // 0 samples.
    bool samplesPerPixelStored = false;
    std::uint32_t rowsPerStrip = 0;     // 278
    std::uint32_t stripByteCounts = 0;  // 279
    std::uint32_t colorMap = 0;         // 320
    std::uint32_t tileWidth = 0;        // 322
    std::uint32_t tileLength = 0;       // 323
    std::uint32_t tileOffsets = 0;      // 324
    std::uint32_t tileByteCounts = 0;   // 325
    std::vector<std::uint32_t> stripOffsetArray;
    std::vector<std::uint32_t> stripByteCountArray;
    std::vector<std::uint32_t> tileOffsetArray;
    std::vector<std::uint32_t> tileByteCountArray;
};

// Reads the one directory at `offset`: a 16-bit entry count, then 12 bytes per entry with the tag
// at 0, the count at 4 and the value at 8. Unknown tags are skipped, and a repeated tag overwrites
// the earlier value. No link to a further directory is followed.
bool ReadTiffDirectory(const std::uint8_t* bytes, std::size_t size, std::uint64_t offset, TiffTags& tags) {
    if (!Inside(offset, 2, size)) {
        return false;
    }
    const std::uint32_t count = U16(bytes + offset);
    // Checks the whole table at once, so the loop can read its entries without further tests.
    if (!Inside(offset + 2, 12ull * count, size)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = bytes + offset + 2 + 12ull * i;
        const std::uint32_t value = U32(entry + 8);
        switch (U16(entry)) {
            case 256: tags.width = value; break;
            case 257: tags.length = value; break;
            case 258: tags.bitsPerSample = static_cast<std::uint16_t>(value); break;
            case 259: tags.compression = value; break;
            case 273:
                tags.stripOffsets = value;
                tags.stripCount = U32(entry + 4);
                break;
            case 277:
                tags.samplesPerPixel = static_cast<std::uint16_t>(value);
                tags.samplesPerPixelStored = true;
                break;
            case 278: tags.rowsPerStrip = value; break;
            case 279: tags.stripByteCounts = value; break;
            case 320: tags.colorMap = value; break;
            case 322: tags.tileWidth = value; break;
            case 323: tags.tileLength = value; break;
            case 324: tags.tileOffsets = value; break;
            case 325: tags.tileByteCounts = value; break;
            default: break;
        }
    }
    return true;
}

// No element for a count of 0, the value itself for 1, else `count` 32-bit
// values at file offset `value`.
bool ReadTiffArray(const std::uint8_t* bytes, std::size_t size, std::uint32_t value, std::uint64_t count,
                   std::vector<std::uint32_t>& out) {
    out.clear();
    if (count == 0) {
        return true;
    }
    if (count == 1) {
        out.push_back(value);
        return true;
    }
    // The division comes first because a tile count is a product of two 32-bit numbers, and 4 *
    // count could wrap for it. It also keeps the resize below within the file's size: a 100-byte
    // file allows at most 25 values.
    if (count > size / 4 || !Inside(value, 4 * count, size)) {
        return false;
    }
    out.resize(static_cast<std::size_t>(count));
    for (std::uint64_t k = 0; k < count; ++k) {
        out[k] = U32(bytes + value + 4 * k);
    }
    return true;
}

// Uncompressed strips are laid end to end in the pixel buffer. Their stored byte counts alone
// decide where the next one starts; rowsPerStrip plays no part. If the strips hold less than the
// image, the rest of the buffer stays as Init left it.
bool ReadTiffStrips(const std::uint8_t* bytes, std::size_t size, const TiffTags& tags, DecodedImage& image) {
    std::uint64_t position = 0;
    for (std::uint64_t i = 0; i < tags.stripCount; ++i) {
        // Both arrays are empty when the value of tag 273 is 0, because DecodeTiff then loads the
        // tile arrays, yet stripCount may still be nonzero.
        if (i >= tags.stripOffsetArray.size() || i >= tags.stripByteCountArray.size()) {
            return false;
        }
        const std::uint64_t offset = tags.stripOffsetArray[i];
        const std::uint64_t count = tags.stripByteCountArray[i];
        // Each strip must fit both the file and the room left after the strips before it.
        if (!Inside(offset, count, size) || !Inside(position, count, image.pixels.size())) {
            return false;
        }
        if (count == 0) {
            continue;  // an empty image has no pixel buffer to copy into
        }
        std::memcpy(image.pixels.data() + position, bytes + offset, static_cast<std::size_t>(count));
        position += count;
    }
    return true;
}

// Unpacks each strip row by row. Input is bounded by the strip's own byte count, output by the
// whole pixel buffer.
bool ReadTiffPackBits(const std::uint8_t* bytes, std::size_t size, const TiffTags& tags, DecodedImage& image) {
    // Refused before the remainders below, which would divide by zero.
    if (tags.rowsPerStrip == 0) {
        return false;
    }
    const std::uint64_t rowBytes = static_cast<std::uint64_t>(image.bits / 8) * tags.width;
    const std::uint64_t bufferSize = image.pixels.size();
    std::uint8_t* const pixels = image.pixels.data();
    for (std::uint64_t i = 0; i < tags.stripCount; ++i) {
        if (i >= tags.stripOffsetArray.size() || i >= tags.stripByteCountArray.size()) {
            return false;
        }
        const std::uint64_t offset = tags.stripOffsetArray[i];
        const std::uint64_t count = tags.stripByteCountArray[i];
        if (!Inside(offset, count, size)) {
            return false;
        }
        std::uint64_t rows = tags.rowsPerStrip;
        // The last strip holds only the rows left over: 100 rows at 32 per strip make three full
        // strips and one of 100 % 32 = 4. With no remainder it is a full strip.
        if (i + 1 == tags.stripCount && tags.length % tags.rowsPerStrip != 0) {
            rows = tags.length % tags.rowsPerStrip;
        }
        if (rowBytes == 0) {
            continue;  // rows of no bytes are done at once
        }
        std::uint64_t at = offset;
        const std::uint64_t end = offset + count;
        for (std::uint64_t r = 0; r < rows; ++r) {
            // Computed anew for each row rather than carried on from the last packet. If a packet
            // runs past its row's end, the next row still starts at its own place and writes over
            // the surplus.
            const std::uint64_t rowStart = (i * tags.rowsPerStrip + r) * rowBytes;
            std::uint64_t written = 0;
            while (written < rowBytes) {
                if (at >= end) {
                    return false;  // the strip ran out before the row was done
                }
                const auto control = static_cast<std::int8_t>(bytes[at++]);
                // -128 (byte 0x80) is PackBits' no-operation. It uses up its one byte, so a run of
                // them still ends at `end`.
                if (control == -128) {
                    continue;
                }
                if (control >= 0) {
                    // A literal packet: control 2 means the next 3 bytes are copied as they are.
                    // The range is 1 to 128 bytes.
                    const std::uint64_t n = static_cast<std::uint64_t>(control) + 1;
                    if (n > end - at || !Inside(rowStart + written, n, bufferSize)) {
                        return false;
                    }
                    std::memcpy(pixels + rowStart + written, bytes + at, static_cast<std::size_t>(n));
                    at += n;
                    written += n;
                } else {
                    // A repeat packet: control -2 (byte 0xFE) gives 1 + 2 = 3 copies of the next
                    // byte. The range is 2 to 128 copies.
                    const std::uint64_t n = static_cast<std::uint64_t>(1 - control);
                    if (at >= end || !Inside(rowStart + written, n, bufferSize)) {
                        return false;
                    }
                    std::memset(pixels + rowStart + written, bytes[at], static_cast<std::size_t>(n));
                    at += 1;
                    written += n;
                }
            }
        }
    }
    return true;
}

// Copies uncompressed tiles, left to right and then down, each row of a tile to its place in the
// image. The tile width and length must not be 0; DecodeTiff has refused those before it gets
// here.
bool ReadTiffTiles(const std::uint8_t* bytes, std::size_t size, const TiffTags& tags, DecodedImage& image) {
    const std::uint64_t bytesPerPixel =
        static_cast<std::uint64_t>(tags.bitsPerSample / 8) * tags.samplesPerPixel;
    // Both divisions round down exactly as DecodeTiff's tile count does, and the two must stay in
    // step for `index` to match the loaded array. A width of 100 with 32-pixel tiles gives 3
    // across.
    const std::uint64_t across = tags.width / tags.tileWidth;
    const std::uint64_t down = tags.length / tags.tileLength;
    const std::uint64_t tileRowBytes = static_cast<std::uint64_t>(tags.tileWidth) * bytesPerPixel;
    std::uint64_t index = 0;
    for (std::uint64_t tileRow = 0; tileRow < down; ++tileRow) {
        for (std::uint64_t tileColumn = 0; tileColumn < across; ++tileColumn, ++index) {
            if (index >= tags.tileOffsetArray.size()) {
                return false;
            }
            std::uint64_t source = tags.tileOffsetArray[index];
            // Happens when bitsPerSample is below 8 (4 / 8 is 0) or there are no samples.
            if (tileRowBytes == 0) {
                // Rows of no bytes copy nothing: only the offset is checked,
                // once rather than once per row.
                if (tags.tileLength > 0 && source > size) {
                    return false;
                }
                continue;
            }
            for (std::uint64_t k = 0; k < tags.tileLength; ++k) {
                // The byte offset in the image of row k of this tile. With width 64, tiles of 32 x
                // 16 and 3 bytes per pixel, row 2 of the tile at row 1, column 1 starts at ((16 +
                // 2) * 64 + 32) * 3 = 3552.
                const std::uint64_t target =
                    ((tileRow * tags.tileLength + k) * tags.width + tileColumn * tags.tileWidth) * bytesPerPixel;
                if (!Inside(source, tileRowBytes, size) || !Inside(target, tileRowBytes, image.pixels.size())) {
                    return false;
                }
                std::memcpy(image.pixels.data() + target, bytes + source, static_cast<std::size_t>(tileRowBytes));
                // A tile's rows follow one another in the file without gaps, whereas in the image
                // they lie a full image row apart.
                source += tileRowBytes;
            }
        }
    }
    return true;
}

// 3 x entries 16-bit values (all reds, then greens, then blues), each / 257
// into the palette's first entries. 8-bit images store 256 entries; a 4-bit
// image stores 16, which land in entries 0-15.
bool ReadTiffColorMap(const std::uint8_t* bytes, std::size_t size, std::uint32_t offset, std::uint32_t entries,
                      DecodedImage& image) {
    if (!Inside(offset, 6ull * entries, size)) {
        return false;
    }
    const std::uint8_t* map = bytes + offset;
    for (std::uint32_t j = 0; j < entries; ++j) {
        for (std::uint32_t c = 0; c < 3; ++c) {
            // The file keeps the colours in three planes and the palette interleaves them. With
            // 256 entries, green (c = 1) of entry 5 is word 261, at byte 522, and goes to
            // palette[16]. Dividing by 257 maps 0-65535 onto 0-255, with 65535 giving 255.
            image.palette[3 * j + c] = static_cast<std::uint8_t>(U16(map + 2 * (c * entries + j)) / 257);
        }
    }
    return true;
}

// Turns 4 bytes per pixel into 3 by keeping the first three samples of each. The image is replaced
// as a whole, and its palette is not carried over.
void DropAlphaSample(DecodedImage& image) {
    DecodedImage rgb;
    rgb.width = image.width;
    rgb.height = image.height;
    rgb.bits = 24;
    const std::size_t count = image.pixels.size() / 4;
    rgb.pixels.resize(count * 3);
    for (std::size_t k = 0; k < count; ++k) {
        std::memcpy(&rgb.pixels[3 * k], &image.pixels[4 * k], 3);
    }
    image = std::move(rgb);
}

// Gives each 4-bit index a byte of its own, the high half first: 0xA3 becomes 10, then 3. It needs
// the palette already filled, since that is copied into the new image.
bool ExpandNibbles(DecodedImage& image) {
    const std::uint64_t count = static_cast<std::uint64_t>(image.width) * static_cast<std::uint64_t>(image.height);
    // The count rounds up because an odd last pixel still takes a byte: 5 pixels need 3.
    if (image.palette.empty() || image.pixels.size() < (count + 1) / 2) {
        return false;
    }
    DecodedImage expanded;
    expanded.width = image.width;
    expanded.height = image.height;
    expanded.bits = 8;
    expanded.palette = image.palette;
    expanded.pixels.resize(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t byte = image.pixels[i / 2];
        expanded.pixels[i] = (i % 2 == 0) ? byte >> 4 : byte & 0x0F;
    }
    image = std::move(expanded);
    return true;
}

}  // namespace

// Header, directory, offset arrays, size checks, pixels, palette, then the two conversions. Each
// step relies on the checks before it, and any failure returns false.
bool DecodeTiff(const std::uint8_t* bytes, std::size_t size, DecodedImage& out) {
    // Only the little-endian form ("II", then 42) is accepted, which is why U16 and U32 need no
    // byte-order switch. The size test comes first because the eight header bytes are read here
    // and just below.
    if (size < 8 || bytes[0] != 'I' || bytes[1] != 'I' || U16(bytes + 2) != 42) {
        return false;
    }
    TiffTags tags;
    if (!ReadTiffDirectory(bytes, size, U32(bytes + 4), tags)) {
        return false;
    }
    // A nonzero strip offset selects strips; otherwise the file must describe tiles.
    if (tags.stripOffsets != 0) {
        if (!ReadTiffArray(bytes, size, tags.stripByteCounts, tags.stripCount, tags.stripByteCountArray) ||
            !ReadTiffArray(bytes, size, tags.stripOffsets, tags.stripCount, tags.stripOffsetArray)) {
            return false;
        }
    } else {
        // Must precede the divisions below and those in ReadTiffTiles.
        if (tags.tileWidth == 0 || tags.tileLength == 0) {
            return false;
        }
        const std::uint64_t tiles =
            static_cast<std::uint64_t>(tags.length / tags.tileLength) * (tags.width / tags.tileWidth);
        if (!ReadTiffArray(bytes, size, tags.tileByteCounts, tiles, tags.tileByteCountArray) ||
            !ReadTiffArray(bytes, size, tags.tileOffsets, tiles, tags.tileOffsetArray)) {
            return false;
        }
    }
    // Init takes signed 32-bit sizes, so larger values are refused before the casts below.
    if (tags.width > 0x7FFFFFFFu || tags.length > 0x7FFFFFFFu) {
        return false;
    }
    // One to four samples give the 8, 16, 24 and 32 bits an image can hold;
    // a stored count outside them is a damaged file. Without the tag the
    // game's decode has bits 0 and no pixels, which is kept.
    if (tags.samplesPerPixelStored && (tags.samplesPerPixel < 1 || tags.samplesPerPixel > 4)) {
        return false;
    }
    if (!FileCanHoldPixels(tags.width, tags.length, 8 * tags.samplesPerPixel, size)) {
        return false;
    }
    DecodedImage image;
    // The depth comes from the sample count, not bitsPerSample. A one-sample 4-bit image is thus
    // set up with 8 bits and holds packed pixels until ExpandNibbles.
    if (!image.Init(static_cast<std::int32_t>(tags.width), static_cast<std::int32_t>(tags.length),
                    8 * tags.samplesPerPixel, tags.colorMap != 0)) {
        return false;
    }
    // Strips and tiles exclude each other: a file with both offsets nonzero is refused. The
    // compression value is consulted only on this side; tiles are copied as stored.
    if (tags.tileOffsets == 0) {
        if (tags.compression == 1) {
            if (!ReadTiffStrips(bytes, size, tags, image)) {
                return false;
            }
        } else if (tags.compression == 32773) {
            if (!ReadTiffPackBits(bytes, size, tags, image)) {
                return false;
            }
        }  // any other compression: the game's all-zero image
    } else if (tags.stripOffsets != 0 || !ReadTiffTiles(bytes, size, tags, image)) {
        return false;
    }
    // Has to come before ExpandNibbles, which refuses an image without a palette.
    if (tags.colorMap != 0 &&
        !ReadTiffColorMap(bytes, size, tags.colorMap, tags.bitsPerSample == 4 ? 16 : 256, image)) {
        return false;
    }
    if (tags.samplesPerPixel == 4) {
        DropAlphaSample(image);
    }
    if (tags.bitsPerSample == 4 && !ExpandNibbles(image)) {
        return false;
    }
    // The only write to `out`, so a failed decode leaves the caller's image untouched.
    out = std::move(image);
    return true;
}

// Running out of memory becomes an ordinary false. `out` is unchanged then too, as DecodeTiff
// assigns it last.
bool DecodeTiffNoThrow(const std::uint8_t* bytes, std::size_t size, DecodedImage& out) {
    try {
        return DecodeTiff(bytes, size, out);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace tdm::render
