/*
 * Gives the SDL tests a real game window, a way to feed it events and a way to read the log. The
 * window object creates the process's game window, registers a renderer that points to it, and
 * undoes both at its end. The push functions each build one zeroed SDL event with just the fields
 * a test needs and queue it, and SDL's event watches see it during that call. The queue is flushed
 * after setup and resizing, so a test finds only its own events there.
 */
#include "ui/sdl/SdlTestWindow.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "context/GameContext.h"
#include "foundation/Log.h"
#include "platform/SdlWindow.h"

namespace tdm::ui::sdl::test {

SdlTestWindow::SdlTestWindow() {
    // The hint has to be set before video starts, as SDL picks its driver then.
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "x11");
    EXPECT_TRUE(platform::EnsureVideo()) << SDL_GetError();
    window_ = platform::CreateGameWindow(800, 600, "Lidoria");
    EXPECT_NE(window_, nullptr) << SDL_GetError();
    if (window_ != nullptr) {
        SDL_ShowWindow(window_);
        // Showing a window is asynchronous under X11; this waits for it to take effect.
        SDL_SyncWindow(window_);
    }
    renderer.width = 800;
    renderer.height = 600;
    renderer.window = window_;
    previous_ = game::SetRenderer(&renderer);
    SDL_PumpEvents();
    // Drops the focus, size and show events of the setup, which a test would otherwise read as its
    // own.
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
}

SdlTestWindow::~SdlTestWindow() {
    // The renderer is a member of this object and holds the window, so it is unregistered before
    // either goes away.
    game::SetRenderer(previous_);
    platform::DestroyGameWindow();
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
}

std::uint32_t SdlTestWindow::id() const { return SDL_GetWindowID(window_); }

void SdlTestWindow::Resize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    SDL_SyncWindow(window_);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    int w = 0, h = 0;
    // Checked in pixels, because the tests work out the bars and the picture from the pixel size.
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
}

bool SdlTestWindow::PointerInto(int x, int y) {
    // The mouse focus arrives from the X server some time after the warp, so it is tried up to 50
    // times with 10 ms between, about half a second in all.
    for (int attempt = 0; attempt < 50 && SDL_GetMouseFocus() != window_; ++attempt) {
        SDL_WarpMouseInWindow(window_, static_cast<float>(x), static_cast<float>(y));
        SDL_Delay(10);
        SDL_PumpEvents();
    }
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    return SDL_GetMouseFocus() == window_;
}

namespace {

bool Push(SDL_Event& event) { return SDL_PushEvent(&event); }

}  // namespace

bool PushKey(std::int32_t scancode, bool down, std::uint32_t window_id, bool repeat, std::uint16_t mod) {
    SDL_Event event{};
    event.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
    event.key.windowID = window_id;
    event.key.scancode = static_cast<SDL_Scancode>(scancode);
    event.key.down = down;
    event.key.repeat = repeat;
    event.key.mod = mod;
    return Push(event);
}

// The position and the relative motion are independent here and need not agree, which lets a drag
// test send fractions from a fixed point.
bool PushMotion(std::uint32_t window_id, float x, float y, float xrel, float yrel) {
    SDL_Event event{};
    event.type = SDL_EVENT_MOUSE_MOTION;
    event.motion.windowID = window_id;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = xrel;
    event.motion.yrel = yrel;
    return Push(event);
}

bool PushButton(std::uint32_t window_id, std::uint8_t button, bool down, float x, float y) {
    SDL_Event event{};
    event.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
    event.button.windowID = window_id;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return Push(event);
}

bool PushWheel(std::uint32_t window_id, float y, bool flipped) {
    SDL_Event event{};
    event.type = SDL_EVENT_MOUSE_WHEEL;
    event.wheel.windowID = window_id;
    event.wheel.y = y;
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return Push(event);
}

bool PushWindowEvent(std::uint32_t type, std::uint32_t window_id) {
    SDL_Event event{};
    event.type = type;
    event.window.windowID = window_id;
    return Push(event);
}

bool PushFinger(std::uint32_t type) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.x = 0.5f;
    event.tfinger.y = 0.5f;
    return Push(event);
}

LogCapture::LogCapture() {
    // The hook holds a pointer to this object, so it must not outlive it.
    foundation::SetLogRawHook([this](const char* message) { messages_.emplace_back(message); });
}

// The hook is emptied, not put back to an earlier one, so a capture nested in another would leave
// the outer one deaf.
LogCapture::~LogCapture() { foundation::SetLogRawHook({}); }

// Compares whole messages: a part of a line does not match.
bool LogCapture::Holds(const std::string& message) const {
    return std::find(messages_.begin(), messages_.end(), message) != messages_.end();
}

}  // namespace tdm::ui::sdl::test
