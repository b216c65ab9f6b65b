// The game window and the frame presenter.
#include "platform/SdlWindow.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "platform/PresentCheck.h"
#include "platform/WidenFrame16.h"
#include "platform/WindowEventPump.h"

namespace tdm::platform {

namespace {

// The state of the one game window and its presenter, reached through Layer(). The window pointer
// counts only while `up` is true. The renderer is made on the window and the texture on the
// renderer, so they are released in the reverse order. textureFormat, textureWidth and
// textureHeight describe the last frame the texture was built for and decide whether it fits the
// next one.
struct WindowLayer {
    SDL_Window* window = nullptr;
    bool up = false;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_PixelFormat textureFormat = SDL_PIXELFORMAT_UNKNOWN;  // of the frames; the texture's is 32-bit
    Pixel32Order textureOrder = Pixel32Order::kXrgb;
    std::int32_t textureWidth = 0;
    std::int32_t textureHeight = 0;
    // Set when the presenter cannot be made or a frame cannot be drawn. Nothing here clears it, so
    // UploadFrame16 and GetPresenterRenderer refuse from then on, even after a new window.
    bool failed = false;
    bool verifyRequested = false;
    WindowIcon icon;
    PresenterStatus status;
};

// A static inside the function is built at the first call, so a caller that runs during program
// start-up still finds it ready.
WindowLayer& Layer() {
    static WindowLayer layer;
    return layer;
}

// The driver name is null until SDL's video is up, which counts as not offscreen.
bool OffscreenDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") == 0;
}

// Rounded to the nearest integer, halves away from zero.
// Not finite or beyond 32 bits: 0.
std::int32_t RoundHalfAway(double value) {
    const double rounded = std::round(value);
    // Written as a negated range test so that NaN, which fails both comparisons, also gives 0. It
    // must come before the cast, because converting a double outside the integer's range is
    // undefined. In range, 2.5 gives 3 and -2.5 gives -3.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) {
        return 0;
    }
    return static_cast<std::int32_t>(rounded);
}

// Logs before it releases anything, since the SDL calls of the release could replace the error
// text. It returns false so that a caller can fail with a single return statement.
bool PresenterFail(const char* what) {
    foundation::LogPrint("sdl presenter: %s failed: %s - frames are dropped", what, SDL_GetError());
    ReleasePresenter();
    Layer().failed = true;
    return false;
}

}  // namespace

// Makes the renderer at the first call and returns at once while it exists. The window has to be
// created first: a call without one sets `failed`, which also stops the frames that come after.
bool EnsurePresenter() {
    WindowLayer& layer = Layer();
    if (layer.status.presenterReady != 0) {
        return true;
    }
    if (!layer.up || layer.window == nullptr) {
        foundation::LogPrint("sdl presenter: no SDL game window");
        layer.failed = true;
        return false;
    }
    // A null name lets SDL pick the renderer. If that fails, the software renderer gets one try
    // before the presenter gives up.
    layer.renderer = SDL_CreateRenderer(layer.window, OffscreenDriver() ? "software" : nullptr);
    if (layer.renderer == nullptr) {
        foundation::LogPrint("sdl presenter: SDL_CreateRenderer failed: %s - trying the software renderer",
                             SDL_GetError());
        layer.renderer = SDL_CreateRenderer(layer.window, "software");
        if (layer.renderer == nullptr) {
            return PresenterFail("SDL_CreateRenderer(software)");
        }
        layer.status.softwareRenderer = 1;
    }
    // With vertical sync off, SDL_RenderPresent does not wait for the screen's refresh, so
    // presenting does not set the pace of the caller.
    SDL_SetRenderVSync(layer.renderer, 0);
    layer.status.presenterReady = 1;
    const char* name = SDL_GetRendererName(layer.renderer);
    foundation::LogPrint("sdl presenter: SDL %d.%d.%d, renderer '%s' on the game window", SDL_MAJOR_VERSION,
                         SDL_MINOR_VERSION, SDL_MICRO_VERSION, name != nullptr ? name : "");
    return true;
}

bool PresenterFailed() { return Layer().failed; }

SDL_Window* GameWindow() {
    const WindowLayer& layer = Layer();
    return layer.up ? layer.window : nullptr;
}

namespace {

// The 32-bit formats the frames are widened into, with the layout of each.
struct TextureLayout {
    SDL_PixelFormat format;
    Pixel32Order order;
};
// In order of preference. XRGB and ARGB share one layout, as do XBGR and ABGR, because they differ
// only in whether the top byte counts as alpha, and the texture is drawn without blending.
constexpr TextureLayout kTextureLayouts[] = {{SDL_PIXELFORMAT_XRGB8888, Pixel32Order::kXrgb},
                                             {SDL_PIXELFORMAT_ARGB8888, Pixel32Order::kXrgb},
                                             {SDL_PIXELFORMAT_XBGR8888, Pixel32Order::kXbgr},
                                             {SDL_PIXELFORMAT_ABGR8888, Pixel32Order::kXbgr}};

// SDL ends the format list with SDL_PIXELFORMAT_UNKNOWN. A renderer without the property gives a
// null list, and the answer is then false for every format.
bool RendererTakes(SDL_Renderer* renderer, SDL_PixelFormat format) {
    const auto* formats = static_cast<const SDL_PixelFormat*>(
        SDL_GetPointerProperty(SDL_GetRendererProperties(renderer), SDL_PROP_RENDERER_TEXTURE_FORMATS_POINTER, nullptr));
    for (; formats != nullptr && *formats != SDL_PIXELFORMAT_UNKNOWN; ++formats) {
        if (*formats == format) {
            return true;
        }
    }
    return false;
}

// The window's own format when the renderer takes it and it is one of the
// wide formats (the software renderer then copies rows as they are), else the
// first wide format the renderer takes, else XRGB8888.
TextureLayout ChooseTextureLayout(SDL_Renderer* renderer, SDL_Window* window) {
    const SDL_PixelFormat own = SDL_GetWindowPixelFormat(window);
    for (const TextureLayout& wide : kTextureLayouts) {
        if (wide.format == own && RendererTakes(renderer, own)) {
            return wide;
        }
    }
    for (const TextureLayout& wide : kTextureLayouts) {
        if (RendererTakes(renderer, wide.format)) {
            return wide;
        }
    }
    return kTextureLayouts[0];
}

// Keeps the texture while the frame's format and size stay the same. A change from 640x480 to
// 800x600, or from RGB565 to XRGB1555 at the same size, destroys it and builds a new one. Needs
// the renderer, so EnsurePresenter must have succeeded before.
bool EnsurePresenterTexture(SDL_PixelFormat format, std::int32_t width, std::int32_t height) {
    WindowLayer& layer = Layer();
    if (layer.texture != nullptr && layer.textureFormat == format && layer.textureWidth == width &&
        layer.textureHeight == height) {
        return true;
    }
    if (layer.texture != nullptr) {
        SDL_DestroyTexture(layer.texture);
        layer.texture = nullptr;
    }
    const TextureLayout wide = ChooseTextureLayout(layer.renderer, layer.window);
    layer.texture = SDL_CreateTexture(layer.renderer, wide.format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (layer.texture == nullptr) {
        return PresenterFail("SDL_CreateTexture");
    }
    // Without blending, the frame replaces what lies under it whatever its top byte holds. Nearest
    // scaling keeps the game's pixels hard-edged when the picture is enlarged.
    SDL_SetTextureBlendMode(layer.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(layer.texture, SDL_SCALEMODE_NEAREST);
    // The key is the frame's 16-bit format, not the 32-bit one chosen above. Storing the latter
    // would make the comparison at the top fail for each frame and rebuild the texture every time.
    layer.textureFormat = format;
    layer.textureOrder = wide.order;
    layer.textureWidth = width;
    layer.textureHeight = height;
    layer.status.textureWidth = width;
    layer.status.textureHeight = height;
    layer.status.textureFormat = static_cast<std::uint32_t>(layer.texture->format);
    foundation::LogPrint("sdl presenter: texture %dx%d %s from %s", width, height,
                         SDL_GetPixelFormatName(layer.texture->format), SDL_GetPixelFormatName(format));
    return true;
}

// Widens the frame straight into the texture's pixels.
bool FillPresenterTexture(const std::uint16_t* pixels, std::int32_t pitch_bytes, std::int32_t width,
                          std::int32_t height) {
    WindowLayer& layer = Layer();
    void* target = nullptr;
    int target_pitch = 0;
    // SDL chooses the pitch of the locked pixels, and it may be more than width * 4, so it is
    // passed on to the widening instead of being computed. Locked pixels are for writing only;
    // their old content cannot be relied on.
    if (!SDL_LockTexture(layer.texture, nullptr, &target, &target_pitch)) {
        return false;
    }
    // The source format comes from the layer, so EnsurePresenterTexture has to run first for this
    // frame. Whatever is not XRGB1555 is read as RGB565; UploadFrame16 passes no third format.
    WidenFrame16(pixels, pitch_bytes, static_cast<std::uint32_t*>(target), target_pitch, width, height,
                 layer.textureFormat == SDL_PIXELFORMAT_XRGB1555 ? Frame16Format::kXrgb1555 : Frame16Format::kRgb565,
                 layer.textureOrder);
    SDL_UnlockTexture(layer.texture);
    return true;
}

// Takes one frame to the screen: renderer, texture, pixels, bars, picture, optional check,
// present. A failed step goes through PresenterFail or sets `failed` itself, so a false result
// also means that later frames are refused.
bool PresentFrame16(const std::uint16_t* pixels, std::int32_t pitch_bytes, std::int32_t width, std::int32_t height,
                    SDL_PixelFormat format) {
    WindowLayer& layer = Layer();
    if (!EnsurePresenter() || !EnsurePresenterTexture(format, width, height)) {
        return false;
    }
    if (!FillPresenterTexture(pixels, pitch_bytes, width, height)) {
        return PresenterFail("SDL_LockTexture");
    }
    int output_width = 0;
    int output_height = 0;
    SDL_GetCurrentRenderOutputSize(layer.renderer, &output_width, &output_height);
    const SDL_FRect destination = FitPresentRect(width, height, std::max(output_width, 1), std::max(output_height, 1));
    // Only bars need the black; a picture over the whole output hides it.
    if (destination.x > 0.0f || destination.y > 0.0f || destination.w < static_cast<float>(output_width) ||
        destination.h < static_cast<float>(output_height)) {
        SDL_SetRenderDrawColor(layer.renderer, 0, 0, 0, 255);
        SDL_RenderClear(layer.renderer);
    }
    SDL_RenderTexture(layer.renderer, layer.texture, nullptr, &destination);
    // The check reads the drawn picture back, so it must run before SDL_RenderPresent, after which
    // the back buffer's content is undefined. Clearing the flag first makes one request check one
    // frame.
    if (layer.verifyRequested) {
        layer.verifyRequested = false;
        VerifyPresentedFrame(pixels, pitch_bytes, width, height, destination);
    }
    if (!SDL_RenderPresent(layer.renderer)) {
        return PresenterFail("SDL_RenderPresent");
    }
    ++layer.status.presents;
    return true;
}

// Restores a maximised window, then gives it a frame (resizable) or none.
void SetWindowFrameStyle(SDL_Window* window, bool borderless) {
    // A window manager may ignore a new position or size while the window is maximised.
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0) {
        SDL_RestoreWindow(window);
    }
    if (borderless) {
        SDL_SetWindowResizable(window, false);
        SDL_SetWindowBordered(window, false);
    } else {
        SDL_SetWindowBordered(window, true);
        SDL_SetWindowResizable(window, true);
    }
}

void ApplyWindowPlacement(SDL_Window* window, int x, int y, int width, int height, bool borderless) {
    SetWindowFrameStyle(window, borderless);
    SDL_SetWindowPosition(window, x, y);
    SDL_SetWindowSize(window, width, height);
    // SDL's window requests may take effect later. Waiting for them here lets the size read below
    // be the one the window really got, which can differ from the one asked for.
    SDL_SyncWindow(window);
    int got_width = 0;
    int got_height = 0;
    SDL_GetWindowSizeInPixels(window, &got_width, &got_height);
    foundation::LogPrint("sdl window: placed %s at (%d,%d) client %dx%d (asked %dx%d)",
                         borderless ? "borderless" : "framed", x, y, got_width, got_height, width, height);
}

}  // namespace

// Safe to call repeatedly: once video is up it returns at once, and the event filter is installed
// only by the call that starts video.
bool EnsureVideo() {
    if ((SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) != 0) {
        return true;
    }
    if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) {
        return false;
    }
    SDL_SetEventFilter(&EventFilter, nullptr);
    return true;
}

// The layer holds a single window, so DestroyGameWindow comes before a second creation. Returns
// null on failure and leaves the layer's window as it was.
SDL_Window* CreateGameWindow(std::int32_t width, std::int32_t height, const char* title) {
    WindowLayer& layer = Layer();
    if (!EnsureVideo()) {
        foundation::LogPrint("sdl window: SDL_InitSubSystem(VIDEO) failed: %s", SDL_GetError());
        return nullptr;
    }
    SDL_SetHint("SDL_BORDERLESS_WINDOWED_STYLE", "0");
    const SDL_PropertiesID properties = SDL_CreateProperties();
    SDL_SetStringProperty(properties, SDL_PROP_WINDOW_CREATE_TITLE_STRING, title != nullptr ? title : "");
    SDL_SetNumberProperty(properties, SDL_PROP_WINDOW_CREATE_WIDTH_NUMBER, width);
    SDL_SetNumberProperty(properties, SDL_PROP_WINDOW_CREATE_HEIGHT_NUMBER, height);
    // Starting hidden lets PlaceGameWindow set the frame, position and size before the window is
    // seen.
    SDL_SetBooleanProperty(properties, SDL_PROP_WINDOW_CREATE_HIDDEN_BOOLEAN, true);
    SDL_SetBooleanProperty(properties, SDL_PROP_WINDOW_CREATE_RESIZABLE_BOOLEAN, true);
    SDL_Window* window = SDL_CreateWindowWithProperties(properties);
    SDL_DestroyProperties(properties);
    if (window == nullptr) {
        foundation::LogPrint("sdl window: SDL_CreateWindowWithProperties failed: %s", SDL_GetError());
        return nullptr;
    }
    layer.window = window;
    layer.up = true;
    layer.status.windowCreated = 1;
    // A missing icon is logged and recorded in the status, but the window is still returned.
    const bool icon_set = SetGameWindowIcon(window);
    layer.status.iconSet = icon_set ? 1 : 0;
    if (!icon_set) {
        foundation::LogPrint("sdl window: the Tidemoor icon was not set: %s", SDL_GetError());
    }
    foundation::LogPrint("sdl window: SDL created the game window (%dx%d client, class 'Lidoria')", width, height);
    return window;
}

void DestroyGameWindow() {
    WindowLayer& layer = Layer();
    if (!layer.up) {
        return;
    }
    // Cleared first, so that GameWindow and IfGameWindow stop handing out the window while it is
    // being taken down. The presenter goes next, because its renderer draws on the window.
    layer.up = false;
    layer.status.windowCreated = 0;
    ReleasePresenter();
    SDL_DestroyWindow(layer.window);
    layer.window = nullptr;
    foundation::LogPrint("sdl window: game window destroyed");
}

// Returns the window only when it is the live game window, else null. The pointer is compared and
// not followed, so one left over from a destroyed window is simply refused while no window is up.
SDL_Window* IfGameWindow(SDL_Window* window) {
    const WindowLayer& layer = Layer();
    return layer.up && window != nullptr && window == layer.window ? window : nullptr;
}

// The size is in pixels. For another window, or after destruction, both results are 0, not left
// unset.
void GetGameWindowSize(SDL_Window* window, std::int32_t& width, std::int32_t& height) {
    width = 0;
    height = 0;
    if (IfGameWindow(window) != nullptr) {
        SDL_GetWindowSizeInPixels(window, &width, &height);
    }
}

// Chooses one of three placements: borderless over the whole monitor when the run is not windowed,
// framed and centred when the scaled size is smaller than the monitor in either direction, and
// borderless at the monitor's corner when it fills both.
void PlaceGameWindow(SDL_Window* window, std::int32_t width, std::int32_t height) {
    if (IfGameWindow(window) == nullptr) {
        return;
    }
    SDL_DisplayID display = SDL_GetDisplayForWindow(window);
    if (display == 0) {
        display = SDL_GetPrimaryDisplay();
    }
    SDL_Rect bounds{};
    SDL_Rect usable{};
    // The offscreen driver gets the primary display's size placed at the origin, with the whole
    // area usable, since there is no panel or task bar to leave room for.
    if (OffscreenDriver()) {
        SDL_Rect primary{};
        SDL_GetDisplayBounds(SDL_GetPrimaryDisplay(), &primary);
        bounds = {0, 0, primary.w, primary.h};
        usable = bounds;
    } else if (!SDL_GetDisplayBounds(display, &bounds) || !SDL_GetDisplayUsableBounds(display, &usable)) {
        foundation::LogPrint("sdl window: no display bounds (%s), window left as it is", SDL_GetError());
        return;
    }
    const foundation::LaunchOptions& options = foundation::GetLaunchOptions();
    // Each direction is capped on its own. A game size of 800x600 at scale 1.5 wants 1200x900,
    // which fits a 1920x1080 monitor and is framed; on 1024x768 it becomes 1024x768 and goes
    // borderless.
    int wanted_width = std::min(RoundHalfAway(width * options.Scale), bounds.w);
    int wanted_height = std::min(RoundHalfAway(height * options.Scale), bounds.h);
    if (!options.Windowed) {
        ApplyWindowPlacement(window, bounds.x, bounds.y, bounds.w, bounds.h, true);
        foundation::LogPrint("fullscreen: game buffer %dx%d, borderless client %dx%d at (%d,%d)", width, height,
                             bounds.w, bounds.h, bounds.x, bounds.y);
        return;
    }
    if (wanted_width < bounds.w || wanted_height < bounds.h) {
        // The frame has to be on before its borders are measured, or a borderless window would
        // report none and the centring below would be off.
        SetWindowFrameStyle(window, false);
        int top = 0, left = 0, bottom = 0, right = 0;
        if (!SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right)) {
            foundation::LogPrint("sdl window: no frame size (%s)", SDL_GetError());
            top = left = bottom = right = 0;
        }
        // Borders take their share of the usable area first. With 1920 usable from 0 and borders
        // of 8 on each side, 1904 remain; a client 1200 wide then starts at 0 + 8 + 352 = 360. SDL
        // positions the client area, not the frame, hence the added left and top borders.
        const int available_width = usable.w - left - right;
        wanted_width = std::min(wanted_width, available_width);
        const int x = usable.x + left + std::max(0, (available_width - wanted_width) / 2);
        const int available_height = usable.h - top - bottom;
        wanted_height = std::min(wanted_height, available_height);
        const int y = usable.y + top + std::max(0, (available_height - wanted_height) / 2);
        ApplyWindowPlacement(window, x, y, wanted_width, wanted_height, false);
        return;
    }
    ApplyWindowPlacement(window, bounds.x, bounds.y, wanted_width, wanted_height, true);
    foundation::LogPrint("resolution %dx%d: borderless on the monitor", wanted_width, wanted_height);
}

// The way in for a frame. After a failure, or for a null or empty frame, it returns false before
// any SDL call; an empty frame does not set `failed`. Any nonzero is555 selects XRGB1555.
bool UploadFrame16(const std::uint16_t* pixels, std::int32_t pitch_bytes, std::int32_t width, std::int32_t height,
                   std::int32_t is555) {
    if (Layer().failed || pixels == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    return PresentFrame16(pixels, pitch_bytes, width, height,
                          is555 != 0 ? SDL_PIXELFORMAT_XRGB1555 : SDL_PIXELFORMAT_RGB565);
}

// The float fields hold whole numbers taken from the integer rule, so VerifyPresentedFrame can
// cast them back without loss.
SDL_FRect FitPresentRect(std::int32_t width, std::int32_t height, std::int32_t output_width,
                         std::int32_t output_height) {
    const LetterboxRect rect = LetterboxForSize(width, height, output_width, output_height);
    return SDL_FRect{static_cast<float>(rect.left), static_cast<float>(rect.top),
                     static_cast<float>(rect.right - rect.left), static_cast<float>(rect.bottom - rect.top)};
}

// Destroying a renderer also frees its textures, so the texture goes first; the other order would
// leave a dangling pointer to destroy. Each pointer is cleared, which makes a second call
// harmless. The `failed` flag and the counters in the status are kept.
void ReleasePresenter() {
    WindowLayer& layer = Layer();
    if (layer.texture != nullptr) {
        SDL_DestroyTexture(layer.texture);
        layer.texture = nullptr;
    }
    if (layer.renderer != nullptr) {
        SDL_DestroyRenderer(layer.renderer);
        layer.renderer = nullptr;
    }
    layer.textureFormat = SDL_PIXELFORMAT_UNKNOWN;
    layer.textureWidth = 0;
    layer.textureHeight = 0;
    layer.status.presenterReady = 0;
}

// Gives a reference to the live status, so its values change as later frames are presented.
const PresenterStatus& GetPresenterStatus() { return Layer().status; }

// Copies the record but not the pixels it points to, which must stay valid while an icon may still
// be set. Call it before CreateGameWindow for the new window to get the icon.
void SetProgramIcon(const WindowIcon& icon) { Layer().icon = icon; }

bool SetGameWindowIcon(SDL_Window* window) {
    const WindowIcon& icon = Layer().icon;
    if (icon.pixels == nullptr || icon.width <= 0 || icon.height <= 0) {
        // Sets SDL's error text by hand, so that the log line in CreateGameWindow has a reason to
        // print although no SDL call failed.
        SDL_SetError("the program carries no icon");
        return false;
    }
    // SDL only reads the pixels while the surface exists.
    SDL_Surface* surface = SDL_CreateSurfaceFrom(icon.width, icon.height, SDL_PIXELFORMAT_ARGB8888,
                                                 const_cast<std::uint32_t*>(icon.pixels), icon.width * 4);
    if (surface == nullptr) {
        return false;
    }
    const bool ok = SDL_SetWindowIcon(window, surface);
    // The surface only borrowed the pixels, so destroying it leaves the program's icon intact for
    // the next window.
    SDL_DestroySurface(surface);
    return ok;
}

// 0 is never a valid SDL window id, so it stands for no game window.
std::uint32_t GameWindowId() {
    SDL_Window* window = GameWindow();
    return window != nullptr ? SDL_GetWindowID(window) : 0;
}

std::uint64_t GetHwnd(SDL_Window* window) {
    if (IfGameWindow(window) == nullptr) {
        return 0;
    }
    // The property exists only under SDL's X11 driver; with another one, such as Wayland, the
    // default of 0 comes back.
    const Sint64 number = SDL_GetNumberProperty(SDL_GetWindowProperties(window), SDL_PROP_WINDOW_X11_WINDOW_NUMBER, 0);
    return static_cast<std::uint64_t>(number);
}

// Refreshes the status as well as returning it. The size here is in SDL's window coordinates,
// whereas GetGameWindowSize gives pixels; the two differ on a high-density display.
const PresenterStatus& QueryGameWindowSize(SDL_Window* renderer_window) {
    WindowLayer& layer = Layer();
    layer.status.rendererOwnsGameWindow = IfGameWindow(renderer_window) != nullptr ? 1 : 0;
    int width = 0;
    int height = 0;
    if (GameWindow() != nullptr) {
        SDL_GetWindowSize(layer.window, &width, &height);
    }
    layer.status.clientWidth = width;
    layer.status.clientHeight = height;
    return layer.status;
}

// If the window is not the game window its size is 0x0, which LetterboxForSize raises to 1x1, so
// the result is a one-pixel rectangle at the origin.
LetterboxRect FitLetterboxRect(SDL_Window* window, std::int32_t width, std::int32_t height) {
    std::int32_t window_width = 0;
    std::int32_t window_height = 0;
    GetGameWindowSize(window, window_width, window_height);
    return LetterboxForSize(width, height, window_width, window_height);
}

// The rule in integers, so that it stays exact for any window size; the
// presenter's float rectangle is made from it.
LetterboxRect LetterboxForSize(std::int32_t width, std::int32_t height, std::int32_t window_width,
                               std::int32_t window_height) {
    // All sizes are raised to at least 1, which keeps the divisions below valid for an empty frame
    // or window.
    const std::int32_t cw = std::max(window_width, 1);
    const std::int32_t ch = std::max(window_height, 1);
    const double w = std::max(width, 1);
    const double h = std::max(height, 1);
    // The smaller ratio lets the whole picture fit. For 640x480 in 1920x1080 the ratios are 2.25
    // and 3, so the picture is 1440x1080 with bars of 240 left and right.
    const double scale = std::min(ch / h, cw / w);
    // Rounding absorbs the error of the division, so the direction that sets the scale fills the
    // window exactly. At least one pixel remains for a very flat or narrow picture.
    const std::int32_t rw = std::max(1, RoundHalfAway(w * scale));
    const std::int32_t rh = std::max(1, RoundHalfAway(h * scale));
    // When the space left is odd, the division drops the half and the extra pixel goes to the
    // right or bottom bar.
    const std::int32_t left = (cw - rw) / 2;
    const std::int32_t top = (ch - rh) / 2;
    return {left, top, left + rw, top + rh};
}

// Maps the centre of a game pixel, hence the 0.5, to the window. With a 640-wide game and a
// rectangle from 240 to 1680, x = 0 gives 240 + floor(1.125) = 241 and x = 639 gives 1678. Points
// outside the game are not clamped: floor takes x = -1 to 238, still left of the picture.
WindowPoint LogicalToWindowPoint(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                 const LetterboxRect& rect) {
    const double w = std::max(width, 1);
    const double h = std::max(height, 1);
    return {rect.left + static_cast<std::int32_t>(std::floor((rect.right - rect.left) * (x + 0.5) / w)),
            rect.top + static_cast<std::int32_t>(std::floor((rect.bottom - rect.top) * (y + 0.5) / h))};
}

// The platform:: prefix is needed: without it the name would find this member and call itself
// without end.
SDL_Window* SdlWindow::IfGameWindow(SDL_Window* window) { return platform::IfGameWindow(window); }

void SdlWindow::GetSize(SDL_Window* window, std::int32_t& width, std::int32_t& height) {
    GetGameWindowSize(window, width, height);
}

std::uint64_t SdlWindow::GetHwnd(SDL_Window* window) { return platform::GetHwnd(window); }

// May create the renderer, so it can be called before the first frame. The layer keeps ownership,
// and the pointer is dead once ReleasePresenter has run.
SDL_Renderer* GetPresenterRenderer(SDL_Window* window) {
    if (Layer().failed || IfGameWindow(window) == nullptr || !EnsurePresenter()) {
        return nullptr;
    }
    return Layer().renderer;
}

void RequestPresentVerify() { Layer().verifyRequested = true; }

// Compares the picture in the renderer with the 16-bit frame it came from. The read-back is in
// whatever format the renderer uses, so it is converted to XRGB8888 to give the comparison one
// known layout.
void VerifyPresentedFrame(const std::uint16_t* pixels, std::int32_t pitch_bytes, std::int32_t width,
                          std::int32_t height, const SDL_FRect& rect) {
    WindowLayer& layer = Layer();
    SDL_Surface* read = layer.renderer != nullptr ? SDL_RenderReadPixels(layer.renderer, nullptr) : nullptr;
    SDL_Surface* converted = read != nullptr ? SDL_ConvertSurface(read, SDL_PIXELFORMAT_XRGB8888) : nullptr;
    if (read != nullptr) {
        SDL_DestroySurface(read);
    }
    // Covers a missing renderer, a failed read and a failed conversion alike. The status keeps the
    // numbers of the last check that worked, and the frame is still presented.
    if (converted == nullptr) {
        foundation::LogPrint("sdl presenter: verify read-back failed: %s", SDL_GetError());
        return;
    }
    PresentCheckSource source{pixels, pitch_bytes, width, height, layer.textureFormat};
    PresentCheckTarget target{static_cast<const std::uint32_t*>(converted->pixels), converted->pitch, converted->w,
                              converted->h};
    const PresentCheckResult result = ComparePresentedPixels(source, target, static_cast<std::int32_t>(rect.x),
                                                             static_cast<std::int32_t>(rect.y),
                                                             static_cast<std::int32_t>(rect.w),
                                                             static_cast<std::int32_t>(rect.h));
    SDL_DestroySurface(converted);
    // The number of checks adds up, while the pixel counts are those of the latest check alone.
    layer.status.verifies += 1;
    layer.status.mismatches = result.mismatches;
    layer.status.comparedPixels = result.compared;
    layer.status.outsidePixels = result.outside;
    layer.status.outsideLitPixels = result.outsideLit;
    foundation::LogPrint("sdl presenter: verify %dx%d -> rect %.0f,%.0f %.0fx%.0f pixels=%lld mismatches=%lld", width,
                         height, static_cast<double>(rect.x), static_cast<double>(rect.y),
                         static_cast<double>(rect.w), static_cast<double>(rect.h),
                         static_cast<long long>(result.compared), static_cast<long long>(result.mismatches));
}

}  // namespace tdm::platform
