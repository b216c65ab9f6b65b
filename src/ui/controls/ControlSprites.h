// The sprite instances of the controls: made and handed back through the
// sprite bank (nothing without one), the hit test of image controls, and the
// cached draw of an instance's frame.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/Pixel16.h"

namespace tdm::render {
class SpriteInstance;
}  // namespace tdm::render

namespace tdm::ui {

render::SpriteInstance* NewControlSprite(std::string_view name);
// Hands the instance back and nulls the pointer.
void ReleaseControlSprite(render::SpriteInstance*& instance);
// The point lies strictly inside the current frame from the rectangle's
// left-top corner and on an opaque pixel; false without an instance.
bool ControlSpriteHit(const render::SpriteInstance* instance, const foundation::Rect& rect, std::int32_t x,
                      std::int32_t y);
// The instance's frame `frame` (still) at (x, y) with the depth value `now`.
void DrawControlSprite(render::SpriteInstance* instance, std::int32_t frame, std::int32_t x, std::int32_t y,
                       float now);
// The number of frames (per direction) of the instance's current animation;
// 0 without one.
std::int32_t ControlSpriteFrames(render::SpriteInstance* instance);

}  // namespace tdm::ui
