/*
 * Copies the fields that describe the renderer's drawing target into a value and writes such a
 * value back, handing the restored format on to the game.
 */
#include "render/RendererState.h"

#include <algorithm>
#include <utility>

#include "context/GameContext.h"

namespace tdm::render {

RendererTargetState SaveRendererState(const Renderer& r) {
    // The values are positional, so their order must match the member order of
    // RendererTargetState.
    return {r.width, r.height, r.clipRect, r.zoomLevel, r.zoomScale, r.is555, r.surfaceMode, r.target, r.recordDirty,
            r.worldBuffer};
}

void RestoreRendererState(Renderer& r, RendererTargetState state) {
    r.width = state.width;
    r.height = state.height;
    r.clipRect = state.clipRect;
    r.zoomLevel = state.zoomLevel;
    r.zoomScale = state.zoomScale;
    r.is555 = state.is555;
    r.surfaceMode = state.surfaceMode;
    r.target = state.target;
    r.recordDirty = state.recordDirty;
    // Moved in before the call below, which passes on the address of the buffer's new storage.
    r.worldBuffer = std::move(state.worldBuffer);
    // The pixel format the drawing code reads follows the renderer's.
    game::SetPixelFormat(r.is555 != 0, r.worldBuffer.empty() ? nullptr : r.worldBuffer.data(),
                         static_cast<std::uint32_t>(std::max(0, r.width)));
}

}  // namespace tdm::render
