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
// default one cannot be made) with vertical sync off, and a streaming 32-bit
// texture of the frame's size, drawn without blending: the window's own
// format when the renderer takes it (so that no renderer converts the pixels
// again), else another 32-bit format it takes. Each frame is widened into the
// texture by WidenFrame16 and letterboxed into the window's output on black.
// Once the presenter fails it stays failed and every later frame is dropped.
//
// A check can be asked for the next present: the rendered target is read
// back before it is shown and compared with the 16-bit frame (8 per channel
// of tolerance, any source pixel that maps onto a window pixel may match),
// and the pixels outside the picture are counted, with the ones that are not
// black.
//
// Main thread only; plain process-wide state.
#pragma once

#include <cstdint>

struct SDL_Window;
struct SDL_FRect;
struct SDL_Renderer;

namespace tdm::platform {

// What the window layer has done so far.
struct PresenterStatus {
    std::uint8_t presenterReady = 0;
    std::uint8_t windowCreated = 0;
    std::uint8_t rendererOwnsGameWindow = 0;  // written by QueryGameWindowSize
    std::uint8_t iconSet = 0;
    std::uint8_t softwareRenderer = 0;
    std::int32_t clientWidth = 0;  // written by QueryGameWindowSize
    std::int32_t clientHeight = 0;
    std::int64_t presents = 0;
    std::int32_t textureWidth = 0;
    std::int32_t textureHeight = 0;
    std::uint32_t textureFormat = 0;  // the SDL pixel format of the texture
    std::int32_t verifies = 0;
    std::int64_t mismatches = -1;  // of the last check
    std::int64_t comparedPixels = 0;
    std::int64_t outsidePixels = 0;     // window pixels beside the picture
    std::int64_t outsideLitPixels = -1;  // of those, the ones that are not black
};

// The program's own icon as 32-bit pixels (0xAARRGGBB, top row first),
// decoded above this layer and handed over before the window is made.
struct WindowIcon {
    std::int32_t width = 0;
    std::int32_t height = 0;
    const std::uint32_t* pixels = nullptr;  // width x height, kept by the caller
};

// The picture's rectangle in window pixels; right and bottom exclusive.
struct LetterboxRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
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

// The icon CreateGameWindow gives the window (null pixels: none). The pixels
// must stay valid until the window exists.
void SetProgramIcon(const WindowIcon& icon);
// Gives the game window the program's icon; false (SDL's error set) when
// there is none, or SDL refuses the surface or the icon.
bool SetGameWindowIcon(SDL_Window* window);

// The SDL window id of the game window; 0 without one.
std::uint32_t GameWindowId();

// The game window while the window layer is up, else null.
SDL_Window* GameWindow();

// `window` when the window layer is up and it is the game window, else null.
SDL_Window* IfGameWindow(SDL_Window* window);
// The game window's size in pixels; 0, 0 for any other window.
void GetGameWindowSize(SDL_Window* window, std::int32_t& width, std::int32_t& height);

// The native window of the game window: its X11 window number
// ("SDL.window.x11.window"); 0 for any other window or without X11.
std::uint64_t GetHwnd(SDL_Window* window);

// The status record with its client size (SDL_GetWindowSize) and whether
// `renderer_window` (the renderer's window) is the game window refreshed.
const PresenterStatus& QueryGameWindowSize(SDL_Window* renderer_window);

// The letterbox fit of a width x height picture into the window's size in
// pixels (FitPresentRect; a window that is not the game window counts as
// 1 x 1).
LetterboxRect FitLetterboxRect(SDL_Window* window, std::int32_t width, std::int32_t height);
// The same fit into a window of window_width x window_height pixels (each
// counted as at least 1).
LetterboxRect LetterboxForSize(std::int32_t width, std::int32_t height, std::int32_t window_width,
                               std::int32_t window_height);

// A pixel of the window; the no-position marker is the caller's.
struct WindowPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const WindowPoint&) const = default;
};

// The window pixel whose centre shows the logical point (x, y) of a width x
// height picture shown at `rect`: left + floor((right - left) * (x + 0.5) /
// width), rows alike, in doubles; a size below 1 counts as 1.
WindowPoint LogicalToWindowPoint(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                 const LetterboxRect& rect);

// The window calls under the names the rest of the game uses.
struct SdlWindow {
    static SDL_Window* IfGameWindow(SDL_Window* window);
    static void GetSize(SDL_Window* window, std::int32_t& width, std::int32_t& height);
    static std::uint64_t GetHwnd(SDL_Window* window);
};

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

// The presenter's SDL renderer, made ready when it is not, for drawing into
// the game window (the intro movie); null for any other window or when the
// presenter failed.
SDL_Renderer* GetPresenterRenderer(SDL_Window* window);

// The next present checks what it drew (see above).
void RequestPresentVerify();
// Reads back the presenter's current target and compares the picture at
// `rect` with width x height 16-bit pixels of the presenter's frame format;
// stores the counts in the status record and logs "sdl presenter: verify
// ...". A failed read-back is logged and changes nothing.
void VerifyPresentedFrame(const std::uint16_t* pixels, std::int32_t pitch_bytes, std::int32_t width,
                          std::int32_t height, const SDL_FRect& rect);

// Makes the presenter ready (SDL renderer on the game window) when it is not;
// false, marking the presenter failed, when it cannot.
bool EnsurePresenter();
// Whether the presenter failed (it stays failed).
bool PresenterFailed();

// Destroys the texture and the SDL renderer (a failed presenter stays failed).
void ReleasePresenter();

const PresenterStatus& GetPresenterStatus();

}  // namespace tdm::platform
