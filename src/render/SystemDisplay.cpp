// The renderer's display set-up.
#include "render/SystemDisplay.h"

#include "foundation/Log.h"
#include "render/FramePresenter.h"
#include "render/Renderer.h"

namespace tdm::render {

namespace {

// In RGB555 this is green at its full 31, with red and blue at 0.
constexpr std::uint16_t kKeyColour555 = 0x03E0;

}  // namespace

// A windowed value of 0 fails without a log line, unlike the other refusals. Pixel format and key
// colour are set last, so they change only on success.
bool SystemDisplayInit(Renderer& renderer, SDL_Window* window, std::uint8_t windowed, std::int32_t width,
                       std::int32_t height, std::int32_t bits) {
    if (windowed == 0) {
        return false;
    }
    if (renderer.initialised == 0 || bits != 16 || width <= 0 || height <= 0) {
        foundation::LogPrint("system display: invalid constructor state");
        return false;
    }
    renderer.modeFlags.fill(1);
    FramePresenter* presenter = GetFramePresenter();
    if (window != nullptr && presenter != nullptr) {
        presenter->PlaceGameWindow(window, width, height);
    }
    // Read after the window has been placed, so that it describes the new position.
    renderer.windowRect = GameWindowScreenRect(window, width, height);
    const std::int32_t index = renderer.CreateSurface(width, height);
    // Surface 0 must be the one created here, so this has to run before any other surface exists.
    // On failure the mode flags and window rectangle keep their new values.
    if (index != 0) {
        foundation::LogPrint("system display: first surface was %d instead of 0", index);
        return false;
    }
    renderer.SetSurfaceOrigin(0, 0, 0);
    renderer.is555 = 1;
    renderer.keyColour = kKeyColour555;
    foundation::LogPrint("system display: %dx%d RGB555, surface 0", width, height);
    return true;
}

// Without a presenter there is no window position to ask for, so the rectangle starts at 0, 0.
foundation::Rect GameWindowScreenRect(SDL_Window* window, std::int32_t width, std::int32_t height) {
    FramePresenter* presenter = GetFramePresenter();
    if (presenter == nullptr) {
        return {0, 0, width, height};
    }
    return presenter->WindowScreenRect(window, width, height);
}

}  // namespace tdm::render
