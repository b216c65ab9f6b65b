/*
 * Converts the source files of a map into PNG layers: terrain, height, colour with depth, and the
 * water sheet. Each converter reads its file through ReadMapSource and returns either finished
 * files or an error text. Colour and depth are large, so ConvertColorDepthLayers splits them into
 * bands that RunConversionUnits produces, then joins the encoded pieces. The bands borrow working
 * memory from LayerBandBuffers, whose mutex guards the count of lent sets, the free list and the
 * queue of waiters.
 */
#include "convert/MapLayers.h"

#include <cstring>
#include <functional>
#include <utility>

#include "convert/ConversionUnits.h"

#include "convert/graphics/PngEncoder.h"
#include "convert/maps/MapDecoders.h"

namespace tdm::convert::maps {
namespace {

// Two tables of 32 * 32 four-byte entries open the file: block offsets in the first 4096 bytes,
// block lengths in the next 4096.
constexpr std::size_t kBizTableBytes = 8192;
constexpr int kBlocksPerSide = 32;
constexpr int kTileSide = 128;
constexpr int kImageSide = kBlocksPerSide * kTileSide;

ConversionUnitResult Failed(std::string error) {
    ConversionUnitResult result;
    result.error = std::move(error);
    return result;
}

// Reads little-endian without a bounds check, so the caller must ensure that at + 3 is inside.
// Bytes 00 20 00 00 give 8192.
std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} | (std::uint32_t{bytes[at + 1]} << 8) | (std::uint32_t{bytes[at + 2]} << 16) |
           (std::uint32_t{bytes[at + 3]} << 24);
}

// The colour and depth images go in bands of one block row (128 image rows),
// each decoded and encoded on its own.
constexpr int kBandBlockRows = 1;
constexpr std::uint64_t kBands = kColorDepthBands;
// The bands must cover the block rows exactly; otherwise the joined images would lack rows or a
// band would read past the tables.
static_assert(kBands * kBandBlockRows == kBlocksPerSide);
constexpr int kBandRows = kBandBlockRows * kTileSide;
// A band's working memory (1.5 MiB of colour, 1 MiB of depth, their
// scanlines and pieces) and the bands' share of the unit's budget, the map
// file aside.
constexpr std::uint64_t kLayerBandCost = 6291456;      // 6 MiB
// 192 MiB over 6 MiB admits 32 bands, so a budget of this size never holds back a band of a single
// map.
constexpr std::uint64_t kLayerBandBudget = 201326592;  // 192 MiB

// One band of both images, or the first error of its blocks.
struct LayerBand {
    PngBand colour;
    PngBand depth;
    std::string error;
};

// Decodes the blocks of one band into raw colour and depth rows, then encodes both. A bad block
// ends the band at once with its message in error.
LayerBand ConvertLayerBand(std::span<const std::uint8_t> file, int band, LayerBandBuffers& buffers,
                           std::uint64_t turn) {
    LayerBand result;
    // The set goes back however the band ends.
    struct Lease {
        LayerBandBuffers& buffers;
        std::unique_ptr<LayerBandBuffers::Set> set;
        // Runs on the early error returns and on exceptions too. If Take itself throws, no Lease
        // exists and Give isn't called, which fits Take undoing its own count.
        ~Lease() { buffers.Give(std::move(set)); }
    } lease{buffers, buffers.Take(turn)};
    // Every value of both is written below before it is read.
    std::vector<std::uint8_t>& color = lease.set->colour;
    std::vector<std::uint16_t>& depth = lease.set->depth;
    // A set that has been used before already has this size, so resize neither allocates nor
    // fills.
    color.resize(std::size_t{kImageSide} * kBandRows * 3);
    depth.resize(std::size_t{kImageSide} * kBandRows);
    std::vector<std::uint16_t> words;
    words.reserve(MapBlockWords);
    for (int bandRow = 0; bandRow < kBandBlockRows; ++bandRow) {
        const int row = band * kBandBlockRows + bandRow;
        for (int column = 0; column < kBlocksPerSide; ++column) {
            // Blocks are numbered row by row: row 2, column 5 is block 69, with its offset at byte
            // 276 and its length at byte 4372.
            const std::size_t block = static_cast<std::size_t>(row) * kBlocksPerSide + column;
            const std::uint64_t offset = Read32(file, block * 4);
            const std::uint64_t length = Read32(file, 4096 + block * 4);
            // A block may not start inside the tables. The offset is compared with the file size
            // before the subtraction, which is unsigned and would wrap for an offset past the end.
            if (offset < kBizTableBytes || offset > file.size() || length > file.size() - offset) {
                result.error = "invalid BIZ block range";
                return result;
            }
            if (!DecodeRefPackBlock(file.subspan(offset, length), words, result.error)) {
                return result;
            }
            constexpr std::size_t kTilePixels = std::size_t{kTileSide} * kTileSide;
            for (int j = 0; j < kTileSide; ++j) {
                const std::size_t bandLine = static_cast<std::size_t>(bandRow) * kTileSide + j;
                const std::size_t first = bandLine * kImageSide + static_cast<std::size_t>(column) * kTileSide;
                const std::uint16_t* colours = words.data() + static_cast<std::size_t>(j) * kTileSide;
                // A decoded block holds 128 * 128 colour words followed by as many depth words, so
                // the matching depth line lies one tile further on.
                const std::uint16_t* depths = colours + kTilePixels;
                std::uint8_t* rgb = color.data() + first * 3;
                for (int i = 0; i < kTileSide; ++i) {
                    const std::uint16_t c = colours[i];
                    const auto r = static_cast<std::uint8_t>(c >> 11);
                    const auto g = static_cast<std::uint8_t>((c >> 5) & 0x3F);
                    const auto b = static_cast<std::uint8_t>(c & 0x1F);
                    // Widens five or six bits to eight by repeating the top bits at the bottom, so
                    // full intensity stays full: 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4
                    // = 132.
                    rgb[3 * i] = static_cast<std::uint8_t>((r << 3) | (r >> 2));
                    rgb[3 * i + 1] = static_cast<std::uint8_t>((g << 2) | (g >> 4));
                    rgb[3 * i + 2] = static_cast<std::uint8_t>((b << 3) | (b >> 2));
                }
                std::memcpy(depth.data() + first, depths, kTileSide * sizeof(std::uint16_t));
            }
        }
    }
    const bool top = band == 0;
    const bool last = band + 1 == static_cast<int>(kBands);
    // A band that cannot be encoded stays empty, and so does the joined file.
    if (!EncodePngBand(kImageSide, kBandRows, 3, color, top, last, result.colour, &lease.set->scanlines)) {
        result.colour = {};
    }
    if (!EncodePngGray16Band(kImageSide, kBandRows, depth, last, result.depth, &lease.set->scanlines)) {
        result.depth = {};
    }
    return result;
}

}  // namespace

bool ReadMapSource(const ByteSource& source, std::string_view path, std::vector<std::uint8_t>& bytes,
                   std::string& error) {
    // An empty path is reported as a missing source without being resolved.
    const std::optional<std::string> resolved = path.empty() ? std::nullopt : ResolveInstallPath(source, path);
    if (!resolved) {
        error = "missing map source: " + std::string(path);
        return false;
    }
    return source.ReadFile(*resolved, kMapSourceLimit, bytes, error);
}

ConversionUnitResult ConvertTerrainLayer(const ByteSource& source, std::string_view gridPath,
                                         std::string_view mapDirectory) {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> terrain;
    std::string error;
    if (!ReadMapSource(source, gridPath, bytes, error) || !DecodeMapGrid(bytes, terrain, error)) {
        return Failed(std::move(error));
    }
    ConversionUnitResult result;
    result.files.push_back({std::string(mapDirectory) + "terrain.png",
                            EncodePngIndexed(MapGridSide, MapGridSide, terrain, kTerrainPalette)});
    return result;
}

// The picture's size comes from the TGA itself, while the terrain layer has the fixed grid size.
ConversionUnitResult ConvertHeightLayer(const ByteSource& source, std::string_view heightPath,
                                        std::string_view mapDirectory) {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> heights;
    int width = 0;
    int height = 0;
    std::string error;
    if (!ReadMapSource(source, heightPath, bytes, error) || !DecodeHeightTga(bytes, width, height, heights, error)) {
        return Failed(std::move(error));
    }
    ConversionUnitResult result;
    result.files.push_back({std::string(mapDirectory) + "height.png", EncodePng(width, height, 1, heights)});
    return result;
}

// Lends a set, reusing a returned one where possible. With a positive most_ the caller blocks
// until a set is free and no lower turn is waiting: of turns 7 and 5, 5 goes first even if 7 came
// earlier. With most_ at 0 nobody waits.
std::unique_ptr<LayerBandBuffers::Set> LayerBandBuffers::Take(std::uint64_t turn) {
    std::unique_lock lock(mutex_);
    if (most_ > 0) {
        // Each waiter has its own condition variable, so a wake-up reaches the lowest turn rather
        // than some other thread that would only go back to sleep.
        std::condition_variable woken;
        const auto mine = waiting_.emplace(turn, &woken);
        woken.wait(lock, [&] { return lent_ < most_ && waiting_.begin() == mine; });
        // Must happen before WakeNext, which looks at the front of the queue.
        waiting_.erase(mine);
    }
    // Counted before the set exists, so the limit still holds while the allocation below runs
    // without the lock.
    ++lent_;
    WakeNext();  // another set may be free for the next turn
    if (!free_.empty()) {
        std::unique_ptr<Set> set = std::move(free_.back());
        free_.pop_back();
        return set;
    }
    lock.unlock();
    try {
        return std::make_unique<Set>();
    } catch (...) {
        // The loan is undone when allocation fails; otherwise the count would stay one too high
        // and waiters could block for good.
        lock.lock();
        --lent_;
        WakeNext();
        throw;
    }
}

std::size_t LayerBandBuffers::Waiting() {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

void LayerBandBuffers::Give(std::unique_ptr<Set> set) {
    std::lock_guard lock(mutex_);
    // Lowered before WakeNext, which wakes nobody while the count is at the limit. A null set
    // still ends its loan.
    --lent_;
    if (set) {
        free_.push_back(std::move(set));
    }
    WakeNext();
}

// The caller must hold mutex_. It wakes at most one waiter, and that one calls this again from
// Take, so several free sets are handed out in a chain.
void LayerBandBuffers::WakeNext() {
    // Under the lock: a waiter's own condition variable lives only as long as
    // it waits.
    if (lent_ < most_ && !waiting_.empty()) {
        waiting_.begin()->second->notify_one();
    }
}

// Uses the turns from turn to turn + 31, one per band, so maps sharing buffers need starting turns
// at least 32 apart to keep their bands from interleaving. Without buffers a local pool serves
// this call alone.
ConversionUnitResult ConvertColorDepthLayers(const ByteSource& source, std::string_view mapPath,
                                             std::string_view mapDirectory, int jobs, LayerBandBuffers* buffers,
                                             std::uint64_t turn) {
    LayerBandBuffers own;
    LayerBandBuffers& lent = buffers != nullptr ? *buffers : own;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadMapSource(source, mapPath, bytes, error)) {
        return Failed(std::move(error));
    }
    // Guarantees that the table reads in ConvertLayerBand stay in range.
    if (bytes.size() < kBizTableBytes) {
        return Failed("truncated BIZ tables");
    }
    const std::span<const std::uint8_t> file(bytes);
    const std::function<std::uint64_t(std::uint64_t)> cost = [](std::uint64_t) { return kLayerBandCost; };
    const std::function<LayerBand(std::uint64_t)> produce = [file, &lent, turn](std::uint64_t band) {
        return ConvertLayerBand(file, static_cast<int>(band), lent, turn + band);
    };
    std::vector<PngBand> colour;
    std::vector<PngBand> depth;
    // Pieces are appended in the order of the calls and joined in that order, so the calls must
    // come in band order. Returning false stops the run, with the band's message already in error.
    const std::function<bool(std::uint64_t, LayerBand&)> consume = [&](std::uint64_t, LayerBand& band) {
        if (!band.error.empty()) {
            error = std::move(band.error);
            return false;
        }
        colour.push_back(std::move(band.colour));
        depth.push_back(std::move(band.depth));
        return true;
    };
    if (!RunConversionUnits<LayerBand>(kBands, jobs, kLayerBandBudget, cost, produce, consume)) {
        return Failed(std::move(error));
    }
    // Ends the validity of file, and with it of produce; neither may be used from here on.
    bytes = {};
    ConversionUnitResult result;
    result.files.push_back({std::string(mapDirectory) + "color.png", JoinPngBands(kImageSide, kImageSide, 3, 8, colour)});
    result.files.push_back({std::string(mapDirectory) + "depth.png", JoinPngBands(kImageSide, kImageSide, 1, 16, depth)});
    return result;
}

// The output path has no map directory, so maps with the same water key name the same sheet.
ConversionUnitResult ConvertWaterSheet(const ByteSource& source, std::string_view animationPath,
                                       std::string_view waterKey) {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> sheet;
    std::string error;
    if (!ReadMapSource(source, animationPath, bytes, error) || !DecodeWaterAnimation(bytes, sheet, error)) {
        return Failed(std::move(error));
    }
    ConversionUnitResult result;
    result.files.push_back({"water/" + std::string(waterKey) + ".png",
                            EncodePng(WaterSheetWidth, WaterSheetHeight, 1, sheet)});
    return result;
}

}  // namespace tdm::convert::maps
