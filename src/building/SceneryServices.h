// What scenery asks of the layers above it beyond its sprite instances: the
// GUI's dialogs, the view's scrolling, the island cache's ground and the
// renderer's light mask, and the two draw parameters of a person that the
// guests' layer holds.
//
// Each owner implements its interface and registers it here while it
// exists; a null slot means the service is absent, and the scenery then
// skips the call (a question reads 0 or false). Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "object/WorldPoint.h"

namespace tdm::object {
class SpriteInstance;
struct Base;
}  // namespace tdm::object

namespace tdm::building {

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
SceneryView* GetSceneryView();
SceneryView* SetSceneryView(SceneryView* services);
SceneryPeople* GetSceneryPeople();
SceneryPeople* SetSceneryPeople(SceneryPeople* services);

}  // namespace tdm::building
