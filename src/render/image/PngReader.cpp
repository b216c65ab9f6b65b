#include "render/image/PngReader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "render/image/ZlibInflate_internal.h"

namespace tdm::render {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::int32_t kMaxSide = 16384;
constexpr std::size_t kPaletteBytes = 768;
constexpr std::size_t kMaxCompressedBytes = 0x7FFFFFFF;
// Length, type and CRC around every chunk's data.
constexpr std::size_t kChunkFrame = 12;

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

std::uint32_t ReadBigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool ChunkTypeIs(const std::uint8_t* type, std::string_view name) {
    return std::equal(name.begin(), name.end(), type,
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// What the chunks have told so far.
struct DecodeState {
    PngImage image;
    bool haveHeader = false;
    std::vector<std::uint8_t> compressed;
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
    state.compressed.insert(state.compressed.end(), data.begin(), data.end());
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

// Undoes one row's filter in place. `above` is the reconstructed row above,
// null for the first row (which then predicts from zeros).
void UnfilterRow(FilterType type, std::uint8_t* row, const std::uint8_t* above, std::size_t rowBytes,
                 std::size_t bpp) {
    const auto up = [&](std::size_t x) -> std::uint8_t { return above ? above[x] : 0; };
    switch (type) {
        case FilterType::None:
            break;
        case FilterType::Sub:
            for (std::size_t x = bpp; x < rowBytes; ++x) {
                row[x] = static_cast<std::uint8_t>(row[x] + row[x - bpp]);
            }
            break;
        case FilterType::Up:
            if (above) {
                for (std::size_t x = 0; x < rowBytes; ++x) {
                    row[x] = static_cast<std::uint8_t>(row[x] + above[x]);
                }
            }
            break;
        case FilterType::Average:
            for (std::size_t x = 0; x < rowBytes; ++x) {
                const unsigned left = x >= bpp ? row[x - bpp] : 0;
                row[x] = static_cast<std::uint8_t>(row[x] + ((left + up(x)) >> 1));
            }
            break;
        case FilterType::Paeth:
            for (std::size_t x = 0; x < rowBytes; ++x) {
                const std::uint8_t left = x >= bpp ? row[x - bpp] : 0;
                const std::uint8_t upLeft = x >= bpp ? up(x - bpp) : 0;
                row[x] = static_cast<std::uint8_t>(row[x] + Paeth(left, up(x), upLeft));
            }
            break;
    }
}

// IEND: inflate the joined data at its exact size, then rebuild the rows.
bool FinishImage(DecodeState& state, std::string& error) {
    if (!state.haveHeader || state.compressed.empty()) {
        return Fail(error, "PNG without image data");
    }
    if (state.compressed.size() > kMaxCompressedBytes) {
        return Fail(error, "PNG image data too large");
    }
    PngImage& image = state.image;
    const std::size_t bpp =
        static_cast<std::size_t>(image.channels) * static_cast<std::size_t>(image.bitDepth) / 8;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * bpp;
    const std::size_t height = static_cast<std::size_t>(image.height);
    // The declared size is only an upper bound until the data has arrived:
    // the inflated rows grow with the stream, so a short file claiming a huge
    // image is refused without first costing the memory of one.
    const std::size_t expected = height * (rowBytes + 1);
    std::vector<std::uint8_t> inflated;
    const std::int64_t produced = detail::InflateZlib(state.compressed, expected, inflated);
    state.compressed = {};
    if (produced < 0 || static_cast<std::size_t>(produced) != expected) {
        return Fail(error, "PNG image data does not inflate to the image size");
    }

    // Each row is unfiltered where it lands once its filter byte is dropped:
    // row y moves down by y + 1 bytes, onto bytes already read, and the row
    // above it is complete by then, so one buffer serves the whole image.
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* filtered = inflated.data() + y * (rowBytes + 1);
        if (filtered[0] > static_cast<std::uint8_t>(FilterType::Paeth)) {
            return Fail(error, "unrecognized PNG filter");
        }
        const auto filter = static_cast<FilterType>(filtered[0]);
        std::uint8_t* row = inflated.data() + y * rowBytes;
        std::memmove(row, filtered + 1, rowBytes);
        UnfilterRow(filter, row, y > 0 ? row - rowBytes : nullptr, rowBytes, bpp);
    }
    inflated.resize(height * rowBytes);
    image.pixels = std::move(inflated);
    return true;
}

}  // namespace

bool ReadPng(std::span<const std::uint8_t> bytes, PngImage& out, std::string& error) {
    out = PngImage{};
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
            if (!FinishImage(state, error)) {
                return false;
            }
            out = std::move(state.image);
            return true;
        }
        if (!ok) {
            return false;
        }
    }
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
