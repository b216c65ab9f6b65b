// A renderer and a cursor for the object core's tests (the map view's fake
// is FakeMapView.h).
#pragma once

#include "object/CursorServices.h"
#include "object/RendererServices.h"

namespace tdm::object::fakes {

class FakeRenderer : public RendererServices {
public:
    std::int32_t ScaleMode() const override { return scale_mode; }
    float DisplayScale() const override { return display_scale; }
    std::int32_t DepthBufferWidth() const override { return width; }
    std::int32_t DepthBufferHeight() const override { return height; }
    std::uint32_t DepthBufferEntry(std::int32_t, std::int32_t) const override { return depth_entry; }

    std::int32_t scale_mode = 1;
    float display_scale = 1.0f;
    std::int32_t width = 800;
    std::int32_t height = 600;
    std::uint32_t depth_entry = 0;
};

class FakeCursor : public CursorServices {
public:
    ScreenPoint MousePosition() const override { return mouse; }
    ScreenPoint mouse;
};

}  // namespace tdm::object::fakes
