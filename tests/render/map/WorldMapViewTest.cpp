// The map view as the world's map-view part: built by the factory that
// InstallWorldMapView puts into the world's table, owning the island's block
// cache, and reached by the object core (blocks, water marks, ground
// restores) and the sprite instances' burns.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "context/GameContext.h"
#include "foundation/LaunchOptions.h"
#include "object/MapViewServices.h"
#include "object/fakes/FakeWorld.h"
#include "render/Renderer.h"
#include "render/map/MapBlockCache.h"
#include "render/map/MapView.h"
#include "render/map/SpriteDraw.h"
#include "render/map/MemorySprites.h"
#include "render/RenderTestSupport.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/WorldParts.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::render {
namespace {

namespace fs = std::filesystem;

// Puts the map view's factory into the world's table and the previous table back.
class ScopedMapViewFactory {
public:
    ScopedMapViewFactory() : previous_(world::GetWorldPartFactories()) { InstallWorldMapView(); }
    ~ScopedMapViewFactory() {
        world::SetWorldPartFactories(previous_);
        MapBlockCache::CloseProcessMapping();
    }

private:
    world::WorldPartFactories previous_;
};

class ScopedHeadless {
public:
    ScopedHeadless() : previous_(foundation::GetLaunchOptions().Headless) {
        foundation::GetLaunchOptions().Headless = true;
    }
    ~ScopedHeadless() { foundation::GetLaunchOptions().Headless = previous_; }

private:
    bool previous_;
};

TEST(WorldMapViewTest, AWorldBuiltFromAScenarioGetsTheMapViewWithItsBlockCache) {
    ScopedHeadless headless;
    ScopedMapViewFactory factory;
    world::testing::HeadlessWorld::Options options;
    options.fake_parts = false;
    world::testing::HeadlessWorld headless_world(options);
    world::World& world = headless_world.Build("s2");

    auto* view = dynamic_cast<MapView*>(world.map_view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(game::GetMapView(), view);
    EXPECT_EQ(object::GetMapViewServices(), view);
    EXPECT_TRUE(view->cache().built());
    EXPECT_EQ(view->BlocksPerRow(), 32u);
    EXPECT_EQ(view->camera.map_width, 4096);
    EXPECT_EQ(view->camera.map_height, 4096);

    // The world's tick updates the camera, which maps the blocks under the
    // start view (2048, 3072, clamped) and no others.
    headless_world.Frame();
    const std::int32_t column = view->camera.camera_x / 128;
    const std::int32_t row = view->camera.camera_y / 128;
    EXPECT_TRUE(view->cache().IsBlockMapped(column, row));
    EXPECT_FALSE(view->cache().IsBlockMapped(0, 0));

    headless_world.Destroy();
    EXPECT_EQ(game::GetMapView(), nullptr);
    EXPECT_EQ(object::GetMapViewServices(), nullptr);
}

// The part over an 800 x 600 renderer (88-pixel panel) and an island of 8 x 8
// blocks whose pristine cells are zero.
class MapViewPartTest : public ::testing::Test {
protected:
    MapViewPartTest() {
        renderer_.Construct(nullptr, 800, 600, 1);
        renderer_.SetPanelHeight(88);
        object::SetWorldServices(&world_);
        part_ = world::GetWorldPartFactories().map_view("");
        view_ = dynamic_cast<MapView*>(part_.get());
    }
    ~MapViewPartTest() override {
        part_.reset();
        object::SetWorldServices(nullptr);
    }

    void Tick(float now) {
        world_.game_time = now;
        part_->UpdateCamera();
    }
    std::uint32_t& Cell(std::int32_t x, std::int32_t y) { return *view_->cache().Cell(x, y); }

    render::test::ScopedCurrentDirectory cwd_{fs::path(TDM_RENDER_PACK) / "game"};
    ScopedMapViewFactory factory_;
    Renderer renderer_;
    object::fakes::FakeWorld world_;
    std::unique_ptr<world::WorldMapView> part_;
    MapView* view_ = nullptr;
};

TEST_F(MapViewPartTest, TheCameraMapsTheBlocksItSeesAndTheSeaPassDrawsThem) {
    ASSERT_NE(view_, nullptr);
    part_->SetUpMap(8, 8, 128, 0.5f);
    part_->ApplyViewport();
    EXPECT_EQ(part_->ScreenRectangle().bottom, 512);
    EXPECT_EQ(object::GetMapViewServices()->BlocksPerRow(), 8u);

    // Origin (64, 32), view 800 x 512 at zoom level 1: columns 0-6, rows 0-4.
    part_->SetCameraTarget(64, 32);
    Tick(1.0f);
    ASSERT_EQ(part_->CameraX(), 64);
    ASSERT_EQ(part_->CameraY(), 32);
    for (std::int32_t row = 0; row < 8; ++row) {
        for (std::int32_t column = 0; column < 8; ++column) {
            EXPECT_EQ(view_->cache().IsBlockMapped(column, row), column <= 6 && row <= 4) << column << ", " << row;
        }
    }
    Cell(100, 50) = 0x00420000u | 0xFFFF;
    part_->DrawSea();
    EXPECT_EQ(renderer_.worldBuffer[(50 - 32) * 800 + (100 - 64)], 0x00420000u | 0xFFFF);

    // The ground darkens (depth 0x42 lies below the row's ground depth).
    part_->DarkenByDepth();
    EXPECT_EQ(renderer_.worldBuffer[(50 - 32) * 800 + (100 - 64)],
              0x00420000u | (renderer_.is555 != 0 ? 0x3DEFu : 0x7BEFu));

    // Moving right releases the first block column.
    part_->SetCameraTarget(300, 32);
    Tick(2.0f);
    EXPECT_FALSE(view_->cache().IsBlockMapped(0, 0));
    EXPECT_TRUE(view_->cache().IsBlockMapped(7, 0));
}

TEST_F(MapViewPartTest, ReuseKeepsTheFilledMappingUntilTheWorldClearsIt) {
    ASSERT_NE(view_, nullptr);
    part_->SetUpMap(8, 8, 128, 0.5f);
    Cell(10, 10) = 0x12345678u;
    view_->cache().ReleaseAllBlocks();
    part_->SetUpMap(8, 8, 128, 0.5f);  // taken over, not refilled
    EXPECT_EQ(Cell(10, 10), 0x12345678u);
    part_->ClearCacheReuse();
    view_->cache().ReleaseAllBlocks();
    part_->SetUpMap(8, 8, 128, 0.5f);
    EXPECT_EQ(Cell(10, 10), 0u);
}

TEST_F(MapViewPartTest, TheObjectCoreMarksWaterRestoresGroundAndQueuedBlocksAreRebuilt) {
    ASSERT_NE(view_, nullptr);
    part_->SetUpMap(8, 8, 128, 0.5f);
    object::MapViewServices* services = object::GetMapViewServices();
    services->MarkWaterBlock(2 * 8 + 3);
    EXPECT_TRUE(view_->cache().IsWaterBlock(3, 2));
    EXPECT_FALSE(view_->cache().IsWaterBlock(2, 3));

    // A coverage of two pixels a row over 33 rows: colours go back to the
    // pristine 0 where the depth is still the pristine 0.
    std::vector<std::uint8_t> coverage;
    for (int row = 0; row < 33; ++row) {
        coverage.insert(coverage.end(), {2, 0, 0, static_cast<std::uint8_t>(-60)});
    }
    Cell(200, 100) = 0x1234;
    Cell(201, 100) = 7u << 16 | 0x1234;
    Cell(202, 100) = 0x1234;
    services->RestoreGround(200, 100, coverage.data());
    EXPECT_EQ(Cell(200, 100), 0u);
    EXPECT_EQ(Cell(201, 100), 7u << 16 | 0x1234);
    EXPECT_EQ(Cell(202, 100), 0x1234u);  // not covered

    // Queued blocks are rebuilt from the pristine island as game time passes.
    Cell(130, 130) = 0xABCDu;
    part_->SetCameraTarget(64, 32);
    Tick(10.0f);
    view_->EnqueueRebuildBlocks({1 + 8 * 1});
    EXPECT_EQ(view_->cache().RebuildQueueLength(), 1u);
    Tick(11.5f);
    EXPECT_EQ(view_->cache().RebuildQueueLength(), 0u);
    EXPECT_EQ(Cell(130, 130), 0u);
}

TEST_F(MapViewPartTest, BurnsStampTheInstancesFrameAndClippedBurnsKeepToTheTileDiamond) {
    ASSERT_NE(view_, nullptr);
    part_->SetUpMap(8, 8, 128, 0.5f);
    using test::AnimSpec;
    const std::vector<AnimSpec> specs = {AnimSpec{"image", 4, 2, -2, -2, 1, {test::SolidFrame(4, 2, 9)}}};
    auto sprite = test::MakeSprite("tree", 1, specs);
    SpriteInstance instance(*sprite, "tree");
    object::SpriteInstance& core = instance;

    const object::WorldPoint point{300.0f, 400.0f, 0.0f};
    const IntRect box = MapBox(instance, point);
    ASSERT_GE(box.left, 0);
    const std::uint32_t ground = static_cast<std::uint32_t>(view_->GetDepth(point) | 1) & 0xFFFFu;
    core.Burn(point);
    EXPECT_EQ(Cell(box.left, box.top), (ground + 8) << 16 | sprite->palettes[0][9]);
    EXPECT_EQ(Cell(box.left + 3, box.top + 1), ground << 16 | sprite->palettes[0][9]);

    // Clipped to the frame's box: with the tile box starting at the clip's
    // corner the mask position (0, 0) lies outside the diamond; 30 columns
    // and 15 rows further in it lies inside.
    const object::WorldPoint other{600.0f, 400.0f, 0.0f};
    const IntRect other_box = MapBox(instance, other);
    const object::ScreenRect clip{other_box.left, other_box.top, other_box.right, other_box.bottom};
    core.BurnClipped(clip, other, {0, 0});
    EXPECT_EQ(Cell(other_box.left, other_box.top), 0u);
    core.BurnClipped(clip, other, {30, 15});
    EXPECT_NE(Cell(other_box.left, other_box.top), 0u);
}

TEST_F(MapViewPartTest, AWaterAnimationOutsideThePackEndsTheProgram) {
    ASSERT_NE(view_, nullptr);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            tdm::test::LogToStandardError();
            part_->LoadWaterAnimation("../water/1.bin");
        },
        ::testing::ExitedWithCode(5),
                "Couldn't load the water animation \\.\\./water/1\\.bin\\. not a relative path inside the pack");
}

}  // namespace
}  // namespace tdm::render
