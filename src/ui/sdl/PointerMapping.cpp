/*
 * Converts between window pixels and game coordinates through the letterboxed picture. Both
 * directions take a PictureSize, so the arithmetic depends only on its arguments;
 * MapWindowPointToGame joins it to the sizes read at that moment. Both also derive the picture
 * from the same helper and must keep doing so, or a mapped point would not lead back to its place.
 */
#include "ui/sdl/PointerMapping.h"

#include <SDL3/SDL.h>

#include <cmath>

#include "context/GameContext.h"
#include "platform/SdlWindow.h"
#include "render/Renderer.h"
#include "ui/input/InputBackend.h"

namespace tdm::ui::sdl {

namespace {

platform::LetterboxRect Picture(const PictureSize& size) {
    return platform::LetterboxForSize(size.gameWidth, size.gameHeight, size.windowWidth, size.windowHeight);
}

// One axis of the mapping, with its edge snapping.
bool MapAxis(std::int32_t& value, std::int32_t low, std::int32_t high, std::int32_t window, std::int32_t game) {
    if (value == 0 && low >= 1) {
        value = low;
    }
    if (value == window - 1 && value >= high) {
        value = high - 1;
    }
    if (value < low || value >= high) {
        return false;
    }
    // The range check above guarantees that high - low is at least 1. Adding 0.5 samples the
    // pixel's centre: with low 240, high 1680 and game 800, pixel 960 gives 720.5 * 800 / 1440 =
    // 400.3, so 400.
    value = static_cast<std::int32_t>(
        std::floor((value - low + 0.5) * static_cast<double>(game) / static_cast<double>(high - low)));
    return true;
}

}  // namespace

Point MapPointToGame(const PictureSize& size, Point point) {
    const platform::LetterboxRect picture = Picture(size);
    if (!MapAxis(point.x, picture.left, picture.right, size.windowWidth, size.gameWidth) ||
        !MapAxis(point.y, picture.top, picture.bottom, size.windowHeight, size.gameHeight)) {
        // point.x may already be converted when y fails, so the marker replaces both coordinates.
        return {kNoPosition, kNoPosition};
    }
    return point;
}

Point MapGameToWindow(const PictureSize& size, Point game) {
    const platform::WindowPoint pixel =
        platform::LogicalToWindowPoint(game.x, game.y, size.gameWidth, size.gameHeight, Picture(size));
    return {pixel.x, pixel.y};
}

PictureSize CurrentPictureSize(SDL_Window* window) {
    PictureSize size;
    platform::GetGameWindowSize(window, size.windowWidth, size.windowHeight);
    if (const render::Renderer* renderer = game::GetRenderer(); renderer != nullptr) {
        size.gameWidth = renderer->width;
        size.gameHeight = renderer->height;
    }
    return size;
}

Point MapWindowPointToGame(SDL_Window* window, Point window_point) {
    return MapPointToGame(CurrentPictureSize(window), window_point);
}

}  // namespace tdm::ui::sdl
