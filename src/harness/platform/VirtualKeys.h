// The virtual-key codes that "posted-key" accepts, as SDL scancodes.
//
// Scripts name keys by their virtual-key codes (letters 0x41-0x5A, digits
// 0x30-0x39, F1-F12 0x70-0x7B, the arrows 0x25-0x28, ...); the game reads
// SDL's scancodes, so each code of the table becomes the scancode of the same
// key: letters, digits, F1-F12, arrows, the navigation block, Return, Escape,
// Space, Tab, Backspace, Pause, the modifiers (the side-less Shift, Ctrl and
// Alt as the left ones) and the keypad.
//
// Pure; any thread.
#pragma once

#include <cstdint>

namespace tdm::test {

// The scancode of the key; 0 for a code the table does not hold.
std::uint32_t ScancodeForVirtualKey(long code);

}  // namespace tdm::test
