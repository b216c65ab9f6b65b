#include "render/map/MapView.h"

#include <cmath>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/FatalInvariant.h"
#include "foundation/Pixel16.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/WorldServices.h"
#include "render/Renderer.h"
#include "render/SpriteSounds.h"
#include "render/WaterAnimation.h"
#include "render/map/SpriteDraw.h"
#include "render/sprite/SpriteBank.h"

namespace tdm::render {

namespace {

foundation::Counter g_worldToScreen{kCounterWorldToScreen};
foundation::Counter g_screenToWorld{kCounterScreenToWorldPoint};
foundation::Counter g_terrainHeight{kCounterGetTerrainHeight};
foundation::Counter g_depth{kCounterGetDepth};

// The view height before the GUI panel's height is known.
constexpr std::int32_t kProvisionalPanel = 100;
// The grid's cell size when there is no grid.
constexpr std::uint32_t kDefaultCellSize = 64;

constexpr std::uint8_t kSceneryClass = 1;
constexpr std::uint8_t kBuildingClass = 2;
constexpr std::uint8_t kGuestClass = 3;

std::int32_t Low32(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

const object::Grid* ContextGrid() {
    return game::GameContext::Get().grid;
}

// The frame box of an object's sprite relative to its anchor: offset x, hot
// spot y, frame width and height.
struct AnchorBox {
    std::int32_t offset_x = 0;
    std::int32_t offset_y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

bool SpriteAnchorBox(const object::SpriteInstance& sprite, AnchorBox& out) {
    if (const auto* own = dynamic_cast<const SpriteInstance*>(&sprite)) {
        const SpriteAnim* anim = own->CurrentAnim();
        if (anim == nullptr) {
            return false;
        }
        out = {DrawOffsetX(*own), anim->hotspot_y, anim->width, anim->height};
        return true;
    }
    const auto x = sprite.FrameDrawOffset(0);
    const auto y = sprite.FrameDrawOffset(1);
    if (!x || !y) {
        return false;
    }
    out = {*x, *y, sprite.FrameWidth(), sprite.FrameHeight()};
    return true;
}

}  // namespace

MapView::~MapView() {
    if (constructed_) {
        Destroy();
    }
}

void MapView::Construct(Renderer* renderer) {
    renderer_ = renderer;
    game::SetMapView(this);
    object::SetMapViewServices(this);
    SetSpriteScene(&scene_);
    camera = MapCamera{};
    camera.screen_width = renderer != nullptr ? renderer->width : 0;
    camera.screen_height = renderer != nullptr ? renderer->height - kProvisionalPanel : 0;
    camera.depth_scale = 16;
    guests_drawn = 0;
    constructed_ = true;
}

void MapView::Destroy() {
    if (game::GetMapView() == this) {
        game::SetMapView(nullptr);
    }
    if (object::GetMapViewServices() == this) {
        object::SetMapViewServices(nullptr);
    }
    if (GetSpriteScene() == &scene_) {
        SetSpriteScene(nullptr);
    }
    constructed_ = false;
}

void MapView::SetScreenSize(std::int32_t width, std::int32_t height) {
    camera.screen_width = width;
    SetViewScreen(camera, SizeNow(), width, height);
}

void MapView::ApplyViewport() {
    SetViewportHeight(camera, SizeNow());
    if (renderer_ != nullptr) {
        renderer_->SetClipRect({camera.screen_x, camera.screen_y, camera.screen_width, camera.screen_height});
    }
}

void MapView::SetMapSize(std::int32_t width, std::int32_t height) {
    camera.map_width = width;
    camera.map_height = height;
}

HeightField MapView::Terrain() const {
    HeightField field;
    field.map_width = camera.map_width;
    field.map_height = camera.map_height;
    TerrainSamples samples;
    bool have = false;
    if (terrain_ != nullptr) {
        have = terrain_->Samples(samples);
    } else if (const object::Grid* grid = ContextGrid(); grid != nullptr && grid->has_height()) {
        const content::HeightImage& image = grid->height_image();
        samples = {image.width, image.height, image.pixels.data(), grid->height_scale()};
        have = !image.pixels.empty() && image.pixels.size() >= static_cast<std::size_t>(image.width) *
                                                                   static_cast<std::size_t>(image.height);
    }
    if (have) {
        field.image = samples.samples;
        field.image_width = samples.columns;
        field.image_height = samples.rows;
        field.height_scale = samples.scale;
    }
    return field;
}

object::ScreenPoint MapView::WorldToScreen(object::WorldPoint point) const {
    double height = 0.0;
    return WorldToScreenWithHeight(point, height);
}

object::ScreenPoint MapView::WorldToScreenWithHeight(object::WorldPoint point, double& height) const {
    g_worldToScreen.BumpOnOneThread();
    return Project(point, height);
}

object::ScreenPoint MapView::Project(object::WorldPoint point, double& height) const {
    const IntPair at = WorldPointToPair(point);
    height = TerrainHeightAt(Terrain(), at.x, at.y);
    const IntPair screen =
        ScreenOffset(at.x, at.y, Low32(DoubleToInt64OrZero(height)), camera.camera_x, camera.camera_y);
    return {screen.x, screen.y};
}

object::WorldPoint MapView::ScreenToWorldPoint(object::ScreenPoint map_pixel) const {
    g_screenToWorld.Bump();
    return ScreenToWorldSearch(Terrain(), map_pixel.x, map_pixel.y);
}

double MapView::GetTerrainHeight(std::int32_t column, std::int32_t row) const {
    g_terrainHeight.Bump();
    return TerrainHeightAt(Terrain(), column, row);
}

float MapView::TerrainHeightAtTile(std::int32_t x, std::int32_t y) const {
    return static_cast<float>(TerrainHeightAtHalfRow(Terrain(), x, static_cast<float>(y)));
}

std::int32_t MapView::GetDepth(object::WorldPoint point) const {
    g_depth.BumpOnOneThread();
    return WorldDepth(Terrain(), camera.depth_offset, camera.depth_scale, point);
}

IntPair MapView::TileToScreen(std::int32_t column, std::int32_t row) const {
    const object::Grid* grid = ContextGrid();
    const std::uint32_t cell = grid != nullptr ? grid->cell_size() : kDefaultCellSize;
    return TileToWorld(Terrain(), cell, static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
}

object::ScreenPoint MapView::ScreenOrigin() const {
    return {camera.camera_x, camera.camera_y};
}

bool MapView::ObjectScreenBox(const object::Base& object) const {
    if (object.sprite == nullptr || renderer_ == nullptr) {
        return false;
    }
    AnchorBox box;
    if (!SpriteAnchorBox(*object.sprite, box)) {
        return false;
    }
    double height = 0.0;
    const object::ScreenPoint screen = Project(object.pos, height);
    const std::int32_t left = screen.x + box.offset_x;
    const std::int32_t top = screen.y + box.offset_y;
    const foundation::SizeRect& clip = renderer_->clipRect;
    foundation::SpriteRect rect;
    rect.x = static_cast<std::uint32_t>(clip.x);
    rect.y = static_cast<std::uint32_t>(clip.y);
    rect.width = static_cast<std::uint32_t>(clip.width);
    rect.height = static_cast<std::uint32_t>(clip.height);
    rect.scale_mode = renderer_->zoomLevel;
    return foundation::SpriteRectVisible(rect, left, top, 0, 0, box.width, box.height, 0);
}

std::uint32_t MapView::BlocksPerRow() const {
    return static_cast<std::uint32_t>(camera.blocks_per_row);
}

void MapView::MarkWaterBlock(std::uint32_t /*index*/) {}

object::ScreenPoint MapView::ScrollOffset() const {
    return {camera.camera_x, camera.camera_y};
}

void MapView::RestoreGround(std::int32_t /*x*/, std::int32_t /*y*/, const std::uint8_t* /*frame_pixels*/) {}

void MapView::AddScrollVelocity(float dx, float dy) {
    camera.AddScrollVelocity(dx, dy);
}

void MapView::StopScroll() {
    camera.StopScroll();
}

void MapView::LockCamera() {
    camera.LockCamera();
}

void MapView::UnlockCamera() {
    camera.UnlockCamera();
}

void MapView::SetCameraTarget(float x, float y) {
    RequestFullRedraw();
    SetCameraOrigin(camera, ZoomLevel(), x, y);
}

void MapView::CenterOn(float x, float y, float duration) {
    if (StartCameraMove(camera, SizeNow(), Terrain(), x, y, duration, GameTime())) {
        RequestFullRedraw();
    }
}

void MapView::ClampCameraForZoom() {
    ClampCamera(camera, ZoomLevel());
}

void MapView::UpdateCamera() {
    const object::WorldServices* world = object::GetWorldServices();
    if (world == nullptr) {
        foundation::FatalInvariant("MapView::UpdateCamera", "a call without a world");
    }
    const float now = world->GameTime();
    const CameraFrame frame = UpdateCameraStep(camera, SizeNow(), now);
    if (frame.moved != 0) {
        const object::WorldPoint listener = ScreenToWorldPoint({frame.centre_x, frame.centre_y});
        if (SpriteSounds* sounds = GetSpriteSounds()) {
            sounds->SetListener(listener);
        }
    }
    if (frame.redraw != 0) {
        RequestFullRedraw();
    }
    if (renderer_ != nullptr && renderer_->water != nullptr) {
        renderer_->water->Update(now);
    }
    camera.ClearScrollInputs();
}

std::int32_t MapView::ZoomLevel() const {
    return renderer_ != nullptr ? renderer_->zoomLevel : -1;
}

float MapView::GameTime() const {
    const object::WorldServices* world = object::GetWorldServices();
    return world != nullptr ? world->GameTime() : 0.0f;
}

void MapView::DrawObjects(object::Base* const* objects, std::int32_t count) {
    if (renderer_ != nullptr) {
        renderer_->drawingWorld = 1;
    }
    guests_drawn = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        object::Base* object = objects[i];
        if (object == nullptr || !object->visible) {
            continue;
        }
        const bool always = object->type == kBuildingClass || object->type == kSceneryClass;
        if (!always && !ObjectScreenBox(*object)) {
            continue;
        }
        if (object->type == kGuestClass) {
            ++guests_drawn;
        }
        object->Draw();
    }
    if (renderer_ != nullptr) {
        renderer_->drawingWorld = 0;
    }
}

void MapView::DrawObjectOverlays(object::Base* const* objects, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        if (objects[i] != nullptr && ObjectScreenBox(*objects[i])) {
            objects[i]->DrawOverlay();
        }
    }
}

double MapView::VisibleSeaShare() const {
    const object::Grid* grid = ContextGrid();
    if (grid == nullptr || grid->width() == 0 || grid->height() == 0) {
        return 0.0;
    }
    const float scale = renderer_ != nullptr ? renderer_->zoomScale : 1.0f;
    const std::int32_t visible_w = RatioToInt(camera.screen_width, scale);
    const std::int32_t visible_h = RatioToInt(camera.screen_height, scale);
    const object::WorldPoint first = CameraTilePoint(camera.camera_x, camera.camera_y);
    const object::WorldPoint last = TileCornerPoint(visible_w, visible_h, camera.camera_x, camera.camera_y);
    const IntRect tiles =
        TileRectFromCorners(grid->PointToTile(first.x, first.y), grid->PointToTile(last.x, last.y));
    const std::int32_t count = CountFlaggedTiles(
        &grid->CellAt(0, 0), static_cast<std::int32_t>(grid->width()),
        static_cast<std::int32_t>(grid->height()), tiles.left, tiles.top, tiles.right, tiles.bottom);
    return CoverageFraction(count, tiles);
}

RendererSize MapView::SizeNow() const {
    RendererSize size;
    if (renderer_ != nullptr) {
        size.width = renderer_->width;
        size.height = renderer_->height;
        size.zoom_level = renderer_->zoomLevel;
        size.scale = renderer_->zoomScale;
        size.panel_height = renderer_->panelHeight;
    }
    return size;
}

void MapView::RequestFullRedraw() const {
    if (renderer_ != nullptr) {
        renderer_->redrawAll = 1;
        renderer_->redrawCounter = 0;
    }
}

}  // namespace tdm::render
