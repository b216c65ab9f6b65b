/*
 * Builds SDL input events by hand and puts them on SDL's event queue. A push function starts from
 * a zeroed event of the wanted type, fills the union member that belongs to that type and resolves
 * the window id on the way. Nothing is kept between calls.
 */
#include "harness/platform/SyntheticEvents.h"

#include <SDL3/SDL.h>

#include <limits>

#include "platform/SdlWindow.h"

namespace tdm::test {

namespace {

bool Push(SDL_Event& event) { return SDL_PushEvent(&event); }

SDL_Event Zeroed(std::uint32_t type) {
    SDL_Event event;
    // A local SDL_Event starts with indeterminate bytes; zeroing it makes the fields that a push
    // function does not set, such as the device id, a definite 0.
    SDL_zero(event);
    event.type = type;
    return event;
}

}  // namespace

std::uint32_t EventWindowId(std::uint32_t window_id) {
    return window_id != 0 ? window_id : platform::GameWindowId();
}

std::uint32_t ForeignWindowId() {
    const std::uint32_t own = platform::GameWindowId();
    // Without the test the largest id plus 1 would wrap to 0, which EventWindowId takes for the
    // game window.
    return own == std::numeric_limits<std::uint32_t>::max() ? own : own + 1;
}

bool PushSdlKeyEvent(std::uint32_t scancode, bool down, bool repeat, std::uint32_t window_id,
                     std::uint16_t modifiers) {
    SDL_Event event = Zeroed(down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP);
    event.key.windowID = EventWindowId(window_id);
    event.key.scancode = static_cast<SDL_Scancode>(scancode);
    event.key.down = down;
    event.key.repeat = repeat;
    event.key.mod = modifiers;
    return Push(event);
}

bool PushSdlMouseMotion(std::uint32_t window_id, float x, float y, float xrel, float yrel, std::uint32_t buttons) {
    SDL_Event event = Zeroed(SDL_EVENT_MOUSE_MOTION);
    event.motion.windowID = EventWindowId(window_id);
    event.motion.state = buttons;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = xrel;
    event.motion.yrel = yrel;
    return Push(event);
}

bool PushSdlMouseButton(std::uint32_t window_id, std::uint8_t button, bool down, float x, float y) {
    SDL_Event event = Zeroed(down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP);
    event.button.windowID = EventWindowId(window_id);
    // The click count is left at 0 too, so a reader of this event cannot tell a double click by
    // it.
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return Push(event);
}

bool PushSdlWheel(std::uint32_t window_id, float x, float y, std::uint32_t direction) {
    SDL_Event event = Zeroed(SDL_EVENT_MOUSE_WHEEL);
    event.wheel.windowID = EventWindowId(window_id);
    event.wheel.x = x;
    event.wheel.y = y;
    event.wheel.direction = static_cast<SDL_MouseWheelDirection>(direction);
    return Push(event);
}

bool PushSdlFocus(std::uint32_t window_id, bool gained) {
    SDL_Event event = Zeroed(gained ? SDL_EVENT_WINDOW_FOCUS_GAINED : SDL_EVENT_WINDOW_FOCUS_LOST);
    event.window.windowID = EventWindowId(window_id);
    return Push(event);
}

// The id 0 is turned into the game window's id inside PushSdlFocus.
bool PushGameWindowFocus(bool gained) { return PushSdlFocus(0, gained); }

bool PushSdlMouseLeave(std::uint32_t window_id) {
    SDL_Event event = Zeroed(SDL_EVENT_WINDOW_MOUSE_LEAVE);
    event.window.windowID = EventWindowId(window_id);
    return Push(event);
}

}  // namespace tdm::test
