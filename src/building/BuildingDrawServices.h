// What a building's drawing asks of the renderer and the map view beyond the
// object core's map view (projection, depth, cache offset) and sprite
// instances: the direction its own sprite shows (the building's rotation),
// the light-effects setting and the renderer's light map, the cut previews
// and the stamps into the island cache, screen draws at a depth, and the
// sprite facts an instance does not answer. The renderer implements the
// interface and registers it while it exists; without it a building reads
// rotation 0 and draws nothing of its own (the instances' world draws still
// run). Main thread only.
#pragma once

#include <cstdint>

#include "object/WorldPoint.h"

namespace tdm::object {
class SpriteInstance;
}

namespace tdm::building {

// The renderer's 8-bit light map, as the renderer hands it to LightMask.
struct LightMapSurface;

class BuildingDrawing {
public:
    virtual ~BuildingDrawing() = default;
    // The direction (frame set) the instance shows.
    virtual std::int32_t Direction(const object::SpriteInstance& instance) const = 0;
    // How many directions the instance's sprite has (at least 1).
    virtual std::int32_t DirectionCount(const object::SpriteInstance& instance) const = 0;
    // The x draw offset of the current animation's first frame.
    virtual std::int32_t FirstFrameOffsetX(const object::SpriteInstance& instance) const = 0;

    // The "LightEffects" setting.
    virtual bool LightEffects() const = 0;
    // The renderer's zoom mode (2: the light map is at half size), its
    // zoom scale, and whether its lights are on.
    virtual std::int32_t ZoomMode() const = 0;
    virtual float ZoomScale() const = 0;
    virtual bool LightsOn() const = 0;
    // Asks the renderer to rebuild its light map.
    virtual void RequestLightMapRebuild() = 0;
    // The renderer's light map for this frame; null without one.
    virtual LightMapSurface* LightMap() = 0;
    // The map view's visible rectangle and its cache cell size, in map pixels.
    virtual object::ScreenRect VisibleMapRect() const = 0;
    virtual std::int32_t CacheCellSize() const = 0;

    // Stamps the instance's current frame into the island cache over a
    // footprint of w x h tiles at the point.
    virtual void Stamp(object::SpriteInstance& instance, object::WorldPoint point, std::int32_t w, std::int32_t h) = 0;
    // Draws the instance over a footprint, cut to the bottom `fraction` of
    // its height, as a still preview or not.
    virtual void DrawCut(object::SpriteInstance& instance, object::WorldPoint point, std::int32_t w, std::int32_t h,
                         float fraction, bool preview) = 0;
    // Draws the instance's current frame on screen at (x, y) and a depth, on a clock.
    virtual void DrawOnScreen(object::SpriteInstance& instance, std::int32_t x, std::int32_t y, std::int32_t depth,
                              float time) = 0;
    // Decodes the visible part of the instance's current frame, placed with
    // its top-left corner at the screen point, into the light map (at half
    // size in zoom mode 2).
    virtual void DecodeIntoLightMap(LightMapSurface& light_map, const object::SpriteInstance& instance,
                                    object::ScreenPoint top_left) = 0;
    // Copies the instance's current-frame pixels, whose frame covers `frame`
    // (map pixels), over `overlap` into the light map, clipped to its size.
    virtual void CopyIntoLightMap(LightMapSurface& light_map, const object::SpriteInstance& instance,
                                  const object::ScreenRect& frame, const object::ScreenRect& overlap) = 0;
};

// The registered service, or null; the setter returns the one it replaced.
BuildingDrawing* GetBuildingDrawing();
BuildingDrawing* SetBuildingDrawing(BuildingDrawing* services);

}  // namespace tdm::building
