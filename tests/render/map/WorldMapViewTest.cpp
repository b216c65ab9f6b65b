// The map view as the world's map-view part: built by the factory that
// InstallWorldMapView puts into the world's table, owning the island's block
// cache, and reached by the object core (blocks, water marks, ground
// restores) and the sprite instances' burns.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/LaunchOptions.h"
#include "object/BuildingServices.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MapViewServices.h"
#include "object/fakes/FakeBuildings.h"
#include "object/fakes/FakeWorld.h"
#include "render/Renderer.h"
#include "render/map/MapBlockCache.h"
#include "render/map/MapEffects.h"
#include "render/map/MapSceneDrivers.h"
#include "render/map/MapStamping.h"
#include "render/map/MapView.h"
#include "render/map/SpriteDraw.h"
#include "render/map/MemorySprites.h"
#include "render/map/ScopedHeadless.h"
#include "render/map/ScopedMapViewFactory.h"
#include "render/sprite/SpriteAnim.h"
#include "render/RenderTestSupport.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/WorldParts.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::render {
namespace {

namespace fs = std::filesystem;

std::uint64_t Calls(const char* label) { return foundation::FindCounter(label)->calls.load(); }

TEST(WorldMapViewTest, AWorldBuiltFromAScenarioGetsTheMapViewWithItsBlockCache) {
    test::ScopedHeadless headless;
    test::ScopedMapViewFactory factory;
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
    test::ScopedMapViewFactory factory_;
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

TEST_F(MapViewPartTest, CameraJumpsClearTheMarkBufferWithAFullRedrawAndGlidesDoNot) {
    ASSERT_NE(view_, nullptr);
    ASSERT_EQ(renderer_.markBuffer.size(), 800u * 600u);
    const std::vector<std::uint8_t> marked(800 * 600, 7);
    const struct {
        const char* name;
        void (*move)(MapView&);
        bool cleared;
    } cases[] = {
        {"target", [](MapView& view) { view.SetCameraTarget(1000, 1000); }, true},
        {"centre at once", [](MapView& view) { view.CenterOn(2000.0f, 3000.0f, 0.0f); }, true},
        {"glide", [](MapView& view) { view.CenterOn(2000.0f, 3000.0f, 2.0f); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        renderer_.markBuffer = marked;
        renderer_.redrawAll = 0;
        c.move(*view_);
        EXPECT_EQ(renderer_.markBuffer, c.cleared ? std::vector<std::uint8_t>(800 * 600, 0) : marked);
        EXPECT_EQ(renderer_.redrawAll, c.cleared ? 1 : 0);
    }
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
    services->RestoreGround(200, 100, coverage);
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

// A block rebuild stamps back the ground scene of every building of the
// object manager whose screen rectangle meets the block, clipped to it, and
// leaves out the buildings with an open construction or demolition job.
TEST_F(MapViewPartTest, ABlockRebuildStampsTheBuildingsGroundScenesButNotThoseWithJobs) {
    ASSERT_NE(view_, nullptr);
    part_->SetUpMap(8, 8, 128, 0.5f);
    object::SetObjectFactory(object::kBuildingClass,
                             [](const char* name) { return std::make_unique<object::Base>(name); });
    std::unique_ptr<object::Manager> objects = object::Manager::Construct();
    object::fakes::FakeBuildings answers;
    object::SetBuildingServices(&answers);
    SceneFixture kiosk = MakeSceneFixture(5, 90, 40);
    SceneFixture site = MakeSceneFixture(6, 90, 40);
    SceneFixture ghost = MakeSceneFixture(7, 90, 40);
    const auto add = [&](SceneFixture& fixture, object::WorldPoint point, bool build_job, bool demolition_job) {
        object::Base* building = objects->Create("building", object::kBuildingClass);
        building->pos = point;
        fixture.instance->animation = 0;
        fixture.instance->frame = 0;
        const IntRect box = MapBox(*fixture.instance, point);
        object::GroundScene scene;
        scene.screen_rect = {box.left, box.top, box.right, box.bottom};
        scene.has_build_job = build_job;
        scene.has_demolition_job = demolition_job;
        scene.position = point;
        scene.footprint_a = 2;
        scene.footprint_b = 3;
        scene.instance = fixture.instance.get();
        answers.records[building->id].ground = scene;
        return scene;
    };
    // All three reach into block (2, 3), the first across its left edge.
    const object::GroundScene stamped = add(kiosk, {250.0f, 800.0f, 0.0f}, false, false);
    const object::GroundScene building_site = add(site, {300.0f, 820.0f, 0.0f}, true, false);
    const object::GroundScene demolition = add(ghost, {320.0f, 780.0f, 0.0f}, false, true);
    const object::ScreenRect block{256, 384, 384, 512};
    for (const object::GroundScene& scene : {stamped, building_site, demolition}) {
        ASSERT_LT(std::max(scene.screen_rect.left, block.left), std::min(scene.screen_rect.right, block.right));
        ASSERT_LT(std::max(scene.screen_rect.top, block.top), std::min(scene.screen_rect.bottom, block.bottom));
    }
    ASSERT_LT(stamped.screen_rect.left, block.left);

    part_->SetCameraTarget(64, 32);
    Tick(10.0f);
    view_->EnqueueRebuildBlocks({2 + 8 * 3});
    Tick(11.5f);
    ASSERT_EQ(view_->cache().RebuildQueueLength(), 0u);
    const auto cells = [&] {
        const std::uint32_t* block_cells = view_->cache().BlockCells(2, 3);
        return std::vector<std::uint32_t>(block_cells, block_cells + 128 * 128);
    };
    const std::vector<std::uint32_t> rebuilt = cells();

    // The same block by hand: pristine cells, then the one building's stamp
    // inside the block.
    view_->cache().RebuildBlockPixels(2, 3);
    const std::vector<std::uint32_t> pristine = cells();
    const object::ScreenRect clip{std::max(block.left, stamped.screen_rect.left), std::max(block.top, stamped.screen_rect.top),
                                  std::min(block.right, stamped.screen_rect.right),
                                  std::min(block.bottom, stamped.screen_rect.bottom)};
    DrawGroundScene(view_->cache(), *kiosk.instance, clip, stamped.position, 2, 3);
    const std::vector<std::uint32_t> expected = cells();
    std::size_t written = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] != pristine[i]) {
            ++written;
            EXPECT_EQ((expected[i] >> 16) & 1u, 1u) << i;  // stamped depths are odd
        }
    }
    EXPECT_GT(written, 500u);
    EXPECT_EQ(rebuilt, expected);
    // The sites would have covered cells of their own.
    DrawGroundScene(view_->cache(), *site.instance, block, building_site.position, 2, 3);
    DrawGroundScene(view_->cache(), *ghost.instance, block, demolition.position, 2, 3);
    EXPECT_NE(cells(), expected);

    object::SetBuildingServices(nullptr);
    object::Manager::Destruct(std::move(objects));
    object::SetObjectFactory(object::kBuildingClass, nullptr);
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

TEST_F(MapViewPartTest, ATileMarkerDithersTheDiamondOntoTheGroundBehindWhatStandsInFront) {
    ASSERT_NE(view_, nullptr);
    object::Grid grid(128, 128, 64);
    part_->SetUpMap(8, 8, 128, 0.5f);
    part_->ApplyViewport();
    view_->camera.camera_x = 64;
    view_->camera.camera_y = 32;
    std::fill(renderer_.worldBuffer.begin(), renderer_.worldBuffer.end(), 0u);
    const auto at = [this](int x, int y) -> std::uint32_t& {
        return renderer_.worldBuffer[static_cast<std::size_t>(y) * 800 + x];
    };
    // Tile (10, 10): top corner at map (320, 304), screen (256, 272); its
    // right corner (288, 288), bottom (256, 304), left (224, 288). Ground
    // depth of the top 16 x 304 + 1; row r's marker depth that + 16 + 16 r.
    const std::uint32_t row18 = 16 * 304 + 1 + 16 + 16 * 18;
    at(240, 288) = 0xFFFFu << 16 | 0x1111;    // in front: kept
    at(250, 290) = row18 << 16 | 0x2222;      // level with the marker: written
    at(252, 290) = (row18 + 1) << 16 | 0x3333;  // just in front: kept
    const std::uint64_t effects = Calls(kCounterMapEffects);
    EXPECT_TRUE(view_->DrawTileMarker(10, 10, 0xF800));
    EXPECT_EQ(Calls(kCounterMapEffects), effects + 1);
    const struct {
        int x, y;
        std::uint32_t cell;
    } cases[] = {
        {256, 272, 0xF800},                     // the top corner
        {255, 272, 0},                          // left of the diamond's first row
        {257, 273, 0xF800}, {256, 273, 0},      // the next row, shifted by one
        {224, 288, 0xF800}, {225, 288, 0},      // the left corner
        {288, 288, 0xF800}, {290, 288, 0},      // the right corner and past it
        {256, 304, 0xF800}, {256, 305, 0},      // the bottom corner and below
        {240, 288, 0xFFFFu << 16 | 0x1111},
        {250, 290, row18 << 16 | 0xF800},
        {252, 290, (row18 + 1) << 16 | 0x3333},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(at(c.x, c.y), c.cell) << c.x << ", " << c.y;
    }

    // At zoom level 2 the corners are halved: the top corner at (128, 136).
    std::fill(renderer_.worldBuffer.begin(), renderer_.worldBuffer.end(), 0u);
    renderer_.SetZoom(2);
    EXPECT_TRUE(view_->DrawTileMarker(10, 10, 0x07E0));
    EXPECT_EQ(at(128, 136), 0x07E0u);
    EXPECT_EQ(at(256, 272), 0u);
    renderer_.SetZoom(1);
}

TEST_F(MapViewPartTest, TheSceneDriversStampOnlyIntoAReadyCacheAndNeverWrapPastItsEdges) {
    ASSERT_NE(view_, nullptr);
    ASSERT_TRUE(InstallSpriteSceneHooks());
    const auto drive = [](const char* label, int count) {
        const std::vector<std::string> arguments = {label, std::to_string(count)};
        EXPECT_TRUE(foundation::HandleCallCommand("call-drive", arguments));
    };
    // Before the cache is built neither driver runs.
    const std::uint64_t ground = Calls(kCounterSpriteGroundScene);
    const std::uint64_t overlay = Calls(kCounterSpriteOverlayScene);
    drive(kCounterSpriteGroundScene, 3);
    drive(kCounterSpriteOverlayScene, 3);
    EXPECT_EQ(Calls(kCounterSpriteGroundScene), ground);
    EXPECT_EQ(Calls(kCounterSpriteOverlayScene), overlay);

    part_->SetUpMap(8, 8, 128, 0.5f);
    // The ground scene also needs a grid.
    drive(kCounterSpriteGroundScene, 3);
    EXPECT_EQ(Calls(kCounterSpriteGroundScene), ground);
    object::Grid grid(128, 128, 64);
    drive(kCounterSpriteGroundScene, 12);
    EXPECT_EQ(Calls(kCounterSpriteGroundScene), ground + 12);
    // The direct overlays of iteration 0 went into block (1, 3) at (60, 100).
    std::int32_t recoloured = 0;
    for (int y = 3 * 128 + 100; y < 3 * 128 + 124; ++y) {
        for (int x = 128 + 60; x < 128 + 128; ++x) {
            recoloured += (Cell(x, y) & 0xFFFF) != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(recoloured, 0);

    // The overlay scene puts frames partly off the map's top-left corner:
    // cells of the top-left corner are written, the right and bottom edges stay.
    drive(kCounterSpriteOverlayScene, 2);
    EXPECT_EQ(Calls(kCounterSpriteOverlayScene), overlay + 2);
    std::int32_t corner = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 150; ++x) {
            corner += Cell(x, y) != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(corner, 0);
    for (int y = 0; y < 1024; ++y) {
        EXPECT_EQ(Cell(1023, y), 0u) << y;
    }
    for (int x = 0; x < 1024; ++x) {
        EXPECT_EQ(Cell(x, 1023), 0u) << x;
    }
}

TEST(SceneFixtureTest, TheFixtureIsAKindFiveBuildingWithSharedRunLayoutsAndTheSameFromTheSameSeed) {
    const SceneFixture a = MakeSceneFixture(77, 100, 24);
    const SceneFixture b = MakeSceneFixture(77, 100, 24);
    const SceneFixture c = MakeSceneFixture(71, 100, 24);
    ASSERT_EQ(a.sprite->kind, 5);
    ASSERT_EQ(a.sprite->anims.size(), 2u);
    EXPECT_EQ(a.sprite->anims[0]->pixels, b.sprite->anims[0]->pixels);
    EXPECT_NE(a.sprite->anims[0]->pixels, c.sprite->anims[0]->pixels);
    for (std::int32_t direction = 0; direction < 4; ++direction) {
        for (std::int32_t frame = 0; frame < 2; ++frame) {
            const std::uint8_t* picture = SpriteAnim::GetFramePixels(*a.sprite->anims[0], frame, direction);
            const std::uint8_t* depth = SpriteAnim::GetFramePixels(*a.sprite->anims[1], frame, direction);
            ASSERT_NE(picture, nullptr);
            // Row by row the two planes' runs cover the width in the same steps.
            std::size_t offset = 0;
            for (int row = 0; row < 24; ++row) {
                for (int x = 0; x < 100;) {
                    const auto run = static_cast<std::int8_t>(picture[offset]);
                    ASSERT_EQ(static_cast<std::int8_t>(depth[offset]), run);
                    ASSERT_NE(run, 0);
                    const int length = run < 0 ? -run : run;
                    x += length;
                    ASSERT_LE(x, 100);
                    offset += 1 + (run > 0 ? static_cast<std::size_t>(length) : 0u);
                }
            }
        }
    }
    const auto hx = a.sprite->anims[0]->hotspot_x;
    EXPECT_GE(hx, -16);
    EXPECT_LE(hx, 16);
    EXPECT_EQ(a.instance->play_mode, 2);
    EXPECT_EQ(a.sprite->anims[0]->last_used, -1.0f);
}

}  // namespace
}  // namespace tdm::render
