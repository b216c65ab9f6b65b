/*
 * Checks how sprite, building, ground and overlay frames are written into the cached map, whose
 * cells hold a depth in the high 16 bits and an RGB565 colour in the low 16. The tests build small
 * run-encoded frames, prepare a job that clips the frame and picks a route, set the job's depth,
 * stamp, and read single cells back. Cells start at zero, so a zero cell means that nothing was
 * written there. The later tests add a map view and sprite instances, and the last one replays a
 * fixture file and compares a whole region.
 */
#include "render/map/MapStamping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "context/GameContext.h"
#include "support/TestSupport.h"
#include "object/WorldServices.h"
#include "object/fakes/FakeWorld.h"
#include "render/CaseLines.h"
#include "render/map/MapBlockCache.h"
#include "render/map/MapView.h"
#include "render/map/SpriteDraw.h"
#include "render/map/MemorySprites.h"

namespace tdm::render {
namespace {

// Encodes rows of pixel bytes (-1 transparent) in the run form.
std::vector<std::uint8_t> Runs(const std::vector<std::vector<int>>& rows) {
    // Each run is a count byte, positive for opaque and negative for transparent, and just the
    // opaque runs are followed by their pixels. The row {10, -1, 11, 12} becomes 1, 10, 255, 2,
    // 11, 12, where 255 is -1 as a byte. Runs end with their row, so no run spans two rows.
    std::vector<std::uint8_t> out;
    for (const std::vector<int>& row : rows) {
        std::size_t i = 0;
        while (i < row.size()) {
            std::size_t j = i;
            const bool opaque = row[i] >= 0;
            // The count has to fit in a signed byte, so a stretch is cut at 127: 200 opaque pixels
            // become a run of 127 and one of 73.
            while (j < row.size() && (row[j] >= 0) == opaque && j - i < 127) {
                ++j;
            }
            const int n = static_cast<int>(j - i);
            out.push_back(static_cast<std::uint8_t>(opaque ? n : -n));
            if (opaque) {
                for (std::size_t k = i; k < j; ++k) {
                    out.push_back(static_cast<std::uint8_t>(row[k]));
                }
            }
            i = j;
        }
    }
    return out;
}

// A headless-free cache of 32 x 32 blocks in memory.
class StampCacheTest : public ::testing::Test {
protected:
    class HeapMapping final : public CacheMapping {
    public:
        // The body runs while `memory` is still alive, so a Close() that reaches this object has a
        // vector to clear. The cache is already gone by then, because it is declared after the
        // mapping.
        ~HeapMapping() override { MapBlockCache::CloseProcessMapping(); }
        platform::OsHandle Create(std::uint32_t size) override {
            // Zero filling is what lets the tests read 0 as "never written".
            memory.assign(size, 0);
            return 7;
        }
        // The returned pointer points straight into the vector, so it holds only until Create() or
        // Close() changes `memory`. That is also why UnmapView() has nothing to release.
        void* MapView(platform::OsHandle, std::uint32_t offset, std::size_t) override {
            return memory.data() + offset;
        }
        void UnmapView(void*) override {}
        void Close(platform::OsHandle) override { memory.clear(); }
        std::vector<std::uint8_t> memory;
    };

    void SetUp() override {
        // The mapping belongs to the process and not to one cache, so one left by an earlier test
        // is closed before this fixture builds its own. 32 blocks of 128 pixels give the 4096 x
        // 4096 map that the edge cases count on.
        MapBlockCache::CloseProcessMapping();
        cache_.BuildCache(32, 32, 128, 1.0f);
    }
    // Gives a reference to the live cell, so tests use it both to plant a depth and colour
    // beforehand and to read the result.
    std::uint32_t& At(std::int32_t x, std::int32_t y) { return *cache_.Cell(x, y); }

    // Must stay above `cache_`, which is constructed with its address and has to be destroyed
    // first.
    HeapMapping mapping_;
    MapBlockCache cache_{{.mapping = &mapping_}};
    // The low six bits of each entry are its own index, so no two entries are equal and a wrong
    // index shows up as a wrong colour. The largest multiple, 0x0800 * 31 = 0xF800, leaves room
    // for the index in 16 bits.
    std::vector<std::uint16_t> palette64_ = [] {
        std::vector<std::uint16_t> p(64);
        for (int i = 0; i < 64; ++i) {
            p[i] = static_cast<std::uint16_t>(0x0800 * (i % 32) + i);
        }
        return p;
    }();
    // Entry i is 0x1000 + i, so the building tests can write the expected colour of pixel 10 as
    // 0x1000 + 10.
    std::vector<std::uint16_t> palette256_ = [] {
        std::vector<std::uint16_t> p(256);
        for (int i = 0; i < 256; ++i) {
            p[i] = static_cast<std::uint16_t>(0x1000 + i);
        }
        return p;
    }();
};

// Left, top, right and bottom are the part of the frame that is kept, in frame pixels; column, row
// and the in-block position locate its first pixel in the 128-pixel blocks. For x = 300 that is
// column 2 and 300 - 256 = 44. At x = -5 the first five columns go and the position becomes 0, and
// at x = 4090 a sprite keeps 4096 - 4090 = 6 columns. A building at 4090 keeps its full width of
// 20 and stays on the whole-building route.
TEST(StampJobTest, FramesAreClippedAtTheMapEdgesAndTakeTheirRoute) {
    struct Case {
        std::int32_t x, y, w, h;
        bool building;
        std::int32_t left, top, right, bottom, column, row, xib, yib, route;
    };
    for (const Case& c : {
             Case{300, 200, 20, 10, false, 0, 0, 20, 10, 2, 1, 44, 72, kStampWholeSprite},
             Case{-5, 200, 20, 10, false, 5, 0, 20, 10, 0, 1, 0, 72, kStampClippedSprite},
             Case{4090, 4093, 20, 10, false, 0, 0, 6, 3, 31, 31, 122, 125, kStampClippedSprite},
             Case{300, -7, 20, 10, true, 0, 7, 20, 10, 2, 0, 44, 0, kStampClippedBuilding},
             Case{4090, 200, 20, 10, true, 0, 0, 20, 10, 31, 1, 122, 72, kStampWholeBuilding},
         }) {
        const StampJob job = PrepareStampJob(c.x, c.y, c.w, c.h, c.building);
        EXPECT_TRUE(job.valid);
        EXPECT_EQ((std::vector<std::int32_t>{job.left, job.top, job.right, job.bottom, job.block_column,
                                             job.block_row, job.x_in_block, job.y_in_block, job.route}),
                  (std::vector<std::int32_t>{c.left, c.top, c.right, c.bottom, c.column, c.row, c.xib, c.yib,
                                             c.route}))
            << c.x << ", " << c.y;
    }
    // From x = -30 a frame 20 wide ends at -10, so no pixel reaches the map and the job is marked
    // invalid.
    EXPECT_FALSE(PrepareStampJob(-30, 0, 20, 10, false).valid);
}

// The mask is 62 pixels wide, which is where the index 2046 = 33 * 62 comes from. The cases pair
// points just inside the diamond with neighbours just outside, such as (31, 31) and (31, 32).
TEST(StampJobTest, TheTileMaskIsTheDiamond) {
    struct Case {
        std::int32_t x, y;
        bool inside;
    };
    for (const Case& c : {Case{0, 15, true}, Case{61, 16, true}, Case{0, 0, false}, Case{30, 0, true},
                          Case{31, 31, true}, Case{31, 32, false}, Case{62, 15, false}, Case{0, 33, false},
                          Case{-1, 15, false}}) {
        EXPECT_EQ(TileMaskHolds(c.x, c.y), c.inside) << c.x << ", " << c.y;
    }
    // Index 2046 and above (row 33 on) lies outside whatever the diamond says.
    for (std::int32_t x = 0; x < 62; ++x) {
        EXPECT_FALSE(TileMaskHolds(x, 33));
    }
}

// Mixing old white into new black makes the result show the old colour's share alone: none, a
// quarter, a half and three quarters for classes 0 to 3. The masks 0xF7DE and 0xE79C clear the
// lowest one and two bits of each RGB565 channel, so that a shift by one or two cannot carry bits
// into the neighbouring channel.
TEST(StampJobTest, TheBlendClassesMixOldAndNew) {
    const std::uint16_t old_colour = 0xFFFF;
    const std::uint16_t new_colour = 0x0000;
    struct Case {
        std::uint32_t blend_class;
        std::uint16_t expected;
    };
    // RGB565 white with black: a quarter of white is 0x39E7, a half 0x7BEF.
    for (const Case& c : {Case{0, 0x0000}, Case{1, 0x39E7}, Case{2, 0x7BEF}, Case{3, 0x7BEF + 0x39E7}}) {
        EXPECT_EQ(BlendColour64(c.blend_class, old_colour, new_colour, 0xF7DE, 0xE79C), c.expected) << c.blend_class;
    }
}

// A pixel byte holds the palette index in its low six bits and the blend class in the top two, so
// 64 + 5 is class 1 with index 5 and 192 + 9 is class 3 with index 9. Plain pixels replace both
// depth and colour where the row's depth is at least the cell's. Blended pixels pass the same kind
// of cell here but change its colour alone.
TEST_F(StampCacheTest, SpriteStampsWriteRowDepthsNotBelowTheCellAndBlendsKeepTheDepth) {
    // Three rows, one above the anchor (hot spot y -1): depths base, base + 16, base + 32.
    const std::vector<std::uint8_t> runs = Runs({{1, 2, 3}, {4, 64 + 5, 6}, {7, 128 + 8, 192 + 9}});
    const RunFrame frame{runs.data(), 3, 3};
    const std::int32_t x = 500;
    const std::int32_t y = 300;
    At(x + 0, y) = 1001u << 16 | 0x1111;  // equal depth: overwritten
    At(x + 1, y) = 1002u << 16 | 0x2222;  // deeper: kept
    // The three cells under blended pixels hold depth 900, below their rows' 1017 and 1033, so the
    // depth test lets the blends through. White as the old colour makes each blend's share
    // visible.
    At(x + 1, y + 1) = 900u << 16 | 0xFFFF;
    At(x + 1, y + 2) = 900u << 16 | 0xFFFF;
    At(x + 2, y + 2) = 900u << 16 | 0xFFFF;
    StampJob job = PrepareStampJob(x, y, 3, 3, false);
    // PrepareStampJob() is not given a depth, so it has to be set between preparing and stamping.
    job.depth = 1001;
    StampFrame64(cache_, job, frame, -1, {palette64_.data(), 0xF7DE, 0xE79C});
    const std::uint16_t* p = palette64_.data();
    EXPECT_EQ(At(x + 0, y), 1001u << 16 | p[1]);
    EXPECT_EQ(At(x + 1, y), 1002u << 16 | 0x2222);
    EXPECT_EQ(At(x + 2, y), 1001u << 16 | p[3]);
    EXPECT_EQ(At(x + 0, y + 1), 1017u << 16 | p[4]);
    EXPECT_EQ(At(x + 1, y + 1), 900u << 16 | BlendColour64(1, 0xFFFF, p[5], 0xF7DE, 0xE79C));
    EXPECT_EQ(At(x + 1, y + 2), 900u << 16 | BlendColour64(2, 0xFFFF, p[8], 0xF7DE, 0xE79C));
    EXPECT_EQ(At(x + 2, y + 2), 900u << 16 | BlendColour64(3, 0xFFFF, p[9], 0xF7DE, 0xE79C));
    EXPECT_EQ(At(x + 0, y + 2), 1033u << 16 | p[7]);
    EXPECT_EQ(At(x + 3, y), 0u);

    // Clipped at the map's left edge (route 2): the frame's column 2 lands on x 0.
    StampJob left = PrepareStampJob(-2, 1000, 3, 3, false);
    left.depth = 1;
    StampFrame64(cache_, left, frame, -1, {palette64_.data(), 0xF7DE, 0xE79C});
    // Frame columns 0 and 1 fall at x -2 and -1, so row 0 puts its third pixel, index 3, at x 0.
    // The next cell stays zero because the frame ends there.
    EXPECT_EQ(At(0, 1000), 1u << 16 | p[3]);
    EXPECT_EQ(At(1, 1000), 0u);
    // Cut at 4096 on the right: nothing wraps onto the left edge.
    StampJob right = PrepareStampJob(4095, 2000, 3, 3, false);
    right.depth = 1;
    StampFrame64(cache_, right, frame, -1, {palette64_.data(), 0xF7DE, 0xE79C});
    EXPECT_EQ(At(4095, 2000), 1u << 16 | p[1]);
    // In a map 4096 cells wide, a pixel one past the end of row 2000 would land at x 0 of row
    // 2001, so that is the cell to look at.
    EXPECT_EQ(At(0, 2001), 0u);
}

// The frame is opaque throughout, so a cell left at zero can only have been held back by the mask.
TEST_F(StampCacheTest, StampsInsideATileKeepToItsDiamond) {
    std::vector<std::vector<int>> rows(2, std::vector<int>(62, 2));
    const std::vector<std::uint8_t> runs = Runs(rows);
    StampJob job = PrepareStampJob(1000, 1000, 62, 2, false);
    job.depth = 3;
    // Makes frame row 0 use diamond row 15, where the diamond is at its widest, so both outermost
    // columns are written. The second job leaves the field alone and begins at row 0, where the
    // corner is cut off.
    job.mask_row = 15;
    StampFrame64(cache_, job, {runs.data(), 62, 2}, 0, {palette64_.data(), 0xF7DE, 0xE79C}, true);
    EXPECT_NE(At(1000, 1000), 0u);      // (0, 15)
    EXPECT_NE(At(1061, 1001), 0u);      // (61, 16)
    StampJob top = PrepareStampJob(1000, 1100, 62, 2, false);
    top.depth = 3;
    StampFrame64(cache_, top, {runs.data(), 62, 2}, 0, {palette64_.data(), 0xF7DE, 0xE79C}, true);
    EXPECT_EQ(At(1000, 1100), 0u);      // (0, 0)
    EXPECT_NE(At(1030, 1100), 0u);      // (30, 0)
}

TEST_F(StampCacheTest, BuildingsWriteOddDepthsFromTheirDepthPlane) {
    const std::vector<std::uint8_t> picture = Runs({{10, -1, 11, 12}, {13, 14, 15, 16}});
    const std::vector<std::uint8_t> depth = Runs({{0, -1, 10, 255}, {1, 2, 3, 4}});
    const std::int32_t x = 700;
    const std::int32_t y = 700;
    StampJob job = PrepareStampJob(x, y, 4, 2, true);
    job.depth = 2000;
    job.slope = 0.5f;
    At(x + 2, y) = 2005u << 16 | 0x4444;  // d = 2004, d | 1 = 2005: written
    At(x + 3, y) = 2200u << 16 | 0x5555;  // d = 2126: kept
    StampBuildingFrame(cache_, job, {picture.data(), 4, 2}, depth.data(), palette256_.data());
    EXPECT_EQ(At(x + 0, y), 2001u << 16 | (0x1000 + 10));
    EXPECT_EQ(At(x + 1, y), 0u);
    EXPECT_EQ(At(x + 2, y), 2005u << 16 | (0x1000 + 11));
    EXPECT_EQ(At(x + 3, y), 2200u << 16 | 0x5555);
    EXPECT_EQ(At(x + 3, y + 1), 2003u << 16 | (0x1000 + 16));

    // A building reaching past the right edge spares the left edge; one
    // reaching below the last block row writes only the rows on the map.
    StampJob edge = PrepareStampJob(4094, 4095, 4, 2, true);
    edge.depth = 2000;
    StampBuildingFrame(cache_, edge, {picture.data(), 4, 2}, depth.data(), palette256_.data());
    EXPECT_EQ(At(4094, 4095), 2001u << 16 | (0x1000 + 10));
    EXPECT_EQ(At(0, 4095), 0u);
    EXPECT_EQ(At(1, 4095), 0u);
    EXPECT_EQ(At(0, 0), 0u);

    // The ground scene writes only inside its clip rectangle.
    StampGroundFrame(cache_, 900, 900, {901, 900, 903, 902}, 0.0f, 3000, {picture.data(), 4, 2}, depth.data(),
                     palette256_.data());
    // The clip's right and bottom are exclusive, so of x 900 to 903 only 901 and 902 are written.
    // The slope of 0 drops the depth bytes and leaves 3000 | 1 = 3001 in both written cells.
    EXPECT_EQ(At(900, 900), 0u);
    EXPECT_EQ(At(902, 900), 3001u << 16 | (0x1000 + 11));
    EXPECT_EQ(At(901, 901), 3001u << 16 | (0x1000 + 14));
    EXPECT_EQ(At(903, 901), 0u);
}

TEST_F(StampCacheTest, OverlaysRecolourButKeepTheDepth) {
    const std::vector<std::uint8_t> runs = Runs({{1, 2}, {3, 128 + 4}});
    At(40, 40) = 100u << 16 | 0xAAAA;  // below row 0's (100 << 16): recoloured
    At(41, 40) = 101u << 16 | 0xAAAA;  // above: kept
    At(40, 41) = 116u << 16 | 0xAAAA;  // row 1 is (100 << 16) + (1 << 20) = 116 << 16
    At(41, 41) = 110u << 16 | 0xFFFF;
    StampOverlayFrame(cache_, 40, 40, 100, {runs.data(), 2, 2}, {palette64_.data(), 0xF7DE, 0xE79C});
    EXPECT_EQ(At(40, 40), 100u << 16 | palette64_[1]);
    EXPECT_EQ(At(41, 40), 101u << 16 | 0xAAAA);
    EXPECT_EQ(At(40, 41), 116u << 16 | palette64_[3]);
    EXPECT_EQ(At(41, 41), 110u << 16 | BlendColour64(2, 0xFFFF, palette64_[4], 0xF7DE, 0xE79C));
    // Off the map's top-left: nothing is written and nothing wraps.
    StampOverlayFrame(cache_, -1, -1, 0, {runs.data(), 2, 2}, {palette64_.data(), 0xF7DE, 0xE79C});
    // Only the frame's last pixel, at column 1 and row 1, reaches the map. It is a half blend over
    // a zero cell, and the depth half stays 0 although the row's own depth is 16.
    EXPECT_EQ(At(0, 0), 0u | BlendColour64(2, 0, palette64_[4], 0xF7DE, 0xE79C));
}

// Instances placed through a map view over the flat map, camera at (1000, 800).
class InstanceStampTest : public StampCacheTest {
protected:
    InstanceStampTest() {
        // The global keeps a bare pointer to `world_`, so the destructor resets it before that
        // member is destroyed. The camera away from the origin makes screen and map positions
        // differ, so mixing them up would move a stamp.
        object::SetWorldServices(&world_);
        world_.game_time = 42.0f;
        view_.Construct(nullptr);
        view_.SetMapSize(4096, 4096);
        view_.camera.camera_x = 1000;
        view_.camera.camera_y = 800;
    }
    ~InstanceStampTest() override { object::SetWorldServices(nullptr); }

    object::fakes::FakeWorld world_;
    MapView view_;
};

// The building and the plain sprite share one set of frame specs and one point, so the building's
// later stamp covers the place where the plain sprite left nothing.
TEST_F(InstanceStampTest, BuildingsStampOnlyAsKindFiveAndSpritesAtTheirGroundDepth) {
    using test::AnimSpec;
    using test::SolidFrame;
    const std::vector<AnimSpec> specs = {AnimSpec{"image", 4, 2, -2, -2, 1, {SolidFrame(4, 2, 9)}},
                                         AnimSpec{"depth", 4, 2, -2, -2, 1, {SolidFrame(4, 2, 0)}}};
    auto building_sprite = test::MakeSprite("house", 5, specs, 1, 0x01010101);
    auto plain_sprite = test::MakeSprite("tree", 1, specs);
    SpriteInstance building(*building_sprite, "house");
    SpriteInstance plain(*plain_sprite, "tree");
    // Starts the instance on the depth animation, so that the check for 0 after the stamp shows it
    // was switched to the picture.
    building.animation = 1;
    const object::WorldPoint point{2000.0f, 3000.0f, 0.0f};
    const IntRect box = MapBox(plain, point);
    ASSERT_GE(box.left, 0);

    StampBuilding(cache_, plain, point, 1, 1);
    DrawGroundScene(cache_, plain, {0, 0, 4096, 4096}, point, 1, 1);
    EXPECT_EQ(At(box.left, box.top), 0u);

    StampBuilding(cache_, building, point, 1, 1);
    EXPECT_EQ(building.animation, 0);
    // Reading the depth plane also counts as a use of that animation, so it carries the world
    // clock's 42.
    EXPECT_FLOAT_EQ(building_sprite->anims[1]->last_used, 42.0f);
    const IntRect building_box = MapBox(building, point);
    EXPECT_EQ(At(building_box.left, building_box.top), 1u << 16 | building_sprite->palettes[0][9]);
    EXPECT_EQ(At(building_box.right - 1, building_box.bottom - 1), 1u << 16 | building_sprite->palettes[0][9]);
    // The box's right edge is exclusive: its last written column is right - 1.
    EXPECT_EQ(At(building_box.right, building_box.top), 0u);

    const object::WorldPoint other{2500.0f, 3000.0f, 0.0f};
    StampSprite(cache_, plain, other);
    const IntRect sprite_box = MapBox(plain, other);
    // A cell has 16 bits for the depth, hence the mask, and the lowest bit is set as for
    // buildings.
    const std::uint32_t ground = static_cast<std::uint32_t>(view_.GetDepth(other) | 1) & 0xFFFFu;
    // Hot spot y -2: two rows above the anchor row, at the base depth + 8 and + 0.
    EXPECT_EQ(At(sprite_box.left, sprite_box.top), (ground + 8) << 16 | plain_sprite->palettes[0][9]);
    EXPECT_EQ(At(sprite_box.left, sprite_box.top + 1), ground << 16 | plain_sprite->palettes[0][9]);
}

// The fixture is one stream, so the reads must keep its order: region, first cells, building,
// sprite, expected cells. The building is stamped before the sprite because the sprite's depth
// test runs against the cells the building left.
TEST_F(StampCacheTest, StampsGiveThePythonTranscriptionsCellsBitForBit) {
    tdm::test::CaseBytes in(TDM_MAP_STAMPS);
    ASSERT_FALSE(in.empty());
    const auto x0 = in.Next<std::int32_t>();
    const auto y0 = in.Next<std::int32_t>();
    const auto w = in.Next<std::int32_t>();
    const auto h = in.Next<std::int32_t>();
    const std::vector<std::uint32_t> initial = in.Many<std::uint32_t>(static_cast<std::size_t>(w) * h);
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            At(x0 + x, y0 + y) = initial[static_cast<std::size_t>(y) * w + x];
        }
    }
    const auto bw = in.Next<std::int32_t>();
    const auto bh = in.Next<std::int32_t>();
    const auto bx = in.Next<std::int32_t>();
    const auto by = in.Next<std::int32_t>();
    const auto base = in.Next<std::int32_t>();
    const auto slope = in.Next<float>();
    const auto run_bytes = in.Next<std::uint32_t>();
    // One length serves both reads, as the picture and its depth plane are equally long.
    const std::vector<std::uint8_t> picture = in.Many<std::uint8_t>(run_bytes);
    const std::vector<std::uint8_t> depth = in.Many<std::uint8_t>(run_bytes);
    const std::vector<std::uint16_t> palette = in.Many<std::uint16_t>(256);
    StampJob building = PrepareStampJob(bx, by, bw, bh, true);
    building.depth = base;
    building.slope = slope;
    StampBuildingFrame(cache_, building, {picture.data(), bw, bh}, depth.data(), palette.data());

    const auto sw = in.Next<std::int32_t>();
    const auto sh = in.Next<std::int32_t>();
    const auto hot = in.Next<std::int32_t>();
    const auto sx = in.Next<std::int32_t>();
    const auto sy = in.Next<std::int32_t>();
    const auto sbase = in.Next<std::int32_t>();
    const auto sprite_bytes = in.Next<std::uint32_t>();
    const std::vector<std::uint8_t> sprite = in.Many<std::uint8_t>(sprite_bytes);
    const std::vector<std::uint16_t> palette64 = in.Many<std::uint16_t>(64);
    const auto half_mask = in.Next<std::uint16_t>();
    const auto quarter_mask = in.Next<std::uint16_t>();
    StampJob job = PrepareStampJob(sx, sy, sw, sh, false);
    job.depth = sbase;
    StampFrame64(cache_, job, {sprite.data(), sw, sh}, hot, {palette64.data(), half_mask, quarter_mask});

    const std::vector<std::uint32_t> expected = in.Many<std::uint32_t>(static_cast<std::size_t>(w) * h);
    // Checked once everything is read: a short file sets failed(), and leftover bytes mean that
    // the reads and the file disagree about the layout.
    ASSERT_FALSE(in.failed());
    ASSERT_TRUE(in.AtEnd());
    int changed = 0;
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            ASSERT_EQ(At(x0 + x, y0 + y), expected[i]) << "map pixel " << x0 + x << ", " << y0 + y;
            // Counts what the fixture itself expects to change, so a file whose expected cells
            // equal its first cells cannot pass.
            changed += expected[i] != initial[i] ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 1000);  // the fixture stamps a good share of the region
    EXPECT_EQ(At(0, 250), 0u);  // nothing wrapped onto the left edge
}

}  // namespace
}  // namespace tdm::render
