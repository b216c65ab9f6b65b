/*
 * Passes the persons' drawing and camera requests straight on to the renderer and the map view
 * given at construction. It keeps no copy of anything, so a scale set here is at once the scale
 * that other readers of the renderer see.
 */
#include "render/map/PersonDrawingService.h"

#include <algorithm>

#include "foundation/Pixel16.h"
#include "render/Renderer.h"
#include "render/map/MapView.h"

namespace tdm::render {

float PersonDrawingService::Scale() const { return renderer_.zoomScale; }

void PersonDrawingService::SetScale(float scale) { renderer_.zoomScale = scale; }

// A negative width would wrap to a huge unsigned number (-1 to 4294967295), so it is raised to 0
// before the cast.
std::uint32_t PersonDrawingService::Width() const { return static_cast<std::uint32_t>(std::max(renderer_.width, 0)); }

std::uint32_t PersonDrawingService::Height() const {
    return static_cast<std::uint32_t>(std::max(renderer_.height, 0));
}

std::uint16_t PersonDrawingService::PackRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const {
    return renderer_.PackRgb(red, green, blue);
}

void PersonDrawingService::FillRectWH(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                      std::uint16_t colour) {
    renderer_.FillRectWH(foundation::SizeRect{x, y, width, height}, colour);
}

void PersonDrawingService::DrawLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                    std::uint16_t colour) {
    renderer_.DrawLine(x0, y0, x1, y1, colour);
}

void PersonDrawingService::SetCameraTarget(std::int32_t x, std::int32_t y) { view_.SetCameraTarget(x, y); }

void PersonDrawingService::StopScroll() { view_.StopScroll(); }

}  // namespace tdm::render
