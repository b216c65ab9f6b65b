#include "render/image/PngChunks.h"

#include <zlib.h>

namespace tdm::image {

std::uint32_t UpdateCrc32(std::uint32_t crc, const std::uint8_t* p, std::size_t n) {
    // zlib's crc32 takes and gives the checksum, not the register.
    return static_cast<std::uint32_t>(crc32_z(crc ^ 0xFFFFFFFFu, p, n)) ^ 0xFFFFFFFFu;
}

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint32_t>(crc32_z(0, bytes.data(), bytes.size()));
}

std::uint32_t Adler32(std::span<const std::uint8_t> bytes) { return UpdateAdler32(1, bytes); }

std::uint32_t UpdateAdler32(std::uint32_t adler, std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint32_t>(adler32_z(adler, bytes.data(), bytes.size()));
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
