// The game's 8-bit key codes for SDL's scancodes: the PC set-1 make code of
// each key, with 0x80 added for the extended (E0-prefixed) keys (Escape 1,
// Return 28, left Shift 42, right Shift 54, left Alt 56, Space 57, keypad
// Enter 156, the arrows 200, 203, 205, 208).
//
// Pure; any thread.
#pragma once

#include <cstdint>

namespace tdm::ui::sdl {

// 0 for scancodes without a key code and outside 1-511.
std::uint8_t KeyCodeForScancode(std::int32_t scancode);

}  // namespace tdm::ui::sdl
