/*
 * Passes uploads and placement straight to the platform layer and asks SDL for the window
 * rectangle; since each object restores the presenter it replaced, nested ones must be destroyed
 * in reverse order.
 */
#include "render/SdlFramePresenter.h"

#include <SDL3/SDL_video.h>

#include "platform/SdlWindow.h"

namespace tdm::render {

SdlFramePresenter::SdlFramePresenter() : previous_(SetFramePresenter(this)) {}

SdlFramePresenter::~SdlFramePresenter() { SetFramePresenter(previous_); }

void SdlFramePresenter::UploadFrame16(const std::uint16_t* pixels, std::int32_t pitch_bytes, std::int32_t width,
                                      std::int32_t height, std::int32_t is555) {
    platform::UploadFrame16(pixels, pitch_bytes, width, height, is555);
}

void SdlFramePresenter::PlaceGameWindow(SDL_Window* window, std::int32_t width, std::int32_t height) {
    platform::PlaceGameWindow(window, width, height);
}

foundation::Rect SdlFramePresenter::WindowScreenRect(SDL_Window* window, std::int32_t width, std::int32_t height) {
    SDL_Window* game = platform::IfGameWindow(window);
    int x = 0, y = 0, w = 0, h = 0;
    if (game == nullptr || !SDL_GetWindowPosition(game, &x, &y) || !SDL_GetWindowSize(game, &w, &h)) {
        // For a foreign window or a failed query, the caller's size is placed at the origin.
        return {0, 0, width, height};
    }
    // Edges, not sizes: 800 x 600 at (100, 50) gives {100, 50, 900, 650}.
    return {x, y, x + w, y + h};
}

}  // namespace tdm::render
