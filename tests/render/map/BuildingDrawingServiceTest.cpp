// What a building's drawing asks of the renderer side, answered by the map
// view's building drawing services: real buildings over a real map view,
// block cache, renderer and sprite bank. The burn stamps the building into
// the cache once with its footprint and rotation, site previews are cut by
// progress, light windows and occlusions reach the light map, and the slot
// is empty once the view is gone; the sprite services turn a building by its
// rotation and find its frames by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "building/Building.h"
#include "building/BuildingDrawServices.h"
#include "building/fakes/BuildingTestWorld.h"
#include "building/fakes/FakeBuildingServices.h"
#include "context/GameContext.h"
#include "object/Message.h"
#include "object/Grid.h"
#include "render/Renderer.h"
#include "render/RenderTestSupport.h"
#include "render/map/BuildingDrawingService.h"
#include "render/map/BuildingSpriteService.h"
#include "render/map/MapBlockCache.h"
#include "render/map/MapView.h"
#include "render/map/MemorySprites.h"
#include "render/map/ScopedMapViewFactory.h"
#include "render/map/SpriteDraw.h"
#include "weather/Weather.h"
#include "world/WorldCreation.h"
#include "world/WorldParts.h"

namespace tdm::render {
namespace {

namespace fs = std::filesystem;
using test::AnimSpec;

constexpr std::int32_t kWidth = 6;
constexpr std::int32_t kHeight = 4;
constexpr std::int32_t kPicture = 0;
constexpr std::int32_t kPick = 2;
constexpr std::int32_t kLight = 3;
// The depth-plane extents of directions 0-3.
constexpr std::uint8_t kExtents[4] = {40, 20, 30, 50};

std::uint8_t PictureByte(std::int32_t direction, std::int32_t row, std::int32_t column) {
    return static_cast<std::uint8_t>(40 * direction + 8 * row + column + 1);
}
std::uint8_t DepthByte(std::int32_t row, std::int32_t column) { return static_cast<std::uint8_t>(10 * row + column); }
// The light frame's bytes: light levels 1, 6, 36, none (24 and below leave
// the map), 1 and 2.
constexpr std::uint8_t kLightRow[kWidth] = {25, 30, 60, 24, 25, 26};
// The pick frame covers columns 2-5 of every row.
bool PickCovers(std::int32_t column) { return column >= 2; }

// A kind-5 building of 4 directions: picture, depth plane, pick and light
// frames of one size and hot spot.
std::unique_ptr<Sprite> MakeHouse() {
    std::vector<std::vector<std::uint8_t>> picture, depth, pick, light;
    for (std::int32_t d = 0; d < 4; ++d) {
        std::vector<std::uint8_t> p, z, k, l;
        for (std::int32_t row = 0; row < kHeight; ++row) {
            p.push_back(kWidth);
            z.push_back(kWidth);
            for (std::int32_t column = 0; column < kWidth; ++column) {
                p.push_back(PictureByte(d, row, column));
                z.push_back(DepthByte(row, column));
            }
            k.insert(k.end(), {static_cast<std::uint8_t>(-2), 4});
            l.push_back(kWidth);
            l.insert(l.end(), std::begin(kLightRow), std::end(kLightRow));
        }
        picture.push_back(p);
        depth.push_back(z);
        pick.push_back(k);
        light.push_back(l);
    }
    const std::vector<AnimSpec> specs = {
        {"image", kWidth, kHeight, -3, -4, 4, picture},
        {"depth", kWidth, kHeight, -3, -4, 4, depth},
        {"pick", kWidth, kHeight, -3, -4, 4, pick},
        {"lightmap", kWidth, kHeight, -3, -4, 4, light},
    };
    const std::int32_t extents = kExtents[0] | kExtents[1] << 8 | kExtents[2] << 16 | kExtents[3] << 24;
    return test::MakeSprite("hire_sprite", 5, specs, 1, extents);
}

// Ground rising from west to east, so that the far tiles of a footprint and
// of its turned form lie at different heights.
class RampTerrain final : public MapTerrain {
public:
    RampTerrain() {
        for (std::size_t i = 0; i < samples_.size(); ++i) {
            samples_[i] = static_cast<std::uint8_t>(3 * (i % 64));
        }
    }
    bool Samples(TerrainSamples& out) const override {
        out = {64, 64, samples_.data(), 1.0f};
        return true;
    }

private:
    std::array<std::uint8_t, 64 * 64> samples_{};
};

// An 800 x 600 renderer (88-pixel panel), the buildings' test world with the
// sprite bank holding the house, and the world's map view over 8 x 8 blocks
// of pristine zeros with its camera origin at (64, 32).
class BuildingDrawingServiceTest : public ::testing::Test {
protected:
    BuildingDrawingServiceTest() {
        renderer_.Construct(nullptr, 800, 600, 1);
        renderer_.SetPanelHeight(88);
        bank_.Add(test::MakeSprite("dummy", 1, {AnimSpec{"still", 1, 1, 0, 0, 1, {test::SolidFrame(1, 1, 3)}}}));
        house_ = &bank_.Add(MakeHouse());
        SpriteBank::Register(&bank_.bank);  // the test world put its fake bank in
        part_ = world::GetWorldPartFactories().map_view("");
        view_ = dynamic_cast<MapView*>(part_.get());
        part_->SetUpMap(8, 8, 128, 0.5f);
        part_->ApplyViewport();
        part_->SetCameraTarget(64, 32);
    }

    // A house set up as the world's creation request does, turned by the rotation.
    building::Building& MakeHouseAt(std::uint32_t column, std::uint32_t row, std::int32_t rotation = 0) {
        building::Building& house = world_.Make("hire", column, row);
        world::BuildingCreation payload;
        payload.column = static_cast<std::int32_t>(column);
        payload.row = static_cast<std::int32_t>(row);
        payload.rotation = rotation;
        building::SetUpCreatedBuilding(house, payload);
        house.shadow_offset = -1;
        house.pick_offset = -1;
        house.light_map_offset = -1;
        return house;
    }
    static SpriteInstance& Own(object::SpriteInstance* instance) { return *static_cast<SpriteInstance*>(instance); }
    std::uint32_t& WorldCell(std::int32_t x, std::int32_t y) {
        return renderer_.worldBuffer[static_cast<std::size_t>(y) * 800 + static_cast<std::size_t>(x)];
    }
    std::uint8_t& Light(std::int32_t x, std::int32_t y) {
        return renderer_.lightBuffer[static_cast<std::size_t>(y) * 800 + static_cast<std::size_t>(x)];
    }
    // The frame's box on the screen for the instance's current animation.
    IntRect ScreenBox(const SpriteInstance& instance, object::WorldPoint point) const {
        IntRect box = MapBox(instance, point);
        box.left -= view_->camera.camera_x;
        box.right -= view_->camera.camera_x;
        box.top -= view_->camera.camera_y;
        box.bottom -= view_->camera.camera_y;
        return box;
    }
    // Per frame row, whether any of its pixels reached the world frame.
    std::string DrawnRows(const IntRect& box) {
        std::string rows;
        for (std::int32_t y = box.top; y < box.bottom; ++y) {
            bool drawn = false;
            for (std::int32_t x = box.left; x < box.right; ++x) {
                drawn = drawn || WorldCell(x, y) != 0;
            }
            rows += drawn ? '#' : '.';
        }
        return rows;
    }

    render::test::ScopedCurrentDirectory cwd_{fs::path(TDM_RENDER_PACK) / "game"};
    test::ScopedMapViewFactory factory_;
    Renderer renderer_;
    test::MemoryBank bank_;  // outlives the test world's buildings
    building::fakes::BuildingTestWorld world_;
    building::fakes::ConstructionScope construction_;
    Sprite* house_ = nullptr;
    std::unique_ptr<world::WorldMapView> part_;
    MapView* view_ = nullptr;
};

TEST_F(BuildingDrawingServiceTest, TheFirstDrawStampsTheBuildingOnceWithItsFootprintAndRotation) {
    ASSERT_NE(view_, nullptr);
    const RampTerrain ramp;
    view_->SetTerrain(&ramp);
    const object::Grid& grid = *world_.objects.grid;
    // The "hire" footprint is 2 x 3 tiles; turned (odd rotations) 3 x 2.
    // The far tile of footprint (a, b) lies a - 1 steps in direction 0, then
    // b - 1 steps in direction 6 from the tile under the building; on the
    // ramp the two orders give different far depths.
    const struct {
        std::int32_t direction;
        std::uint32_t column, row;
        std::int32_t steps0, steps6;
    } cases[] = {{0, 10, 10, 1, 2}, {1, 14, 12, 2, 1}, {2, 6, 14, 1, 2}};
    std::size_t stamped = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        building::Building& house = MakeHouseAt(c.column, c.row, c.direction);
        SpriteInstance& instance = Own(house.sprite);
        EXPECT_EQ(house.Rotation(), c.direction);
        instance.animation = kPick;  // the burn shows the picture's first frame
        instance.frame = 0;
        ASSERT_TRUE(house.burn);
        ASSERT_TRUE(house.Draw());
        EXPECT_FALSE(house.burn);
        ASSERT_EQ(instance.animation, kPicture);

        object::TileCoord far = grid.PointToTile(house.pos.x, house.pos.y);
        const object::TileCoord near = far;
        for (std::int32_t i = 0; i < c.steps0; ++i) {
            far = grid.Neighbour(far.column, far.row, 0);
        }
        for (std::int32_t i = 0; i < c.steps6; ++i) {
            far = grid.Neighbour(far.column, far.row, 6);
        }
        FootprintDepths depths;
        depths.far_depth =
            static_cast<std::uint16_t>(view_->GetDepth(grid.TileToWorld(far.column, far.row, object::kTileTop)));
        depths.near_depth =
            static_cast<std::uint16_t>(view_->GetDepth(grid.TileToWorld(near.column, near.row, object::kTileBottom)));
        ASSERT_NE(depths.far_depth, depths.near_depth);
        const float slope = DepthSlopeOf(depths, kExtents[c.direction]);

        const IntRect box = MapBox(instance, house.pos);
        ASSERT_EQ(box.right - box.left, kWidth);
        for (std::int32_t row = 0; row < kHeight; ++row) {
            for (std::int32_t column = 0; column < kWidth; ++column) {
                const std::uint32_t depth =
                    static_cast<std::uint32_t>(depths.far_depth + static_cast<std::int32_t>(DepthByte(row, column) * slope)) &
                    ~1u;
                EXPECT_EQ(*view_->cache().Cell(box.left + column, box.top + row),
                          PictureByte(c.direction, row, column) | depth << 16 | 0x10000u)
                    << column << ", " << row;
            }
        }
        stamped += kWidth * kHeight;

        // The still preview of the burn reached the world frame.
        const IntRect screen = ScreenBox(instance, house.pos);
        EXPECT_EQ(WorldCell(screen.left, screen.top) & 0xFFFFu, PictureByte(c.direction, 0, 0));

        // Later draws do not stamp again.
        *view_->cache().Cell(box.left, box.top) = 0x1u;
        house.Draw();
        EXPECT_EQ(*view_->cache().Cell(box.left, box.top), 0x1u);
        *view_->cache().Cell(box.left, box.top) = PictureByte(c.direction, 0, 0);
    }
    // Nothing was written outside the frames.
    std::size_t written = 0;
    for (std::int32_t y = 0; y < 1024; ++y) {
        for (std::int32_t x = 0; x < 1024; ++x) {
            written += *view_->cache().Cell(x, y) != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(written, stamped);
    view_->SetTerrain(nullptr);
}

TEST_F(BuildingDrawingServiceTest, CutPreviewsShowTheBuiltPartOfTheFrame) {
    ASSERT_NE(view_, nullptr);
    building::Building& house = MakeHouseAt(10, 10);
    house.burn = false;
    building::BuildingDrawing* drawing = building::GetBuildingDrawing();
    ASSERT_NE(drawing, nullptr);
    enum class Site { kNone, kBuilding, kDemolition };
    const struct {
        Site site;
        float fraction;
        bool preview;
        const char* rows;
    } cases[] = {
        {Site::kNone, 0.0f, true, "...."},
        {Site::kNone, 0.5f, true, "..##"},
        {Site::kNone, 1.0f, true, "####"},
        {Site::kNone, 0.25f, false, "###."},  // not a preview: the top part
        {Site::kBuilding, 0.5f, true, "..##"},
        {Site::kDemolition, 0.5f, true, "...#"},  // never quite whole: 1 - 0.5 - 0.0001
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.site) << " " << c.fraction << " " << c.preview);
        std::fill(renderer_.worldBuffer.begin(), renderer_.worldBuffer.end(), 0u);
        construction_.fake.build_jobs.clear();
        construction_.fake.demolish_jobs.clear();
        if (c.site == Site::kNone) {
            drawing->DrawCut(*house.sprite, house.pos, 2, 3, c.fraction, c.preview);
        } else {
            (c.site == Site::kBuilding ? construction_.fake.build_jobs : construction_.fake.demolish_jobs)
                .insert(house.id);
            construction_.fake.progress[house.id] = c.fraction;
            house.Draw();
        }
        EXPECT_EQ(DrawnRows(ScreenBox(Own(house.sprite), house.pos)), c.rows);
    }
}

TEST_F(BuildingDrawingServiceTest, LightWindowsRaiseTheLightMapInsideTheRenderer) {
    ASSERT_NE(view_, nullptr);
    building::BuildingDrawing* drawing = building::GetBuildingDrawing();
    building::LightMapSurface* light_map = drawing->LightMap();
    ASSERT_NE(light_map, nullptr);
    EXPECT_EQ(light_map->pixels, renderer_.lightBuffer.data());
    building::Building& house = MakeHouseAt(10, 10);
    SpriteInstance& instance = Own(house.sprite);
    instance.animation = kLight;

    // Full size: levels 1, 6, 36, none, 1, 2 on every row.
    drawing->DecodeIntoLightMap(*light_map, instance, {100, 50});
    for (std::int32_t row = 0; row < kHeight; ++row) {
        for (std::int32_t column = 0; column < kWidth; ++column) {
            EXPECT_EQ(Light(100 + column, 50 + row), std::max(kLightRow[column] - 24, 0)) << column << ", " << row;
        }
    }
    // The right edge cuts the frame: nothing wraps onto the next row.
    drawing->DecodeIntoLightMap(*light_map, instance, {797, 200});
    EXPECT_EQ(Light(797, 200), 1);
    EXPECT_EQ(Light(799, 200), 36);
    EXPECT_EQ(Light(0, 201), 0);
    EXPECT_EQ(Light(1, 201), 0);

    // Zoom level 2: the even rows and columns at half the position.
    std::fill(renderer_.lightBuffer.begin(), renderer_.lightBuffer.end(), std::uint8_t{0});
    renderer_.SetZoom(2);
    ASSERT_EQ(drawing->ZoomMode(), 2);
    drawing->DecodeIntoLightMap(*light_map, instance, {100, 50});
    EXPECT_EQ(Light(50, 25), 1);
    EXPECT_EQ(Light(51, 25), 36);
    EXPECT_EQ(Light(52, 25), 1);
    EXPECT_EQ(Light(50, 26), 1);  // frame row 2; rows 1 and 3 are left out
    EXPECT_EQ(std::count(renderer_.lightBuffer.begin(), renderer_.lightBuffer.end(), 0),
              static_cast<std::ptrdiff_t>(renderer_.lightBuffer.size()) - 6);
}

TEST_F(BuildingDrawingServiceTest, ABuildingHidesTheLitWindowsBehindItUnderItsPickFrame) {
    ASSERT_NE(view_, nullptr);
    building::Building& lit = MakeHouseAt(10, 10);
    lit.open_status = building::kOpen;
    lit.lights_on = 19.5f;
    lit.lights_off = 5.5f;
    lit.light_map_offset = kLight;
    building::Building& front = MakeHouseAt(10, 10);
    front.SetPositionXYZ(lit.pos.x + 1.0f, lit.pos.y + 4.0f, 0.0f);  // 1 column right, 2 rows down

    Own(lit.sprite).animation = kLight;
    const IntRect light_box = ScreenBox(Own(lit.sprite), lit.pos);
    Own(lit.sprite).animation = kPicture;
    const IntRect front_box = ScreenBox(Own(front.sprite), front.pos);  // the pick frame's box too
    ASSERT_EQ(front_box.left - light_box.left, 1);
    ASSERT_EQ(front_box.top - light_box.top, 2);

    // The overlap is the light frame's columns 1-5 of its rows 2-3: the pick
    // frame covers its columns 3-5, a building without one hides the light
    // under its whole picture; by day no light burns behind it.
    const struct {
        float hour;
        std::int32_t pick;
        std::size_t cleared;
    } cases[] = {{22.0f, kPick, 3 * 2}, {22.0f, -1, 5 * 2}, {12.0f, kPick, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hour << " " << c.pick);
        world_.clock.day_time = c.hour;
        front.pick_offset = c.pick;
        Own(front.sprite).animation = kPicture;
        std::fill(renderer_.lightBuffer.begin(), renderer_.lightBuffer.end(), std::uint8_t{9});
        front.LightMask(building::GetBuildingDrawing()->LightMap());
        EXPECT_EQ(Own(front.sprite).animation, c.pick >= 0 ? c.pick : kPicture);
        std::size_t cleared = 0;
        for (std::int32_t y = light_box.top - 1; y <= front_box.bottom; ++y) {
            for (std::int32_t x = light_box.left - 1; x <= front_box.right; ++x) {
                const bool in_light = x >= light_box.left && x < light_box.right && y >= light_box.top &&
                                      y < light_box.bottom;
                const bool covered = x >= front_box.left && x < front_box.right && y >= front_box.top &&
                                     y < front_box.bottom && (c.pick < 0 || PickCovers(x - front_box.left));
                const bool hidden = c.cleared > 0 && in_light && covered;
                EXPECT_EQ(Light(x, y), hidden ? 0 : 9) << x << ", " << y;
                cleared += hidden ? 1 : 0;
            }
        }
        EXPECT_EQ(cleared, c.cleared);
    }
}

TEST_F(BuildingDrawingServiceTest, TheRendererAndTheWeatherAnswerTheLightQuestions) {
    ASSERT_NE(view_, nullptr);
    building::BuildingDrawing* drawing = building::GetBuildingDrawing();
    EXPECT_TRUE(drawing->LightEffects());
    EXPECT_FALSE(drawing->LightsOn());  // no weather: nothing lights the frame by the light map
    std::unique_ptr<weather::Weather> weather = weather::Weather::Construct(TDM_WEATHER_PACK);
    ASSERT_NE(weather, nullptr);
    weather->state = weather::kHeatWave;
    EXPECT_FALSE(drawing->LightsOn());
    weather->state = weather::kNormal;
    EXPECT_TRUE(drawing->LightsOn());
    weather::Weather::Destruct(std::move(weather));

    renderer_.redrawAll = 0;
    renderer_.redrawCounter = 5;
    drawing->RequestLightMapRebuild();
    EXPECT_EQ(renderer_.redrawAll, 1);
    EXPECT_EQ(renderer_.redrawCounter, 0);

    // The visible map: the view's 800 x 512 from the camera origin, twice as
    // much of the map at zoom level 2.
    EXPECT_EQ(drawing->CacheCellSize(), 128);
    const object::ScreenRect full = drawing->VisibleMapRect();
    EXPECT_EQ(full.left, 64);
    EXPECT_EQ(full.top, 32);
    EXPECT_EQ(full.right, 864);
    EXPECT_EQ(full.bottom, 544);
    renderer_.SetZoom(2);
    EXPECT_FLOAT_EQ(drawing->ZoomScale(), 0.5f);
    EXPECT_EQ(drawing->VisibleMapRect().right, 64 + 1600);
}

TEST_F(BuildingDrawingServiceTest, TheSpriteServicesTurnTheBuildingAndFindItsLayers) {
    ASSERT_NE(view_, nullptr);
    building::Building& house = MakeHouseAt(10, 10, 3);
    SpriteInstance& instance = Own(house.sprite);
    EXPECT_EQ(instance.direction, 3);
    EXPECT_EQ(house.Rotation(), 3);

    // Entering construction looks its shadow, pick and light frames up by name.
    object::Message message;
    message.sender = -1;
    message.receiver = house.id;
    message.type = object::kChangeState;
    message.data = static_cast<std::int32_t>(building::states::kUnderConstruction);
    ASSERT_TRUE(house.ReceiveMessage(message));
    EXPECT_EQ(house.shadow_offset, -1);
    EXPECT_EQ(house.pick_offset, kPick);
    EXPECT_EQ(house.light_map_offset, kLight);

    building::BuildingSprites* sprites = building::GetBuildingSprites();
    ASSERT_NE(sprites, nullptr);
    sprites->SetDirection(*house.sprite, 9);  // past the last of 4
    EXPECT_EQ(instance.direction, 3);
    EXPECT_EQ(sprites->FrameCount(*house.sprite, kLight), 1);
    EXPECT_EQ(sprites->FrameCount(*house.sprite, 4), 0);
    EXPECT_EQ(sprites->FrameCount(*house.sprite, -1), 0);
    sprites->SetFrameRate(*house.sprite, 12);
    EXPECT_EQ(instance.frame_rate, 12u);
    sprites->SetFrameRate(*house.sprite, -5);
    EXPECT_EQ(instance.frame_rate, 0u);
    // The animation type is the sprite's: the icon's "dummy" becomes kind 12.
    sprites->SetAnimationType(*house.spanner_icon, 12);
    EXPECT_EQ(bank_.bank.FindSprite("dummy")->kind, 12);
}

TEST_F(BuildingDrawingServiceTest, TheViewFillsTheSlotsWhileItExistsAndEmptiesThemAfter) {
    ASSERT_NE(view_, nullptr);
    building::Building& house = MakeHouseAt(10, 10, 3);
    EXPECT_NE(dynamic_cast<BuildingDrawingService*>(building::GetBuildingDrawing()), nullptr);
    EXPECT_NE(dynamic_cast<BuildingSpriteService*>(building::GetBuildingSprites()), nullptr);
    EXPECT_EQ(house.Rotation(), 3);

    part_.reset();
    EXPECT_EQ(building::GetBuildingDrawing(), nullptr);
    EXPECT_EQ(building::GetBuildingSprites(), nullptr);
    EXPECT_EQ(house.Rotation(), 0);
    EXPECT_FALSE(house.Draw());
    EXPECT_TRUE(house.burn);  // kept for a view to come

    // A view gone does not take away a service registered after it.
    part_ = world::GetWorldPartFactories().map_view("");
    BuildingDrawingService other(*dynamic_cast<MapView*>(part_.get()));
    building::BuildingDrawing* const previous = building::SetBuildingDrawing(&other);
    EXPECT_NE(previous, nullptr);
    part_.reset();
    EXPECT_EQ(building::GetBuildingDrawing(), &other);
    building::SetBuildingDrawing(nullptr);
}

}  // namespace
}  // namespace tdm::render
