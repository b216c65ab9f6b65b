// What the renderer needs of the platform layer above it: handing a finished
// 16-bit frame to the screen, placing the game window for a size and reading
// the window's rectangle on the screen. The platform layer implements
// FramePresenter and stores itself in the game context while its window
// exists; a headless run has none, and the renderer then shows nothing,
// places nothing and takes the screen rectangle as (0, 0, width, height).
// Shared fake for tests: tests/render/fakes/FakeRenderServices.h.
#pragma once

#include <cstdint>

#include "foundation/Pixel16.h"

struct SDL_Window;

namespace tdm::render {

class FramePresenter {
public:
    virtual ~FramePresenter() = default;
    // Shows width x height 16-bit pixels of row step `pitch_bytes`, RGB555
    // when `is555` is 1, else RGB565. The pixels are read during the call
    // only. Main thread.
    virtual void UploadFrame16(const std::uint16_t* pixels, std::int32_t pitch_bytes, std::int32_t width,
                               std::int32_t height, std::int32_t is555) = 0;
    // Sizes and places `window` for a client area of width x height.
    virtual void PlaceGameWindow(SDL_Window* window, std::int32_t width, std::int32_t height) = 0;
    // The rectangle {left, top, right, bottom} of `window` on the screen
    // when it is the live game window; otherwise (0, 0, width, height).
    virtual foundation::Rect WindowScreenRect(SDL_Window* window, std::int32_t width, std::int32_t height) = 0;
};

// The registered presenter, or null.
FramePresenter* GetFramePresenter();
// Stores `presenter` (null clears the slot) and hands back the one it replaces.
FramePresenter* SetFramePresenter(FramePresenter* presenter);

}  // namespace tdm::render
