// What the object core asks of the map view: projections, heights, depths and
// the visibility of an object's sprite box. The map view stores itself in the
// game context's objectServices.mapView slot; without it objects stand at
// height 0 and nothing is on screen.
#pragma once

#include <cstdint>
#include <span>

#include "object/WorldPoint.h"

namespace tdm::object {

struct Base;

class MapViewServices {
public:
    virtual ~MapViewServices() = default;
    // The world point (x, y, z) shown at a screen point.
    virtual WorldPoint ScreenToWorldPoint(ScreenPoint screen) const = 0;
    // The screen point of a world point, relative to the view's screen origin.
    virtual ScreenPoint WorldToScreen(WorldPoint point) const = 0;
    // WorldToScreen(point).x, which a view whose columns do not depend on the
    // terrain's height gives without looking the height up.
    virtual std::int32_t ScreenColumn(WorldPoint point) const { return WorldToScreen(point).x; }
    // The view's screen origin.
    virtual ScreenPoint ScreenOrigin() const = 0;
    // The terrain height under the point; 0 for negative coordinates.
    virtual float TerrainHeightAtTile(std::int32_t x, std::int32_t y) const = 0;
    // The depth value of a world point.
    virtual std::int32_t GetDepth(WorldPoint point) const = 0;
    // True when the object's current sprite frame box is visible on the screen.
    virtual bool ObjectScreenBox(const Base& object) const = 0;

    // The blocks of the view's island cache: how many per row, and the water
    // mark of block `index` (row * blocks per row + column), set to 1.
    virtual std::uint32_t BlocksPerRow() const = 0;
    virtual void MarkWaterBlock(std::uint32_t index) = 0;

    // The offset that turns a screen point into a point of the island cache
    // (screen x + offset x, screen y + offset y).
    virtual ScreenPoint ScrollOffset() const = 0;
    // Restores the island's ground pixels of the cache at (x, y) under the
    // run-length mask of a frame (62 columns by 33 rows, the tile diamond),
    // reading no byte past the frame's own.
    virtual void RestoreGround(std::int32_t x, std::int32_t y, std::span<const std::uint8_t> frame) = 0;
};

// The registered mapView, or null; SetMapViewServices(null) clears the slot.
MapViewServices* GetMapViewServices();
void SetMapViewServices(MapViewServices* services);

}  // namespace tdm::object
