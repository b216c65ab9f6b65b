// The island on screen and the effects over the whole world frame: the sea
// pass that copies every visible cached block into the world frame through
// the water blit (animating the blocks that hold sea), the darkening of the
// ground by depth, the water animation's loading and its step per frame.
//
// Main thread only; the water block image is one shared record, used by one
// sea pass at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "render/TileMarker.h"

namespace tdm::render {

class MapBlockCache;
class Renderer;
class WaterAnimation;

inline constexpr char kCounterMapEffects[] = "ui.map-effects";
inline constexpr char kCounterDrawSea[] = "ui.map-view.draw-sea";
inline constexpr char kCounterDarkenByDepth[] = "ui.map-view.darken-by-depth";
inline constexpr char kCounterWaterDraw[] = "map.water-draw";
inline constexpr char kCounterWaterUpdate[] = "map.water-update";

// The blocks a view shows: columns [column_begin, column_end) and rows
// [row_begin, row_end), inside the block grid.
struct BlockRange {
    std::int32_t column_begin = 0;
    std::int32_t column_end = 0;
    std::int32_t row_begin = 0;
    std::int32_t row_end = 0;
    friend bool operator==(const BlockRange&, const BlockRange&) = default;
};
// From origin / 128 to (origin + trunc(size / scale)) / 128 + 1 on both
// axes, cut to the grid of columns x rows.
BlockRange VisibleBlockRange(std::int32_t origin_x, std::int32_t origin_y, std::int32_t view_width,
                             std::int32_t view_height, float scale, std::int32_t columns, std::int32_t rows);

// The water block image: a view of the 128 x 128 cells of the block being
// drawn, owning nothing; null outside the sea pass.
struct WaterBlockImage {
    const std::uint32_t* pixels = nullptr;
    std::int32_t width = 128;
    std::int32_t height = 128;
};
// Start-up creates it (and its exit handler logs "startup: exit handler
// destroys the water block image"); both calls are idempotent.
WaterBlockImage& CreateWaterBlockImage();
WaterBlockImage* GetWaterBlockImage();

// Draws the source rectangle (a width or height of 0: the whole image) of
// the water block image at screen (x, y) into the world frame, clipped and
// marked dirty; with `sea` the water layer's tile of block (column, row)
// animates it. Half size at zoom level 2.
void DrawWaterBlock(Renderer& renderer, std::int32_t column, std::int32_t row, std::int32_t x, std::int32_t y,
                    std::int32_t source_x, std::int32_t source_y, std::int32_t source_width,
                    std::int32_t source_height, const WaterBlockImage& image, bool sea);

// Every visible cached block into the world frame, then the renderer's dirty
// list is emptied (the whole view was redrawn). Blocks that are not mapped
// are skipped. Returns true.
bool DrawSea(MapBlockCache& cache, Renderer& renderer, std::int32_t camera_x, std::int32_t camera_y,
             std::int32_t view_width, std::int32_t view_height);

// Counts one map effect (a call that found nothing to draw).
void CountMapEffect();

// The tile marker of the shape into the renderer's world frame (the
// renderer's scale sets how fast the marker's depth rises by row). Returns
// true.
bool DrawTileMarker(Renderer& renderer, const TileMarkerShape& shape, std::int32_t top_depth, std::uint16_t colour);

// Halves the colour of every world-frame cell whose depth is at most the
// ground depth of its row (camera y + screen row, through the view's depth
// offset and slope); object cells above the ground stay.
void DarkenByDepth(std::uint32_t* frame, std::int32_t width, std::int32_t height, std::int32_t camera_y,
                   std::int32_t depth_offset, std::int32_t depth_slope, std::uint16_t half_mask);

// Reads the water sheet of the name (a relative path whose sheet is
// maps/water/<n>.png of the pack) and codes it into the animation. A name
// that is absolute or climbs out with ".." is refused with "not a relative
// path inside the pack". Any failure marks the animation not loaded and ends
// the program: "Couldn't load the water animation %s. %s".
void LoadWaterAnimation(WaterAnimation& animation, const std::filesystem::path& pack_root, std::string_view name);

// Steps the renderer's water to the game time; true when the frame changed.
bool UpdateWater(Renderer& renderer, double game_time);

}  // namespace tdm::render
