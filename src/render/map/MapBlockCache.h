// The island's ground as the map view draws it: 32 x 32 blocks of 128 x 128
// cells (colour in the low 16 bits, depth in the high 16 bits of a
// little-endian 32-bit word) held in one unnamed in-memory mapping of 64 MiB,
// of which only the blocks under the camera are mapped into the address
// space. Gameplay changes to the ground are redrawn from the pristine island
// block by block through a rebuild queue served one block per second of game
// time.
//
// Block (c, r) starts at byte 65536 x (c + 32 r) of the mapping; cell i of a
// block is row-in-block x 128 + column-in-block. The mapping outlives the
// cache that made it (one per process): a later build closes it, or, with
// the reuse flag, takes it over without refilling. In a headless run nothing
// is mapped and every block view is one shared scratch buffer.
//
// Main thread only, except the last-build probe, which the test harness
// reads from its own thread.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string_view>
#include <vector>

#include "object/WorldPoint.h"
#include "platform/PageMapping.h"

namespace tdm::render {

class IslandBlockCache;

inline constexpr char kMapCacheMappingLine[] = "Map cache: unnamed pagefile mapping (%u bytes)";
inline constexpr char kMapCacheBuildFailed[] = "Could not build the in-memory map cache";
// The hang threshold while the cache is filled, in milliseconds.
inline constexpr std::uint32_t kMapCacheFillHangLimitMs = 120000;

// The pristine island, as the cache reads it.
class IslandSource {
public:
    virtual ~IslandSource() = default;
    // Block row `row`: for each of the 32 block columns its 16384 colour
    // words and then its 16384 depth words.
    virtual void FillBlockRow(std::int32_t row, std::uint16_t* out) = 0;
    // The 16384 colour (depth) words of block (column, row).
    virtual const std::uint16_t* ColourBlock(std::int32_t column, std::int32_t row) = 0;
    virtual const std::uint16_t* DepthBlock(std::int32_t column, std::int32_t row) = 0;
};

// The island image cache as an island source.
class IslandImageSource final : public IslandSource {
public:
    explicit IslandImageSource(IslandBlockCache& images) : images_(images) {}
    void FillBlockRow(std::int32_t row, std::uint16_t* out) override;
    const std::uint16_t* ColourBlock(std::int32_t column, std::int32_t row) override;
    const std::uint16_t* DepthBlock(std::int32_t column, std::int32_t row) override;

private:
    IslandBlockCache& images_;
};

// The operating system's in-memory mapping, replaceable by tests.
class CacheMapping {
public:
    virtual ~CacheMapping() = default;
    virtual platform::OsHandle Create(std::uint32_t size) = 0;
    virtual void* MapView(platform::OsHandle mapping, std::uint32_t offset, std::size_t size) = 0;
    virtual void UnmapView(void* view) = 0;
    virtual void Close(platform::OsHandle mapping) = 0;
    // Copies `size` bytes into the mapping at `offset`; false when they
    // cannot be written. By default through a view mapped for the copy.
    virtual bool Write(platform::OsHandle mapping, std::uint32_t offset, const void* data, std::size_t size);
};

// The page-mapping layer of the platform.
CacheMapping& SystemCacheMapping();

// The loading bar shown while the cache is filled (the renderer's).
class CacheFillProgress {
public:
    virtual ~CacheFillProgress() = default;
    virtual void DrawLoadingBar(float fraction) = 0;
};

// The test harness's hang watchdog, when it installed one.
class HangLimitHook {
public:
    virtual ~HangLimitHook() = default;
    virtual std::uint32_t Threshold() const = 0;
    virtual void SetThreshold(std::uint32_t milliseconds) = 0;
};

// One building as a block rebuild sees it.
struct GroundBuilding {
    object::ScreenRect screen_rect{};  // map pixels
    bool has_demolition_job = false;
    bool has_build_job = false;
    object::WorldPoint position{};
    std::int32_t footprint_a = 1;
    std::int32_t footprint_b = 1;
    const void* instance = nullptr;  // the building's sprite instance
};

// What a block rebuild draws over the block's pristine pixels: the path
// tiles of the rectangle and the ground scenes of the buildings.
class BlockGroundLayers {
public:
    virtual ~BlockGroundLayers() = default;
    virtual void DrawPathTiles(const object::ScreenRect& rect) = 0;
    virtual std::vector<GroundBuilding> Buildings() = 0;
    // Stamps the building's ground scene into the cache inside `clip`.
    virtual void DrawGroundScene(const GroundBuilding& building, const object::ScreenRect& clip) = 0;
};

// What the last build stored for the test harness's load-fade probe.
struct WorldFadeSample {
    float progress_scale = 0.0f;
    bool world_flag = false;
    bool valid = false;
};
WorldFadeSample LastWorldFadeSample();

struct MapCacheOptions {
    bool headless = false;
    CacheMapping* mapping = nullptr;         // null: the system's
    IslandSource* island = nullptr;          // null: every pristine word 0
    CacheFillProgress* progress = nullptr;   // null: no loading bar
    HangLimitHook* hang_limit = nullptr;     // null: no watchdog
    BlockGroundLayers* ground = nullptr;     // null: rebuilds restore only
    bool record_fade_sample = false;         // the world asks for the load-fade probe
    bool world_flag = false;
};

class MapBlockCache {
public:
    explicit MapBlockCache(const MapCacheOptions& options = {});
    ~MapBlockCache();
    MapBlockCache(const MapBlockCache&) = delete;
    MapBlockCache& operator=(const MapBlockCache&) = delete;

    // Builds the cache of columns x rows blocks of block size (32, 32 and
    // 128 from the world); a failed mapping or fill ends the program with
    // kMapCacheBuildFailed.
    bool BuildCache(std::int32_t columns, std::int32_t rows, std::int32_t block_size, float progress_scale);
    void TearDownCache();

    // A block that cannot be mapped stays unmapped and undrawn; it is
    // logged "Map cache: cannot map block %u" once per block.
    bool MapBlock(std::int32_t column, std::int32_t row);
    void UnmapBlock(std::int32_t column, std::int32_t row);
    bool IsBlockMapped(std::int32_t column, std::int32_t row) const;
    // The cells of a mapped block, else null.
    std::uint32_t* BlockCells(std::int32_t column, std::int32_t row) const;
    // Maps the blocks under a view of the given size at the origin (map
    // pixels) and zoom level, and releases the rest.
    void UpdateVisibleBlocks(std::int32_t origin_x, std::int32_t origin_y, std::int32_t view_width,
                             std::int32_t view_height, std::int32_t zoom_level);
    void ReleaseAllBlocks();
    void RebuildBlockPixels(std::int32_t column, std::int32_t row);

    void QueueRebuildRect(std::int32_t column, std::int32_t row, std::int32_t width, std::int32_t height);
    // Appends the indices; the caller then updates the camera.
    void EnqueueRebuildBlocks(const std::vector<std::int32_t>& indices);
    std::size_t RebuildQueueLength() const { return queue_.size(); }
    const std::deque<std::int32_t>& RebuildQueue() const { return queue_; }
    // One block per whole second of game time since the last service.
    void ServeRebuildQueue(float now);
    float LastServedTime() const { return last_served_; }
    // Restores the time of the last service (a loaded view's).
    void SetLastServedTime(float time) { last_served_ = time; }

    // Pristine colour and depth for x0 <= x < x1, y0 <= y < y1 (clipped to the map).
    void RestoreRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
    // Pristine colour under a path-tile coverage where the depth is still
    // pristine. The walk stops at the end of `coverage`: a frame shorter than
    // the 33 rows of the tile restores what its bytes cover and nothing past
    // them (a colour run whose pixel bytes are cut covers only those present).
    void RestoreTileRle(std::int32_t x, std::int32_t y, std::span<const std::uint8_t> coverage);

    // The sea mark of block index row x columns + column (set by the grid
    // when it finds sea in the block).
    void MarkWaterBlock(std::uint32_t index);
    bool IsWaterBlock(std::int32_t column, std::int32_t row) const;

    // The cell of a map pixel (its block mapped first); null off the map or
    // when the block cannot be mapped.
    std::uint32_t* Cell(std::int32_t x, std::int32_t y);

    bool built() const { return built_; }
    std::int32_t columns() const { return columns_; }
    std::int32_t rows() const { return rows_; }
    std::int32_t block_size() const { return block_size_; }
    std::int32_t map_width() const { return map_width_; }
    std::int32_t map_height() const { return map_height_; }
    // Taken over by the next build when set and of the right size.
    void set_reuse(bool reuse) { reuse_ = reuse; }
    IslandSource* island() const { return options_.island; }
    const MapCacheOptions& options() const { return options_; }

    // Closes the process's mapping (tests, and the end of the process).
    static void CloseProcessMapping();
    static bool HasProcessMapping();

private:
    struct Entry {
        bool mapped = false;
        bool view_owned = false;  // a view of the mapping, unmapped on release
        bool failure_logged = false;
        bool water = false;
        std::uint32_t* view = nullptr;
    };

    bool FillMapping(platform::OsHandle handle, std::uint32_t row_bytes, float progress_scale);
    void RebuildBlock(std::int32_t index);
    Entry* EntryAt(std::int32_t column, std::int32_t row);
    const Entry* EntryAt(std::int32_t column, std::int32_t row) const;
    std::uint16_t PristineColour(std::int32_t x, std::int32_t y);
    std::uint16_t PristineDepth(std::int32_t x, std::int32_t y);
    CacheMapping& mapping() const;

    MapCacheOptions options_;
    bool built_ = false;
    bool reuse_ = true;
    std::int32_t columns_ = 0;
    std::int32_t rows_ = 0;
    std::int32_t block_size_ = 0;
    std::int32_t map_width_ = 0;
    std::int32_t map_height_ = 0;
    std::vector<Entry> entries_;
    std::deque<std::int32_t> queue_;
    float last_served_ = 0.0f;
};

// What the test commands need of the game around the cache.
class MapTestGround {
public:
    virtual ~MapTestGround() = default;
    // Whether a grid exists.
    virtual bool HasGrid() const = 0;
    virtual std::uint32_t GridWidth() const = 0;
    virtual std::uint32_t GridHeight() const = 0;
    // Sets the tile's flag word and redraws it.
    virtual void SetTileFlags(std::uint32_t column, std::uint32_t row, std::uint32_t flags) = 0;
    // The number-th burned scenery object (object manager order).
    virtual bool FindBurnedScenery(std::int64_t number, std::uint32_t& id, object::ScreenRect& rect) = 0;
    virtual void RemoveScenery(std::uint32_t id) = 0;
};

// The test commands "restore-rect", "path-tile" and "remove-scenery"; false
// for any other name. The cache may be null.
bool MapViewTestCommand(MapBlockCache* cache, MapTestGround* ground, std::string_view name,
                        const std::vector<std::string_view>& arguments);

}  // namespace tdm::render
