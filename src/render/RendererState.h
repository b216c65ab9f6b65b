// What a frame is drawn into: the renderer's target description (size, clip
// rectangle, zoom, pixel format, the choice between the target surface and
// the world buffer, the dirty-list flag and the world buffer itself).
// SaveRendererState copies it; RestoreRendererState writes such a copy back
// and brings the game's pixel format in line with it, so that a test frame
// can be installed the same way and the renderer put back as it was. Main
// thread.
#pragma once

#include <cstdint>

#include "foundation/Pixel16.h"
#include "render/Renderer.h"

namespace tdm::render {

struct RendererTargetState {
    std::int32_t width = 0;
    std::int32_t height = 0;
    foundation::SizeRect clipRect;
    std::int32_t zoomLevel = 0;
    float zoomScale = 0.0f;
    std::int32_t is555 = 0;
    std::uint8_t surfaceMode = 0;  // 1: fills and pixels go to the target surface
    std::int32_t target = 0;
    std::uint8_t recordDirty = 0;  // blits are added to the dirty list
    WorldBuffer worldBuffer;
};

RendererTargetState SaveRendererState(const Renderer& renderer);
void RestoreRendererState(Renderer& renderer, RendererTargetState state);

}  // namespace tdm::render
