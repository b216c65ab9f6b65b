// Reading back the JPEG files the renderer wrote, for the display check.
//
// Files are decoded with stb_image as 3-channel RGB. Any thread.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Pixel16.h"

namespace tdm::render {
struct RenderSurface;
}

namespace tdm::test {

// True when the file decodes with exactly width x height pixels and, with
// `check_bands`, the pixel at (8, 8) is red (R > 245, G < 10, B < 10) and the
// one at (8, 40) blue (R < 10, G < 10, B > 245).
bool JpegFileMatches(const std::string& path, std::int32_t width, std::int32_t height, bool check_bands);

// True when the file decodes to the size of `rect` (right and bottom
// exclusive) of the 16-bit surface and the mean absolute difference of its
// bytes from that rectangle's RGB is below 25.
bool JpegMatchesSurface(const std::string& path, const render::RenderSurface& surface, const foundation::Rect& rect,
                        bool is555);

}  // namespace tdm::test
