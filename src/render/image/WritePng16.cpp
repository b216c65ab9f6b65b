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

void PutBigEndian32(std::uint8_t* at, std::uint32_t value) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                                   static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    std::memcpy(at, bytes, 4);
}

// The sizes of a frame's file; zero bytes for sizes that are refused.
struct Layout {
    std::size_t raw = 0;        // the rows with their filter bytes
    std::size_t zlib = 0;       // the IDAT data
    std::size_t file = 0;       // the whole file
};

Layout LayoutOf(const std::uint16_t* pixels, std::int32_t width, std::int32_t height, std::int32_t stride) {
    if (width < 0 || height < 0 || stride < width) {
        return {};
    }
    const std::int64_t rawBytes = static_cast<std::int64_t>(height) * (1 + 3 * static_cast<std::int64_t>(width));
    if (rawBytes > kMaxRawBytes || (pixels == nullptr && height > 0 && width > 0)) {
        return {};
    }
    Layout layout;
    layout.raw = static_cast<std::size_t>(rawBytes);
    const std::size_t blocks = layout.raw == 0 ? 1 : (layout.raw + kStoredBlock - 1) / kStoredBlock;
    layout.zlib = 2 + 5 * blocks + layout.raw + 4;
    layout.file = 8 + 25 + 12 + layout.zlib + 12;
    return layout;
}

// The raw rows as stored deflate blocks of at most 65535 bytes, each head
// written when its block starts; the block that reaches the end is final.
class StoredBlocks {
public:
    StoredBlocks(std::uint8_t* at, std::size_t total) : at_(at), rest_(total) {}

    // Room for the next `n` raw bytes within the current block, or null where
    // they would cross into the next one.
    std::uint8_t* Within(std::size_t n) {
        if (left_ == 0) {
            StartBlock();
        }
        return n <= left_ ? at_ : nullptr;
    }
    void Advance(std::size_t n) {
        at_ += n;
        left_ -= n;
        rest_ -= n;
    }
    void Append(const std::uint8_t* bytes, std::size_t n) {
        while (n > 0) {
            if (left_ == 0) {
                StartBlock();
            }
            const std::size_t k = n < left_ ? n : left_;
            std::memcpy(at_, bytes, k);
            Advance(k);
            bytes += k;
            n -= k;
        }
    }
    // The one final empty block of no raw bytes.
    void EndEmpty() {
        if (!started_) {
            StartBlock();
        }
    }
    [[nodiscard]] std::uint8_t* end() const { return at_; }

private:
    void StartBlock() {
        const std::size_t length = rest_ < kStoredBlock ? rest_ : kStoredBlock;
        const auto bits = static_cast<std::uint16_t>(length);
        const auto complement = static_cast<std::uint16_t>(~bits);
        const std::uint8_t head[5] = {static_cast<std::uint8_t>(length == rest_ ? 1 : 0),
                                      static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                      static_cast<std::uint8_t>(complement),
                                      static_cast<std::uint8_t>(complement >> 8)};
        std::memcpy(at_, head, 5);
        at_ += 5;
        left_ = length;
        started_ = true;
    }

    std::uint8_t* at_;
    std::size_t rest_;       // raw bytes not yet written
    std::size_t left_ = 0;   // raw bytes left in the current block
    bool started_ = false;
};

// Writes row y's filter byte and pixels at `row`, and one byte past them
// (the last four-byte store), which the next bytes of the file overwrite.
void WidenRow(const std::array<std::uint32_t, 32768>& rgb, const std::uint16_t* source, std::size_t w,
              std::uint8_t* row) {
    row[0] = 0;  // filter None
    std::uint8_t* at = row + 1;
    for (std::size_t x = 0; x < w; ++x) {
        std::memcpy(at, &rgb[source[x] & 0x7FFF], 4);
        at += 3;
    }
}

// The whole file of `layout.file` bytes at `file`.
void EncodeInto(const std::uint16_t* pixels, std::int32_t width, std::int32_t height, std::int32_t stride,
                const Layout& layout, std::uint8_t* file) {
    std::uint8_t* at = file;
    std::memcpy(at, kPngSignature.data(), kPngSignature.size());
    at += kPngSignature.size();
    const auto header = PngHeader(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 8, 2);
    PutBigEndian32(at, static_cast<std::uint32_t>(header.size()));
    std::memcpy(at + 4, "IHDR", 4);
    std::memcpy(at + 8, header.data(), header.size());
    PutBigEndian32(at + 8 + header.size(), UpdateCrc32(0xFFFFFFFFu, at + 4, 4 + header.size()) ^ 0xFFFFFFFFu);
    at += 12 + header.size();

    // IDAT: its length and type, then the stream written in place.
    PutBigEndian32(at, static_cast<std::uint32_t>(layout.zlib));
    std::uint8_t* const type = at + 4;
    std::memcpy(type, "IDAT\x78\x01", 6);
    StoredBlocks stream(type + 6, layout.raw);
    const std::array<std::uint32_t, 32768>& rgb = RgbOf555();
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t rowBytes = 1 + 3 * w;
    // A row that crosses into the next block is widened here first; the
    // spare byte is the last four-byte store's.
    std::vector<std::uint8_t> crossing;
    std::uint32_t adler = 1;
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        const std::uint16_t* source = pixels + y * static_cast<std::size_t>(stride);
        if (std::uint8_t* row = stream.Within(rowBytes)) {
            WidenRow(rgb, source, w, row);
            adler = UpdateAdler32(adler, std::span(row, rowBytes));
            stream.Advance(rowBytes);
        } else {
            if (crossing.empty()) {
                crossing.resize(rowBytes + 1);
            }
            WidenRow(rgb, source, w, crossing.data());
            adler = UpdateAdler32(adler, std::span(crossing.data(), rowBytes));
            stream.Append(crossing.data(), rowBytes);
        }
    }
    stream.EndEmpty();
    at = stream.end();
    PutBigEndian32(at, adler);
    at += 4;
    PutBigEndian32(at, UpdateCrc32(0xFFFFFFFFu, type, static_cast<std::size_t>(at - type)) ^ 0xFFFFFFFFu);
    at += 4;
    PutBigEndian32(at, 0);
    std::memcpy(at + 4, "IEND", 4);
    PutBigEndian32(at + 8, UpdateCrc32(0xFFFFFFFFu, at + 4, 4) ^ 0xFFFFFFFFu);
}

}  // namespace

bool EncodePng16(const std::uint16_t* pixels, std::int32_t width, std::int32_t height, std::int32_t stride,
                 std::vector<std::uint8_t>& out) {
    const Layout layout = LayoutOf(pixels, width, height, stride);
    if (layout.file == 0) {
        return false;
    }
    try {
        std::vector<std::uint8_t> file(layout.file);
        EncodeInto(pixels, width, height, stride, layout, file.data());
        out = std::move(file);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool WritePng16(const std::filesystem::path& path, const std::uint16_t* pixels, std::int32_t width,
                std::int32_t height, std::int32_t stride) {
    const Layout layout = LayoutOf(pixels, width, height, stride);
    if (layout.file == 0) {
        return false;
    }
    std::unique_ptr<std::uint8_t[]> file;
    try {
        // Every byte is written by the encoder: no zero fill first.
        file = std::make_unique_for_overwrite<std::uint8_t[]>(layout.file);
        EncodeInto(pixels, width, height, stride, layout, file.get());
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::string error;
    return foundation::ReplaceFileContents(
        path, std::string_view(reinterpret_cast<const char*>(file.get()), layout.file), error,
        foundation::Durability::kUnsynced);
}

}  // namespace tdm::image
