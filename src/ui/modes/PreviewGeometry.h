// The arithmetic the placement modes share with nothing else: the rotation
// step of a preview, the footprint origin under the pointer (the pointer
// marks the footprint's centre), the tiles a scenery outline walks, and the
// pointer's tile through the map view and the grid.
//
// The first three are pure; ScreenToTile reads the game context's
// renderer, map view and grid. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "object/GridGeometry.h"

namespace tdm::ui {

// The preview's next direction. `current` is its direction, `count` the
// directions of its current animation and `cycle` those the step wraps at
// (the first animation's for buildings, else `count`). A delta of 1 or more
// steps forwards modulo `cycle`, anything less backwards (from 0 to
// cycle - 1); the result never passes count - 1. A cycle of 0 (a preview
// without directions) keeps direction 0.
[[nodiscard]] std::int32_t StepPreviewDirection(std::int32_t current, std::int32_t count, std::int32_t cycle,
                                                std::int32_t delta);

// The origin of a w x h footprint at `direction` whose centre is `tile` on a
// grid_width x grid_height grid: n steps in direction 4, then m steps in
// direction 2, with (n, m) = (w/2, h/2) for an odd direction and (h/2, w/2)
// for an even one; every step wraps at the grid's edges.
[[nodiscard]] object::TileCoord FootprintOrigin(std::uint32_t grid_width, std::uint32_t grid_height,
                                                object::TileCoord tile, std::int32_t width, std::int32_t height,
                                                std::int32_t direction);

// The tiles of a scenery item's rectangle from its origin, in the order the
// footprint test walks them: `width` lines of `height` tiles (swapped for
// an odd direction) along direction 0, each line starting one step in
// direction 6 from the previous line's start, every step wrapping.
[[nodiscard]] std::vector<object::TileCoord> SceneryOutlineTiles(std::uint32_t grid_width,
                                                                 std::uint32_t grid_height, object::TileCoord origin,
                                                                 std::int32_t width, std::int32_t height,
                                                                 std::int32_t direction);

// The tile under a pointer position already divided by the zoom scale: the
// map view's scroll offset added, the point through the height field to the
// world, the world point to its tile. None without a map view or a grid.
[[nodiscard]] std::optional<object::TileCoord> ScaledPointToTile(std::int32_t x, std::int32_t y);
// The same for a pointer position in window pixels (divided by the
// renderer's zoom scale first; scale 1 without a renderer).
[[nodiscard]] std::optional<object::TileCoord> WindowPointToTile(std::int32_t x, std::int32_t y);
// The world point under a pointer position in window pixels, as
// WindowPointToTile finds it; none without a map view.
[[nodiscard]] std::optional<object::WorldPoint> WindowPointToWorld(std::int32_t x, std::int32_t y);

}  // namespace tdm::ui
