/*
 * Turns four kinds of binary map data into flat arrays: a 64 KiB RefPack block, a grid of flag
 * words, a colour-mapped TGA and a set of run-length water frames. Each decoder stands alone and
 * checks the sizes it relies on before it indexes the input, leaving with false at the first
 * mismatch. The block and water decoders compare every copy or run with the space still left, and
 * succeed only when the output is filled exactly. The two byte readers do no bounds checks and
 * rely on those of their callers.
 */
#include "convert/maps/MapDecoders.h"

#include <cstddef>
#include <utility>

#include "image/DecodedImage.h"

namespace tdm::convert::maps {
namespace {

bool Fail(std::string& error, const char* message) {
    error = message;
    return false;
}

// The caller must have checked that at + 2 is inside the input. The bytes 01 00 00 read as 65536.
std::uint32_t Read24BigEndian(std::span<const std::uint8_t> bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 16) | (std::uint32_t{bytes[at + 1]} << 8) | bytes[at + 2];
}

// Each byte is widened to 32 bits unsigned before its shift; a plain byte would become a signed
// int, and flag words such as 0x80000001 use the top bit.
std::uint32_t Read32LittleEndian(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} | (std::uint32_t{bytes[at + 1]} << 8) | (std::uint32_t{bytes[at + 2]} << 16) |
           (std::uint32_t{bytes[at + 3]} << 24);
}

}  // namespace

bool DecodeRefPackBlock(std::span<const std::uint8_t> bytes, std::vector<std::uint16_t>& words,
                        std::string& error) {
    if (bytes.size() < 5 || bytes[1] != 0xFB || (bytes[0] != 0x10 && bytes[0] != 0x11)) {
        return Fail(error, "invalid map RefPack header");
    }
    // The size is always the last three bytes of the header: bytes 2 to 4 in the short form, bytes
    // 5 to 7 in the long one, whose three bytes before that are skipped.
    const std::size_t header = bytes[0] == 0x11 ? 8 : 5;
    if (bytes.size() < header) return Fail(error, "truncated map RefPack header");
    if (Read24BigEndian(bytes, header - 3) != MapBlockBytes) {
        return Fail(error, "map RefPack block must decode to 65536 bytes");
    }

    std::vector<std::uint8_t> out;
    out.reserve(MapBlockBytes);
    std::size_t at = header;
    // From here on `at` is inside the input whenever a round of the loop starts; the same test
    // after each command keeps that true, so the command byte can be read unchecked.
    if (at == bytes.size()) return Fail(error, "missing RefPack end");
    // Every count below is checked against what remains of the input and the
    // room left in the output before a byte is appended.
    for (;;) {
        const std::uint8_t b0 = bytes[at];
        const std::size_t remaining = bytes.size() - at;
        const std::size_t room = MapBlockBytes - out.size();
        if (b0 < 0xE0) {
            std::size_t length;
            std::size_t literals;
            std::size_t count;
            std::size_t distance;
            // Two-byte command: 0 to 3 literals, then a copy of 3 to 10 bytes from at most 1024
            // back. For 25 03 that is 1 literal, a count of 1 + 3 = 4 and a distance of 256 + 3 +
            // 1 = 260.
            if (b0 < 0x80) {
                length = 2;
                if (remaining < length) return Fail(error, "truncated RefPack command");
                literals = b0 & 3u;
                count = ((b0 >> 2) & 7u) + 3;
                distance = ((b0 & 0x60u) << 3) + bytes[at + 1] + 1;
            } else if (b0 < 0xC0) {
                // Three-byte command: the literal count moves to the top two bits of the second
                // byte, the copy is 4 to 67 bytes long and the distance reaches 16384.
                length = 3;
                if (remaining < length) return Fail(error, "truncated RefPack command");
                literals = bytes[at + 1] >> 6;
                count = (b0 & 0x3Fu) + 4;
                distance = ((bytes[at + 1] & 0x3Fu) << 8) + bytes[at + 2] + 1;
            } else {
                // Four-byte command: copies of 5 to 1028 bytes. Bit 4 of the first byte adds 65536
                // to the distance, which can therefore exceed the whole output and is caught by
                // the check below.
                length = 4;
                if (remaining < length) return Fail(error, "truncated RefPack command");
                literals = b0 & 3u;
                count = ((b0 & 0x0Cu) << 6) + bytes[at + 3] + 5;
                distance = ((b0 & 0x10u) << 12) + (std::size_t{bytes[at + 1]} << 8) + bytes[at + 2] + 1;
            }
            // `remaining` is at least `length` by now, so the subtraction cannot wrap.
            if (literals > remaining - length || literals > room) {
                return Fail(error, "invalid RefPack backreference");
            }
            out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + length),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + length + literals));
            // Tested after the literals are appended, because the copy may start inside them.
            // `room` was measured before that, hence the subtraction.
            if (distance > out.size() || count > room - literals) {
                return Fail(error, "invalid RefPack backreference");
            }
            // One byte at a time: the copy may read the bytes it writes.
            for (std::size_t i = 0; i < count; ++i) out.push_back(out[out.size() - distance]);
            at += length + literals;
        } else if (b0 < 0xFC) {
            // Literals only, in multiples of four: 0xE0 gives 4 and 0xFB gives 112.
            const std::size_t literals = ((b0 & 0x1Fu) << 2) + 4;
            if (literals > remaining - 1 || literals > room) return Fail(error, "invalid RefPack literals");
            out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + 1),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + 1 + literals));
            at += 1 + literals;
        } else {
            // The end command carries the last 0 to 3 literals and is the only way out of the loop
            // that succeeds.
            const std::size_t literals = b0 & 3u;
            if (literals > remaining - 1 || literals > room) return Fail(error, "invalid RefPack end");
            out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + 1),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + 1 + literals));
            // Output and input must finish together: a short block fails, and so do bytes left
            // over after the end command.
            if (out.size() != MapBlockBytes || at + 1 + literals != bytes.size()) {
                return Fail(error, "invalid RefPack end");
            }
            break;
        }
        if (at == bytes.size()) return Fail(error, "missing RefPack end");
    }

    words.resize(MapBlockWords);
    for (std::size_t i = 0; i < MapBlockWords; ++i) {
        words[i] = static_cast<std::uint16_t>(out[2 * i] | (out[2 * i + 1] << 8));
    }
    return true;
}

bool DecodeMapGrid(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& terrain, std::string& error) {
    constexpr std::size_t side = MapGridSide;
    if (bytes.size() != side * side * 4) return Fail(error, "map grid must contain exactly 128 x 128 words");
    terrain.resize(side * side);
    for (std::size_t x = 0; x < side; ++x) {
        for (std::size_t y = 0; y < side; ++y) {
            // The source index runs down a column while the target runs along a row, so this
            // transposes: for x = 1, y = 2, word 130 goes to cell 257.
            const std::uint32_t word = Read32LittleEndian(bytes, (x * side + y) * 4);
            std::size_t index = 0;
            while (index < TerrainFlagCodes.size() && TerrainFlagCodes[index] != word) ++index;
            if (index == TerrainFlagCodes.size()) {
                error = "unrecognized terrain flag " + std::to_string(word) + " at " + std::to_string(x) + "," +
                        std::to_string(y);
                return false;
            }
            terrain[y * side + x] = static_cast<std::uint8_t>(index);
        }
    }
    return true;
}

bool DecodeHeightTga(std::span<const std::uint8_t> bytes, int& width, int& height, std::vector<std::uint8_t>& heights,
                     std::string& error) {
    // The length test comes first because the later ones read up to byte 17. Zero in bits 4 and 5
    // of that byte means the file's rows start at the bottom left.
    if (bytes.size() < 18 || bytes[1] != 1 || (bytes[2] != 1 && bytes[2] != 9) || bytes[3] != 0 || bytes[4] != 0 ||
        bytes[7] != 24 || bytes[16] != 8 || (bytes[17] & 0x30) != 0) {
        return Fail(error, "unsupported height TGA layout");
    }
    render::DecodedImage image;
    // Requiring 8 bits in the result keeps one byte per pixel. The caller's outputs are assigned
    // only after this passes, so a failure leaves them as they were.
    if (!render::DecodeTga(bytes.data(), bytes.size(), image) || image.bits != 8 || image.width < 2 ||
        image.width > 4096 || image.height < 2 || image.height > 4096) {
        return Fail(error, "invalid height TGA");
    }
    width = image.width;
    height = image.height;
    heights = std::move(image.pixels);
    return true;
}

bool DecodeWaterAnimation(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& sheet,
                          std::string& error) {
    // One size word, 15 offsets from byte 4 and 15 lengths from byte 64: 4 + 60 + 60 = 124.
    // Offsets count from the end of this header.
    constexpr std::size_t headerBytes = 124;
    constexpr std::size_t framePixels = 65536;
    constexpr std::size_t frameSide = 128;
    if (bytes.size() < headerBytes || Read32LittleEndian(bytes, 0) != bytes.size() - headerBytes) {
        return Fail(error, "invalid water animation size");
    }
    const std::size_t payloadSize = bytes.size() - headerBytes;
    const std::span<const std::uint8_t> payload = bytes.subspan(headerBytes);
    sheet.assign(std::size_t{WaterSheetWidth} * WaterSheetHeight, 0);
    for (std::size_t f = 0; f < WaterFrames; ++f) {
        const std::size_t offset = Read32LittleEndian(bytes, 4 + 4 * f);
        const std::size_t length = Read32LittleEndian(bytes, 64 + 4 * f);
        // The offset is tested first so that the subtraction cannot wrap; adding offset and length
        // instead could overflow where size_t has 32 bits.
        if (offset > payloadSize || length > payloadSize - offset) return Fail(error, "invalid water frame range");
        if (length == 0) return Fail(error, "water frame does not fill four masks");
        std::size_t k = 0;
        for (const std::uint8_t raw : payload.subspan(offset, length)) {
            // The sign picks the value and the magnitude the run length: 5 sets five pixels, -5
            // clears five, 0 does nothing. Negating as int lets -128 give 128.
            const int run = static_cast<std::int8_t>(raw);
            const std::size_t pixels = static_cast<std::size_t>(run < 0 ? -run : run);
            if (pixels > framePixels - k) return Fail(error, "water frame overflows masks");
            const std::uint8_t value = run > 0 ? 255 : 0;
            for (std::size_t i = 0; i < pixels; ++i, ++k) {
                // `k` counts through a strip 128 wide and 512 high, and runs may cross its rows
                // and masks. In frame 2, k = 130 is row 1, column 2, so index 1920 + 256 + 2 =
                // 2178.
                sheet[(k / frameSide) * WaterSheetWidth + frameSide * f + k % frameSide] = value;
            }
        }
        if (k != framePixels) return Fail(error, "water frame does not fill four masks");
    }
    return true;
}

}  // namespace tdm::convert::maps
