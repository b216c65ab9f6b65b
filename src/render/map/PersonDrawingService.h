// What the drawing and selection of guests and staff members ask of the
// renderer and the map view (object/PersonDrawingServices.h), answered by
// the render side: the renderer's zoom scale, size, pixel format, filled
// rectangles and lines, and the view's camera.
//
// The map view owns one and registers it in the persons' drawing slot while
// it is constructed over a renderer; a view without a renderer registers
// none, so that persons then draw no bar, marker or line and move no camera.
// Main thread only.
#pragma once

#include <cstdint>

#include "object/PersonDrawingServices.h"

namespace tdm::render {

class MapView;
class Renderer;

class PersonDrawingService final : public object::PersonDrawing {
public:
    // Both are not owned and outlive the service's registration.
    PersonDrawingService(MapView& view, Renderer& renderer) : view_(view), renderer_(renderer) {}

    // The renderer's zoom scale; SetScale changes the scale alone (the zoom
    // level stays), as the drivers that vary it put it back.
    float Scale() const override;
    void SetScale(float scale) override;
    // The renderer's width and height.
    std::uint32_t Width() const override;
    std::uint32_t Height() const override;
    // The renderer's 16-bit colour (RGB 555 or 565 by its pixel format).
    std::uint16_t PackRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const override;
    // The renderer's fill of the rectangle (clipped to its size) and its
    // one-pixel line.
    void FillRectWH(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                    std::uint16_t colour) override;
    void DrawLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                  std::uint16_t colour) override;
    // The view's camera target (clamped for the zoom) and scroll stop.
    void SetCameraTarget(std::int32_t x, std::int32_t y) override;
    void StopScroll() override;

private:
    MapView& view_;
    Renderer& renderer_;
};

}  // namespace tdm::render
