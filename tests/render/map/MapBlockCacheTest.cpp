/*
 * Checks the map block cache from fill to view, restore and rebuild, then the sea, darkening and
 * water steps that draw with it. Ground comes from a small generated island served by PlaneIsland,
 * and expected cells are either read from a file or put together from the island's two planes,
 * depth in the high 16 bits and colour in the low 16. Fakes replace the pagefile mapping, the
 * progress bar, the hang limit and the ground layers, so tests can refuse a view or count calls.
 * The cache's mapping belongs to the process and outlives a cache object, so the cache fixture
 * closes it before and after each test. Failures that end the program are checked as death tests.
 */
#include "render/map/MapBlockCache.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/Counter.h"
#include "foundation/fakes/RecordingHangLimit.h"
#include "foundation/Log.h"
#include "render/Renderer.h"
#include "render/RenderTestSupport.h"
#include "render/ViewProjection.h"
#include "render/WaterAnimation.h"
#include "render/map/MapEffects.h"
#include "support/TestSupport.h"

namespace tdm::render {
namespace {

constexpr std::int32_t kBlock = 128;
// 16384 cells. At 4 bytes a cell one block takes 65536 bytes, the step between block offsets in
// the mapping.
constexpr std::size_t kBlockWords = kBlock * kBlock;

// Collects log messages while it lives.
class LogLines {
public:
    LogLines() {
        // The hook captures this object, so the destructor has to remove it before the lines are
        // gone. It clears the hook instead of restoring an earlier one, so two collectors must not
        // overlap.
        foundation::SetLogRawHook([this](const char* message) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.emplace_back(message);
        });
    }
    ~LogLines() { foundation::SetLogRawHook({}); }
    // Returns a copy made under the lock, so a caller can walk it while messages still arrive.
    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    int Count(const std::string& line) {
        int n = 0;
        for (const std::string& l : lines()) {
            // Counts whole-line matches only; a message that merely contains the text does not
            // count.
            n += l == line ? 1 : 0;
        }
        return n;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// An island of side x side map pixels in two planes, served in block rows.
class PlaneIsland final : public IslandSource {
public:
    PlaneIsland(std::int32_t blocks, std::vector<std::uint16_t> colour, std::vector<std::uint16_t> depth)
        : blocks_(blocks), colour_(std::move(colour)), depth_(std::move(depth)) {}

    // Writes one grid row of blocks. Each block takes 2 * 16384 words, first its colour and then
    // its depth, so the colour of column 1 starts at word 32768 and its depth at word 49152.
    void FillBlockRow(std::int32_t row, std::uint16_t* out) override {
        // Lets a test see whether the cache was refilled: one fill of a 4 x 4 island asks for 4
        // rows.
        ++rows_filled;
        for (std::int32_t c = 0; c < blocks_; ++c) {
            Cut(colour_, c, row, out + static_cast<std::size_t>(c) * 2 * kBlockWords);
            Cut(depth_, c, row, out + static_cast<std::size_t>(c) * 2 * kBlockWords + kBlockWords);
        }
    }
    // The result points at a buffer that the next call for a colour block overwrites. Depth has
    // its own buffer, so one block of each can be held together.
    const std::uint16_t* ColourBlock(std::int32_t column, std::int32_t row) override {
        Cut(colour_, column, row, colour_block_.data());
        return colour_block_.data();
    }
    const std::uint16_t* DepthBlock(std::int32_t column, std::int32_t row) override {
        Cut(depth_, column, row, depth_block_.data());
        return depth_block_.data();
    }
    std::uint16_t Colour(std::int32_t x, std::int32_t y) const { return colour_[y * side() + x]; }
    std::uint16_t Depth(std::int32_t x, std::int32_t y) const { return depth_[y * side() + x]; }
    std::int32_t side() const { return blocks_ * kBlock; }

    int rows_filled = 0;

private:
    // Copies a block out of a plane row by row, 256 bytes at a time. For column 2, row 1 of a
    // 4-block island the source starts at 128 * 512 + 256 = 65792.
    void Cut(const std::vector<std::uint16_t>& plane, std::int32_t c, std::int32_t r, std::uint16_t* out) const {
        for (std::int32_t y = 0; y < kBlock; ++y) {
            std::memcpy(out + y * kBlock, plane.data() + (r * kBlock + y) * side() + c * kBlock, 2 * kBlock);
        }
    }

    std::int32_t blocks_;
    std::vector<std::uint16_t> colour_;
    std::vector<std::uint16_t> depth_;
    std::vector<std::uint16_t> colour_block_ = std::vector<std::uint16_t>(kBlockWords);
    std::vector<std::uint16_t> depth_block_ = std::vector<std::uint16_t>(kBlockWords);
};

// The python3 island of 4 x 4 blocks and the cells it must give.
struct PythonIsland {
    std::vector<std::uint16_t> colour;
    std::vector<std::uint16_t> depth;
    std::vector<std::uint32_t> cells;
};

const PythonIsland& LoadPythonIsland() {
    // Read once on first use and shared by the tests in this process; nobody may change it, hence
    // the const reference.
    static const PythonIsland island = [] {
        PythonIsland out;
        const std::string planes = tdm::test::ReadFileBytes(std::string(TDM_MAP_CACHE_ISLAND) + ".planes");
        const std::string cells = tdm::test::ReadFileBytes(std::string(TDM_MAP_CACHE_ISLAND) + ".cells");
        // The file holds the whole colour plane followed by the whole depth plane, 2 bytes a pixel
        // each, so a pixel accounts for 4 bytes.
        const std::size_t n = planes.size() / 4;
        out.colour.resize(n);
        out.depth.resize(n);
        std::memcpy(out.colour.data(), planes.data(), 2 * n);
        std::memcpy(out.depth.data(), planes.data() + 2 * n, 2 * n);
        out.cells.resize(cells.size() / 4);
        std::memcpy(out.cells.data(), cells.data(), cells.size());
        return out;
    }();
    return island;
}

PlaneIsland MakePythonIsland() {
    const PythonIsland& island = LoadPythonIsland();
    // The planes are copied, so each test gets an island of its own with its row count at 0.
    return PlaneIsland(4, island.colour, island.depth);
}

// An in-memory mapping whose views can be refused by offset.
class MemoryMapping final : public CacheMapping {
public:
    // The process keeps its mapping across caches: it goes with the fake.
    ~MemoryMapping() override { MapBlockCache::CloseProcessMapping(); }
    platform::OsHandle Create(std::uint32_t size) override {
        // Counted before the failure check, so a refused creation is included.
        ++creates;
        if (fail_create) {
            return platform::kNoOsHandle;
        }
        const platform::OsHandle handle = next_++;
        // Zeroed memory under a new handle. The buffer is not resized afterwards, so views into it
        // stay valid until Close erases it.
        memory_[handle].assign(size, 0);
        return handle;
    }
    void* MapView(platform::OsHandle mapping, std::uint32_t offset, std::size_t size) override {
        auto it = memory_.find(mapping);
        // A view fails for an unknown mapping, for a range past the end, or when its start offset
        // is listed in refused. Only the presence of the key counts there, not the bool stored
        // with it.
        if (it == memory_.end() || offset + size > it->second.size() || refused.count(offset) != 0) {
            return nullptr;
        }
        // Only views that succeed are counted, so the number can be set against the unmaps.
        ++views;
        return it->second.data() + offset;
    }
    // Just counts: a view is a plain pointer into the buffer and there is nothing to give back.
    void UnmapView(void*) override { ++unmaps; }
    void Close(platform::OsHandle mapping) override { memory_.erase(mapping); }

    int creates = 0;
    int views = 0;
    int unmaps = 0;
    bool fail_create = false;
    std::map<std::uint32_t, bool> refused;

private:
    platform::OsHandle next_ = 100;
    std::map<platform::OsHandle, std::vector<std::uint8_t>> memory_;
};

class RecordingProgress final : public CacheFillProgress {
public:
    void DrawLoadingBar(float fraction) override {
        fractions.push_back(fraction);
        // Sampled from inside the fill, which is how a test sees a limit that is raised only for
        // that time. Without a hook it notes 0.
        thresholds.push_back(hang != nullptr ? hang->Threshold() : 0);
    }
    std::vector<float> fractions;
    std::vector<std::uint32_t> thresholds;
    HangLimitHook* hang = nullptr;
};

class FakeHangLimit final : public HangLimitHook {
public:
    std::uint32_t Threshold() const override { return value; }
    void SetThreshold(std::uint32_t milliseconds) override { value = milliseconds; }
    std::uint32_t value = 30000;
};

// Every test leaves no process mapping behind for the next.
class MapBlockCacheTest : public ::testing::Test {
protected:
    // Closing up front as well keeps a test independent of whatever ran earlier in the same
    // process.
    void SetUp() override { MapBlockCache::CloseProcessMapping(); }
    void TearDown() override { MapBlockCache::CloseProcessMapping(); }
};

TEST_F(MapBlockCacheTest, WithoutItsOwnHookTheFillRaisesTheProcessWideHangLimit) {
    PlaneIsland island = MakePythonIsland();
    RecordingProgress progress;
    foundation::testing::RecordingHangLimit process_hook(20000);
    MapBlockCache cache({.island = &island, .progress = &progress});
    ASSERT_TRUE(cache.BuildCache(4, 4, kBlock, 0.5f));
    // Two calls are expected: the raised limit for the fill, then the 20000 the hook started with.
    EXPECT_EQ(process_hook.Calls(), (std::vector<std::uint32_t>{120000, 20000}));
}

TEST_F(MapBlockCacheTest, FillHoldsColourOrDepthShiftedInEveryCellWithProgressAndHangLimit) {
    PlaneIsland island = MakePythonIsland();
    RecordingProgress progress;
    FakeHangLimit hang;
    progress.hang = &hang;
    LogLines log;
    MapBlockCache cache({.island = &island, .progress = &progress, .hang_limit = &hang});
    // The last argument scales the progress bar: after 8 of 16 blocks it shows 8 / 16 * 0.5 =
    // 0.25.
    ASSERT_TRUE(cache.BuildCache(4, 4, kBlock, 0.5f));
    EXPECT_TRUE(cache.built());
    EXPECT_EQ(cache.map_width(), 4096);
    // 16 blocks: the bar after the 8th and the 16th, scaled; the fill ran
    // under the raised hang limit, which is given back afterwards.
    EXPECT_EQ(progress.fractions, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(progress.thresholds, (std::vector<std::uint32_t>{120000, 120000}));
    EXPECT_EQ(hang.value, 30000u);
    // 16 blocks of 65536 bytes make 1048576.
    EXPECT_EQ(log.Count("Map cache: unnamed pagefile mapping (1048576 bytes)"), 1);

    const std::vector<std::uint32_t>& expected = LoadPythonIsland().cells;
    for (std::int32_t r = 0; r < 4; ++r) {
        for (std::int32_t c = 0; c < 4; ++c) {
            ASSERT_TRUE(cache.MapBlock(c, r));
            const std::uint32_t* cells = cache.BlockCells(c, r);
            // Blocks lie row after row, so block c, r starts at number c + 4 * r, both in the
            // expected cells and in the mapping.
            ASSERT_EQ(std::memcmp(cells, expected.data() + kBlockWords * (c + 4 * r), 4 * kBlockWords), 0)
                << "block " << c << ", " << r;
        }
    }
    // A rebuild after scribbling gives the pristine block back.
    std::uint32_t* cells = cache.BlockCells(2, 1);
    // Overwrites block 6 completely, so an unchanged cell cannot pass for a rebuilt one.
    std::fill(cells, cells + kBlockWords, 0xDEADBEEFu);
    cache.RebuildBlockPixels(2, 1);
    EXPECT_EQ(std::memcmp(cells, expected.data() + kBlockWords * (2 + 4 * 1), 4 * kBlockWords), 0);
}

TEST_F(MapBlockCacheTest, ReuseTakesTheMappingOverWithoutRefilling) {
    struct Case {
        bool reuse;
        int fills;
    };
    for (const Case& c : {Case{true, 1}, Case{false, 2}}) {
        // Both cases share one process, so the mapping of the first case has to go before the
        // second starts.
        MapBlockCache::CloseProcessMapping();
        PlaneIsland island = MakePythonIsland();
        LogLines log;
        MapBlockCache first({.island = &island});
        first.BuildCache(4, 4, kBlock, 1.0f);
        // Tearing the cache down leaves the process mapping in place, and that is what the second
        // cache can take over.
        first.TearDownCache();
        MapBlockCache second({.island = &island});
        // Has to be chosen before BuildCache, which decides there whether to fill.
        second.set_reuse(c.reuse);
        second.BuildCache(4, 4, kBlock, 1.0f);
        // The mapping line is logged for each build, also when the mapping is taken over, so it
        // says nothing about refilling; the row count below does.
        EXPECT_EQ(log.Count("Map cache: unnamed pagefile mapping (1048576 bytes)"), 2) << c.reuse;
        EXPECT_EQ(island.rows_filled, 4 * c.fills) << c.reuse;
        ASSERT_TRUE(second.MapBlock(3, 3));
        // The last cell of the last block is also the last one in the expected file, which shows
        // that the data reaches to the end.
        EXPECT_EQ(second.BlockCells(3, 3)[kBlockWords - 1], LoadPythonIsland().cells.back());
    }
}

TEST_F(MapBlockCacheTest, HeadlessMapsNothingAndSharesOneScratchBlock) {
    MemoryMapping mapping;
    LogLines log;
    // No island is given: a headless cache builds without ground data.
    MapBlockCache cache({.headless = true, .mapping = &mapping});
    ASSERT_TRUE(cache.BuildCache(32, 32, kBlock, 1.0f));
    EXPECT_TRUE(cache.built());
    EXPECT_EQ(mapping.creates, 0);
    EXPECT_TRUE(log.lines().empty());
    ASSERT_TRUE(cache.MapBlock(0, 0));
    ASSERT_TRUE(cache.MapBlock(31, 31));
    // Two corner blocks give the same address. Writing through one block therefore changes all of
    // them, which the sea test below makes use of.
    EXPECT_EQ(cache.BlockCells(0, 0), cache.BlockCells(31, 31));
    EXPECT_EQ(mapping.views, 0);
}

TEST_F(MapBlockCacheTest, VisibleBlocksFollowTheViewAndZoom) {
    MemoryMapping mapping;
    MapBlockCache cache({.mapping = &mapping});
    cache.BuildCache(32, 32, kBlock, 1.0f);
    struct Case {
        std::int32_t x, y, w, h, zoom;
        // First and last visible column and row, both included.
        std::int32_t c0, c1, r0, r1;
    };
    // Zoom 1 shows the view's size in map pixels, zoom 0 half and zoom 2 double. For the third
    // case the columns run from 1000 / 128 = 7 to (1000 + 2 * 800) / 128 = 20. In the last case
    // 4600 / 128 = 35 is cut to the last column, 31.
    for (const Case& c : {Case{0, 0, 800, 500, 1, 0, 6, 0, 3}, Case{0, 0, 800, 500, 0, 0, 3, 0, 1},
                          Case{1000, 300, 800, 500, 2, 7, 20, 2, 10}, Case{3800, 3900, 800, 500, 1, 29, 31, 30, 31}}) {
        cache.UpdateVisibleBlocks(c.x, c.y, c.w, c.h, c.zoom);
        int mapped = 0;
        for (std::int32_t r = 0; r < 32; ++r) {
            for (std::int32_t col = 0; col < 32; ++col) {
                const bool inside = col >= c.c0 && col <= c.c1 && r >= c.r0 && r <= c.r1;
                // Checks the whole grid, so blocks left mapped from the previous view fail the
                // test too.
                ASSERT_EQ(cache.IsBlockMapped(col, r), inside) << col << ", " << r << " at " << c.x;
                mapped += inside ? 1 : 0;
            }
        }
        EXPECT_GT(mapped, 0);
    }
    cache.ReleaseAllBlocks();
    EXPECT_FALSE(cache.IsBlockMapped(30, 31));
    EXPECT_EQ(mapping.views, mapping.unmaps);  // every view taken is given back
}

TEST_F(MapBlockCacheTest, AnUnmappableBlockStaysUnmappedAndIsLoggedOnce) {
    MemoryMapping mapping;
    PlaneIsland island = MakePythonIsland();
    MapBlockCache cache({.mapping = &mapping, .island = &island});
    cache.BuildCache(4, 4, kBlock, 1.0f);
    // Block 1, 1 is number 1 + 4 * 1 = 5. The refusal is set only after BuildCache, so that the
    // fill itself succeeds.
    mapping.refused[5 * 65536] = true;
    LogLines log;
    EXPECT_FALSE(cache.MapBlock(1, 1));
    EXPECT_FALSE(cache.IsBlockMapped(1, 1));
    EXPECT_EQ(cache.BlockCells(1, 1), nullptr);
    // This view and the two calls after it all touch block 1, 1. They have to pass over it and
    // still handle its neighbours, as the check on block 0, 0 shows.
    cache.UpdateVisibleBlocks(0, 0, 400, 300, 1);
    cache.RebuildBlockPixels(1, 1);
    cache.RestoreRect(100, 100, 300, 300);
    EXPECT_FALSE(cache.IsBlockMapped(1, 1));
    EXPECT_TRUE(cache.IsBlockMapped(0, 0));
    // Several calls ran into the same block, but only the first failure is logged.
    EXPECT_EQ(log.Count("Map cache: cannot map block 5"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
}

class RecordingGround final : public BlockGroundLayers {
public:
    void DrawPathTiles(const object::ScreenRect& rect) override { path_rects.push_back(rect); }
    std::vector<GroundBuilding> Buildings() override { return buildings; }
    void DrawGroundScene(const GroundBuilding& building, const object::ScreenRect& clip) override {
        // Keeps the address only, to recognise the building; it is not read through.
        scenes.emplace_back(building.instance, clip);
    }
    std::vector<object::ScreenRect> path_rects;
    std::vector<GroundBuilding> buildings;
    std::vector<std::pair<const void*, object::ScreenRect>> scenes;
};

TEST_F(MapBlockCacheTest, RebuildQueueServesOneBlockPerGameSecond) {
    RecordingGround ground;
    int a = 0;
    int b = 0;
    int c = 0;
    // One building across two blocks, one under construction.
    ground.buildings.push_back({.screen_rect = {3900, 3900, 3990, 3990}, .instance = &a});
    ground.buildings.push_back({.screen_rect = {3800, 3800, 4000, 4000}, .has_build_job = true, .instance = &b});
    ground.buildings.push_back({.screen_rect = {0, 0, 10, 10}, .instance = &c});
    MapBlockCache cache({.headless = true, .ground = &ground});
    cache.BuildCache(32, 32, kBlock, 1.0f);
    // Asks for five columns and rows from 30, which leaves the grid after 31. The four blocks that
    // remain are numbered row * 32 + column, so 30 * 32 + 30 = 990 comes first.
    cache.QueueRebuildRect(30, 30, 5, 5);
    EXPECT_EQ(cache.RebuildQueue(), (std::deque<std::int32_t>{990, 991, 1022, 1023}));

    struct Step {
        float now;
        std::size_t left;
        float last_served;
    };
    const float t = 100.0f;
    // The first call only starts the clock, one second in the past, and serves nothing. After 0.9
    // s one block is due. At 3.5 s three more are, and the clock stops at t + 3, so the half
    // second left counts towards the next one.
    for (const Step& step : {Step{t, 4, t - 1}, Step{t + 0.9f, 3, t}, Step{t + 3.5f, 0, t + 3}}) {
        cache.ServeRebuildQueue(step.now);
        EXPECT_EQ(cache.RebuildQueueLength(), step.left) << step.now;
        EXPECT_FLOAT_EQ(cache.LastServedTime(), step.last_served) << step.now;
    }
    // Blocks are served in queue order, each with its own 128-pixel square: column 30 covers 3840
    // to 3968.
    EXPECT_EQ(ground.path_rects, (std::vector<object::ScreenRect>{{3840, 3840, 3968, 3968},
                                                                  {3968, 3840, 4096, 3968},
                                                                  {3840, 3968, 3968, 4096},
                                                                  {3968, 3968, 4096, 4096}}));
    // Building a straddles the edge at 3968 both ways, so it is drawn once in each of the four
    // blocks, clipped to that block. The one with a build job is left out, and the third lies far
    // from the queued blocks.
    ASSERT_EQ(ground.scenes.size(), 4u);
    EXPECT_EQ(ground.scenes[0].first, &a);
    EXPECT_EQ(ground.scenes[0].second, (object::ScreenRect{3900, 3900, 3968, 3968}));
    EXPECT_EQ(ground.scenes[3].second, (object::ScreenRect{3968, 3968, 3990, 3990}));
    // An empty queue still advances a second at a time.
    cache.ServeRebuildQueue(t + 6.0f);
    // Stops at t + 5, not t + 6: a step is taken only when more than a full second has passed, and
    // from t + 5 exactly one second is left.
    EXPECT_FLOAT_EQ(cache.LastServedTime(), t + 5);
    // Numbers are queued as given, in order and with duplicates.
    cache.EnqueueRebuildBlocks({7, 7, 3});
    EXPECT_EQ(cache.RebuildQueue(), (std::deque<std::int32_t>{7, 7, 3}));
}

TEST_F(MapBlockCacheTest, RestoresBringBackThePristineGround) {
    PlaneIsland island = MakePythonIsland();
    MapBlockCache cache({.island = &island});
    cache.BuildCache(4, 4, kBlock, 1.0f);
    const auto scribble = [&](std::int32_t x, std::int32_t y, std::uint32_t word) { *cache.Cell(x, y) = word; };
    // Rebuilds the cell the cache should hold from the island's planes, independently of the
    // cache's own memory.
    const auto pristine = [&](std::int32_t x, std::int32_t y) {
        return static_cast<std::uint32_t>(island.Depth(x, y)) << 16 | island.Colour(x, y);
    };
    for (std::int32_t y = 120; y < 140; ++y) {
        for (std::int32_t x = 120; x < 140; ++x) {
            scribble(x, y, 0x12345678u);
        }
    }
    // The right and bottom edges are exclusive: 134, 129 is the last cell restored, and column 135
    // and row 130 keep the scribble.
    cache.RestoreRect(125, 125, 135, 130);
    EXPECT_EQ(*cache.Cell(125, 125), pristine(125, 125));
    EXPECT_EQ(*cache.Cell(134, 129), pristine(134, 129));
    EXPECT_EQ(*cache.Cell(135, 129), 0x12345678u);
    EXPECT_EQ(*cache.Cell(134, 130), 0x12345678u);
    cache.RestoreRect(-50, -50, 1 << 20, 130);  // clipped to the map
    EXPECT_EQ(*cache.Cell(139, 129), pristine(139, 129));

    // Path-tile coverage: row 0 skips 2, covers 3, skips 57 (62 walked);
    // every later row covers 62. Only cells still at their pristine depth
    // get the pristine colour; the depth is kept.
    std::vector<std::uint8_t> coverage = {static_cast<std::uint8_t>(-2), 3, 0, 0, 0, static_cast<std::uint8_t>(-57)};
    // A coverage byte is signed: a negative one skips that many pixels, a positive one covers that
    // many and is followed by one byte for each. These 32 rows complete the 33 of a tile.
    for (int row = 1; row < 33; ++row) {
        coverage.push_back(62);
        coverage.insert(coverage.end(), 62, 0);
    }
    const std::int32_t x0 = 300;
    const std::int32_t y0 = 200;
    // Prepares 34 rows, one more than a tile has, so that the check on row 33 can show the walk
    // ends in time.
    for (std::int32_t y = y0; y < y0 + 34; ++y) {
        for (std::int32_t x = x0; x < x0 + 62; ++x) {
            // Changes the colour alone. The depth has to stay pristine, or the restore would pass
            // the cell over.
            scribble(x, y, (pristine(x, y) & 0xFFFF0000u) | 0xF00Du);
        }
    }
    // Pixel 3 lies inside the covered run of 2 to 4, yet must keep its colour because its depth no
    // longer matches the island.
    scribble(x0 + 3, y0, 0x00010000u | 0xF00Du);  // depth changed by a stamp
    cache.RestoreTileRle(x0, y0, coverage);
    EXPECT_EQ(*cache.Cell(x0 + 1, y0) & 0xFFFF, 0xF00Du);
    EXPECT_EQ(*cache.Cell(x0 + 2, y0), pristine(x0 + 2, y0));
    EXPECT_EQ(*cache.Cell(x0 + 3, y0), 0x0001F00Du);
    EXPECT_EQ(*cache.Cell(x0 + 4, y0), pristine(x0 + 4, y0));
    EXPECT_EQ(*cache.Cell(x0 + 5, y0) & 0xFFFF, 0xF00Du);
    EXPECT_EQ(*cache.Cell(x0 + 61, y0 + 32), pristine(x0 + 61, y0 + 32));
    EXPECT_EQ(*cache.Cell(x0 + 10, y0 + 33) & 0xFFFF, 0xF00Du);

    // Crossing the map's right edge drops the pixels instead of wrapping.
    const std::int32_t edge = 4 * kBlock - 30;
    // The tile starts at 512 - 30 = 482 and is 62 wide, so 32 of its pixels lie past the right
    // edge. This marked cell at the left edge must come through unchanged.
    scribble(0, 10, 0xABCD0000u | 0x1111u);
    std::vector<std::uint8_t> one_row = {62};
    one_row.insert(one_row.end(), 62, 0);
    for (int row = 1; row < 33; ++row) {
        // The remaining rows are skipped whole, which leaves row 0 as the only one that covers
        // anything.
        one_row.push_back(static_cast<std::uint8_t>(-62));
    }
    cache.RestoreTileRle(edge, 10, one_row);
    EXPECT_EQ(*cache.Cell(0, 10), 0xABCD1111u);
}

TEST_F(MapBlockCacheTest, ACoverageCutShortRestoresOnlyWhatItsBytesCover) {
    PlaneIsland island = MakePythonIsland();
    MapBlockCache cache({.island = &island});
    cache.BuildCache(4, 4, kBlock, 1.0f);
    const auto pristine = [&](std::int32_t x, std::int32_t y) {
        return static_cast<std::uint32_t>(island.Depth(x, y)) << 16 | island.Colour(x, y);
    };
    // Encodes a skip as the byte of its negative: skip(5) is 251, which reads as -5 when signed.
    const auto skip = [](int n) { return static_cast<std::uint8_t>(-n); };
    std::vector<std::uint8_t> full_row = {62};
    full_row.insert(full_row.end(), 62, 0);
    std::vector<std::uint8_t> row_and_a_half = full_row;
    // The second row announces three covered pixels but brings bytes for two, so two are expected
    // to be restored.
    row_and_a_half.insert(row_and_a_half.end(), {skip(2), 3, 0, 0});
    // Each frame is a heap buffer of exactly its bytes, far shorter than the
    // 33 rows of a tile (a small pavement frame from the pack): the walk must
    // stop at its end. `restored` counts the covered pixels of each row.
    const struct {
        const char* name;
        std::vector<std::uint8_t> frame;
        std::vector<std::int32_t> restored;  // per row from row 0, then nothing
    } cases[] = {
        {"empty", {}, {}},
        {"a lone skip", {skip(5)}, {}},
        {"one row", full_row, {62}},
        {"a count without its pixel bytes", {skip(2), 3, 0, 0}, {2}},
        {"a row then a cut run", row_and_a_half, {62, 2}},
    };
    const std::int32_t x0 = 40;
    const std::int32_t y0 = 50;
    for (const auto& c : cases) {
        for (std::int32_t y = y0; y < y0 + 33; ++y) {
            // Every cell of the tile area is marked again for each case, so a restore from the
            // previous case cannot be mistaken for this one.
            for (std::int32_t x = x0; x < x0 + 62; ++x) {
                *cache.Cell(x, y) = (pristine(x, y) & 0xFFFF0000u) | 0xF00Du;
            }
        }
        cache.RestoreTileRle(x0, y0, c.frame);
        for (std::int32_t row = 0; row < 33; ++row) {
            const std::size_t r = static_cast<std::size_t>(row);
            // Rows that are not listed expect nothing restored, which also covers frames that end
            // before their first run.
            const std::int32_t count = r < c.restored.size() ? c.restored[r] : 0;
            // A partial row starts after the two skipped pixels.
            const std::int32_t first = count == 62 ? 0 : 2;
            for (std::int32_t x = 0; x < 62; ++x) {
                const bool covered = x >= first && x < first + count;
                const std::uint32_t want = covered ? pristine(x0 + x, y0 + row)
                                                   : ((pristine(x0 + x, y0 + row) & 0xFFFF0000u) | 0xF00Du);
                ASSERT_EQ(*cache.Cell(x0 + x, y0 + row), want) << c.name << " row " << row << " x " << x;
            }
        }
    }
}

class FakeTestGround final : public MapTestGround {
public:
    bool HasGrid() const override { return has_grid; }
    std::uint32_t GridWidth() const override { return 128; }
    std::uint32_t GridHeight() const override { return 128; }
    void SetTileFlags(std::uint32_t column, std::uint32_t row, std::uint32_t flags) override {
        tiles.push_back({column, row, flags});
    }
    // Knows two pieces of scenery, numbers 0 and 1 with ids 40 and 41, and leaves the outputs
    // untouched for a higher number.
    bool FindBurnedScenery(std::int64_t number, std::uint32_t& id, object::ScreenRect& rect) override {
        if (number >= 2) {
            return false;
        }
        id = 40 + static_cast<std::uint32_t>(number);
        rect = {10, 20, 30, 40};
        return true;
    }
    void RemoveScenery(std::uint32_t id) override { removed.push_back(id); }

    bool has_grid = true;
    std::vector<std::array<std::uint32_t, 3>> tiles;
    std::vector<std::uint32_t> removed;
};

TEST_F(MapBlockCacheTest, TestCommandsParseTheirWordsSafely) {
    MapBlockCache cache({.headless = true});
    cache.BuildCache(32, 32, kBlock, 1.0f);
    struct Case {
        const char* name;
        std::vector<std::string_view> arguments;
        const char* line;
    };
    // The coordinates are decimal and the flags hexadecimal. Trailing letters, numbers too large
    // for their type and a negative tile are refused: 100000000 in hex needs 33 bits. With no
    // argument remove-scenery takes number 0, whereas an empty word is an error.
    const std::vector<Case> cases = {
        {"restore-rect", {"1", "2", "300", "400"}, "autotest: restore-rect x0=1 y0=2 x1=300 y1=400"},
        {"restore-rect", {"1", "2", "300"}, "autotest: FAILED restore-rect invalid arguments"},
        {"restore-rect", {"1", "2", "3x", "4"}, "autotest: FAILED restore-rect invalid arguments"},
        {"restore-rect", {"1", "2", "99999999999999999999", "4"}, "autotest: FAILED restore-rect invalid arguments"},
        {"path-tile", {"5", "7", "1f"}, "autotest: path-tile x=5 y=7 flags=1f"},
        {"path-tile", {"133", "7", "ff"}, "autotest: path-tile x=133 y=7 flags=ff"},
        {"path-tile", {"-1", "7", "1f"}, "autotest: FAILED path-tile invalid arguments"},
        {"path-tile", {"5", "7", "1g"}, "autotest: FAILED path-tile invalid arguments"},
        {"path-tile", {"5", "7", "100000000"}, "autotest: FAILED path-tile invalid arguments"},
        {"remove-scenery", {}, "autotest: remove-scenery number=0 id=40 rect=(10, 20)-(30, 40)"},
        {"remove-scenery", {"1"}, "autotest: remove-scenery number=1 id=41 rect=(10, 20)-(30, 40)"},
        {"remove-scenery", {"2"}, "autotest: FAILED remove-scenery: no burned scenery number 2"},
        {"remove-scenery", {"1", "2"}, "autotest: FAILED remove-scenery invalid arguments"},
        {"remove-scenery", {""}, "autotest: FAILED remove-scenery invalid arguments"},
    };
    FakeTestGround ground;
    for (const Case& c : cases) {
        // A new collector for each case, so the comparison below also shows that a command logs
        // exactly one line.
        LogLines log;
        // True means that the command name is known, not that it worked; the refused cases return
        // it as well.
        EXPECT_TRUE(MapViewTestCommand(&cache, &ground, c.name, c.arguments));
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line}) << c.name;
    }
    // The second tile was asked for at column 133, which wraps round the 128-wide grid to column
    // 5, although the log line keeps 133. Refused commands set nothing.
    EXPECT_EQ(ground.tiles, (std::vector<std::array<std::uint32_t, 3>>{{5, 7, 0x1f}, {5, 7, 0xff}}));
    EXPECT_EQ(ground.removed, (std::vector<std::uint32_t>{40, 41}));

    LogLines log;
    // An unknown name returns false and logs nothing, as the list of lines below confirms.
    EXPECT_FALSE(MapViewTestCommand(&cache, &ground, "restore", {}));
    ground.has_grid = false;
    EXPECT_TRUE(MapViewTestCommand(&cache, &ground, "path-tile", {"5", "7", "1f"}));
    MapBlockCache unbuilt;
    // Without a built cache the command reports that first, even though its arguments are missing
    // too.
    EXPECT_TRUE(MapViewTestCommand(&unbuilt, &ground, "restore-rect", {}));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "autotest: FAILED path-tile requires settled gameplay (await gameplay)",
                               "autotest: FAILED restore-rect requires settled gameplay (await gameplay)"}));
    // Still the two tiles from the cases above: without a grid none is set.
    EXPECT_TRUE(ground.tiles.size() == 2u);
}

TEST(MapBlockCacheDeathTest, AFailedMappingOrFillEndsTheProgram) {
    // The threadsafe style starts the test program afresh for the dying part instead of continuing
    // in a forked copy, which matters once threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process whose standard error is matched against the text, so
    // the log has to be sent there first. Here the mapping itself cannot be created.
    EXPECT_EXIT(
        {
            tdm::test::LogToStandardError();
            MemoryMapping mapping;
            mapping.fail_create = true;
            MapBlockCache cache({.mapping = &mapping});
            cache.BuildCache(4, 4, kBlock, 1.0f);
        },
        ::testing::ExitedWithCode(5), "Could not build the in-memory map cache");
    // Here the mapping exists but the fill is refused partway, at offset 8 * 65536 = 524288, where
    // the third row of four blocks begins. Both failures have to end with the same code and
    // message.
    EXPECT_EXIT(
        {
            tdm::test::LogToStandardError();
            MemoryMapping mapping;
            mapping.refused[2 * 4 * 65536] = true;  // the third block row
            MapBlockCache cache({.mapping = &mapping});
            cache.BuildCache(4, 4, kBlock, 1.0f);
        },
        ::testing::ExitedWithCode(5), "Could not build the in-memory map cache");
}

}  // namespace
}  // namespace tdm::render

namespace tdm::render {
namespace {

namespace fs = std::filesystem;

// A counter that does not exist yet counts as 0. The totals run on through the whole process, so
// tests compare the difference between two readings.
std::uint64_t Calls(const char* label) {
    foundation::Counter* counter = foundation::FindCounter(label);
    return counter != nullptr ? counter->calls.load() : 0;
}

TEST(MapEffectsTest, TheVisibleBlockRangeEndsOnePastTheViewInsideTheGrid) {
    struct Case {
        std::int32_t x, y, w, h;
        float scale;
        BlockRange range;
    };
    // The end of the range is exclusive, unlike the block limits in the cache test: 800 / 128
    // gives column 6 as the last, so the range ends at 7. A larger scale shows less map, 400
    // pixels at 2.0. In the fourth case the view ends at 4096, and the end is held at 32 instead
    // of 33.
    for (const Case& c : {Case{0, 0, 800, 500, 1.0f, {0, 7, 0, 4}}, Case{0, 0, 800, 500, 2.0f, {0, 4, 0, 2}},
                          Case{0, 0, 800, 500, 0.5f, {0, 13, 0, 8}}, Case{3296, 3596, 800, 500, 1.0f, {25, 32, 28, 32}},
                          Case{130, 260, 800, 500, 1.0f, {1, 8, 2, 6}}}) {
        EXPECT_EQ(VisibleBlockRange(c.x, c.y, c.w, c.h, c.scale, 32, 32), c.range) << c.x << " " << c.scale;
    }
}

// The renderer at 800 x 600 in the generated game directory.
class MapEffectsRendererTest : public ::testing::Test {
protected:
    MapEffectsRendererTest() { renderer_.Construct(nullptr, 800, 600, 1); }

    // Declared before the renderer, so the working directory is already changed when the renderer
    // is constructed and changes back only after it is destroyed.
    render::test::ScopedCurrentDirectory cwd_{fs::path(TDM_RENDER_PACK) / "game"};
    Renderer renderer_;
};

TEST_F(MapEffectsRendererTest, TheSeaCopiesTheVisibleBlocksAndLeavesNoImageOrDirtyRectangles) {
    MapBlockCache cache({.headless = true});
    cache.BuildCache(32, 32, kBlock, 1.0f);
    for (std::int32_t r = 0; r < 32; ++r) {
        for (std::int32_t c = 0; c < 32; ++c) {
            ASSERT_TRUE(cache.MapBlock(c, r));
        }
    }
    std::uint32_t* cells = cache.BlockCells(0, 0);  // every headless block shares these cells
    // Multiplying by an odd number modulo 2^32 gives every cell its own value, so a cell copied
    // from the wrong place in the block is noticed.
    for (std::size_t i = 0; i < kBlockWords; ++i) {
        cells[i] = static_cast<std::uint32_t>(i * 2654435761u);
    }
    renderer_.drawingWorld = 1;
    // Recording is switched on, and a full redraw off, to give the check for an empty dirty list
    // something to catch.
    renderer_.recordDirty = 1;
    renderer_.redrawAll = 0;
    const std::uint64_t draws = Calls(kCounterWaterDraw);
    EXPECT_TRUE(DrawSea(cache, renderer_, 0, 0, 800, 500));
    // One draw for each visible block, 7 columns by 4 rows.
    EXPECT_EQ(Calls(kCounterWaterDraw) - draws, 28u);  // columns 0-6, rows 0-3
    EXPECT_TRUE(renderer_.dirtyRects.empty());
    ASSERT_NE(GetWaterBlockImage(), nullptr);
    // The shared image is kept, but it must no longer point at cells of the cache once the sea is
    // drawn.
    EXPECT_EQ(GetWaterBlockImage()->pixels, nullptr);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{130, 7}, std::pair{799, 499}, std::pair{555, 300}}) {
        // The camera is at 0, 0 and all blocks share their cells, so a screen position maps to its
        // remainder by 128 on both axes: 130, 7 reads column 2 of row 7.
        EXPECT_EQ(renderer_.worldBuffer[static_cast<std::size_t>(y) * 800 + x], cells[(y % 128) * 128 + x % 128])
            << x << ", " << y;
    }
    // At the map's right edge no column past the grid is visited.
    const std::uint64_t edge = Calls(kCounterWaterDraw);
    // The view covers 3296 to 4096, which is columns 25 to 31. Visiting a column 32 would raise
    // the count to 32.
    DrawSea(cache, renderer_, 4096 - 800, 0, 800, 500);
    EXPECT_EQ(Calls(kCounterWaterDraw) - edge, 7u * 4u);
}

TEST(MapEffectsTest, DarkeningHalvesTheGroundAndKeepsWhatStandsAboveIt) {
    constexpr std::int32_t kWidth = 4;
    constexpr std::int32_t kHeight = 3;
    const std::int32_t camera_y = 100;
    std::vector<std::uint32_t> frame(kWidth * kHeight);
    std::vector<std::uint32_t> ground(kHeight);
    for (std::int32_t r = 0; r < kHeight; ++r) {
        // The expected depth of each row comes from RowDepth with the same camera and scale values
        // as the call below, so the cells sit exactly on the limit being tested.
        ground[r] = static_cast<std::uint16_t>(RowDepth(camera_y + r, 0, 16, 0));
        frame[r * kWidth + 0] = ground[r] << 16 | 0xFFFFu;        // ground at its depth
        frame[r * kWidth + 1] = (ground[r] - 40) << 16 | 0xFFFFu;  // ground below
        frame[r * kWidth + 2] = (ground[r] + 1) << 16 | 0xFFFFu;   // a sprite above
        frame[r * kWidth + 3] = ground[r] << 16 | 0x0821u;         // every channel's low bit
    }
    // The mask clears the lowest bit of each 5-6-5 channel, so halving cannot carry a bit into the
    // channel below: 0xFFFF becomes 0xF7DE and then 0x7BEF. The depth half of the cell stays as it
    // is.
    DarkenByDepth(frame.data(), kWidth, kHeight, camera_y, 0, 16, 0xF7DE);
    for (std::int32_t r = 0; r < kHeight; ++r) {
        EXPECT_EQ(frame[r * kWidth + 0], ground[r] << 16 | 0x7BEFu);
        EXPECT_EQ(frame[r * kWidth + 1], (ground[r] - 40) << 16 | 0x7BEFu);
        // One step above the ground depth is enough to keep full brightness.
        EXPECT_EQ(frame[r * kWidth + 2], (ground[r] + 1) << 16 | 0xFFFFu);
        // 0x0821 holds just the bits that the mask removes, so the colour becomes 0.
        EXPECT_EQ(frame[r * kWidth + 3], ground[r] << 16);
    }
    DarkenByDepth(nullptr, kWidth, kHeight, 0, 0, 16, 0xF7DE);  // no frame: nothing written
}

TEST_F(MapEffectsRendererTest, TheWaterStepsOncePerFrame) {
    ASSERT_NE(renderer_.water, nullptr);
    std::vector<std::uint8_t> sheet(kWaterSheetColumns * 512);
    for (std::size_t i = 0; i < sheet.size(); i += 3) {
        sheet[i] = 1;
    }
    // The generated sheet has to be encoded first, so that the updates below have frames to step
    // through.
    ASSERT_TRUE(renderer_.water->EncodeFrames(sheet));
    const std::uint64_t before = Calls(kCounterWaterUpdate);
    EXPECT_TRUE(UpdateWater(renderer_, 0.0));
    // At 7.5 frames a second a frame lasts about 0.133 s: 0.1 * 7.5 = 0.75 is still frame 0, while
    // 0.14 * 7.5 = 1.05 is frame 1.
    EXPECT_FALSE(UpdateWater(renderer_, 0.1));  // the same frame at 7.5 a second
    EXPECT_TRUE(UpdateWater(renderer_, 0.14));
    // The counter counts calls, including the one that found no new frame.
    EXPECT_EQ(Calls(kCounterWaterUpdate) - before, 3u);
}

TEST(MapEffectsDeathTest, AWaterAnimationThatCannotBeLoadedEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path pack = fs::path(TDM_RENDER_PACK) / "game" / "packs" / "base";
    struct Case {
        const char* name;
        std::string message;
    };
    // The first two names are refused for their form, an absolute path and one that climbs out
    // with backslashes. The third is well formed but cannot be loaded, and for it only the part up
    // to the name is compared.
    for (const Case& c : {Case{"/data/wateranim1.bin", "not a relative path inside the pack"},
                          Case{"..\\data\\wateranim1.bin", "not a relative path inside the pack"},
                          Case{"data/wateranim9.bin", ""}}) {
        EXPECT_EXIT(
            {
                tdm::test::LogToStandardError();
                WaterAnimation animation;
                LoadWaterAnimation(animation, pack, c.name);
            },
            ::testing::ExitedWithCode(5),
            tdm::test::LiteralPattern(std::string("Couldn't load the water animation ") + c.name + ". " + c.message))
            << c.name;
    }
}

}  // namespace
}  // namespace tdm::render
