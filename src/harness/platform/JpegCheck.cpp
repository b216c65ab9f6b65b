/*
 * Decodes JPEG files with a private, JPEG-only build of stb_image and compares the pixels with an
 * expectation. One check looks at the size and two fixed points, the other at a whole rectangle of
 * a 16-bit surface. A file that cannot be decoded makes both return false.
 */
#include "harness/platform/JpegCheck.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "render/Renderer.h"
#include "render/Snapshots.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace tdm::test {

namespace {

struct Decoded {
    // The deleter frees stb_image's buffer on every return path.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels{nullptr, &stbi_image_free};
    int width = 0;
    int height = 0;
};

Decoded Decode(const std::string& path) {
    Decoded image;
    int channels = 0;
    // Asking for 3 channels gives RGB whatever the file holds. On failure the pointer is null,
    // which callers test first.
    image.pixels.reset(stbi_load(path.c_str(), &image.width, &image.height, &channels, 3));
    return image;
}

// JPEG is lossy, so pure colours get some room.
bool IsRed(const stbi_uc* p) { return p[0] > 245 && p[1] < 10 && p[2] < 10; }
bool IsBlue(const stbi_uc* p) { return p[0] < 10 && p[1] < 10 && p[2] > 245; }

}  // namespace

bool JpegFileMatches(const std::string& path, std::int32_t width, std::int32_t height, bool check_bands) {
    const Decoded image = Decode(path);
    if (image.pixels == nullptr || image.width != width || image.height != height) {
        return false;
    }
    if (!check_bands) {
        return true;
    }
    // Keeps the points (8, 8) and (8, 40) inside the image.
    if (width <= 8 || height <= 40) {
        return false;
    }
    const auto at = [&](int x, int y) { return image.pixels.get() + (static_cast<std::size_t>(y) * width + x) * 3; };
    return IsRed(at(8, 8)) && IsBlue(at(8, 40));
}

bool JpegMatchesSurface(const std::string& path, const render::RenderSurface& surface, const foundation::Rect& rect,
                        bool is555) {
    const std::int32_t width = rect.right - rect.left;
    const std::int32_t height = rect.bottom - rect.top;
    // The rectangle must be non-empty and inside the surface before a pointer into the pixels is
    // formed from it.
    if (width <= 0 || height <= 0 || rect.left < 0 || rect.top < 0 || rect.right > surface.width ||
        rect.bottom > surface.height) {
        return false;
    }
    const std::uint16_t* start = surface.pixels.data() + static_cast<std::ptrdiff_t>(rect.top) * surface.width + rect.left;
    const std::vector<std::uint8_t> expected = render::Rgb16ToRgb24(start, surface.width, width, height, is555);
    const Decoded image = Decode(path);
    if (expected.empty() || image.pixels == nullptr || image.width != width || image.height != height) {
        return false;
    }
    std::uint64_t difference = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        difference += static_cast<std::uint64_t>(std::abs(int{expected[i]} - int{image.pixels.get()[i]}));
    }
    // Mean below 25 without a division: 12 bytes allow a sum below 300.
    return difference < 25u * expected.size();
}

}  // namespace tdm::test
