// The game's one SDL window and the presenter that shows the renderer's
// 16-bit frames in it.
//
// CreateGameWindow makes the window (hidden, resizable) and brings the window
// layer up; every query answers "no window" for any other window and after
// DestroyGameWindow. PlaceGameWindow sizes the window for a game buffer:
// framed and centred on the usable area when it is smaller than the display,
// else borderless over the display (and always borderless in full screen).
//
// The presenter is made on first need: an SDL renderer on the game window
// ("software" on the offscreen video driver, and as the fallback when the
// default one cannot be made) with vertical sync off, and a streaming
// texture of the frame's format and size (XRGB1555 frames go into an
// ARGB1555 texture without blending, so the top bit is ignored; RGB565 as it
// is). Each frame is letterboxed into the window's output on black. Once the
// presenter fails it stays failed and every later frame is dropped.
//
// Main thread only; plain process-wide state.
#pragma once

#include <cstdint>

struct SDL_Window;
struct SDL_FRect;

namespace tdm::platform {

// What the window layer has done so far.
struct PresenterStatus {
    std::uint8_t presenterReady = 0;
    std::uint8_t windowCreated = 0;
    std::uint8_t softwareRenderer = 0;
    std::int64_t presents = 0;
    std::int32_t textureWidth = 0;
    std::int32_t textureHeight = 0;
};

// Starts SDL's video subsystem when it is not running, installing the window
// event pump's filter (WindowEventPump.h) the first time; false when it cannot.
bool EnsureVideo();

// Creates the game window with a client area of width x height, hidden and
// resizable, and logs "sdl window: SDL created the game window (%dx%d client,
// class 'Lidoria')"; null (with the reason logged) when SDL cannot.
SDL_Window* CreateGameWindow(std::int32_t width, std::int32_t height, const char* title);
// Releases the presenter and destroys the game window; nothing without one.
void DestroyGameWindow();

// The game window while the window layer is up, else null.
SDL_Window* GameWindow();

// `window` when the window layer is up and it is the game window, else null.
SDL_Window* IfGameWindow(SDL_Window* window);
// The game window's size in pixels; 0, 0 for any other window.
void GetGameWindowSize(SDL_Window* window, std::int32_t& width, std::int32_t& height);

// Sizes and places the game window for a game buffer of width x height times
// the launch options' scale (see above); nothing for any other window.
void PlaceGameWindow(SDL_Window* window, std::int32_t width, std::int32_t height);

// Shows width x height 16-bit pixels (row step `pitch_bytes`), XRGB1555 when
// `is555`, else RGB565; false, doing nothing, when the presenter has failed,
// there are no pixels or the size is empty.
bool UploadFrame16(const std::uint16_t* pixels, std::int32_t pitch_bytes, std::int32_t width, std::int32_t height,
                   std::int32_t is555);

// The largest rectangle of the source's aspect that fits the output,
// centred: scale = min(OH / h, OW / w), sizes rounded half away from zero
// and at least 1, offsets halved in integers.
SDL_FRect FitPresentRect(std::int32_t width, std::int32_t height, std::int32_t output_width,
                         std::int32_t output_height);

// Makes the presenter ready (SDL renderer on the game window) when it is not;
// false, marking the presenter failed, when it cannot.
bool EnsurePresenter();
// Whether the presenter failed (it stays failed).
bool PresenterFailed();

// Destroys the texture and the SDL renderer (a failed presenter stays failed).
void ReleasePresenter();

const PresenterStatus& GetPresenterStatus();

}  // namespace tdm::platform
