#include "render/image/PngChunks.h"

namespace tdm::image {
namespace {

// Slicing-by-8 tables: table[0] is the byte-wise table, table[k][b] the CRC of
// b followed by k zero bytes.
struct CrcTables {
    std::array<std::array<std::uint32_t, 256>, 8> table;
    CrcTables() {
        for (std::uint32_t b = 0; b < 256; ++b) {
            std::uint32_t c = b;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            table[0][b] = c;
        }
        for (std::uint32_t b = 0; b < 256; ++b) {
            for (int k = 1; k < 8; ++k) {
                table[k][b] = (table[k - 1][b] >> 8) ^ table[0][table[k - 1][b] & 0xFF];
            }
        }
    }
};

const CrcTables& Crc() {
    static const CrcTables tables;  // thread-safe one-time construction
    return tables;
}

}  // namespace

std::uint32_t UpdateCrc32(std::uint32_t crc, const std::uint8_t* p, std::size_t n) {
    const auto& t = Crc().table;
    while (n >= 8) {
        const std::uint32_t lo = crc ^ (p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
              t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
        p += 8;
        n -= 8;
    }
    while (n-- > 0) {
        crc = t[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    }
    return crc;
}

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    return UpdateCrc32(0xFFFFFFFFu, bytes.data(), bytes.size()) ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(std::span<const std::uint8_t> bytes) {
    constexpr std::uint32_t kBase = 65521;
    // 5552 bytes is the longest run whose sums cannot pass 32 bits.
    constexpr std::size_t kRun = 5552;
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    const std::uint8_t* p = bytes.data();
    std::size_t n = bytes.size();
    while (n > 0) {
        const std::size_t run = n < kRun ? n : kRun;
        for (std::size_t i = 0; i < run; ++i) {
            a += p[i];
            b += a;
        }
        a %= kBase;
        b %= kBase;
        p += run;
        n -= run;
    }
    return (b << 16) | a;
}

void AppendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void AppendPngChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data,
                    std::size_t size) {
    AppendBigEndian32(out, static_cast<std::uint32_t>(size));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) {
        out.insert(out.end(), data, data + size);
    }
    const std::uint32_t crc = UpdateCrc32(0xFFFFFFFFu, out.data() + typeAt, 4 + size) ^ 0xFFFFFFFFu;
    AppendBigEndian32(out, crc);
}

std::array<std::uint8_t, 13> PngHeader(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth,
                                       std::uint8_t colourType) {
    std::array<std::uint8_t, 13> header{};
    for (int k = 0; k < 4; ++k) {
        header[k] = static_cast<std::uint8_t>(width >> (24 - 8 * k));
        header[4 + k] = static_cast<std::uint8_t>(height >> (24 - 8 * k));
    }
    header[8] = bitDepth;
    header[9] = colourType;
    return header;  // compression, filter and interlace methods 0
}

}  // namespace tdm::image
