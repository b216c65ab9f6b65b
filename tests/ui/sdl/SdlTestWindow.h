// The game window of the SDL tests: SDL's X11 video (the tests run under
// xvfb-run), the game window made and shown, a renderer record of 800 x 600
// on it in the game context, and SDL events pushed as the system would
// deliver them.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "render/Renderer.h"

namespace tdm::ui::sdl::test {

class SdlTestWindow {
public:
    SdlTestWindow();
    ~SdlTestWindow();
    SdlTestWindow(const SdlTestWindow&) = delete;
    SdlTestWindow& operator=(const SdlTestWindow&) = delete;

    SDL_Window* window() const { return window_; }
    std::uint32_t id() const;
    // Sets the window's size and waits until SDL has it.
    void Resize(int width, int height);
    // SDL's pointer into the window at (x, y), so that SDL gives it the
    // mouse focus; true when it has it.
    bool PointerInto(int x, int y);

    render::Renderer renderer;

private:
    SDL_Window* window_ = nullptr;
    render::Renderer* previous_ = nullptr;
};

bool PushKey(std::int32_t scancode, bool down, std::uint32_t window_id, bool repeat = false, std::uint16_t mod = 0);
bool PushMotion(std::uint32_t window_id, float x, float y, float xrel = 0.0f, float yrel = 0.0f);
bool PushButton(std::uint32_t window_id, std::uint8_t button, bool down, float x, float y);
bool PushWheel(std::uint32_t window_id, float y, bool flipped);
bool PushWindowEvent(std::uint32_t type, std::uint32_t window_id);
bool PushFinger(std::uint32_t type);

// The log's messages while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& messages() const { return messages_; }
    bool Holds(const std::string& message) const;

private:
    std::vector<std::string> messages_;
};

}  // namespace tdm::ui::sdl::test
