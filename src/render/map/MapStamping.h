// Stamping frames into the island's block cache: what never moves between
// rebuilds (buildings, scenery, path-tile edges) is burned into the cells
// instead of being drawn every frame.
//
// A stamped pixel is depth-tested against its cell and written only when its
// depth is not below the cell's. Every depth a stamp writes is odd (bit 16 of
// the cell word). Frames are in the engine's run form (rows of signed run
// bytes: -n transparent pixels, +n opaque pixels followed by their n bytes).
// Pixels that fall off the map (left of 0, right of the last block column,
// below the last block row) are dropped, never wrapped onto the other edge.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "object/WorldPoint.h"

namespace tdm::render {

class MapBlockCache;

// A frame in the run form with its size.
struct RunFrame {
    const std::uint8_t* runs = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The stamp routes.
inline constexpr std::int32_t kStampClippedSprite = 2;
inline constexpr std::int32_t kStampWholeSprite = 4;
inline constexpr std::int32_t kStampWholeBuilding = 5;
inline constexpr std::int32_t kStampClippedBuilding = 6;
inline constexpr std::int32_t kStampOverlay = 7;

// One stamp's placement, computed per stamp.
struct StampJob {
    bool valid = false;
    // Source rectangle in frame coordinates: right and bottom are the frame
    // size unless the map edge cuts them.
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t block_column = 0;
    std::int32_t block_row = 0;
    std::int32_t x_in_block = 0;
    std::int32_t y_in_block = 0;
    float slope = 0.0f;        // depth-plane units to depth
    std::int32_t depth = 0;    // base depth
    std::int32_t mask_column = 0;
    std::int32_t mask_row = 0;
    std::int32_t route = 0;
};

// The job of a frame of width x height whose top-left corner lies at map
// (x, y): a frame left of or above the map is clipped there; without
// `building` it is also cut at the map's 4096 right and bottom edges. The
// route is the clipped or whole form of a sprite or a building. Depth and
// slope are the caller's.
StampJob PrepareStampJob(std::int32_t map_x, std::int32_t map_y, std::int32_t width, std::int32_t height,
                         bool building);

// The 64-colour blend of a pixel byte's top two bits: 0 the new colour,
// 1 three quarters new, 2 half, 3 one quarter new.
std::uint16_t BlendColour64(std::uint32_t blend_class, std::uint16_t old_colour, std::uint16_t new_colour,
                            std::uint16_t half_mask, std::uint16_t quarter_mask);

// Whether the tile diamond of 62 x 33 positions holds (x, y).
bool TileMaskHolds(std::int32_t x, std::int32_t y);

// The palette and blend masks of a 64-colour stamp.
struct Palette64 {
    const std::uint16_t* colours = nullptr;  // 64 entries
    std::uint16_t half_mask = 0xF7DE;
    std::uint16_t quarter_mask = 0xE79C;
};

// Routes 2 and 4: the frame's rows inside the job's source rectangle, each
// row at its depth from the job's base depth (rows above the anchor row
// 8 apart, the anchor row and below 16 apart; hotspot_y is the frame's
// vertical hot spot, so -hotspot_y rows lie above the anchor). With
// `tile_mask` a pixel is written only inside the tile diamond at (mask
// column + column - left, mask row + row - top).
void StampFrame64(MapBlockCache& cache, const StampJob& job, const RunFrame& frame, std::int32_t hotspot_y,
                  const Palette64& palette, bool tile_mask = false);

// Routes 5 and 6: a building's picture (256-colour palette) with its depth
// plane (same run layout): pixel depth = (base + trunc(byte x slope)) with
// bit 0 cleared, written as colour | depth << 16 | 0x10000.
void StampBuildingFrame(MapBlockCache& cache, const StampJob& job, const RunFrame& picture,
                        const std::uint8_t* depth_runs, const std::uint16_t* palette);

// A building's picture and depth plane whose top-left corner lies at map
// (frame_x, frame_y), written only inside the clip rectangle of map pixels,
// with the depth rule of StampBuildingFrame.
void StampGroundFrame(MapBlockCache& cache, std::int32_t frame_x, std::int32_t frame_y,
                      const object::ScreenRect& clip, float slope, std::int32_t depth, const RunFrame& picture,
                      const std::uint8_t* depth_runs, const std::uint16_t* palette);

// A colour-only overlay whose top-left corner lies at map (x, y): a pixel of
// frame row i recolours its cell (blend classes as for 64-colour stamps)
// when (far << 16) + (i << 20) is not below the cell's depth word; the depth
// stays.
void StampOverlayFrame(MapBlockCache& cache, std::int32_t map_x, std::int32_t map_y, std::uint16_t far_depth,
                       const RunFrame& frame, const Palette64& palette);

}  // namespace tdm::render

namespace tdm::render {

class SpriteInstance;

// The stamps of sprite instances standing at world points, placed through
// the game context's map view (its projection, camera origin and depths);
// nothing without a map view. Buildings are sprites of kind 5 (picture in
// animation 0, depth plane in animation 1); for them the footprint (a, b)
// gives the depth range, and both animations are marked used at the game
// time.
void StampSprite(MapBlockCache& cache, SpriteInstance& instance, object::WorldPoint point);
void StampBuilding(MapBlockCache& cache, SpriteInstance& instance, object::WorldPoint point, std::int32_t a,
                   std::int32_t b);
void DrawGroundScene(MapBlockCache& cache, SpriteInstance& instance, const object::ScreenRect& clip,
                     object::WorldPoint point, std::int32_t a, std::int32_t b);
void StampInTile(MapBlockCache& cache, SpriteInstance& instance, const object::ScreenRect& clip,
                 object::WorldPoint point, std::int32_t mask_column, std::int32_t mask_row);
void StampGroundOverlay(MapBlockCache& cache, SpriteInstance& instance, object::WorldPoint point, std::int32_t a,
                        std::int32_t b);

}  // namespace tdm::render
