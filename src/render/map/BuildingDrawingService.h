// What a building's drawing asks of the renderer and the map view
// (building/BuildingDrawServices.h), answered by the render side: the
// rotation its sprite shows, the renderer's zoom, lights and light map, the
// view's visible map rectangle and cache cell size, the stamp into the
// island's block cache, the cut previews of building sites, screen draws,
// and the light windows and occlusions written into the light map.
//
// The map view owns one and registers it in the buildings' drawing slot
// from its construction to its destruction. Draws reach only the sprite
// bank's own instances (render::SpriteInstance); others draw nothing.
// Without a renderer the light map is null, the zoom is level 1 at scale 1
// and nothing is drawn on screen; without a built block cache nothing is
// stamped. Main thread only.
#pragma once

#include <cstdint>

#include "building/BuildingDrawServices.h"

namespace tdm::building {

// The renderer's 8-bit light map as the buildings pass it around: one light
// level per pixel, `pitch` bytes a row, the renderer's size. Not owned.
struct LightMapSurface {
    std::uint8_t* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t pitch = 0;
};

}  // namespace tdm::building

namespace tdm::render {

class MapView;

class BuildingDrawingService final : public building::BuildingDrawing {
public:
    explicit BuildingDrawingService(MapView& view) : view_(view) {}

    // The instance's direction, and its current animation's direction count.
    std::int32_t Direction(const object::SpriteInstance& instance) const override;
    std::int32_t DirectionCount(const object::SpriteInstance& instance) const override;
    // The current animation's x hot spot, unmirrored (every frame of an
    // animation is drawn by it).
    std::int32_t FirstFrameOffsetX(const object::SpriteInstance& instance) const override;

    // The settings' "LightEffects" (on without settings).
    bool LightEffects() const override;
    // The renderer's zoom level and scale (1 and 1.0 without a renderer).
    std::int32_t ZoomMode() const override;
    float ZoomScale() const override;
    // Whether this frame's day-night present lights the world by the light
    // map: a renderer with one, a weather other than the heat wave and the
    // lights setting on.
    bool LightsOn() const override;
    // The renderer's full-redraw request, which draws every light anew.
    void RequestLightMapRebuild() override;
    // The renderer's light buffer; null without a renderer or buffer.
    building::LightMapSurface* LightMap() override;
    // The view's screen rectangle moved by the camera origin and divided by
    // the zoom scale.
    object::ScreenRect VisibleMapRect() const override;
    // The block cache's block size (128 before the cache is built).
    std::int32_t CacheCellSize() const override;

    // The building stamp of the instance (kind 5) into the view's block
    // cache with the footprint as (a, b); nothing before the cache is built.
    void Stamp(object::SpriteInstance& instance, object::WorldPoint point, std::int32_t w, std::int32_t h) override;
    // The building preview cut by the fraction: with `preview` the bottom
    // part is drawn (the part built so far), else the top part.
    void DrawCut(object::SpriteInstance& instance, object::WorldPoint point, std::int32_t w, std::int32_t h,
                 float fraction, bool preview) override;
    // A screen draw at the depth on the clock.
    void DrawOnScreen(object::SpriteInstance& instance, std::int32_t x, std::int32_t y, std::int32_t depth,
                      float time) override;
    // The current frame, clipped to the renderer (its visible part marked
    // dirty), raises the light map's bytes to its pixel bytes less 24, at
    // half size in zoom level 2.
    void DecodeIntoLightMap(building::LightMapSurface& light_map, const object::SpriteInstance& instance,
                            object::ScreenPoint top_left) override;
    // Every pixel the current frame covers inside the overlap (map pixels;
    // the frame's box is `frame`) clears its light map byte, so that the
    // building hides the light behind it; what falls outside the light map
    // is skipped.
    void CopyIntoLightMap(building::LightMapSurface& light_map, const object::SpriteInstance& instance,
                          const object::ScreenRect& frame, const object::ScreenRect& overlap) override;

private:
    MapView& view_;
    building::LightMapSurface light_map_;
};

// Frame 0 of the instance's first animation, in the instance's direction,
// decoded into the game context's renderer's light buffer with its
// top-left corner at the screen point, clipped to the renderer (the visible
// part marked dirty), at half size when asked. False when nothing of it lay
// on the renderer, or without a renderer, its light buffer or a bank
// instance with an animation (the lit scenery's light sprite).
bool DecodeLightFrame(const object::SpriteInstance& instance, object::ScreenPoint top_left, bool half);

}  // namespace tdm::render
