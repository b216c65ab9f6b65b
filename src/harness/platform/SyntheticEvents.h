// Synthetic SDL input for the platform commands and contracts.
//
// Each helper fills one zeroed SDL event of its kind, addressed to a window
// id (0 means the game window's id, GameWindowId), and hands it to
// SDL_PushEvent; the timestamp stays 0 so that SDL stamps it. The input
// backend then reads it like real input. The result is SDL_PushEvent's
// (false also when SDL dropped the event in its filter).
//
// Main thread, between two game updates or inside one contract.
#pragma once

#include <cstdint>

namespace tdm::test {

// SDL_EVENT_KEY_DOWN (down) or SDL_EVENT_KEY_UP with the scancode, the down
// and repeat flags and the modifier mask.
bool PushSdlKeyEvent(std::uint32_t scancode, bool down, bool repeat, std::uint32_t window_id,
                     std::uint16_t modifiers = 0);
// SDL_EVENT_MOUSE_MOTION at window pixel (x, y) with the relative motion and
// the button mask.
bool PushSdlMouseMotion(std::uint32_t window_id, float x, float y, float xrel = 0.0f, float yrel = 0.0f,
                        std::uint32_t buttons = 0);
// SDL_EVENT_MOUSE_BUTTON_DOWN or _UP of button 1 (left), 2 (middle) or 3
// (right) at (x, y); the event's down flag is left 0, as the type says it.
bool PushSdlMouseButton(std::uint32_t window_id, std::uint8_t button, bool down, float x, float y);
// SDL_EVENT_MOUSE_WHEEL of (x, y) notches; direction 0 normal, 1 flipped.
bool PushSdlWheel(std::uint32_t window_id, float x, float y, std::uint32_t direction);
// SDL_EVENT_WINDOW_FOCUS_GAINED or _LOST.
bool PushSdlFocus(std::uint32_t window_id, bool gained);
bool PushGameWindowFocus(bool gained);
// SDL_EVENT_WINDOW_MOUSE_LEAVE.
bool PushSdlMouseLeave(std::uint32_t window_id);

// The game window's id for a window id of 0.
std::uint32_t EventWindowId(std::uint32_t window_id);
// An id that is not the game window's: its id + 1 (the id itself when that is
// the largest 32-bit value).
std::uint32_t ForeignWindowId();

}  // namespace tdm::test
