// The blit operations behind the sprite draw routes: one record with the
// frame, its palette and the rectangle in the blit layer's terms, handed to
// the operation of the route.
#pragma once

#include <cstdint>

#include "render/RleKernels.h"

namespace tdm::render {

class Renderer;

struct SpriteBlitCall {
    const std::uint8_t* pixels = nullptr;
    const std::uint16_t* palette = nullptr;
    // Where the first visible pixel lands, the frame's size and the visible
    // frame columns clip_left .. clip_right - 1 and rows clip_top ..
    // clip_bottom - 1.
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t clip_left = 0;
    std::int32_t clip_top = 0;
    std::int32_t clip_right = 0;
    std::int32_t clip_bottom = 0;
    std::int32_t depth = 0;
    std::int32_t hotspot_y = 0;
    std::uint8_t mark = 0;
    std::uint8_t actor_flag = 0;
    std::uint8_t keyline = 0;
    const RleRunIndex* runs = nullptr;  // the frame's run index, where the route uses one
};

// Draws through the operation of route 1..9 (others draw nothing).
void BlitSpriteRoute(Renderer& renderer, std::int32_t route, const SpriteBlitCall& call);
// The select operation of people with the call's mark, keyline and actor flag.
void BlitActorSelect(Renderer& renderer, const SpriteBlitCall& call);
// A building's picture with its depth plane: depth = base + the plane's byte
// scaled by `scale`; translucent or not, half size at zoom level 2.
void BlitBuilding(Renderer& renderer, const SpriteBlitCall& call, const std::uint8_t* depth_plane,
                  std::int32_t depth_base, float depth_scale, bool translucent);

}  // namespace tdm::render
