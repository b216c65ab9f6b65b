// The isometric window onto the island: the camera (a scrolling origin in map
// pixels with a velocity, a lock and a timed glide), the view's screen
// rectangle, and the rules that turn a world point into a screen pixel and
// back through the island's terrain heights; it also draws lists of world
// objects.
//
// The map is 4096 x 4096 map pixels; a world point (x, y) lies at map column
// trunc(x) and map row trunc(y / 2), and a screen pixel is a map pixel less
// the camera origin (zoom scaling is the renderer's). The camera fields are
// the MapCamera record of render/MapCamera.h, whose routines move and clamp
// it; the numbers come from render/ViewProjection.h.
//
// The world constructs the view with a scenario (as its map-view part, through
// the factory InstallWorldMapView puts in the world's table) and destroys it
// with itself; construction registers it in the game context (the map-view
// slot, the object core's map-view services, the buildings' drawing and
// sprite services and, over a renderer, the persons' drawing services) and
// installs the sprite scene through which the objects' sprite instances
// draw, turn, pick and burn into the island's block cache,
// which the view owns: built by SetUpMap, mapped as the camera moves, rebuilt
// through its queue, drawn by DrawSea. Heights come
// from the grid of the game context unless a MapTerrain is installed; without
// grid, height samples or map size (set when the block cache is built) every
// height is 0. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "object/BareTag.h"
#include "object/MapViewServices.h"
#include "render/IslandImages.h"
#include "render/MapCamera.h"
#include "render/ViewProjection.h"
#include "render/map/BuildingDrawingService.h"
#include "render/map/BuildingSpriteService.h"
#include "render/map/MapBlockCache.h"
#include "render/map/PersonDrawingService.h"
#include "render/map/SpriteDraw.h"
#include "world/WorldParts.h"

namespace tdm::object {
struct Base;
}

namespace tdm::render {

class Renderer;

// The terrain's height samples: columns x rows unsigned bytes, row after
// row, scaled by `scale`.
struct TerrainSamples {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    const std::uint8_t* samples = nullptr;
    float scale = 0.0f;
};

// Where the view reads its heights when not from the game context's grid.
class MapTerrain {
public:
    virtual ~MapTerrain() = default;
    // False when there are no samples (flat ground).
    virtual bool Samples(TerrainSamples& out) const = 0;
};

// The operation counters of the transforms.
inline constexpr char kCounterWorldToScreen[] = "ui.map-view.world-to-screen";
inline constexpr char kCounterScreenToWorldPoint[] = "ui.map-view.screen-to-world-point";
inline constexpr char kCounterGetTerrainHeight[] = "ui.map-view.get-terrain-height";
inline constexpr char kCounterGetDepth[] = "ui.map-view.get-depth";

// The test harness's hang watchdog, raised while the cache fills; null: none.
void SetMapCacheHangLimit(HangLimitHook* hook);

class MapView final : public object::MapViewServices, public world::WorldMapView {
public:
    MapView() = default;
    // A bare view (object::kBare), which a saved "view" section is test-read
    // into: the members' declared values (camera zero, an empty rebuild
    // queue); registered nowhere and never constructed, so freeing it frees
    // its own members only.
    explicit MapView(object::BareTag) {}
    // Destroys the view when it is still constructed.
    ~MapView() override;
    MapView(const MapView&) = delete;
    MapView& operator=(const MapView&) = delete;

    // Registers the view, zeroes the camera, velocity, inputs and glide,
    // takes the renderer's width and height - 100 as the view size, sets
    // the depth slope to 16, opens the island images of the map's .biz path
    // (none for an empty path: the pristine ground is then zeros) and
    // empties the rebuild queue. The renderer is not owned; it may be null.
    void Construct(Renderer* renderer, const std::string& map_path = {});
    // Tears the block cache down, closes the island images and clears the
    // game context's slots.
    void Destroy();

    // View width = width, left and top 0, height = height - the GUI panel.
    void SetScreenSize(std::int32_t width, std::int32_t height);
    // View height = renderer height - panel height, then the renderer's clip
    // rectangle becomes the view rectangle.
    void ApplyViewport() override;
    // The map size in map pixels (4096 x 4096 once the island's block cache
    // is built; 0 before).
    void SetMapSize(std::int32_t width, std::int32_t height);
    // Installs the height source (null: the game context's grid).
    void SetTerrain(const MapTerrain* terrain) { terrain_ = terrain; }
    // The terrain as the projection sees it now.
    HeightField Terrain() const;

    // --- Transforms ---
    // The screen pixel of a world point; the terrain height under it in
    // `height` when asked for.
    object::ScreenPoint WorldToScreen(object::WorldPoint point) const override;
    // The column of WorldToScreen, without the height look-up or its counter.
    std::int32_t ScreenColumn(object::WorldPoint point) const override;
    object::ScreenPoint WorldToScreenWithHeight(const object::WorldPoint& point, double& height) const;
    // The world point (x, y, 0) shown at a map pixel (a screen pixel plus
    // the camera origin).
    object::WorldPoint ScreenToWorldPoint(object::ScreenPoint map_pixel) const override;
    // The terrain height at a map column and row.
    double GetTerrainHeight(std::int32_t column, std::int32_t row) const;
    // The height at map column x and map row trunc(y / 2); 0 for negative values.
    float TerrainHeightAtTile(std::int32_t x, std::int32_t y) const override;
    // The depth of a world point: 16 s + trunc(s / 4096 slope) + offset with
    // s = row + trunc(height); a row outside 0..4095 gives the row with its
    // low 16 bits cleared.
    std::int32_t GetDepth(object::WorldPoint point) const override;
    // GetDepth with the terrain height under the point already known
    // (WorldToScreenWithHeight's), so that a draw reads the terrain once.
    std::int32_t GetDepthAtHeight(const object::WorldPoint& point, double height) const;
    // The map pixel of a grid tile (the grid's cell size; 64 without a grid).
    IntPair TileToScreen(std::int32_t column, std::int32_t row) const;
    // The camera origin.
    object::ScreenPoint ScreenOrigin() const override;
    // Whether the object's current frame box meets the renderer's clip
    // rectangle at its zoom level.
    bool ObjectScreenBox(const object::Base& object) const override;

    // The island cache's addressing: the cache covers the map, so a map
    // pixel is a cache pixel. Without the cache there are no blocks and
    // nothing to restore or mark.
    std::uint32_t BlocksPerRow() const override;
    void MarkWaterBlock(std::uint32_t index) override;
    object::ScreenPoint ScrollOffset() const override;
    void RestoreGround(std::int32_t x, std::int32_t y, std::span<const std::uint8_t> frame) override;

    // --- Camera ---
    void AddScrollVelocity(float dx, float dy) override;
    void StopScroll();
    void LockCamera() override;
    void UnlockCamera() override;
    bool CameraLocked() const override { return camera.locked != 0; }
    std::int64_t CameraX() const override { return camera.camera_x; }
    std::int64_t CameraY() const override { return camera.camera_y; }
    // The view rectangle on the screen.
    world::ScreenRect ScreenRectangle() const override;
    // CenterOn the world point over t seconds (at once for t near 0).
    void MoveCameraToPoint(float x, float y, float z, float t) override;
    // Clears the renderer's marks with a full redraw, sets the camera
    // position and clamps position and origin for the current zoom.
    void SetCameraTarget(float x, float y);
    void SetCameraTarget(std::int32_t x, std::int32_t y) override;
    // Centres the view on a world point, at once (duration below 2^-23) or
    // as a glide over `duration` seconds of game time.
    void CenterOn(float x, float y, float duration);
    void ClampCameraForZoom();
    // Once per world tick: scrolls, clamps, damps or glides, moves the 3D
    // listener, asks for redraws, maps the visible blocks and releases the
    // rest, serves the rebuild queue and steps the renderer's sea to the
    // game time. Without a world the program stops (FatalInvariant
    // "MapView::UpdateCamera").
    void UpdateCamera() override;
    void SetDepthOffset(std::int32_t value) { camera.depth_offset = value; }
    void SetDepthSlope(std::int32_t value) { camera.depth_scale = value; }
    // The scenario's depth plane offset and slant offset.
    void SetDepthOffsets(std::int32_t plane_offset, std::int32_t slant_offset) override;

    // --- Block cache ---
    // Builds the block cache (the world passes 32, 32, 128 and its loading
    // share) and takes its map size; a failure ends the program.
    bool BuildCache(std::int32_t columns, std::int32_t rows, std::int32_t block_size, float progress_scale);
    void SetUpMap(std::int32_t blocks_x, std::int32_t blocks_y, std::int32_t block_size,
                  float map_share) override;
    // The pristine island the next build reads instead of the map's island
    // images (generated islands of tests and benchmarks); null: the images.
    void UseIslandSource(IslandSource* source);
    // Releases the blocks, zeroes map size, camera origin, position and
    // velocity and forgets the cache.
    void TearDownCache();
    // The next build takes an existing mapping over only when this is set
    // (1 at construction; the world clears it).
    void ClearCacheReuse() override;
    // Appends the blocks to the rebuild queue, then updates the camera.
    void EnqueueRebuildBlocks(const std::vector<std::int32_t>& indices);
    MapBlockCache& cache() { return *cache_; }
    const MapBlockCache& cache() const { return *cache_; }

    // --- Sea and effects ---
    // The renderer's water layer reads the scenario's animation; a failure
    // ends the program ("Couldn't load the water animation %s. %s").
    bool LoadWaterAnimation(const std::string& name) override;
    // Every visible cached block into the world frame (nothing without a
    // renderer).
    void DrawSea() override;
    // Halves the ground's colour in the world frame.
    void DarkenByDepth() override;
    // A dithered diamond of the colour over the tile's ground in the world
    // frame (corners through the grid, halved at zoom level 2); nothing
    // without a grid or a renderer. Returns true.
    bool DrawTileMarker(std::int32_t column, std::int32_t row, std::uint16_t colour);
    // The renderer's zoom level, -1 without a renderer.
    std::int32_t ZoomLevel() const;
    // The world's game time, 0 without a world.
    float GameTime() const;

    // --- Objects ---
    // Draws every visible object: buildings and scenery always, the others
    // when on screen; counts the guests drawn. The renderer's drawing-the-
    // world flag is set meanwhile.
    void DrawObjects(object::Base* const* objects, std::int32_t count);
    void DrawObjects(const std::vector<object::Base*>& objects) override;
    // The overlays of the objects on screen.
    void DrawObjectOverlays(object::Base* const* objects, std::int32_t count);
    void DrawObjectOverlays(const std::vector<object::Base*>& objects) override;
    // The share of sea tiles in the visible tile rectangle; 0 without a grid.
    double VisibleSeaShare() const;

    Renderer* renderer() const { return renderer_; }

    MapCamera camera;
    std::int32_t guests_drawn = 0;

private:
    // WorldToScreenWithHeight without its counter.
    object::ScreenPoint Project(const object::WorldPoint& point, double& height) const;
    RendererSize SizeNow() const;
    void RequestFullRedraw() const;

    // What a block rebuild draws over the pristine block: the game
    // context's path tiles and the object manager's buildings, in list
    // order, as the building services describe their ground scenes.
    class ContextGround final : public BlockGroundLayers {
    public:
        void DrawPathTiles(const object::ScreenRect& rect) override;
        std::vector<GroundBuilding> Buildings() override;
        void DrawGroundScene(const GroundBuilding& building, const object::ScreenRect& clip) override;
        MapBlockCache* cache = nullptr;
    };
    // The renderer's loading bar while the cache fills.
    class RendererProgress final : public CacheFillProgress {
    public:
        void DrawLoadingBar(float fraction) override;
        Renderer* renderer = nullptr;
    };

    Renderer* renderer_ = nullptr;
    const MapTerrain* terrain_ = nullptr;
    MapSpriteScene scene_;
    // The buildings' drawing and sprite services, registered while constructed.
    BuildingDrawingService building_drawing_{*this};
    BuildingSpriteService building_sprites_;
    // The persons' drawing services over the renderer, registered while
    // constructed with one.
    std::unique_ptr<PersonDrawingService> person_drawing_;
    IslandBlockCache island_;
    std::unique_ptr<IslandImageSource> island_source_;
    ContextGround ground_;
    RendererProgress progress_;
    std::unique_ptr<MapBlockCache> cache_ = std::make_unique<MapBlockCache>();
    bool constructed_ = false;
};

// Start-up: puts the map view's factory into the world's part table (the
// world then builds a MapView over the game context's renderer for each
// scenario). Returns true.
bool InstallWorldMapView();

}  // namespace tdm::render
