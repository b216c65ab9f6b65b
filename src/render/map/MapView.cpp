/*
 * Ties the camera, the terrain projection, the block cache and the drawing of world objects
 * together behind one view. Construct registers the view and its helper services globally and
 * creates the cache; BuildCache then supplies the camera's block counts and map size. On each
 * UpdateCamera the camera moves first, and its new origin then drives the visible blocks, the
 * rebuild queue and the water. World points reach the screen by way of the terrain height and the
 * camera origin. A missing renderer is tolerated throughout, but the cache methods need Construct
 * to have run.
 */
#include "render/map/MapView.h"

#include <cmath>
#include <limits>
#include <typeinfo>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/DataPack.h"
#include "foundation/FatalInvariant.h"
#include "foundation/LaunchOptions.h"
#include "foundation/Pixel16.h"
#include "object/Base.h"
#include "object/BuildingServices.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/PathTiles.h"
#include "object/PersonDrawingServices.h"
#include "object/WorldServices.h"
#include "render/Renderer.h"
#include "render/SpriteSounds.h"
#include "render/WaterAnimation.h"
#include "render/map/MapEffects.h"
#include "render/map/MapStamping.h"
#include "render/map/SpriteDraw.h"
#include "render/sprite/SpriteBank.h"

namespace tdm::render {

namespace {

// The counters stand at namespace scope so that the const conversion methods can count their
// calls.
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

// Keeps the low 32 bits instead of clamping: 4294967301 becomes 5, and -1 stays -1.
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

// The exact type is tested first because that comparison is cheaper than a dynamic_cast, which is
// left for derived classes and foreign sprites. On false, out is untouched and must not be used.
bool SpriteAnchorBox(const object::SpriteInstance& sprite, AnchorBox& out) {
    const auto* own = typeid(sprite) == typeid(SpriteInstance) ? static_cast<const SpriteInstance*>(&sprite)
                                                                : dynamic_cast<const SpriteInstance*>(&sprite);
    if (own != nullptr) {
        const SpriteAnim* anim = own->CurrentAnim();
        // Without a current animation there is no frame to measure, so ObjectScreenBox treats the
        // object as not on screen.
        if (anim == nullptr) {
            return false;
        }
        out = {DrawOffsetX(*own), anim->hotspot_y, anim->width, anim->height};
        return true;
    }
    // Other sprite classes are asked through the interface, index 0 for x and 1 for y. Either
    // offset missing means no box, since a half-known anchor cannot be placed.
    const auto x = sprite.FrameDrawOffset(0);
    const auto y = sprite.FrameDrawOffset(1);
    if (!x || !y) {
        return false;
    }
    out = {*x, *y, sprite.FrameWidth(), sprite.FrameHeight()};
    return true;
}

// Read once, when Construct fills the cache options. A hook set later does not reach an existing
// cache, nor one made by UseIslandSource, which copies the old options. The hook is not owned and
// must outlive the caches that use it.
HangLimitHook* g_hang_limit = nullptr;

}  // namespace

void SetMapCacheHangLimit(HangLimitHook* hook) { g_hang_limit = hook; }

void MapView::ContextGround::DrawPathTiles(const object::ScreenRect& rect) {
    if (object::PathTiles* tiles = game::GameContext::Get().pathTiles) {
        tiles->DrawRect(rect);
    }
}

// Gives an empty list when the objects or the building services are missing. Buildings without a
// ground scene are left out, so the result can be shorter than the object manager's list.
std::vector<GroundBuilding> MapView::ContextGround::Buildings() {
    std::vector<GroundBuilding> out;
    const object::Manager* objects = game::GameContext::Get().objects;
    const object::BuildingServices* services = object::GetBuildingServices();
    if (objects == nullptr || services == nullptr) {
        return out;
    }
    out.reserve(objects->buildings().size());
    for (const object::Base* building : objects->buildings()) {
        if (building == nullptr) {
            continue;
        }
        const std::optional<object::GroundScene> scene = services->GroundSceneOf(*building);
        // Only the bank's own instances can be stamped.
        auto* instance = scene ? dynamic_cast<SpriteInstance*>(scene->instance) : nullptr;
        if (instance == nullptr) {
            continue;
        }
        out.push_back({scene->screen_rect, scene->has_demolition_job, scene->has_build_job, scene->position,
                       scene->footprint_a, scene->footprint_b, instance});
    }
    return out;
}

// The instance travels as an untyped pointer, so the cast back checks nothing. Whoever fills a
// GroundBuilding must store a render SpriteInstance pointer, as Buildings does after its
// dynamic_cast.
void MapView::ContextGround::DrawGroundScene(const GroundBuilding& building, const object::ScreenRect& clip) {
    if (cache == nullptr || building.instance == nullptr) {
        return;
    }
    // The building list hands out the render side's own instances.
    auto* instance = static_cast<SpriteInstance*>(const_cast<void*>(building.instance));
    render::DrawGroundScene(*cache, *instance, clip, building.position, building.footprint_a, building.footprint_b);
}

void MapView::RendererProgress::DrawLoadingBar(float fraction) {
    if (renderer != nullptr) {
        renderer->DrawLoadingBar(fraction);
    }
}

// Destroy reaches through the cache pointer, which a view that was never constructed does not
// have.
MapView::~MapView() {
    if (constructed_) {
        Destroy();
    }
}

// The cache options hold the addresses of this view's own members (progress, ground, island
// source), so the view must stay at one address for as long as the cache lives. The renderer is
// borrowed and may be null.
void MapView::Construct(Renderer* renderer, const std::string& map_path) {
    renderer_ = renderer;
    game::SetMapView(this);
    object::SetMapViewServices(this);
    SetSpriteScene(&scene_);
    building::SetBuildingDrawing(&building_drawing_);
    building::SetBuildingSprites(&building_sprites_);
    if (renderer != nullptr) {
        person_drawing_ = std::make_unique<PersonDrawingService>(*this, *renderer);
        object::SetPersonDrawing(person_drawing_.get());
    }
    camera = MapCamera{};
    camera.screen_width = renderer != nullptr ? renderer->width : 0;
    // With a renderer 600 high this gives 500 for now; ApplyViewport sets the height again from
    // the renderer's panel height.
    camera.screen_height = renderer != nullptr ? renderer->height - kProvisionalPanel : 0;
    camera.depth_scale = 16;
    guests_drawn = 0;

    // An empty path leaves the source null, and the cache is then created without an island image.
    island_source_.reset();
    if (!map_path.empty()) {
        island_.Open(map_path);
        island_source_ = std::make_unique<IslandImageSource>(island_);
    }
    progress_.renderer = renderer;
    MapCacheOptions options;
    options.headless = foundation::GetLaunchOptions().Headless;
    options.island = island_source_.get();
    options.progress = renderer != nullptr ? &progress_ : nullptr;
    options.hang_limit = g_hang_limit;
    options.ground = &ground_;
    options.record_fade_sample = true;
    cache_ = std::make_unique<MapBlockCache>(options);
    // The cache already points at the ground helper through its options; this closes the loop the
    // other way. It has to be repeated whenever the cache is replaced, or the ground and the scene
    // would keep a dead pointer.
    ground_.cache = cache_.get();
    scene_.set_cache(cache_.get());
    constructed_ = true;
}

// Swaps the island source by replacing the whole cache. The options are copied before the old
// cache goes, and null falls back to the source opened by Construct. The new cache starts unbuilt,
// so BuildCache has to follow. Only the cache is torn down here, not the view's TearDownCache, so
// the camera keeps its position and sizes. The given source is not owned.
void MapView::UseIslandSource(IslandSource* source) {
    MapCacheOptions options = cache_->options();
    options.island = source != nullptr ? source : island_source_.get();
    cache_->TearDownCache();
    cache_ = std::make_unique<MapBlockCache>(options);
    ground_.cache = cache_.get();
    scene_.set_cache(cache_.get());
}

// Each global registration is cleared only if it still names this view, so a newer view that has
// taken over keeps its own. The cache is torn down before the island source is released, because
// its options point at that source.
void MapView::Destroy() {
    TearDownCache();
    scene_.set_cache(nullptr);
    if (island_source_ != nullptr) {
        island_source_.reset();
        island_.Close();
    }
    if (game::GetMapView() == this) {
        game::SetMapView(nullptr);
    }
    if (object::GetMapViewServices() == this) {
        object::SetMapViewServices(nullptr);
    }
    if (GetSpriteScene() == &scene_) {
        SetSpriteScene(nullptr);
    }
    if (building::GetBuildingDrawing() == &building_drawing_) {
        building::SetBuildingDrawing(nullptr);
    }
    if (building::GetBuildingSprites() == &building_sprites_) {
        building::SetBuildingSprites(nullptr);
    }
    if (person_drawing_ != nullptr && object::GetPersonDrawing() == person_drawing_.get()) {
        object::SetPersonDrawing(nullptr);
    }
    // Released only after the global pointer to it has been withdrawn, so that nobody can reach a
    // deleted service.
    person_drawing_.reset();
    constructed_ = false;
}

void MapView::SetScreenSize(std::int32_t width, std::int32_t height) {
    camera.screen_width = width;
    SetViewScreen(camera, SizeNow(), width, height);
}

// The height has to be settled first, since the clip rectangle is built from it.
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

// Assembles a description of the height samples on each call without copying pixels. The result
// borrows the sample memory, so it is meant for immediate use and must not outlive the grid or the
// terrain source. A terrain source that is set takes precedence even when it delivers nothing: the
// grid is not tried after it.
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
        // An image shorter than its stated size is refused, because lookups would run past its
        // end: 100 x 50 needs at least 5000 samples. The factors are widened first so that the
        // product does not overflow 32 bits.
        have = !image.pixels.empty() && image.pixels.size() >= static_cast<std::size_t>(image.width) *
                                                                   static_cast<std::size_t>(image.height);
    }
    // Without samples the image fields keep their defaults, while the map size is still passed on.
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

std::int32_t MapView::ScreenColumn(object::WorldPoint point) const {
    const IntPair at = WorldPointToPair(point);
    return ScreenOffset(at.x, at.y, 0, camera.camera_x, camera.camera_y).x;
}

// The height found on the way is handed out so that a caller can give it to GetDepthAtHeight and
// save a second terrain lookup.
object::ScreenPoint MapView::WorldToScreenWithHeight(const object::WorldPoint& point, double& height) const {
    g_worldToScreen.BumpOnOneThread();
    return Project(point, height);
}

// The uncounted core of the projection. ObjectScreenBox and DrawTileMarker call it directly, so
// their projections do not show up in the world-to-screen counter.
object::ScreenPoint MapView::Project(const object::WorldPoint& point, double& height) const {
    const IntPair at = WorldPointToPair(point);
    height = TerrainHeightAt(Terrain(), at.x, at.y);
    // The screen offset uses the height as an integer, while the caller receives it with its
    // fraction.
    const IntPair screen =
        ScreenOffset(at.x, at.y, Low32(DoubleToInt64OrZero(height)), camera.camera_x, camera.camera_y);
    return {screen.x, screen.y};
}

// Expects a map pixel: the camera origin is not added here, so a position within the window must
// have it added beforehand. The inverse is a search because the height that shifts a point depends
// on the point being looked for.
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

// Takes the height from the caller instead of the terrain, so it must belong to the same point or
// the depth will not match the ground there.
std::int32_t MapView::GetDepthAtHeight(const object::WorldPoint& point, double height) const {
    g_depth.BumpOnOneThread();
    return WorldDepthAtHeight(camera.depth_offset, camera.depth_scale, point, height);
}

// The camera origin plays no part, so the result does not change with scrolling. Tile indices are
// passed on as unsigned: -1 becomes 4294967295.
IntPair MapView::TileToScreen(std::int32_t column, std::int32_t row) const {
    const object::Grid* grid = ContextGrid();
    const std::uint32_t cell = grid != nullptr ? grid->cell_size() : kDefaultCellSize;
    return TileToWorld(Terrain(), cell, static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
}

object::ScreenPoint MapView::ScreenOrigin() const {
    return {camera.camera_x, camera.camera_y};
}

// False covers both a box outside the clip rectangle and an object that cannot be measured, for
// want of a sprite, a frame or a renderer.
bool MapView::ObjectScreenBox(const object::Base& object) const {
    if (object.sprite == nullptr || renderer_ == nullptr) {
        return false;
    }
    AnchorBox box;
    if (!SpriteAnchorBox(*object.sprite, box)) {
        return false;
    }
    const foundation::SizeRect& clip = renderer_->clipRect;
    foundation::SpriteRect rect;
    rect.x = static_cast<std::uint32_t>(clip.x);
    rect.y = static_cast<std::uint32_t>(clip.y);
    rect.width = static_cast<std::uint32_t>(clip.width);
    rect.height = static_cast<std::uint32_t>(clip.height);
    rect.scale_mode = renderer_->zoomLevel;
    // The screen column does not depend on the terrain's height: a box beside
    // the clip rectangle is known off screen without the height look-up. The
    // rows of this first test span everything, so only the columns decide it.
    const std::int32_t column = ScreenColumn(object.pos);
    foundation::SpriteRect columns = rect;
    columns.y = 0;
    columns.height = std::numeric_limits<std::uint32_t>::max();
    if (!foundation::SpriteRectVisible(columns, column + box.offset_x, 0, 0, 0, box.width, 0, 0)) {
        return false;
    }
    double height = 0.0;
    const object::ScreenPoint screen = Project(object.pos, height);
    // The offsets lead from the anchor to the frame's corner: an anchor at column 300 with offset
    // -20 puts the left edge at 280.
    const std::int32_t left = screen.x + box.offset_x;
    const std::int32_t top = screen.y + box.offset_y;
    return foundation::SpriteRectVisible(rect, left, top, 0, 0, box.width, box.height, 0);
}

std::uint32_t MapView::BlocksPerRow() const {
    return static_cast<std::uint32_t>(camera.blocks_per_row);
}

void MapView::MarkWaterBlock(std::uint32_t index) { cache_->MarkWaterBlock(index); }

object::ScreenPoint MapView::ScrollOffset() const {
    return {camera.camera_x, camera.camera_y};
}

// Before the cache is built there are no cells to restore, so the call does nothing then, as with
// an empty frame.
void MapView::RestoreGround(std::int32_t x, std::int32_t y, std::span<const std::uint8_t> frame) {
    if (cache_->built() && !frame.empty()) {
        cache_->RestoreTileRle(x, y, frame);
    }
}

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
    if (renderer_ != nullptr) {
        renderer_->ClearMarkBuffer();
    }
    SetCameraOrigin(camera, ZoomLevel(), x, y);
}

void MapView::SetCameraTarget(std::int32_t x, std::int32_t y) {
    SetCameraTarget(static_cast<float>(x), static_cast<float>(y));
}

// The last two values are edges, not sizes: a left edge of 10 and a width of 800 give 810.
// ApplyViewport hands the same area to the renderer as width and height.
world::ScreenRect MapView::ScreenRectangle() const {
    return {camera.screen_x, camera.screen_y, camera.screen_x + camera.screen_width,
            camera.screen_y + camera.screen_height};
}

void MapView::MoveCameraToPoint(float x, float y, float /*z*/, float t) { CenterOn(x, y, t); }

void MapView::CenterOn(float x, float y, float duration) {
    // The move stands first in the condition so that it also starts without a renderer. The mark
    // buffer is cleared only if the move was accepted.
    if (StartCameraMove(camera, SizeNow(), Terrain(), x, y, duration, GameTime()) && renderer_ != nullptr) {
        renderer_->ClearMarkBuffer();
    }
}

void MapView::ClampCameraForZoom() {
    ClampCamera(camera, ZoomLevel());
}

// Needs a world and treats its absence as fatal, unlike GameTime, which answers 0. One time value
// serves the camera step, the rebuild queue and the water, so all three agree within a frame.
void MapView::UpdateCamera() {
    const object::WorldServices* world = object::GetWorldServices();
    if (world == nullptr) {
        foundation::FatalInvariant("MapView::UpdateCamera", "a call without a world");
    }
    const float now = world->GameTime();
    const CameraFrame frame = UpdateCameraStep(camera, SizeNow(), now);
    if (frame.moved != 0) {
        // The centre is turned into a world point only after a move, which spares the terrain
        // search while the camera rests.
        const object::WorldPoint listener = ScreenToWorldPoint({frame.centre_x, frame.centre_y});
        if (SpriteSounds* sounds = GetSpriteSounds()) {
            sounds->SetListener(listener);
        }
    }
    if (frame.redraw != 0) {
        RequestFullRedraw();
    }
    // Must follow the camera step, or the cache would work with the previous frame's origin, and
    // precede the queue, so that rebuilding starts from the current set of visible blocks.
    cache_->UpdateVisibleBlocks(camera.camera_x, camera.camera_y, camera.screen_width, camera.screen_height,
                                ZoomLevel());
    cache_->ServeRebuildQueue(now);
    if (renderer_ != nullptr) {
        UpdateWater(*renderer_, now);
    }
    // Scroll inputs count for one update. Clearing them before the step would lose them, and not
    // clearing them would apply them again next time.
    camera.ClearScrollInputs();
}

void MapView::SetDepthOffsets(std::int32_t plane_offset, std::int32_t slant_offset) {
    SetDepthOffset(plane_offset);
    SetDepthSlope(slant_offset);
}

// The camera's copies are read back from the cache rather than taken from the arguments, so both
// agree on whatever the build settled on. The result is true in every case and says nothing about
// the build.
bool MapView::BuildCache(std::int32_t columns, std::int32_t rows, std::int32_t block_size, float progress_scale) {
    cache_->BuildCache(columns, rows, block_size, progress_scale);
    camera.blocks_per_row = cache_->columns();
    camera.blocks_per_column = cache_->rows();
    camera.block_size = cache_->block_size();
    SetMapSize(cache_->map_width(), cache_->map_height());
    return true;
}

void MapView::SetUpMap(std::int32_t blocks_x, std::int32_t blocks_y, std::int32_t block_size, float map_share) {
    BuildCache(blocks_x, blocks_y, block_size, map_share);
}

// The integer and the exact position are zeroed together because they describe the same origin.
// The velocity goes too, so that no old scroll carries over into the next map. The cache object
// itself remains and can be built again.
void MapView::TearDownCache() {
    cache_->TearDownCache();
    camera.blocks_per_row = 0;
    camera.blocks_per_column = 0;
    camera.block_size = 0;
    SetMapSize(0, 0);
    camera.camera_x = camera.camera_y = 0;
    camera.exact_x = camera.exact_y = 0.0f;
    camera.velocity_x = camera.velocity_y = 0.0f;
}

void MapView::ClearCacheReuse() { cache_->set_reuse(false); }

// Runs a full camera update at once, so the queue gets a serving without waiting for the next
// frame. The call therefore needs a world, and it also uses up pending scroll inputs.
void MapView::EnqueueRebuildBlocks(const std::vector<std::int32_t>& indices) {
    cache_->EnqueueRebuildBlocks(indices);
    UpdateCamera();
}

// With no renderer, grid or pixel buffer the call is still counted as an effect and reports true,
// though nothing is drawn.
bool MapView::DrawTileMarker(std::int32_t column, std::int32_t row, std::uint16_t colour) {
    const object::Grid* grid = ContextGrid();
    if (renderer_ == nullptr || grid == nullptr || renderer_->worldBuffer.empty()) {
        CountMapEffect();
        return true;
    }
    const auto c = static_cast<std::uint32_t>(column);
    const auto r = static_cast<std::uint32_t>(row);
    // The marker's right and bottom corners are the top corners of the two neighbouring tiles, so
    // each corner takes the terrain height at its own place and adjoining markers meet.
    const object::TileCoord right_tile = grid->Neighbour(c, r, 2);
    const object::TileCoord below_tile = grid->Neighbour(c, r, 3);
    const object::WorldPoint top = grid->TileToWorld(c, r, object::kTileTop);
    // Only zoom level 2 scales the corners. At scale 0.5 a screen x of 301 becomes 150.5 and is
    // cut to 150; the cut goes toward zero, so -3 becomes -1.
    const float scale = renderer_->zoomLevel == 2 ? renderer_->zoomScale : 1.0f;
    const auto corner = [&](object::WorldPoint point) {
        double height = 0.0;
        const object::ScreenPoint screen = Project(point, height);
        return MarkerPoint{static_cast<std::int32_t>(static_cast<float>(screen.x) * scale),
                           static_cast<std::int32_t>(static_cast<float>(screen.y) * scale)};
    };
    TileMarkerShape shape;
    shape.top = corner(top);
    shape.right = corner(grid->TileToWorld(right_tile.column, right_tile.row, object::kTileTop));
    shape.bottom = corner(grid->TileToWorld(below_tile.column, below_tile.row, object::kTileTop));
    shape.left = corner(grid->TileToWorld(c, r, object::kTileLeft));
    // The depth comes from the unscaled world point, since zoom moves pixels but not depth.
    // Calling WorldDepth directly leaves the depth counter alone.
    const std::int32_t top_depth = WorldDepth(Terrain(), camera.depth_offset, camera.depth_scale, top);
    return render::DrawTileMarker(*renderer_, shape, top_depth, colour);
}

// True also when there is no renderer or water to load into, so it does not prove that an
// animation is present.
bool MapView::LoadWaterAnimation(const std::string& name) {
    if (renderer_ == nullptr || renderer_->water == nullptr) {
        return true;
    }
    render::LoadWaterAnimation(*renderer_->water, foundation::ActivePackRoot(), name);
    return true;
}

void MapView::DrawSea() {
    if (renderer_ != nullptr) {
        render::DrawSea(*cache_, *renderer_, camera.camera_x, camera.camera_y, camera.screen_width,
                        camera.screen_height);
    }
}

void MapView::DarkenByDepth() {
    if (renderer_ == nullptr) {
        return;
    }
    render::DarkenByDepth(renderer_->worldBuffer.data(), renderer_->width, renderer_->height, camera.camera_y,
                          camera.depth_offset, camera.depth_scale, game::GameContext::Get().pixelFormat.halfMask);
}

// Without a renderer the answer is -1, which callers pass on to the camera clamp and the cache as
// it is.
std::int32_t MapView::ZoomLevel() const {
    return renderer_ != nullptr ? renderer_->zoomLevel : -1;
}

float MapView::GameTime() const {
    const object::WorldServices* world = object::GetWorldServices();
    return world != nullptr ? world->GameTime() : 0.0f;
}

// Buildings and scenery get their Draw even when their box is off screen; other objects must pass
// the box test. Objects marked invisible are skipped before that, whatever their type.
void MapView::DrawObjects(object::Base* const* objects, std::int32_t count) {
    if (renderer_ != nullptr) {
        renderer_->drawingWorld = 1;
    }
    // Restarted on each call, so drawing the objects in two batches would leave only the second
    // count. Three guests with one invisible and one off screen give 1.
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
    // Reset after the loop so that later drawing is not taken for world drawing; an early return
    // added above would have to do the same.
    if (renderer_ != nullptr) {
        renderer_->drawingWorld = 0;
    }
}

void MapView::DrawObjects(const std::vector<object::Base*>& objects) {
    DrawObjects(objects.data(), static_cast<std::int32_t>(objects.size()));
}

void MapView::DrawObjectOverlays(const std::vector<object::Base*>& objects) {
    DrawObjectOverlays(objects.data(), static_cast<std::int32_t>(objects.size()));
}

// The box test applies to every type here, so an off-screen building that was drawn by DrawObjects
// gets no overlay. Without a renderer the test fails throughout and nothing is drawn.
void MapView::DrawObjectOverlays(object::Base* const* objects, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        if (objects[i] != nullptr && ObjectScreenBox(*objects[i])) {
            objects[i]->DrawOverlay();
        }
    }
}

double MapView::VisibleSeaShare() const {
    const object::Grid* grid = ContextGrid();
    // An empty grid has to leave here, because the first cell's address is taken further down.
    if (grid == nullptr || grid->width() == 0 || grid->height() == 0) {
        return 0.0;
    }
    const float scale = renderer_ != nullptr ? renderer_->zoomScale : 1.0f;
    // The window is converted to map pixels: 800 pixels at scale 0.5 span 1600 of the map, so
    // zooming out takes in more tiles.
    const std::int32_t visible_w = RatioToInt(camera.screen_width, scale);
    const std::int32_t visible_h = RatioToInt(camera.screen_height, scale);
    const object::WorldPoint first = CameraTilePoint(camera.camera_x, camera.camera_y);
    const object::WorldPoint last = TileCornerPoint(visible_w, visible_h, camera.camera_x, camera.camera_y);
    const IntRect tiles =
        TileRectFromCorners(grid->PointToTile(first.x, first.y), grid->PointToTile(last.x, last.y));
    // The cells are passed as one array starting at cell (0, 0), with the grid's width as the row
    // length; this relies on the grid storing its rows without gaps.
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

namespace {

// The renderer is looked up when the view is made, so it must be registered by then; otherwise the
// view is constructed without one.
std::unique_ptr<world::WorldMapView> MakeWorldMapView(const std::string& map_table_path) {
    auto view = std::make_unique<MapView>();
    view->Construct(game::GetRenderer(), map_table_path);
    return view;
}

}  // namespace

// Reads the current factories, changes one and writes them back, so that factories installed by
// others survive. It must run before a world asks for its map view.
bool InstallWorldMapView() {
    world::WorldPartFactories factories = world::GetWorldPartFactories();
    factories.map_view = &MakeWorldMapView;
    world::SetWorldPartFactories(factories);
    return true;
}

}  // namespace tdm::render
