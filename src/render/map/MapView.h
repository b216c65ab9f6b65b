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
// The world constructs the view with a scenario and destroys it with itself;
// construction registers it in the game context (the map-view slot and the
// object core's map-view services) and installs the sprite scene through
// which the objects' sprite instances draw, turn and pick. Heights come from the grid of the game
// context unless a MapTerrain is installed; without grid, height samples or
// map size (set when the island's block cache is built) every height is 0.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "object/MapViewServices.h"
#include "render/MapCamera.h"
#include "render/ViewProjection.h"
#include "render/map/SpriteDraw.h"

namespace tdm::object {
class Base;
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

class MapView final : public object::MapViewServices {
public:
    MapView() = default;
    // Destroys the view when it is still constructed.
    ~MapView() override;
    MapView(const MapView&) = delete;
    MapView& operator=(const MapView&) = delete;

    // Registers the view, zeroes the camera, velocity, inputs and glide,
    // takes the renderer's width and height - 100 as the view size and sets
    // the depth slope to 16. The renderer is not owned; it may be null.
    void Construct(Renderer* renderer);
    // Clears the game context's slots.
    void Destroy();

    // View width = width, left and top 0, height = height - the GUI panel.
    void SetScreenSize(std::int32_t width, std::int32_t height);
    // View height = renderer height - panel height, then the renderer's clip
    // rectangle becomes the view rectangle.
    void ApplyViewport();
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
    object::ScreenPoint WorldToScreenWithHeight(object::WorldPoint point, double& height) const;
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
    void RestoreGround(std::int32_t x, std::int32_t y, const std::uint8_t* frame_pixels) override;

    // --- Camera ---
    void AddScrollVelocity(float dx, float dy);
    void StopScroll();
    void LockCamera();
    void UnlockCamera();
    // Clears the renderer's marks with a full redraw, sets the camera
    // position and clamps position and origin for the current zoom.
    void SetCameraTarget(float x, float y);
    // Centres the view on a world point, at once (duration below 2^-23) or
    // as a glide over `duration` seconds of game time.
    void CenterOn(float x, float y, float duration);
    void ClampCameraForZoom();
    // Once per world tick: scrolls, clamps, damps or glides, moves the 3D
    // listener, asks for redraws and steps the renderer's sea to the game
    // time. Without a world the program stops (FatalInvariant
    // "MapView::UpdateCamera").
    void UpdateCamera();
    void SetDepthOffset(std::int32_t value) { camera.depth_offset = value; }
    void SetDepthSlope(std::int32_t value) { camera.depth_scale = value; }
    // The renderer's zoom level, -1 without a renderer.
    std::int32_t ZoomLevel() const;
    // The world's game time, 0 without a world.
    float GameTime() const;

    // --- Objects ---
    // Draws every visible object: buildings and scenery always, the others
    // when on screen; counts the guests drawn. The renderer's drawing-the-
    // world flag is set meanwhile.
    void DrawObjects(object::Base* const* objects, std::int32_t count);
    // The overlays of the objects on screen.
    void DrawObjectOverlays(object::Base* const* objects, std::int32_t count);
    // The share of sea tiles in the visible tile rectangle; 0 without a grid.
    double VisibleSeaShare() const;

    Renderer* renderer() const { return renderer_; }

    MapCamera camera;
    std::int32_t guests_drawn = 0;

private:
    // WorldToScreenWithHeight without its counter.
    object::ScreenPoint Project(object::WorldPoint point, double& height) const;
    RendererSize SizeNow() const;
    void RequestFullRedraw() const;

    Renderer* renderer_ = nullptr;
    const MapTerrain* terrain_ = nullptr;
    MapSpriteScene scene_;
    bool constructed_ = false;
};

}  // namespace tdm::render
