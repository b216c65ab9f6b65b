// What scenery and sharks ask of the layers above them: the sprite calls
// that the object core's sprite instance does not carry (named animations
// with their length, directions, palettes, previews, the island cache and
// the light mask), the GUI's dialogs and the view's scrolling, and the two
// draw parameters of a person that the guests' layer holds.
//
// Each owner implements its interface and registers it here while it
// exists; a null slot means the service is absent, and scenery and sharks
// then skip the call (a question reads 0, false or an empty rectangle; a
// played animation lasts 0). Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "object/WorldPoint.h"

namespace tdm::object {
class SpriteInstance;
struct Base;
}  // namespace tdm::object

namespace tdm::building {

class ScenerySprites {
public:
    virtual ~ScenerySprites() = default;
    // Plays the named animation of the instance from `now` at the point;
    // its length in game seconds (0 when the sprite reports none or lacks
    // the animation).
    virtual float PlayAnimation(object::SpriteInstance& instance, std::string_view name, float now,
                                object::WorldPoint point) = 0;
    // The instance's animation type (2: a one-off animation played by a script).
    virtual void SetAnimationType(object::SpriteInstance& instance, std::int32_t type) = 0;
    // The direction (frame set) the instance shows, -1 for none.
    virtual std::int32_t Direction(const object::SpriteInstance& instance) const = 0;
    // How many directions the current animation has; 0 when it has none.
    virtual std::int32_t DirectionCount(const object::SpriteInstance& instance) const = 0;
    // Shows a direction as given (the caller clamps it).
    virtual void SetDirection(object::SpriteInstance& instance, std::int32_t direction) = 0;
    // The sprite's palette count and the palette the instance uses.
    virtual std::int32_t PaletteCount(const object::SpriteInstance& instance) const = 0;
    virtual void SetPalette(object::SpriteInstance& instance, std::int32_t palette) = 0;
    // The sprite's kind (5: a placement preview).
    virtual std::int32_t Kind(const object::SpriteInstance& instance) const = 0;
    // Draws the instance as a still placement preview over a footprint.
    virtual void DrawPreview(object::SpriteInstance& instance, object::WorldPoint point, std::int32_t width,
                             std::int32_t height) = 0;
    // The cache rectangle the current frame covers when drawn at the point.
    virtual object::ScreenRect ScreenRectAt(const object::SpriteInstance& instance, object::WorldPoint point) const = 0;
    // Draws the current frame over a footprint into the island cache at the
    // point, only what falls inside `clip` (cache pixels).
    virtual void DrawIntoCacheRect(object::SpriteInstance& instance, object::WorldPoint point, std::int32_t width,
                                   std::int32_t height, const object::ScreenRect& clip) = 0;
    // Draws a person's instance at the point on a clock with its palette
    // tone and its food illness.
    virtual void DrawPerson(object::SpriteInstance& instance, object::WorldPoint point, float time, float tone,
                            float illness) = 0;
};

class SceneryView {
public:
    virtual ~SceneryView() = default;
    // Opens the named GUI dialog for the object.
    virtual void OpenDialog(std::string_view dialog, std::int32_t owner) = 0;
    // Stops the map view's scrolling.
    virtual void StopScroll() = 0;
    // Restores the island cache's ground under the rectangle (cache pixels).
    virtual void RestoreCacheRect(const object::ScreenRect& rect) = 0;
    // Asks the renderer to redraw its whole frame (the light mask stays).
    virtual void RequestFullRedraw() = 0;
    // The renderer draws its light mask this frame.
    virtual bool LightMaskEnabled() const = 0;
    // The renderer's zoom level 0-3 (2: half size).
    virtual std::int32_t ZoomLevel() const = 0;
    // Decodes frame 0 of the instance's first animation in its direction
    // into the light mask with its top-left corner at the screen point,
    // clipped to the renderer, at half size when asked; false when nothing
    // of it was on the renderer.
    virtual bool DrawLightFrame(const object::SpriteInstance& instance, object::ScreenPoint top_left, bool half) = 0;
};

// What a bench or a lounger draws of the person on it.
class SceneryPeople {
public:
    virtual ~SceneryPeople() = default;
    virtual float PaletteTone(const object::Base& person) const = 0;
    virtual float FoodIllness(const object::Base& person) const = 0;
};

// The registered services, or null; each setter returns the one it replaced.
ScenerySprites* GetScenerySprites();
ScenerySprites* SetScenerySprites(ScenerySprites* services);
SceneryView* GetSceneryView();
SceneryView* SetSceneryView(SceneryView* services);
SceneryPeople* GetSceneryPeople();
SceneryPeople* SetSceneryPeople(SceneryPeople* services);

}  // namespace tdm::building
