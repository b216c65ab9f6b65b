#include "render/image/WritePng16.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "foundation/FileReplace.h"
#include "render/image/PngChunks.h"

namespace tdm::image {
namespace {

constexpr std::int64_t kMaxRawBytes = 0x7FFFFFFF;
constexpr std::size_t kStoredBlock = 65535;

// The 5-bit channel widened to 8 bits: 0 stays 0, 31 becomes 255.
constexpr std::array<std::uint8_t, 32> Widened() {
    std::array<std::uint8_t, 32> table{};
    for (int c = 0; c < 32; ++c) {
        table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c * 8 + c / 4);
    }
    return table;
}
constexpr std::array<std::uint8_t, 32> kWidened = Widened();

void WriteRows(const std::uint16_t* pixels, std::size_t width, std::size_t height, std::size_t stride,
               std::uint8_t* raw) {
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint16_t* row = pixels + y * stride;
        *raw++ = 0;  // filter None
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint16_t p = row[x];
            raw[0] = kWidened[(p >> 10) & 31];
            raw[1] = kWidened[(p >> 5) & 31];
            raw[2] = kWidened[p & 31];
            raw += 3;
        }
    }
}

}  // namespace

bool EncodePng16(const std::uint16_t* pixels, std::int32_t width, std::int32_t height, std::int32_t stride,
                 std::vector<std::uint8_t>& out) {
    if (width < 0 || height < 0 || stride < width) {
        return false;
    }
    const std::int64_t rawBytes = static_cast<std::int64_t>(height) * (1 + 3 * static_cast<std::int64_t>(width));
    if (rawBytes > kMaxRawBytes || (pixels == nullptr && height > 0 && width > 0)) {
        return false;
    }
    try {
        const std::size_t raw = static_cast<std::size_t>(rawBytes);
        const std::size_t blocks = raw == 0 ? 1 : (raw + kStoredBlock - 1) / kStoredBlock;
        const std::size_t zlibBytes = 2 + 5 * blocks + raw + 4;
        std::vector<std::uint8_t> file;
        file.reserve(8 + 25 + 12 + zlibBytes + 12);
        file.insert(file.end(), kPngSignature.begin(), kPngSignature.end());
        const auto header = PngHeader(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 8, 2);
        AppendPngChunk(file, "IHDR", header.data(), header.size());

        // IDAT: its length, type, then the stream built in place.
        AppendBigEndian32(file, static_cast<std::uint32_t>(zlibBytes));
        const std::size_t typeAt = file.size();
        file.insert(file.end(), {'I', 'D', 'A', 'T', 0x78, 0x01});
        const std::size_t rawAt = file.size() + 5 * blocks;
        file.resize(file.size() + 5 * blocks + raw);
        WriteRows(pixels, static_cast<std::size_t>(width), static_cast<std::size_t>(height),
                  static_cast<std::size_t>(stride), file.data() + rawAt);
        const std::uint32_t adler = Adler32(std::span(file.data() + rawAt, raw));
        // Spread the rows into their blocks, first first (each moves down onto
        // room already free), each behind its five-byte head.
        for (std::size_t k = 0; k < blocks; ++k) {
            const std::size_t from = k * kStoredBlock;
            const std::size_t length = raw - from < kStoredBlock ? raw - from : kStoredBlock;
            std::uint8_t* at = file.data() + typeAt + 6 + k * (5 + kStoredBlock);
            std::memmove(at + 5, file.data() + rawAt + from, length);
            at[0] = k + 1 == blocks ? 1 : 0;
            at[1] = static_cast<std::uint8_t>(length);
            at[2] = static_cast<std::uint8_t>(length >> 8);
            at[3] = static_cast<std::uint8_t>(~length);
            at[4] = static_cast<std::uint8_t>(~length >> 8);
        }
        AppendBigEndian32(file, adler);
        AppendBigEndian32(file, UpdateCrc32(0xFFFFFFFFu, file.data() + typeAt, 4 + zlibBytes) ^ 0xFFFFFFFFu);
        AppendPngChunk(file, "IEND", nullptr, 0);
        out = std::move(file);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool WritePng16(const std::filesystem::path& path, const std::uint16_t* pixels, std::int32_t width,
                std::int32_t height, std::int32_t stride) {
    std::vector<std::uint8_t> file;
    if (!EncodePng16(pixels, width, height, stride, file)) {
        return false;
    }
    std::string error;
    return foundation::ReplaceFileContents(
        path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), error);
}

}  // namespace tdm::image
