/*
 * Computes where a preview points, which tiles it covers and which tile lies under the pointer.
 * Rotation, origin and outline work from their arguments alone, with parity of the direction
 * deciding whether width and height swap. The pointer functions read the context: window pixels
 * are divided by the zoom scale, the scroll offset is added, and the map view turns the sum into a
 * world point, which the grid then maps to a tile.
 */
#include "ui/modes/PreviewGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "context/GameContext.h"
#include "object/Grid.h"
#include "render/Renderer.h"
#include "render/map/MapView.h"

namespace tdm::ui {
namespace {

constexpr std::uint32_t kStepDownLeft = 4;
constexpr std::uint32_t kStepDownRight = 2;
constexpr std::uint32_t kLineStep = 0;
constexpr std::uint32_t kNextLineStep = 6;

object::TileCoord Steps(std::uint32_t grid_width, std::uint32_t grid_height, object::TileCoord tile,
                        std::uint32_t direction, std::int32_t count) {
    // A count of 0 or less runs no steps and returns the tile unchanged.
    for (std::int32_t i = 0; i < count; ++i) {
        tile = object::StepTileInDirection(grid_width, grid_height, tile.column, tile.row, direction);
    }
    return tile;
}

std::int32_t Truncated(std::int32_t value, float scale) {
    const double scaled = static_cast<double>(value) / static_cast<double>(scale);
    // Converting a double outside the int32 range, or one that is not finite, is undefined
    // behaviour, so the range is tested first and the minimum returned instead. Ordinary values
    // lose their fraction towards zero: 101 at scale 2 gives 50, -3 gives -1.
    if (!std::isfinite(scaled) || scaled < std::numeric_limits<std::int32_t>::min() ||
        scaled > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(scaled);
}

}  // namespace

std::int32_t StepPreviewDirection(std::int32_t current, std::int32_t count, std::int32_t cycle,
                                  std::int32_t delta) {
    if (cycle <= 0) {
        // A preview without directions: the original divided by zero here.
        return 0;
    }
    std::int32_t next = 0;
    if (delta >= 1) {
        next = (current + 1) % cycle;
    } else {
        next = current == 0 ? cycle - 1 : current - 1;
    }
    // With count and cycle both 4, direction 3 steps forwards to 0 and 0 steps backwards to 3.
    // With count 2 and cycle 4, stepping back from 0 gives 3, which is capped to 1. The inner max
    // keeps the cap at 0 when count is 0.
    return std::min(next, std::max(count - 1, 0));
}

object::TileCoord FootprintOrigin(std::uint32_t grid_width, std::uint32_t grid_height, object::TileCoord tile,
                                  std::int32_t width, std::int32_t height, std::int32_t direction) {
    const bool odd = (direction & 1) != 0;
    // A 4 x 2 item takes n = 1 and m = 2 at direction 0, but n = 2 and m = 1 at direction 1.
    // Halves round down, so a side of 1 adds no step and a 1 x 1 item has its origin on the tile
    // itself.
    const std::int32_t n = odd ? width / 2 : height / 2;
    const std::int32_t m = odd ? height / 2 : width / 2;
    tile = Steps(grid_width, grid_height, tile, kStepDownLeft, n);
    return Steps(grid_width, grid_height, tile, kStepDownRight, m);
}

std::vector<object::TileCoord> SceneryOutlineTiles(std::uint32_t grid_width, std::uint32_t grid_height,
                                                   object::TileCoord origin, std::int32_t width, std::int32_t height,
                                                   std::int32_t direction) {
    const bool odd = (direction & 1) != 0;
    const std::int32_t lines = odd ? height : width;
    const std::int32_t length = odd ? width : height;
    std::vector<object::TileCoord> tiles;
    // Negative sizes are clamped before the cast, where they would become a huge reservation; the
    // loops below then add no tiles.
    tiles.reserve(static_cast<std::size_t>(std::max(lines, 0) * std::max(length, 0)));
    object::TileCoord start = origin;
    for (std::int32_t line = 0; line < lines; ++line) {
        object::TileCoord tile = start;
        for (std::int32_t i = 0; i < length; ++i) {
            tiles.push_back(tile);
            tile = object::StepTileInDirection(grid_width, grid_height, tile.column, tile.row, kLineStep);
        }
        // The next line is stepped from this line's start, not from where the inner walk ended. A
        // 2 x 3 item gives 2 lines of 3 tiles at direction 0 and 3 lines of 2 at direction 1, 6
        // tiles either way.
        start = object::StepTileInDirection(grid_width, grid_height, start.column, start.row, kNextLineStep);
    }
    return tiles;
}

std::optional<object::TileCoord> ScaledPointToTile(std::int32_t x, std::int32_t y) {
    const render::MapView* view = game::GetMapView();
    const object::Grid* grid = game::GameContext::Get().grid;
    if (view == nullptr || grid == nullptr) {
        return std::nullopt;
    }
    const object::ScreenPoint scroll = view->ScrollOffset();
    const object::WorldPoint point = view->ScreenToWorldPoint({x + scroll.x, y + scroll.y});
    return grid->PointToTile(point.x, point.y);
}

std::optional<object::TileCoord> WindowPointToTile(std::int32_t x, std::int32_t y) {
    const render::Renderer* renderer = game::GetRenderer();
    // A zoom scale of 0 or below counts as 1, which keeps the division meaningful. At scale 1.5 a
    // pointer x of 300 becomes 200.
    const float scale = renderer != nullptr && renderer->zoomScale > 0.0f ? renderer->zoomScale : 1.0f;
    return ScaledPointToTile(Truncated(x, scale), Truncated(y, scale));
}

std::optional<object::WorldPoint> WindowPointToWorld(std::int32_t x, std::int32_t y) {
    const render::Renderer* renderer = game::GetRenderer();
    const render::MapView* view = game::GetMapView();
    if (view == nullptr) {
        return std::nullopt;
    }
    const float scale = renderer != nullptr && renderer->zoomScale > 0.0f ? renderer->zoomScale : 1.0f;
    const object::ScreenPoint scroll = view->ScrollOffset();
    // The same scaling and scrolling as for a tile, but the point is returned without being
    // snapped to the grid, so no grid is needed.
    return view->ScreenToWorldPoint({Truncated(x, scale) + scroll.x, Truncated(y, scale) + scroll.y});
}

}  // namespace tdm::ui
