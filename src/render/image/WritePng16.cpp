#include "render/image/WritePng16.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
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

// The three bytes red, green, blue of every RGB555 value (bit 15 clear), each
// 5-bit channel c widened to c * 8 + c / 4, in the first three bytes of an
// entry in memory order: one load and one four-byte store a pixel.
const std::array<std::uint32_t, 32768>& RgbOf555() {
    static const auto table = [] {
        auto entries = std::make_unique<std::array<std::uint32_t, 32768>>();
        for (std::uint32_t p = 0; p < 32768; ++p) {
            const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(((p >> 10) & 31) * 8 + ((p >> 10) & 31) / 4),
                                           static_cast<std::uint8_t>(((p >> 5) & 31) * 8 + ((p >> 5) & 31) / 4),
                                           static_cast<std::uint8_t>((p & 31) * 8 + (p & 31) / 4), 0};
            std::memcpy(&(*entries)[p], bytes, 4);
        }
        return entries;
    }();
    return *table;
}

// Appends raw bytes as stored deflate blocks of at most 65535 bytes, each
// head written when its block starts; the block that reaches `total` is final.
class StoredBlocks {
public:
    StoredBlocks(std::vector<std::uint8_t>& out, std::size_t total) : out_(out), total_(total) {}

    void Append(const std::uint8_t* bytes, std::size_t n) {
        while (n > 0) {
            if (left_ == 0) {
                StartBlock();
            }
            const std::size_t k = n < left_ ? n : left_;
            out_.insert(out_.end(), bytes, bytes + k);
            bytes += k;
            n -= k;
            left_ -= k;
            written_ += k;
        }
    }
    // The one final empty block of no raw bytes.
    void EndEmpty() {
        if (total_ == 0) {
            StartBlock();
        }
    }

private:
    void StartBlock() {
        const std::size_t rest = total_ - written_;
        const std::size_t length = rest < kStoredBlock ? rest : kStoredBlock;
        const auto bits = static_cast<std::uint16_t>(length);
        const auto complement = static_cast<std::uint16_t>(~bits);
        out_.insert(out_.end(), {static_cast<std::uint8_t>(length == rest ? 1 : 0), static_cast<std::uint8_t>(bits),
                                 static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(complement),
                                 static_cast<std::uint8_t>(complement >> 8)});
        left_ = length;
    }

    std::vector<std::uint8_t>& out_;
    std::size_t total_;
    std::size_t written_ = 0;
    std::size_t left_ = 0;
};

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

        // IDAT: its length and type, then the stream written in place.
        AppendBigEndian32(file, static_cast<std::uint32_t>(zlibBytes));
        const std::size_t typeAt = file.size();
        file.insert(file.end(), {'I', 'D', 'A', 'T', 0x78, 0x01});
        StoredBlocks stream(file, raw);
        const std::array<std::uint32_t, 32768>& rgb = RgbOf555();
        const std::size_t w = static_cast<std::size_t>(width);
        // A row: the filter byte, the pixels, and one spare byte for the last
        // four-byte store.
        std::vector<std::uint8_t> row(2 + 3 * w);
        std::uint32_t adler = 1;
        for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
            const std::uint16_t* source = pixels + y * static_cast<std::size_t>(stride);
            std::uint8_t* at = row.data() + 1;  // row[0] stays 0: filter None
            for (std::size_t x = 0; x < w; ++x) {
                std::memcpy(at, &rgb[source[x] & 0x7FFF], 4);
                at += 3;
            }
            adler = UpdateAdler32(adler, std::span(row.data(), 1 + 3 * w));
            stream.Append(row.data(), 1 + 3 * w);
        }
        stream.EndEmpty();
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
        path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), error,
        foundation::Durability::kUnsynced);
}

}  // namespace tdm::image
