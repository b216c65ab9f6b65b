// The renderer's display set-up: the back buffer, the legacy mode flags, the
// window's screen rectangle and the pixel layout, run once by
// Renderer::Construct. The renderer always runs windowed in RGB555 with the
// key colour 0x03E0 (pure green).
#pragma once

#include <cstdint>

#include "foundation/Pixel16.h"

struct SDL_Window;

namespace tdm::render {

class Renderer;

// False without a message when `windowed` is 0. Logs "system display:
// invalid constructor state" and returns false when the renderer is not
// initialised, `bits` is not 16 or the size is not positive. Otherwise sets
// the four mode flags, places the window (through the frame presenter, when
// there are both), stores the window's screen rectangle, creates surface 0 at
// (0, 0) and selects RGB555 with key colour 0x03E0; a first surface other
// than 0 is logged and fails. Main thread.
bool SystemDisplayInit(Renderer& renderer, SDL_Window* window, std::uint8_t windowed, std::int32_t width,
                       std::int32_t height, std::int32_t bits);

// The window's rectangle {left, top, right, bottom} on the screen from the
// frame presenter; (0, 0, width, height) without a presenter.
foundation::Rect GameWindowScreenRect(SDL_Window* window, std::int32_t width, std::int32_t height);

}  // namespace tdm::render
