/*
 * Keeps the island's map as a grid of square blocks of 32-bit cells, depth in the upper 16 bits
 * and colour in the lower. BuildCache fills one process-wide mapping with the island's pristine
 * pixels, and MapBlock then maps single blocks of it on demand, while UpdateVisibleBlocks drops
 * those out of view. Cells are changed in place; RestoreRect, RestoreTileRle and the rebuild queue
 * bring pristine pixels back. The mapping outlives the cache object, so a later cache can take it
 * over. Headless caches use one shared scratch block instead. MapViewTestCommand drives restores,
 * path tiles and scenery removal from text commands.
 */
#include "render/map/MapBlockCache.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <memory>

#include "foundation/Fatal.h"
#include "foundation/HangLimit.h"
#include "foundation/Log.h"
#include "render/IslandImages.h"

namespace tdm::render {

namespace {

// The least size of FillMapping's raw row buffer: 4194304 bytes, or 2097152 words of 16 bits.
constexpr std::size_t kRawRowBytes = 4u << 20;

class PlatformCacheMapping final : public CacheMapping {
public:
    platform::OsHandle Create(std::uint32_t size) override { return platform::CreatePagefileMapping(size); }
    void* MapView(platform::OsHandle mapping, std::uint32_t offset, std::size_t size) override {
        return platform::MapFileView(mapping, true, offset, size);
    }
    void UnmapView(void* view) override { platform::UnmapFileView(view); }
    void Close(platform::OsHandle mapping) override { platform::CloseOsHandle(mapping); }
    // Written through the file: the kernel fills each new page once, where a
    // view would fault every page in (zero-filled) before the copy.
    bool Write(platform::OsHandle mapping, std::uint32_t offset, const void* data, std::size_t size) override {
        return platform::WriteMappingBytes(mapping, offset, data, size);
    }
};

// The process's mapping: kept across caches.
struct ProcessMapping {
    platform::OsHandle handle = platform::kNoOsHandle;
    // In bytes; BuildCache compares it before taking the mapping over.
    std::uint32_t size = 0;
    // The object that created the handle and has to close it. Not owned, so it must outlive the
    // mapping.
    CacheMapping* owner = nullptr;
};

ProcessMapping& Mapping() {
    static ProcessMapping mapping;
    return mapping;
}

// One block of cells that every mapped headless block points at, so a write to one such block
// shows in all of them. It grows to the largest block asked for and does not shrink.
std::vector<std::uint32_t>& Scratch() {
    static std::vector<std::uint32_t> scratch;
    return scratch;
}

// Written by BuildCache when record_fade_sample is set. Nothing here clears them, so the valid
// flag stays true from the first recorded build on.
std::atomic<float> g_fade_scale{0.0f};
std::atomic<bool> g_fade_world_flag{false};
std::atomic<bool> g_fade_valid{false};

}  // namespace

// The default write for mappings that do not override it: a view that lives just for the copy.
// False means that the view could not be made and nothing was written.
bool CacheMapping::Write(platform::OsHandle mapping, std::uint32_t offset, const void* data, std::size_t size) {
    void* view = MapView(mapping, offset, size);
    if (view == nullptr) {
        return false;
    }
    std::memcpy(view, data, size);
    UnmapView(view);
    return true;
}

void IslandImageSource::FillBlockRow(std::int32_t row, std::uint16_t* out) { images_.FillBlockRow(row, out); }
const std::uint16_t* IslandImageSource::ColourBlock(std::int32_t column, std::int32_t row) {
    return images_.ColourBlock(column, row);
}
const std::uint16_t* IslandImageSource::DepthBlock(std::int32_t column, std::int32_t row) {
    return images_.DepthBlock(column, row);
}

// One object for the whole process. Its address matters: BuildCache compares it with the recorded
// owner to decide whether a mapping may be reused.
CacheMapping& SystemCacheMapping() {
    static PlatformCacheMapping mapping;
    return mapping;
}

WorldFadeSample LastWorldFadeSample() {
    return {g_fade_scale.load(), g_fade_world_flag.load(), g_fade_valid.load()};
}

MapBlockCache::MapBlockCache(const MapCacheOptions& options) : options_(options) {}

// Releases this cache's views but leaves the process mapping open; only CloseProcessMapping,
// called directly or by a build that cannot reuse it, closes that.
MapBlockCache::~MapBlockCache() { TearDownCache(); }

CacheMapping& MapBlockCache::mapping() const {
    return options_.mapping != nullptr ? *options_.mapping : SystemCacheMapping();
}

// Clears the record after closing, so a second call does nothing. Views already handed to a cache
// are not unmapped here, and blocks not yet mapped can no longer be until another build makes a
// mapping.
void MapBlockCache::CloseProcessMapping() {
    ProcessMapping& process = Mapping();
    if (process.handle != platform::kNoOsHandle && process.owner != nullptr) {
        process.owner->Close(process.handle);
    }
    process = {};
}

bool MapBlockCache::HasProcessMapping() { return Mapping().handle != platform::kNoOsHandle; }

// Ends in one of three ways: headless without a mapping, with the process mapping taken over, or
// with a new one created and filled. Failures go to FatalError, not into the return value.
bool MapBlockCache::BuildCache(std::int32_t columns, std::int32_t rows, std::int32_t block_size,
                               float progress_scale) {
    if (options_.record_fade_sample) {
        g_fade_scale.exchange(progress_scale);
        g_fade_world_flag.exchange(options_.world_flag);
        g_fade_valid.exchange(true);
    }
    // Must come before the grid sizes change, as the teardown walks the old columns and rows to
    // find the views to release.
    if (built_) {
        TearDownCache();
    }
    columns_ = std::max(columns, 0);
    rows_ = std::max(rows, 0);
    block_size_ = std::max(block_size, 0);
    map_width_ = 4096;
    map_height_ = 4096;
    // All entries start over, so water marks and logged failures from an earlier grid are gone.
    // MarkWaterBlock therefore has to run after the build.
    entries_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), Entry{});
    // Zero tells ServeRebuildQueue to start its clock again.
    last_served_ = 0.0f;
    // Leaves before the size check, so a headless grid may be empty or have block size 0.
    if (options_.headless) {
        built_ = true;
        return true;
    }

    // Worked out in 64 bits so the limit below can be tested. A block of 128 x 128 cells takes
    // 65536 bytes; a grid of 32 x 32 such blocks takes 67108864.
    const std::uint64_t block_bytes = 4ull * static_cast<std::uint64_t>(block_size_) * block_size_;
    const std::uint64_t row_bytes64 = block_bytes * static_cast<std::uint64_t>(columns_);
    const std::uint64_t size64 = row_bytes64 * static_cast<std::uint64_t>(rows_);
    // Sizes and offsets are handed on as 32-bit values, so a larger total is refused, and so is an
    // empty grid.
    if (size64 == 0 || size64 > 0xFFFFFFFFull) {
        foundation::FatalError("%s", kMapCacheBuildFailed);
    }
    const auto size = static_cast<std::uint32_t>(size64);
    ProcessMapping& process = Mapping();
    if (process.handle != platform::kNoOsHandle) {
        // Taking over needs reuse_, the same byte size and the same CacheMapping object. No fill
        // runs, so the cells keep what the earlier cache left in them.
        if (reuse_ && process.size == size && process.owner == &mapping()) {
            foundation::LogPrint(kMapCacheMappingLine, size);
            built_ = true;
            return true;
        }
        // The old mapping is closed before the new one is created, so the two do not take up
        // memory together.
        CloseProcessMapping();
    }
    const platform::OsHandle handle = mapping().Create(size);
    if (handle == platform::kNoOsHandle) {
        foundation::FatalError("%s", kMapCacheBuildFailed);
    }
    if (!FillMapping(handle, static_cast<std::uint32_t>(row_bytes64), progress_scale)) {
        mapping().Close(handle);
        foundation::FatalError("%s", kMapCacheBuildFailed);
    }
    foundation::LogPrint(kMapCacheMappingLine, size);
    // Recorded only after the whole fill succeeded, so the process record does not name a partly
    // filled mapping.
    process.handle = handle;
    process.size = size;
    process.owner = &mapping();
    built_ = true;
    return true;
}

// Works one grid row at a time: fetch the row's planes, pack them into cells, write them in one
// piece. Blocks follow each other in row order with their cells contiguous, the layout that
// MapBlock's offsets rely on.
bool MapBlockCache::FillMapping(platform::OsHandle handle, std::uint32_t row_bytes, float progress_scale) {
    HangLimitHook* hang = options_.hang_limit;
    // Without a hook of its own the fill raises the process-wide limit.
    const foundation::HangLimitScope process_limit(hang == nullptr, kMapCacheFillHangLimitMs);
    // Kept to be put back at the end. A failed write leaves the loop through `ok`, not by a
    // return, so the threshold is restored then too.
    const std::uint32_t previous = hang != nullptr ? hang->Threshold() : 0;
    if (hang != nullptr) {
        hang->SetThreshold(kMapCacheFillHangLimitMs);
    }
    const std::size_t block_words = static_cast<std::size_t>(block_size_) * block_size_;
    std::vector<std::uint32_t> out(row_bytes / 4);
    // The raw row holds 32 slots of colour and depth; a wider grid than that
    // gets zeros past the island's columns.
    const std::size_t raw_words = std::max<std::size_t>(kRawRowBytes / 2, 2 * block_words * columns_);
    // The trailing () zeroes the buffer. Without an island nothing is written to it, and every
    // block is stored as zeros.
    const std::unique_ptr<std::uint16_t[]> raw(new std::uint16_t[raw_words]());
    const std::int32_t total = columns_ * rows_;
    std::int32_t done = 0;
    bool ok = true;
    for (std::int32_t r = 0; r < rows_ && ok; ++r) {
        if (options_.island != nullptr) {
            options_.island->FillBlockRow(r, raw.get());
        }
        for (std::int32_t c = 0; c < columns_; ++c) {
            // Each column's colour plane is followed by its depth plane. With 16384 cells a block,
            // column 3 has its colour at word 98304 and its depth at word 114688.
            const std::uint16_t* colour = raw.get() + static_cast<std::size_t>(c) * 2 * block_words;
            const std::uint16_t* depth = colour + block_words;
            std::uint32_t* target = out.data() + static_cast<std::size_t>(c) * block_words;
            for (std::size_t i = 0; i < block_words; ++i) {
                // Colour 0x1234 with depth 0x0056 becomes the cell 0x00561234.
                target[i] = static_cast<std::uint32_t>(colour[i]) | static_cast<std::uint32_t>(depth[i]) << 16;
            }
            ++done;
            // The bar moves on every eighth block and covers only this step's share: 64 of 256
            // blocks at a scale of 0.5 draw it at 0.125.
            if (done % 8 == 0 && options_.progress != nullptr) {
                options_.progress->DrawLoadingBar(static_cast<float>(done) / static_cast<float>(total) *
                                                  progress_scale);
            }
        }
        // The offset fits 32 bits because BuildCache has limited the whole size. A failed write
        // stops the loop at this row.
        ok = mapping().Write(handle, static_cast<std::uint32_t>(r) * row_bytes, out.data(), row_bytes);
    }
    if (hang != nullptr) {
        hang->SetThreshold(previous);
    }
    return ok;
}

// The views go first, since the entries hold the pointers needed to release them. Calling it again
// does nothing, as the grid is then 0 x 0.
void MapBlockCache::TearDownCache() {
    for (std::int32_t row = 0; row < rows_; ++row) {
        for (std::int32_t column = 0; column < columns_; ++column) {
            UnmapBlock(column, row);
        }
    }
    entries_.clear();
    queue_.clear();
    columns_ = rows_ = block_size_ = 0;
    map_width_ = map_height_ = 0;
    built_ = false;
}

// Null outside the grid, so callers may pass any coordinates. Entries lie row by row: in a grid of
// 32 columns, column 3 of row 2 is entry 67.
MapBlockCache::Entry* MapBlockCache::EntryAt(std::int32_t column, std::int32_t row) {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) {
        return nullptr;
    }
    return &entries_[static_cast<std::size_t>(column) + static_cast<std::size_t>(columns_) * row];
}

const MapBlockCache::Entry* MapBlockCache::EntryAt(std::int32_t column, std::int32_t row) const {
    return const_cast<MapBlockCache*>(this)->EntryAt(column, row);
}

// True when the block has a view afterwards, whether new or already there. Cell pointers stay good
// only until the block is unmapped.
bool MapBlockCache::MapBlock(std::int32_t column, std::int32_t row) {
    Entry* entry = EntryAt(column, row);
    if (entry == nullptr) {
        return false;
    }
    if (entry->mapped) {
        return true;
    }
    const std::size_t words = static_cast<std::size_t>(block_size_) * block_size_;
    if (options_.headless) {
        std::vector<std::uint32_t>& scratch = Scratch();
        if (scratch.size() < words) {
            // Growing moves the buffer: every headless block shares it.
            scratch.resize(words);
            for (Entry& other : entries_) {
                if (other.mapped) {
                    other.view = scratch.data();
                }
            }
        }
        entry->view = scratch.data();
        // Keeps UnmapBlock from handing the shared scratch memory to UnmapView.
        entry->view_owned = false;
        entry->mapped = true;
        return true;
    }
    const ProcessMapping& process = Mapping();
    void* view = nullptr;
    if (process.handle != platform::kNoOsHandle) {
        const std::size_t index = static_cast<std::size_t>(column) + static_cast<std::size_t>(columns_) * row;
        // Has to match the order in which FillMapping wrote the blocks. For entry 67 with blocks
        // of 65536 bytes the offset is 4390912.
        view = mapping().MapView(process.handle, static_cast<std::uint32_t>(index * words * 4), words * 4);
    }
    if (view == nullptr) {
        // UpdateVisibleBlocks tries again on each call, so a block's failure is logged once per
        // build to keep the log short.
        if (!entry->failure_logged) {
            entry->failure_logged = true;
            foundation::LogPrint("Map cache: cannot map block %u",
                                 static_cast<unsigned>(column + columns_ * row));
        }
        return false;
    }
    entry->view = static_cast<std::uint32_t*>(view);
    entry->view_owned = true;
    entry->mapped = true;
    return true;
}

// Forgets the view only; the water mark and the failure flag stay. Changes to the cells remain in
// the mapping and are there when the block is mapped again.
void MapBlockCache::UnmapBlock(std::int32_t column, std::int32_t row) {
    Entry* entry = EntryAt(column, row);
    if (entry == nullptr) {
        return;
    }
    if (entry->mapped && entry->view != nullptr && entry->view_owned) {
        mapping().UnmapView(entry->view);
    }
    entry->view = nullptr;
    entry->view_owned = false;
    entry->mapped = false;
}

bool MapBlockCache::IsBlockMapped(std::int32_t column, std::int32_t row) const {
    const Entry* entry = EntryAt(column, row);
    return entry != nullptr && entry->mapped;
}

// Does not map anything: an unmapped block gives null, so MapBlock has to come first.
std::uint32_t* MapBlockCache::BlockCells(std::int32_t column, std::int32_t row) const {
    const Entry* entry = EntryAt(column, row);
    return entry != nullptr && entry->mapped ? entry->view : nullptr;
}

void MapBlockCache::UpdateVisibleBlocks(std::int32_t origin_x, std::int32_t origin_y, std::int32_t view_width,
                                        std::int32_t view_height, std::int32_t zoom_level) {
    if (block_size_ <= 0) {
        return;
    }
    // The map area seen grows with the level: a view 800 wide covers 400 map pixels at level 0,
    // 1600 at level 2 and 800 at any other.
    const double factor = zoom_level == 0 ? 0.5 : (zoom_level == 2 ? 2.0 : 1.0);
    const auto visible_w = static_cast<std::int32_t>(view_width * factor);
    const auto visible_h = static_cast<std::int32_t>(view_height * factor);
    // First and last block are both inclusive. Origin 100 with 800 visible pixels and 128-pixel
    // blocks gives 0 to 900 / 128 = 7. Bounds past the grid do no harm, as the loops below visit
    // existing blocks only.
    const std::int32_t c0 = origin_x / block_size_;
    const std::int32_t c1 = (origin_x + visible_w) / block_size_;
    const std::int32_t r0 = origin_y / block_size_;
    const std::int32_t r1 = (origin_y + visible_h) / block_size_;
    for (std::int32_t row = 0; row < rows_; ++row) {
        for (std::int32_t column = 0; column < columns_; ++column) {
            const bool inside = column >= c0 && column <= c1 && row >= r0 && row <= r1;
            if (inside) {
                MapBlock(column, row);
            } else if (IsBlockMapped(column, row)) {
                // Also drops blocks that Cell or a rebuild mapped outside the view, so cell
                // pointers must not be kept across this call.
                UnmapBlock(column, row);
            }
        }
    }
}

// Keeps the grid, the queue and the water marks; blocks come back through MapBlock when next
// needed.
void MapBlockCache::ReleaseAllBlocks() {
    for (std::int32_t row = 0; row < rows_; ++row) {
        for (std::int32_t column = 0; column < columns_; ++column) {
            UnmapBlock(column, row);
        }
    }
}

// Overwrites the whole block, so anything drawn into it is gone until RebuildBlock draws the
// ground over it again. A block that cannot be mapped is left alone.
void MapBlockCache::RebuildBlockPixels(std::int32_t column, std::int32_t row) {
    if (!MapBlock(column, row)) {
        return;
    }
    std::uint32_t* cells = BlockCells(column, row);
    const std::size_t words = static_cast<std::size_t>(block_size_) * block_size_;
    if (options_.island == nullptr) {
        std::fill(cells, cells + words, 0u);
        return;
    }
    // Both planes of a block share one slot of the island's block cache.
    const std::uint16_t* depth = options_.island->DepthBlock(column, row);
    const std::uint16_t* colour = options_.island->ColourBlock(column, row);
    for (std::size_t i = 0; i < words; ++i) {
        cells[i] = static_cast<std::uint32_t>(depth[i]) << 16 | colour[i];
    }
}

// Takes blocks, not pixels, and cuts the rectangle to the grid: column 30 with width 5 in a grid
// of 32 queues columns 30 and 31. A block queued twice is rebuilt twice.
void MapBlockCache::QueueRebuildRect(std::int32_t column, std::int32_t row, std::int32_t width,
                                     std::int32_t height) {
    const std::int32_t c0 = std::clamp(column, 0, columns_);
    const std::int32_t c1 = std::clamp(column + width, 0, columns_);
    const std::int32_t r0 = std::clamp(row, 0, rows_);
    const std::int32_t r1 = std::clamp(row + height, 0, rows_);
    for (std::int32_t r = r0; r < r1; ++r) {
        for (std::int32_t c = c0; c < c1; ++c) {
            queue_.push_back(c + columns_ * r);
        }
    }
}

// The indices are taken as they come; RebuildBlock ignores those outside the grid.
void MapBlockCache::EnqueueRebuildBlocks(const std::vector<std::int32_t>& indices) {
    queue_.insert(queue_.end(), indices.begin(), indices.end());
}

void MapBlockCache::ServeRebuildQueue(float now) {
    // A value under 0.5 counts as a clock not yet started and is set to one second before now.
    // While now is below 1.5 the result is itself under 0.5, so the next call sets it again.
    if (last_served_ < 0.5f) {
        last_served_ = now - 1.0f;
    }
    // Handles one queued block for each second passed, catching up after a gap: last served at 10
    // and now 13.5 gives three passes and leaves 13. Seconds pass with an empty queue too, so they
    // are not saved up for later blocks.
    while (now - last_served_ > 1.0f) {
        if (!queue_.empty()) {
            const std::int32_t index = queue_.front();
            queue_.pop_front();
            RebuildBlock(index);
        }
        last_served_ += 1.0f;
    }
}

// Layers the block from the bottom up: pristine pixels, then path tiles, then the ground of the
// buildings. The order matters, since the first step wipes the other two. The test on columns_
// also guards the division below.
void MapBlockCache::RebuildBlock(std::int32_t index) {
    if (columns_ <= 0 || index < 0 || index >= columns_ * rows_) {
        return;
    }
    const std::int32_t column = index % columns_;
    const std::int32_t row = index / columns_;
    RebuildBlockPixels(column, row);
    if (options_.ground == nullptr) {
        return;
    }
    const object::ScreenRect rect{column * block_size_, row * block_size_, (column + 1) * block_size_,
                                  (row + 1) * block_size_};
    options_.ground->DrawPathTiles(rect);
    for (const GroundBuilding& building : options_.ground->Buildings()) {
        // Buildings being put up or torn down get no ground drawn here.
        if (building.has_demolition_job || building.has_build_job) {
            continue;
        }
        // The building's part inside this block: a block from 128 to 256 and a building from 200
        // to 300 give 200 to 256. Rectangles that merely touch give equal edges and are skipped
        // below.
        const object::ScreenRect clip{std::max(rect.left, building.screen_rect.left),
                                      std::max(rect.top, building.screen_rect.top),
                                      std::min(rect.right, building.screen_rect.right),
                                      std::min(rect.bottom, building.screen_rect.bottom)};
        if (clip.left < clip.right && clip.top < clip.bottom) {
            options_.ground->DrawGroundScene(building, clip);
        }
    }
}

// Takes the same row-by-row index as the rebuild queue; one past the grid is ignored.
void MapBlockCache::MarkWaterBlock(std::uint32_t index) {
    if (index < entries_.size()) {
        entries_[index].water = true;
    }
}

bool MapBlockCache::IsWaterBlock(std::int32_t column, std::int32_t row) const {
    const Entry* entry = EntryAt(column, row);
    return entry != nullptr && entry->water;
}

// Takes map pixels and maps the block on demand, so a lookup can leave a block mapped until the
// next UpdateVisibleBlocks. Null means outside the map or a block that could not be mapped.
std::uint32_t* MapBlockCache::Cell(std::int32_t x, std::int32_t y) {
    if (block_size_ <= 0 || x < 0 || y < 0 || x >= columns_ * block_size_ || y >= rows_ * block_size_) {
        return nullptr;
    }
    const std::int32_t column = x / block_size_;
    const std::int32_t row = y / block_size_;
    if (!MapBlock(column, row)) {
        return nullptr;
    }
    // With 128-pixel blocks, the point (300, 130) lies in column 2, row 1, at cell 2 * 128 + 44 =
    // 300 of that block.
    return BlockCells(column, row) + static_cast<std::size_t>(y % block_size_) * block_size_ + x % block_size_;
}

// Does not check the coordinates against the map. The restores call it only after Cell has
// accepted the same point, and new callers need to do likewise.
std::uint16_t MapBlockCache::PristineColour(std::int32_t x, std::int32_t y) {
    if (options_.island == nullptr) {
        return 0;
    }
    return options_.island->ColourBlock(x / block_size_, y / block_size_)[(y % block_size_) * block_size_ +
                                                                          x % block_size_];
}

std::uint16_t MapBlockCache::PristineDepth(std::int32_t x, std::int32_t y) {
    if (options_.island == nullptr) {
        return 0;
    }
    return options_.island->DepthBlock(x / block_size_, y / block_size_)[(y % block_size_) * block_size_ +
                                                                         x % block_size_];
}

void MapBlockCache::RestoreRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    if (!built_ || block_size_ <= 0) {
        return;
    }
    // The right and bottom edges are exclusive. Clamping turns a rectangle off the map into an
    // empty one, and a reversed one restores nothing.
    x0 = std::clamp(x0, 0, columns_ * block_size_);
    x1 = std::clamp(x1, 0, columns_ * block_size_);
    y0 = std::clamp(y0, 0, rows_ * block_size_);
    y1 = std::clamp(y1, 0, rows_ * block_size_);
    for (std::int32_t y = y0; y < y1; ++y) {
        for (std::int32_t x = x0; x < x1; ++x) {
            std::uint32_t* cell = Cell(x, y);
            if (cell != nullptr) {
                // Both planes come back, so depth written by a stamp is undone together with its
                // colour.
                const std::uint16_t depth = PristineDepth(x, y);
                *cell = static_cast<std::uint32_t>(depth) << 16 | PristineColour(x, y);
            }
        }
    }
}

// Uses a tile's run-length data as a mask: its runs say which pixels to restore, and the pixel
// values in it are skipped. Only colour is restored, where RestoreRect brings back depth as well.
void MapBlockCache::RestoreTileRle(std::int32_t x, std::int32_t y, std::span<const std::uint8_t> coverage) {
    if (!built_ || block_size_ <= 0) {
        return;
    }
    std::size_t at = 0;
    for (std::int32_t row = 0; row < 33; ++row) {
        std::int32_t walked = 0;
        // A row ends once 62 or more columns are walked; the next control byte then belongs to the
        // row below. Running out of coverage at any point ends the whole restore.
        while (walked <= 61) {
            if (at >= coverage.size()) {
                return;
            }
            const std::int32_t control = static_cast<std::int8_t>(coverage[at++]);
            // A negative control skips transparent pixels: 0xE2 is -30 and moves 30 columns on. A
            // zero moves no column but uses up its byte, so the walk still reaches the end of the
            // data.
            if (control < 0) {
                walked += -control;
                continue;
            }
            // The pixel bytes are not read; those past the end cover nothing.
            const auto covered = static_cast<std::int32_t>(
                std::min(static_cast<std::size_t>(control), coverage.size() - at));
            for (std::int32_t i = 0; i < covered; ++i) {
                // Pixels past the map's right or bottom edge are dropped.
                std::uint32_t* cell = Cell(x + walked + i, y + row);
                if (cell == nullptr) {
                    continue;
                }
                const std::uint16_t depth = PristineDepth(x + walked + i, y + row);
                // A cell whose depth differs from the island's has had something else drawn over
                // it and keeps its colour; only cells still at ground depth are reset.
                if ((*cell >> 16) == depth) {
                    *cell = (*cell & 0xFFFF0000u) | PristineColour(x + walked + i, y + row);
                }
            }
            // The two steps differ only when the data ends inside a run; the check at the top of
            // the loop then returns.
            at += static_cast<std::size_t>(covered);
            walked += control;
        }
    }
}

namespace {

// A decimal (or hexadecimal) number filling the whole word.
bool ParseWord(std::string_view word, std::int64_t& out, int base = 10) {
    if (word.empty()) {
        return false;
    }
    const char* end = word.data() + word.size();
    // from_chars stops at the first character it cannot use, so the end test refuses "12x", and in
    // base 16 also "0x1F". A number too large for 64 bits fails through `ec`.
    const auto [ptr, ec] = std::from_chars(word.data(), end, out, base);
    return ec == std::errc{} && ptr == end;
}

void LogInvalid(std::string_view name) {
    foundation::LogPrint("autotest: FAILED %.*s invalid arguments", static_cast<int>(name.size()), name.data());
}

}  // namespace

// The result says whether the name is one of these commands, not whether it worked: bad arguments
// and failed lookups return true as well and are reported in the log.
bool MapViewTestCommand(MapBlockCache* cache, MapTestGround* ground, std::string_view name,
                        const std::vector<std::string_view>& arguments) {
    if (name != "restore-rect" && name != "path-tile" && name != "remove-scenery") {
        return false;
    }
    if (cache == nullptr || !cache->built() || ground == nullptr || !ground->HasGrid()) {
        foundation::LogPrint("autotest: FAILED %.*s requires settled gameplay (await gameplay)",
                             static_cast<int>(name.size()), name.data());
        return true;
    }
    if (name == "restore-rect") {
        std::int64_t v[4] = {};
        bool ok = arguments.size() == 4;
        for (std::size_t i = 0; ok && i < 4; ++i) {
            // The bounds of 16777216 either way let the values fit the 32-bit casts below.
            ok = ParseWord(arguments[i], v[i]) && v[i] >= -(1 << 24) && v[i] <= (1 << 24);
        }
        if (!ok) {
            LogInvalid(name);
            return true;
        }
        cache->RestoreRect(static_cast<std::int32_t>(v[0]), static_cast<std::int32_t>(v[1]),
                           static_cast<std::int32_t>(v[2]), static_cast<std::int32_t>(v[3]));
        foundation::LogPrint("autotest: restore-rect x0=%ld y0=%ld x1=%ld y1=%ld", static_cast<long>(v[0]),
                             static_cast<long>(v[1]), static_cast<long>(v[2]), static_cast<long>(v[3]));
        return true;
    }
    if (name == "path-tile") {
        std::int64_t x = 0;
        std::int64_t y = 0;
        std::int64_t flags = 0;
        // The flags are read as hexadecimal, the coordinates as decimal.
        const bool ok = arguments.size() == 3 && ParseWord(arguments[0], x) && x >= 0 && x <= 0xFFFFFFFFll &&
                        ParseWord(arguments[1], y) && y >= 0 && y <= 0xFFFFFFFFll &&
                        ParseWord(arguments[2], flags, 16) && flags >= 0 && flags <= 0xFFFFFFFFll;
        const std::uint32_t width = ground->GridWidth();
        const std::uint32_t height = ground->GridHeight();
        // An empty grid is refused here, before the remainders below would divide by zero.
        if (!ok || width == 0 || height == 0) {
            LogInvalid(name);
            return true;
        }
        // Coordinates wrap around the grid: x = 70 on a grid 64 wide sets tile 6. The log line
        // shows the values as given, before wrapping.
        ground->SetTileFlags(static_cast<std::uint32_t>(x % width), static_cast<std::uint32_t>(y % height),
                             static_cast<std::uint32_t>(flags));
        foundation::LogPrint("autotest: path-tile x=%ld y=%ld flags=%lx", static_cast<long>(x),
                             static_cast<long>(y), static_cast<unsigned long>(flags));
        return true;
    }
    // The number may be left out and is then 0.
    std::int64_t number = 0;
    if (arguments.size() > 1 ||
        (arguments.size() == 1 && (!ParseWord(arguments[0], number) || number < 0 || number > 0x7FFFFFFF))) {
        LogInvalid(name);
        return true;
    }
    std::uint32_t id = 0;
    object::ScreenRect rect;
    if (!ground->FindBurnedScenery(number, id, rect)) {
        foundation::LogPrint("autotest: FAILED remove-scenery: no burned scenery number %ld",
                             static_cast<long>(number));
        return true;
    }
    foundation::LogPrint("autotest: remove-scenery number=%ld id=%u rect=(%d, %d)-(%d, %d)",
                         static_cast<long>(number), id, rect.left, rect.top, rect.right, rect.bottom);
    ground->RemoveScenery(id);
    return true;
}

}  // namespace tdm::render
