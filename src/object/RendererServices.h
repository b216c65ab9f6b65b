// What the object core asks of the renderer: its scale and its depth buffer.
// The renderer stores itself in the game context's objectServices.renderer
// slot; a headless run has none.
#pragma once

#include <cstdint>

namespace tdm::object {

class RendererServices {
public:
    virtual ~RendererServices() = default;
    // The scale mode; 2 draws at half resolution.
    virtual std::int32_t ScaleMode() const = 0;
    // The display scale between window pixels and frame pixels.
    virtual float DisplayScale() const = 0;
    // The depth buffer's size in entries; each entry holds the depth in its high 16 bits.
    virtual std::int32_t DepthBufferWidth() const = 0;
    virtual std::int32_t DepthBufferHeight() const = 0;
    // The entry at (x, y), both inside the buffer.
    virtual std::uint32_t DepthBufferEntry(std::int32_t x, std::int32_t y) const = 0;
};

// The registered renderer, or null; SetRendererServices(null) clears the slot.
RendererServices* GetRendererServices();
void SetRendererServices(RendererServices* services);

}  // namespace tdm::object
