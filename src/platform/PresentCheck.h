// The presenter's self-check: a read-back of what it drew into the window,
// compared with the 16-bit frame it was given.
//
// Inside the picture rectangle every window pixel is compared with the source
// pixels that map onto it under nearest scaling: for window row r of a
// picture RH rows high over h source rows, n = h (2r + 1) and the source row
// is min(n / (2 RH), h - 1); when n falls exactly on a row boundary the row
// above is a candidate as well (columns alike). The window pixel matches when
// any candidate, turned into 8-bit red, green and blue through the source
// format, is within 8 of it in every channel. Window pixels outside the
// picture are counted, and among them the ones whose colour is not black.
//
// Pure; any thread.
#pragma once

#include <SDL3/SDL_pixels.h>

#include <cstdint>

namespace tdm::platform {

struct PresentCheckSource {
    const std::uint16_t* pixels = nullptr;
    std::int32_t pitchBytes = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    SDL_PixelFormat format = SDL_PIXELFORMAT_RGB565;  // RGB565 or XRGB1555
};

// XRGB8888 window pixels.
struct PresentCheckTarget {
    const std::uint32_t* pixels = nullptr;
    std::int32_t pitchBytes = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct PresentCheckResult {
    std::int64_t mismatches = 0;
    std::int64_t compared = 0;
    std::int64_t outside = 0;
    std::int64_t outsideLit = 0;
};

// The picture is the rectangle at (x, y) of rw x rh window pixels, cut to the
// target.
PresentCheckResult ComparePresentedPixels(const PresentCheckSource& source, const PresentCheckTarget& target,
                                          std::int32_t x, std::int32_t y, std::int32_t rw, std::int32_t rh);

}  // namespace tdm::platform
