/*
 * Turns pixel arrays into whole PNG files, or into separately compressed bands that are later
 * joined into one file. Each route builds scanlines, a filter byte followed by the row's bytes,
 * compresses them, and has WritePngFile put the chunks around the zlib stream. EncodePng and
 * EncodePngBand choose a filter per row by score, while the indexed and 16-bit routes use filter
 * 0. JoinPngBands builds its stream from the bands' deflate pieces and checksums without
 * compressing again. Refused sizes, failed compression and exhausted memory give an empty vector
 * or false. Calls share only the pool of scanline buffers.
 */
#include "convert/graphics/PngEncoder.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/PaethLanes.h"

#include "convert/graphics/PngEncoder_internal.h"
#include "convert/graphics/ZlibCompress.h"
#include "image/PngChunks.h"

namespace tdm::convert {
namespace {

// The compressor takes its length as an int, so scanlines must stay below 2^31 bytes.
constexpr std::int64_t kMaxScanlineBytes = std::int64_t{1} << 31;
constexpr int kCompressionQuality = 8;

using image::AppendBigEndian32;
using image::AppendPngChunk;

// The buffers from ZlibCompress and DeflatePiece are released with free, so a plain unique_ptr,
// which uses delete, would not match them.
struct FreeDeleter {
    void operator()(std::uint8_t* p) const { std::free(p); }
};

// The file around a whole zlib stream.
std::vector<std::uint8_t> WritePngFile(int width, int height, std::uint8_t bitDepth, std::uint8_t colourType,
                                       const std::uint8_t* zlib, std::size_t zlibLength,
                                       std::span<const std::uint8_t> palette) {
    std::vector<std::uint8_t> out;
    // The exact file size: 8 for the signature, 25 for the header chunk (13 data bytes and 12 of
    // framing), and 12 of framing for each other chunk.
    out.reserve(8 + 25 + (palette.empty() ? 0 : 12 + palette.size()) + 12 + zlibLength + 12);
    out.insert(out.end(), image::kPngSignature.begin(), image::kPngSignature.end());
    const auto header = image::PngHeader(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                                         bitDepth, colourType);
    // PNG fixes this order: the header comes first, a palette must precede the image data, and
    // IEND closes the file.
    AppendPngChunk(out, "IHDR", header.data(), header.size());
    if (!palette.empty()) {
        AppendPngChunk(out, "PLTE", palette.data(), palette.size());
    }
    AppendPngChunk(out, "IDAT", zlib, zlibLength);
    AppendPngChunk(out, "IEND", nullptr, 0);
    return out;
}

std::vector<std::uint8_t> WritePngChunks(int width, int height, std::uint8_t bitDepth, std::uint8_t colourType,
                                         const std::uint8_t* scanlines, std::size_t scanlineBytes,
                                         std::span<const std::uint8_t> palette) {
    int zlibLength = 0;
    const std::unique_ptr<std::uint8_t, FreeDeleter> zlib(
        ZlibCompress(scanlines, static_cast<int>(scanlineBytes), zlibLength, kCompressionQuality));
    // An empty vector stands for failure all the way up to the public encoders.
    if (!zlib) {
        return {};
    }
    return WritePngFile(width, height, bitDepth, colourType, zlib.get(), static_cast<std::size_t>(zlibLength),
                        palette);
}

// The scanline byte count, or -1 when the sizes are refused.
std::int64_t ScanlineBytes(int width, int height, int bytesPerPixel) {
    if (width <= 0 || height <= 0) {
        return -1;
    }
    // The + 1 is the filter byte in front of each row: 4 x 2 pixels of 3 bytes give 2 * (12 + 1) =
    // 26. A total that is returned fits an int, which the casts before compression rely on.
    const std::int64_t total = static_cast<std::int64_t>(height) * (static_cast<std::int64_t>(width) * bytesPerPixel + 1);
    return total >= kMaxScanlineBytes ? -1 : total;
}

// 16-bit gray rows as scanlines: filter None, high byte first.
void WriteGray16Scanlines(int width, int height, const std::uint16_t* values, std::uint8_t* lines) {
    const std::size_t w = static_cast<std::size_t>(width);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* line = lines + static_cast<std::size_t>(y) * (2 * w + 1);
        const std::uint16_t* row = values + static_cast<std::size_t>(y) * w;
        line[0] = 0;
        for (std::size_t x = 0; x < w; ++x) {
            // PNG stores 16-bit samples with the high byte first, so 0x1234 becomes 12 34 on any
            // host.
            line[1 + 2 * x] = static_cast<std::uint8_t>(row[x] >> 8);
            line[2 + 2 * x] = static_cast<std::uint8_t>(row[x]);
        }
    }
}

// The scanline buffers of band encodes made without the caller's scratch,
// kept for the next encode on any thread (up to 128 MiB): the bands run on
// threads each run starts afresh, and a fresh buffer is fresh pages, which
// cost more to touch for the first time than filtering the rows into them.
class ScanlinePool {
public:
    // Picks the smallest kept buffer that is large enough, so large ones stay free for large
    // requests. The result may be longer than `size`, and it is empty when nothing fits; the
    // caller then allocates.
    std::vector<std::uint8_t> Take(std::size_t size) {
        std::lock_guard lock(mutex_);
        auto best = free_.end();
        for (auto it = free_.begin(); it != free_.end(); ++it) {
            if (it->size() >= size && (best == free_.end() || it->size() < best->size())) {
                best = it;
            }
        }
        if (best == free_.end()) {
            return {};
        }
        std::vector<std::uint8_t> taken = std::move(*best);
        // kept_ is the sum of the sizes in free_, so it falls by the size of the buffer that
        // leaves.
        kept_ -= taken.size();
        free_.erase(best);
        return taken;
    }
    void Give(std::vector<std::uint8_t> buffer) {
        std::lock_guard lock(mutex_);
        // A buffer that would push the sum past the limit is not stored and is freed with the
        // parameter.
        if (kept_ + buffer.size() <= kLimit) {
            kept_ += buffer.size();
            free_.push_back(std::move(buffer));
        }
    }

private:
    static constexpr std::size_t kLimit = 134217728;  // 128 MiB
    std::mutex mutex_;
    std::vector<std::vector<std::uint8_t>> free_;
    std::size_t kept_ = 0;
};

// One pool for the process, built on first use; C++ makes that initialisation safe across threads.
// The type detail::Scanlines is something else: the result of FilterPngRows.
ScanlinePool& Scanlines() {
    static ScanlinePool pool;
    return pool;
}

// A pooled scanline buffer, given back however the encode ends.
class PooledScanlines {
public:
    PooledScanlines() = default;
    PooledScanlines(const PooledScanlines&) = delete;
    PooledScanlines& operator=(const PooledScanlines&) = delete;
    ~PooledScanlines() {
        if (!buffer_.empty()) {
            // Taking the lock or growing the list can throw, and an exception leaving a destructor
            // would end the program.
            try {
                Scanlines().Give(std::move(buffer_));
            } catch (...) {
                // No room to keep it: freed.
            }
        }
    }
    std::vector<std::uint8_t>& Room(std::size_t size) {
        buffer_ = Scanlines().Take(size);
        return buffer_;
    }

private:
    std::vector<std::uint8_t> buffer_;
};

// Room for a band's scanlines: the caller's scratch, grown when too small,
// else a pooled buffer.
std::uint8_t* ScanlineRoom(std::size_t size, std::vector<std::uint8_t>* scratch, PooledScanlines& pooled) {
    // The pointer stays good only while `scratch` or `pooled` lives and is not resized, so callers
    // keep `pooled` in scope until compression is done. Old contents may remain in the buffer,
    // which does no harm because the scanline writers fill every byte they hand on.
    std::vector<std::uint8_t>& room = scratch != nullptr ? *scratch : pooled.Room(size);
    if (room.size() < size) {
        room.resize(size);
    }
    return room.data();
}

// A band's scanlines compressed into its piece of the stream.
bool CompressBand(const std::uint8_t* scanlines, std::size_t size, bool last, PngBand& band) {
    int length = 0;
    const std::unique_ptr<std::uint8_t, FreeDeleter> piece(
        DeflatePiece(scanlines, static_cast<int>(size), kCompressionQuality, last, length));
    // On failure `band` is left untouched.
    if (!piece) {
        return false;
    }
    band.deflate.assign(piece.get(), piece.get() + length);
    // The checksum covers the uncompressed scanlines, as zlib's trailer does. Together with the
    // byte count it lets JoinPngBands work out the checksum of the whole image without seeing the
    // scanlines again.
    band.adler = Adler32(scanlines, size);
    band.scanlineBytes = size;
    return true;
}

// Reads a filtered byte as a signed difference: 255 stands for -1 and costs 1, while 128 costs
// 128. Small sums suggest rows that compress well.
int Magnitude(std::uint8_t v) { return v < 128 ? v : 256 - v; }

// Picks the neighbour nearest to left + upper - upperLeft. With 10, 20 and 12 the estimate is 18,
// the distances are 8, 2 and 6, and upper wins. Ties go to left, then upper; PNG fixes that order,
// and a decoder that chose otherwise would restore different bytes.
std::uint8_t Paeth(int left, int upper, int upperLeft) {
    const int p = left + upper - upperLeft;
    const int pa = std::abs(p - left);
    const int pb = std::abs(p - upper);
    const int pc = std::abs(p - upperLeft);
    if (pa <= pb && pa <= pc) {
        return static_cast<std::uint8_t>(left);
    }
    return static_cast<std::uint8_t>(pb <= pc ? upper : upperLeft);
}

// The values are PNG's own filter numbers. They are written to the file and also index the costs
// and lanes, so they cannot be renumbered.
enum Filter { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

// One byte under filter `f`: `raw` with its left, upper and upper-left
// neighbours (zero outside the image).
std::uint8_t FilterByte(int f, std::uint8_t raw, std::uint8_t left, std::uint8_t upper, std::uint8_t upperLeft) {
    switch (f) {
        // Differences wrap modulo 256, which the decoder's addition undoes: 5 after a left byte of
        // 10 is stored as 251.
        case kSub: return static_cast<std::uint8_t>(raw - left);
        case kUp: return static_cast<std::uint8_t>(raw - upper);
        case kAverage: return static_cast<std::uint8_t>(raw - ((left + upper) >> 1));
        case kPaeth: return static_cast<std::uint8_t>(raw - Paeth(left, upper, upperLeft));
        default: return raw;
    }
}

#if defined(__SSE2__)
constexpr int kLanes = 16;
using foundation::Paeth16;

// Sixteen bytes under every filter at once, from the raw bytes and their
// left, upper and upper-left neighbours.
struct FilteredLanes {
    // Indexed by Filter value.
    __m128i lanes[5];
};

// The arguments are the raw bytes and then their left, upper and upper-left neighbours. The
// results must equal FilterByte's, since rows mix both paths. For the average, a = 3 and b = 4
// round up to 4; the differing low bits take off 1, which leaves 3.
FilteredLanes FilterLanes(__m128i r, __m128i a, __m128i b, __m128i c) {
    const __m128i zero = _mm_setzero_si128();
    FilteredLanes out;
    out.lanes[kNone] = r;
    out.lanes[kSub] = _mm_sub_epi8(r, a);
    out.lanes[kUp] = _mm_sub_epi8(r, b);
    // floor((a + b) / 2): the rounding-up average less the dropped low bit.
    const __m128i floorAverage =
        _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1)));
    out.lanes[kAverage] = _mm_sub_epi8(r, floorAverage);
    // The Paeth distances do not fit 8 bits, so the bytes are widened to 16 bits in two halves.
    // The chosen neighbours are bytes again, so the saturating pack changes none of them.
    const __m128i low = Paeth16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(c, zero));
    const __m128i high = Paeth16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(c, zero));
    out.lanes[kPaeth] = _mm_sub_epi8(r, _mm_packus_epi16(low, high));
    return out;
}

__m128i Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// The signed 8-bit magnitudes of sixteen bytes (128 for 0x80), summed into
// two 64-bit lanes of `sum`.
void AddMagnitudes(__m128i& sum, __m128i v) {
    const __m128i zero = _mm_setzero_si128();
    // The unsigned minimum of v and -v gives what Magnitude gives: 0xFF becomes min(255, 1) = 1,
    // and 0x80 stays 128.
    const __m128i magnitude = _mm_min_epu8(v, _mm_sub_epi8(zero, v));
    sum = _mm_add_epi64(sum, _mm_sad_epu8(magnitude, zero));
}

long long LaneTotal(__m128i sum) {
    return static_cast<long long>(_mm_cvtsi128_si64(sum)) +
           static_cast<long long>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sum, sum)));
}
#else
constexpr int kLanes = 0;
#endif

// The cost of each of the first `filters` filters for row `raw` against the
// previous raw row `prior`; the costs of the others are left alone.
void ScoreRow(const std::uint8_t* raw, const std::uint8_t* prior, int rowBytes, int bpp, int filters,
              std::array<long long, 5>& cost) {
    // All five costs start at 0, and those from `filters` on stay 0, so a caller must compare only
    // the first `filters` entries; an unscored filter would otherwise look like the cheapest.
    cost.fill(0);
    // The first pixel has no left neighbour, so its bytes are scored with zeros there. From then
    // on x >= bpp holds, which keeps the reads at x - bpp inside the row.
    const int head = bpp < rowBytes ? bpp : rowBytes;
    int x = 0;
    for (; x < head; ++x) {
        for (int f = 0; f < filters; ++f) {
            cost[f] += Magnitude(FilterByte(f, raw[x], 0, prior[x], 0));
        }
    }
#if defined(__SSE2__)
    __m128i sums[5] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(),
                       _mm_setzero_si128()};
    // The left neighbours are raw bytes, not filtered ones, so sixteen positions can be worked on
    // at once. With 100 bytes and bpp 3, six passes cover bytes 3 to 98, and the last loop takes
    // byte 99.
    for (; x + kLanes <= rowBytes; x += kLanes) {
        const FilteredLanes lanes = FilterLanes(Load(raw + x), Load(raw + x - bpp), Load(prior + x), Load(prior + x - bpp));
        for (int f = 0; f < 5; ++f) {
            AddMagnitudes(sums[f], lanes.lanes[f]);
        }
    }
    // The lanes are always summed for all five filters, but only the requested ones count.
    for (int f = 0; f < filters; ++f) {
        cost[f] += LaneTotal(sums[f]);
    }
#endif
    for (; x < rowBytes; ++x) {
        for (int f = 0; f < filters; ++f) {
            cost[f] += Magnitude(FilterByte(f, raw[x], raw[x - bpp], prior[x], prior[x - bpp]));
        }
    }
}

// Row `raw` under filter `f` into `out`.
void WriteFilteredRow(int f, const std::uint8_t* raw, const std::uint8_t* prior, int rowBytes, int bpp,
                      std::uint8_t* out) {
    // Filter None needs no neighbours, so the row is copied as it is.
    if (f == kNone) {
        std::memcpy(out, raw, static_cast<std::size_t>(rowBytes));
        return;
    }
    const int head = bpp < rowBytes ? bpp : rowBytes;
    int x = 0;
    for (; x < head; ++x) {
        out[x] = FilterByte(f, raw[x], 0, prior[x], 0);
    }
#if defined(__SSE2__)
    // Split into first pixel, lanes and remainder just as in ScoreRow, so the bytes written are
    // the ones that were scored.
    for (; x + kLanes <= rowBytes; x += kLanes) {
        const FilteredLanes lanes = FilterLanes(Load(raw + x), Load(raw + x - bpp), Load(prior + x), Load(prior + x - bpp));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), lanes.lanes[f]);
    }
#endif
    for (; x < rowBytes; ++x) {
        out[x] = FilterByte(f, raw[x], raw[x - bpp], prior[x], prior[x - bpp]);
    }
}

}  // namespace

namespace detail {

// `above` must hold one full row of bytes even when firstRowFilters leaves out the filters that
// use it, because ScoreRow reads it in any case. `out` needs height * (rowBytes + 1) bytes.
void FilterPngRowsInto(int width, int height, int channels, const std::uint8_t* pixels, const std::uint8_t* above,
                       int firstRowFilters, std::uint8_t* out) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
    std::array<long long, 5> cost{};
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* raw = pixels + static_cast<std::size_t>(y) * rowBytes;
        // The row above is taken from the raw pixels, never from `out`, since PNG filters work on
        // unfiltered neighbours.
        const std::uint8_t* prior = y == 0 ? above : raw - rowBytes;
        const int filters = y == 0 ? firstRowFilters : 5;
        ScoreRow(raw, prior, static_cast<int>(rowBytes), channels, filters, cost);
        int chosen = 0;
        for (int f = 1; f < filters; ++f) {
            // The strict comparison gives ties to the lower filter number, so an all-zero first
            // row under a zero row gets None.
            if (cost[f] < cost[chosen]) {
                chosen = f;
            }
        }
        std::uint8_t* line = out + static_cast<std::size_t>(y) * (rowBytes + 1);
        line[0] = static_cast<std::uint8_t>(chosen);
        WriteFilteredRow(chosen, raw, prior, static_cast<int>(rowBytes), channels, line + 1);
    }
}

Scanlines FilterPngRows(int width, int height, int channels, const std::uint8_t* pixels) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
    Scanlines result;
    result.size = static_cast<std::size_t>(height) * (rowBytes + 1);
    result.bytes.reset(new (std::nothrow) std::uint8_t[result.size]);
    // The parentheses zero the array: PNG treats the row above the image as zeros. The scanline
    // buffer is not cleared, as every byte of it gets written.
    std::unique_ptr<std::uint8_t[]> zeros(new (std::nothrow) std::uint8_t[rowBytes]());
    if (!result.bytes || !zeros) {
        // Null `bytes` is the sign of failure; `size` stays set, so callers test the pointer.
        result.bytes.reset();
        return result;
    }
    FilterPngRowsInto(width, height, channels, pixels, zeros.get(), 5, result.bytes.get());
    return result;
}

}  // namespace detail

std::vector<std::uint8_t> EncodePng(int width, int height, int channels, std::span<const std::uint8_t> pixels) {
    if (channels < 1 || channels > 4) {
        return {};
    }
    const std::int64_t scanlineBytes = ScanlineBytes(width, height, channels);
    // The span must match the dimensions exactly, because the filter code reads through bare
    // pointers without further checks.
    if (scanlineBytes < 0 ||
        pixels.size() != static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * channels) {
        return {};
    }
    // PNG colour types by channel count: 1 is gray, 2 gray with alpha, 3 RGB and 4 RGBA. Entry 0
    // only fills the place of a count that was refused above.
    static constexpr std::uint8_t kColourType[5] = {0, 0, 4, 2, 6};
    try {
        const detail::Scanlines lines = detail::FilterPngRows(width, height, channels, pixels.data());
        if (!lines.bytes) {
            return {};
        }
        return WritePngChunks(width, height, 8, kColourType[channels], lines.bytes.get(), lines.size, {});
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::vector<std::uint8_t> EncodePngIndexed(int width, int height, std::span<const std::uint8_t> indices,
                                           std::span<const std::uint8_t> palette) {
    const std::int64_t scanlineBytes = ScanlineBytes(width, height, 1);
    // A palette holds 1 to 256 colours of 3 bytes, hence the limit of 768.
    if (scanlineBytes < 0 || indices.size() != static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) ||
        palette.empty() || palette.size() % 3 != 0 || palette.size() > 768) {
        return {};
    }
    const std::size_t entries = palette.size() / 3;
    try {
        std::unique_ptr<std::uint8_t[]> lines(new std::uint8_t[static_cast<std::size_t>(scanlineBytes)]);
        const std::size_t w = static_cast<std::size_t>(width);
        for (int y = 0; y < height; ++y) {
            std::uint8_t* line = lines.get() + static_cast<std::size_t>(y) * (w + 1);
            const std::uint8_t* row = indices.data() + static_cast<std::size_t>(y) * w;
            line[0] = 0;
            for (std::size_t x = 0; x < w; ++x) {
                // An index past the palette would make the file invalid, so the whole image is
                // refused: with a 6-byte palette there are 2 entries, and an index of 2 fails.
                if (row[x] >= entries) {
                    return {};
                }
                line[1 + x] = row[x];
            }
        }
        return WritePngChunks(width, height, 8, 3, lines.get(), static_cast<std::size_t>(scanlineBytes), palette);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::vector<std::uint8_t> EncodePngGray16(int width, int height, std::span<const std::uint16_t> values) {
    const std::int64_t scanlineBytes = ScanlineBytes(width, height, 2);
    if (scanlineBytes < 0 || values.size() != static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height)) {
        return {};
    }
    try {
        std::unique_ptr<std::uint8_t[]> lines(new std::uint8_t[static_cast<std::size_t>(scanlineBytes)]);
        WriteGray16Scanlines(width, height, values.data(), lines.get());
        // Bit depth 16 with colour type 0, which is gray.
        return WritePngChunks(width, height, 16, 0, lines.get(), static_cast<std::size_t>(scanlineBytes), {});
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace tdm::convert

namespace tdm::convert {

// Filters and compresses one horizontal slice of an image on its own, so slices can be encoded
// independently and joined afterwards. The scanline limit applies here to the slice.
bool EncodePngBand(int width, int rows, int channels, std::span<const std::uint8_t> pixels, bool top, bool last,
                   PngBand& band, std::vector<std::uint8_t>* scratch) {
    const std::int64_t scanlineBytes = channels < 1 || channels > 4 ? -1 : ScanlineBytes(width, rows, channels);
    if (scanlineBytes < 0 ||
        pixels.size() != static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(rows) * channels) {
        return false;
    }
    try {
        const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
        // Declared ahead of `lines`, which may point into it, and handed back to the pool when the
        // block ends, after the compression.
        PooledScanlines pooled;
        std::uint8_t* lines = ScanlineRoom(static_cast<std::size_t>(scanlineBytes), scratch, pooled);
        const std::vector<std::uint8_t> zeros(rowBytes, 0);
        // Only the top band really has zeros above it. Lower bands do not have the preceding row
        // here, so their first row is limited to None and Sub, the two filters that do not depend
        // on it.
        detail::FilterPngRowsInto(width, rows, channels, pixels.data(), zeros.data(), top ? 5 : 2, lines);
        return CompressBand(lines, static_cast<std::size_t>(scanlineBytes), last, band);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool EncodePngGray16Band(int width, int rows, std::span<const std::uint16_t> values, bool last, PngBand& band,
                         std::vector<std::uint8_t>* scratch) {
    const std::int64_t scanlineBytes = ScanlineBytes(width, rows, 2);
    if (scanlineBytes < 0 || values.size() != static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(rows)) {
        return false;
    }
    try {
        PooledScanlines pooled;
        std::uint8_t* lines = ScanlineRoom(static_cast<std::size_t>(scanlineBytes), scratch, pooled);
        WriteGray16Scanlines(width, rows, values.data(), lines);
        return CompressBand(lines, static_cast<std::size_t>(scanlineBytes), last, band);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The pieces are appended as they stand, so `bands` must run from the top of the image to the
// bottom.
std::vector<std::uint8_t> JoinPngBands(int width, int height, int channels, int bitDepth,
                                       std::span<const PngBand> bands) {
    static constexpr std::uint8_t kColourType[5] = {0, 0, 4, 2, 6};
    const bool eightBit = bitDepth == 8 && channels >= 1 && channels <= 4;
    const bool gray16 = bitDepth == 16 && channels == 1;
    if (!eightBit && !gray16) {
        return {};
    }
    // Bytes per pixel: 3 * 8 / 8 = 3 for RGB and 1 * 16 / 8 = 2 for 16-bit gray.
    const std::int64_t scanlineBytes = ScanlineBytes(width, height, channels * bitDepth / 8);
    std::uint64_t total = 0;
    std::size_t pieces = 0;
    for (const PngBand& band : bands) {
        total += band.scanlineBytes;
        pieces += band.deflate.size();
    }
    // The bands must add up to the whole image. For 10 x 4 RGB pixels that is 4 * 31 = 124 bytes,
    // so two bands of two rows bring 62 each.
    if (scanlineBytes < 0 || bands.empty() || total != static_cast<std::uint64_t>(scanlineBytes)) {
        return {};
    }
    try {
        std::vector<std::uint8_t> zlib;
        // Two header bytes, the deflate pieces and the 4-byte checksum. The header read as one
        // number, 0x785E = 30814, is 31 * 994; zlib requires a multiple of 31.
        zlib.reserve(2 + pieces + 4);
        zlib.push_back(0x78);  // deflate, 32 KiB window
        zlib.push_back(0x5E);  // check bits, level 1
        // 1 is the Adler-32 value of no data, so the first combination yields the first band's own
        // checksum.
        std::uint32_t adler = 1;
        for (const PngBand& band : bands) {
            zlib.insert(zlib.end(), band.deflate.begin(), band.deflate.end());
            adler = Adler32Combine(adler, band.adler, band.scanlineBytes);
        }
        // The zlib trailer stores the checksum with its high byte first.
        for (int shift = 24; shift >= 0; shift -= 8) {
            zlib.push_back(static_cast<std::uint8_t>(adler >> shift));
        }
        return WritePngFile(width, height, static_cast<std::uint8_t>(bitDepth),
                            gray16 ? std::uint8_t{0} : kColourType[channels], zlib.data(), zlib.size(), {});
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace tdm::convert
