#include "image/PngReader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

#include "image/ByteOrder.h"
#include "image/ZlibInflate_internal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/PaethLanes.h"

namespace tdm::render {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::int32_t kMaxSide = 16384;
constexpr std::size_t kPaletteBytes = 768;
constexpr std::size_t kMaxCompressedBytes = 0x7FFFFFFF;
// Length, type and CRC around every chunk's data.
constexpr std::size_t kChunkFrame = 12;
// ReadPng's first room for pixels, and deflate's greatest expansion (about
// 1032 times), which bounds what the data can hold.
constexpr std::size_t kFirstPixelBytes = 64 * 1024;
constexpr std::size_t kMostExpansion = 1032;
// Room past the end of every row the filters read or write, for their
// four-byte pixel loads and stores.
constexpr std::size_t kRowRoom = 16;

// The colour type and bit depth pairs the importer writes, and their samples per pixel.
struct ColourForm {
    std::uint8_t colourType;
    std::uint8_t bitDepth;
    std::int32_t channels;
};
constexpr ColourForm kAcceptedForms[] = {
    {0, 8, 1},   // gray
    {0, 16, 1},  // 16-bit gray
    {2, 8, 3},   // RGB
    {3, 8, 1},   // palette
    {4, 8, 2},   // gray and alpha
    {6, 8, 4},   // RGBA
};

enum class FilterType : std::uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };

std::uint32_t ReadBigEndian32(const std::uint8_t* p) { return ReadU32BE(p); }

bool ChunkTypeIs(const std::uint8_t* type, std::string_view name) {
    return std::equal(name.begin(), name.end(), type,
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// What the chunks have told so far.
struct DecodeState {
    PngImage image;
    bool haveHeader = false;
    // The image data: the one IDAT chunk's data where it lies in the file,
    // or, once a second one arrives, `joined`.
    std::span<const std::uint8_t> data;
    std::size_t chunks = 0;
    std::vector<std::uint8_t> joined;
};

bool Fail(std::string& error, const char* message) {
    error = message;
    return false;
}

// IHDR: width, height (4 bytes each), bit depth, colour type, compression,
// filter and interlace method (one byte each).
bool ReadHeaderChunk(std::span<const std::uint8_t> data, DecodeState& state, std::string& error) {
    if (state.haveHeader || data.size() != 13) {
        return Fail(error, "bad PNG header chunk");
    }
    const std::uint32_t width = ReadBigEndian32(data.data());
    const std::uint32_t height = ReadBigEndian32(data.data() + 4);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        return Fail(error, "PNG size out of range");
    }
    const std::uint8_t bitDepth = data[8];
    const std::uint8_t colourType = data[9];
    const auto form = std::find_if(
        std::begin(kAcceptedForms), std::end(kAcceptedForms),
        [&](const ColourForm& f) { return f.colourType == colourType && f.bitDepth == bitDepth; });
    if (form == std::end(kAcceptedForms)) {
        return Fail(error, "unsupported PNG bit depth or colour type");
    }
    // Adam7 interlace is refused here with the other method bytes.
    if (data[10] != 0 || data[11] != 0 || data[12] != 0) {
        return Fail(error, "unsupported PNG compression, filter method or interlace");
    }
    state.image.width = static_cast<std::int32_t>(width);
    state.image.height = static_cast<std::int32_t>(height);
    state.image.channels = form->channels;
    state.image.bitDepth = bitDepth;
    state.image.indexed = colourType == 3;
    state.haveHeader = true;
    return true;
}

// PLTE: R, G, B triples; a later one replaces an earlier one, whatever the colour type.
bool ReadPaletteChunk(std::span<const std::uint8_t> data, DecodeState& state, std::string& error) {
    if (!state.haveHeader || data.empty() || data.size() > kPaletteBytes || data.size() % 3 != 0) {
        return Fail(error, "bad PNG palette");
    }
    state.image.palette.assign(kPaletteBytes, 0);
    std::copy(data.begin(), data.end(), state.image.palette.begin());
    return true;
}

// IDAT: every chunk up to IEND joins one zlib stream, in file order.
bool AppendImageData(std::span<const std::uint8_t> data, DecodeState& state, std::string& error) {
    if (!state.haveHeader) {
        return Fail(error, "PNG image data before the header");
    }
    if (++state.chunks == 1) {
        state.data = data;
        return true;
    }
    if (state.chunks == 2) {
        state.joined.assign(state.data.begin(), state.data.end());
    }
    state.joined.insert(state.joined.end(), data.begin(), data.end());
    state.data = state.joined;
    return true;
}

std::uint8_t Paeth(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    const int p = int{a} + int{b} - int{c};
    const int pa = std::abs(p - int{a});
    const int pb = std::abs(p - int{b});
    const int pc = std::abs(p - int{c});
    if (pa <= pb && pa <= pc) {
        return a;
    }
    return pb <= pc ? b : c;
}

#if defined(__SSE2__)
// One pixel of 2 to 4 bytes as 16-bit lanes. Four bytes are read: the rows
// handed to UnfilterRow have room past their end.
[[gnu::always_inline]] inline __m128i LoadPixel(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(v)), _mm_setzero_si128());
}

// Four bytes are written; those past the pixel are written over by the next
// pixel, or land in the room past the row's end.
[[gnu::always_inline]] inline void StorePixel(std::uint8_t* p, __m128i lanes) {
    const auto v = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(lanes, lanes)));
    std::memcpy(p, &v, 4);
}

// Sub, Average and Paeth a pixel at a time: the channels of one pixel go
// side by side, and the rebuilt pixel to the left stays in a register.
template <FilterType Type, std::size_t Bpp>
void UnfilterPixels(const std::uint8_t* filtered, const std::uint8_t* above, std::size_t rowBytes,
                    std::uint8_t* out) {
    const __m128i low = _mm_set1_epi16(0xFF);
    __m128i a = _mm_setzero_si128();
    __m128i c = _mm_setzero_si128();
    for (std::size_t x = 0; x < rowBytes; x += Bpp) {
        __m128i prediction;
        if constexpr (Type == FilterType::Sub) {
            prediction = a;
        } else {
            const __m128i b = LoadPixel(above + x);
            if constexpr (Type == FilterType::Average) {
                prediction = _mm_srli_epi16(_mm_add_epi16(a, b), 1);
            } else {
                prediction = foundation::Paeth16(a, b, c);
            }
            c = b;
        }
        a = _mm_and_si128(_mm_add_epi16(LoadPixel(filtered + x), prediction), low);
        StorePixel(out + x, a);
    }
}

template <std::size_t Bpp>
void UnfilterPixels(FilterType type, const std::uint8_t* filtered, const std::uint8_t* above, std::size_t rowBytes,
                    std::uint8_t* out) {
    switch (type) {
        case FilterType::Sub: UnfilterPixels<FilterType::Sub, Bpp>(filtered, above, rowBytes, out); return;
        case FilterType::Average: UnfilterPixels<FilterType::Average, Bpp>(filtered, above, rowBytes, out); return;
        default: UnfilterPixels<FilterType::Paeth, Bpp>(filtered, above, rowBytes, out); return;
    }
}
#endif

// Rebuilds one row from its filtered bytes into `out`. `above` is the
// rebuilt row above (zeros over the first row). `filtered`, `above` and `out`
// have kRowRoom bytes of room past the row's end.
void UnfilterRow(FilterType type, const std::uint8_t* filtered, const std::uint8_t* above, std::size_t rowBytes,
                 std::size_t bpp, std::uint8_t* out) {
    if (type == FilterType::None) {
        std::memcpy(out, filtered, rowBytes);
        return;
    }
    if (type == FilterType::Up) {
        std::size_t x = 0;
#if defined(__SSE2__)
        for (; x + 16 <= rowBytes; x += 16) {
            const __m128i sum = _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(filtered + x)),
                                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + x)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), sum);
        }
#endif
        for (; x < rowBytes; ++x) {
            out[x] = static_cast<std::uint8_t>(filtered[x] + above[x]);
        }
        return;
    }
#if defined(__SSE2__)
    switch (bpp) {
        case 2: UnfilterPixels<2>(type, filtered, above, rowBytes, out); return;
        case 3: UnfilterPixels<3>(type, filtered, above, rowBytes, out); return;
        case 4: UnfilterPixels<4>(type, filtered, above, rowBytes, out); return;
        default: break;
    }
#endif
    for (std::size_t x = 0; x < rowBytes; ++x) {
        const std::uint8_t left = x >= bpp ? out[x - bpp] : 0;
        const std::uint8_t upLeft = x >= bpp ? above[x - bpp] : 0;
        std::uint8_t prediction = left;
        if (type == FilterType::Average) {
            prediction = static_cast<std::uint8_t>((unsigned{left} + above[x]) >> 1);
        } else if (type == FilterType::Paeth) {
            prediction = Paeth(left, above[x], upLeft);
        }
        out[x] = static_cast<std::uint8_t>(filtered[x] + prediction);
    }
}

// IEND: the header goes to `start`; then the joined data is inflated a few
// rows at a time and each row, rebuilt, goes to `onRow`.
bool DecodeRows(DecodeState& state, const std::function<bool(const PngImage&)>& start,
                const std::function<void(std::int32_t, const std::uint8_t*)>& onRow, std::string& error) {
    if (!state.haveHeader || state.data.empty()) {
        return Fail(error, "PNG without image data");
    }
    if (state.data.size() > kMaxCompressedBytes) {
        return Fail(error, "PNG image data too large");
    }
    if (!start(state.image)) {
        return false;
    }
    const PngImage& image = state.image;
    const std::size_t bpp =
        static_cast<std::size_t>(image.channels) * static_cast<std::size_t>(image.bitDepth) / 8;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * bpp;
    // The rebuilt row and the one above it (zeros over the first row).
    std::vector<std::uint8_t> rows(2 * (rowBytes + kRowRoom), 0);
    std::uint8_t* above = rows.data();
    std::uint8_t* current = rows.data() + rowBytes + kRowRoom;
    std::int32_t y = 0;
    bool badFilter = false;
    // A bad filter byte stops the rows, but the stream is still read to its
    // end: a stream of the wrong size is the fault reported first.
    const bool inflated = detail::InflateZlibRows(
        state.data, rowBytes + 1, static_cast<std::size_t>(image.height), kRowRoom, [&](const std::uint8_t* line) {
            if (badFilter || line[0] > static_cast<std::uint8_t>(FilterType::Paeth)) {
                badFilter = true;
                return;
            }
            UnfilterRow(static_cast<FilterType>(line[0]), line + 1, above, rowBytes, bpp, current);
            onRow(y++, current);
            std::swap(above, current);
        });
    if (!inflated) {
        return Fail(error, "PNG image data does not inflate to the image size");
    }
    if (badFilter) {
        return Fail(error, "unrecognized PNG filter");
    }
    return true;
}

// The chunks up to IEND, then DecodeRows.
bool ReadChunks(std::span<const std::uint8_t> bytes, const std::function<bool(const PngImage&)>& start,
                const std::function<void(std::int32_t, const std::uint8_t*)>& onRow, std::string& error) {
    if (bytes.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
        return Fail(error, "not a PNG file");
    }
    DecodeState state;
    std::size_t offset = kSignature.size();
    for (;;) {
        const std::size_t remaining = bytes.size() - offset;
        if (remaining < kChunkFrame) {
            return Fail(error, "truncated PNG chunk");
        }
        const std::uint32_t length = ReadBigEndian32(bytes.data() + offset);
        if (length > remaining - kChunkFrame) {
            return Fail(error, "truncated PNG chunk");
        }
        const std::uint8_t* type = bytes.data() + offset + 4;
        const std::span<const std::uint8_t> data = bytes.subspan(offset + 8, length);
        // The CRC that follows the data is not checked.
        offset += kChunkFrame + length;

        bool ok = true;
        if (ChunkTypeIs(type, "IHDR")) {
            ok = ReadHeaderChunk(data, state, error);
        } else if (ChunkTypeIs(type, "PLTE")) {
            ok = ReadPaletteChunk(data, state, error);
        } else if (ChunkTypeIs(type, "IDAT")) {
            ok = AppendImageData(data, state, error);
        } else if (ChunkTypeIs(type, "IEND")) {
            return DecodeRows(state, start, onRow, error);
        }
        if (!ok) {
            return false;
        }
    }
}

}  // namespace

bool ReadPng(std::span<const std::uint8_t> bytes, PngImage& out, std::string& error) {
    out = PngImage{};
    PngImage image;
    std::size_t rowBytes = 0;
    const auto start = [&](const PngImage& header) {
        image = header;
        rowBytes = static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.channels) *
                   static_cast<std::size_t>(header.bitDepth) / 8;
        // The declared size is only an upper bound until the data has
        // arrived: room is set aside for what the data can hold at most, and
        // the pixels grow with the rows, so a short file claiming a huge image
        // does not first cost the memory of one.
        const std::size_t declared = static_cast<std::size_t>(header.height) * rowBytes;
        const std::size_t compressed = bytes.size();
        image.pixels.reserve(std::min(declared, std::max(kFirstPixelBytes, compressed * kMostExpansion)));
        return true;
    };
    const auto onRow = [&](std::int32_t, const std::uint8_t* row) {
        image.pixels.insert(image.pixels.end(), row, row + rowBytes);
    };
    if (!ReadChunks(bytes, start, onRow, error)) {
        return false;
    }
    out = std::move(image);
    return true;
}

bool ReadPngRows(std::span<const std::uint8_t> bytes, const std::function<bool(const PngImage& header)>& start,
                 const std::function<void(std::int32_t y, const std::uint8_t* row)>& row, std::string& error) {
    return ReadChunks(bytes, start, row, error);
}

bool ReadPngIndexed(std::span<const std::uint8_t> bytes, std::int32_t& width, std::int32_t& height,
                    std::vector<std::uint8_t>& pixels, std::string& error) {
    PngImage image;
    if (!ReadPng(bytes, image, error)) {
        return false;
    }
    if (image.channels != 1 || image.bitDepth != 8) {
        return Fail(error, "PNG is not an 8-bit gray or palette image");
    }
    width = image.width;
    height = image.height;
    pixels = std::move(image.pixels);
    return true;
}

}  // namespace tdm::render
