/*
 * Turns a virtual-key code into an SDL scancode with two linear searches, first over runs of
 * neighbouring codes and then over single keys. The first match wins, and a code in neither table
 * gives 0, SDL's unknown scancode.
 */
#include "harness/platform/VirtualKeys.h"

#include <SDL3/SDL_scancode.h>

#include <array>

namespace tdm::test {

namespace {

struct KeyRow {
    long code;
    SDL_Scancode scancode;
};

// Runs of consecutive codes on consecutive scancodes.
struct KeyRun {
    // Both ends belong to the run, and the scancode is the one of the first code.
    long first;
    long last;
    SDL_Scancode scancode;
};

// 0 needs a run of its own: its code comes before that of 1, but SDL puts its scancode after that
// of 9. The keypad's 0 is a single key below for the same reason.
constexpr std::array<KeyRun, 5> kRuns{{
    {0x41, 0x5A, SDL_SCANCODE_A},    // A-Z
    {0x31, 0x39, SDL_SCANCODE_1},    // 1-9
    {0x70, 0x7B, SDL_SCANCODE_F1},   // F1-F12
    {0x61, 0x69, SDL_SCANCODE_KP_1}, // keypad 1-9
    {0x30, 0x30, SDL_SCANCODE_0},
}};

// Two codes may share a scancode: 0x10 and 0xA0 both give the left Shift.
constexpr std::array<KeyRow, 34> kKeys{{
    {0x08, SDL_SCANCODE_BACKSPACE},  {0x09, SDL_SCANCODE_TAB},       {0x0D, SDL_SCANCODE_RETURN},
    {0x10, SDL_SCANCODE_LSHIFT},     {0x11, SDL_SCANCODE_LCTRL},     {0x12, SDL_SCANCODE_LALT},
    {0x13, SDL_SCANCODE_PAUSE},      {0x1B, SDL_SCANCODE_ESCAPE},    {0x20, SDL_SCANCODE_SPACE},
    {0x21, SDL_SCANCODE_PAGEUP},     {0x22, SDL_SCANCODE_PAGEDOWN},  {0x23, SDL_SCANCODE_END},
    {0x24, SDL_SCANCODE_HOME},       {0x25, SDL_SCANCODE_LEFT},      {0x26, SDL_SCANCODE_UP},
    {0x27, SDL_SCANCODE_RIGHT},      {0x28, SDL_SCANCODE_DOWN},      {0x2D, SDL_SCANCODE_INSERT},
    {0x2E, SDL_SCANCODE_DELETE},     {0x60, SDL_SCANCODE_KP_0},      {0x6A, SDL_SCANCODE_KP_MULTIPLY},
    {0x6B, SDL_SCANCODE_KP_PLUS},    {0x6D, SDL_SCANCODE_KP_MINUS},  {0x6E, SDL_SCANCODE_KP_PERIOD},
    {0x6F, SDL_SCANCODE_KP_DIVIDE},  {0x90, SDL_SCANCODE_NUMLOCKCLEAR}, {0xA0, SDL_SCANCODE_LSHIFT},
    {0xA1, SDL_SCANCODE_RSHIFT},     {0xA2, SDL_SCANCODE_LCTRL},     {0xA3, SDL_SCANCODE_RCTRL},
    {0xA4, SDL_SCANCODE_LALT},       {0xA5, SDL_SCANCODE_RALT},      {0x5B, SDL_SCANCODE_LGUI},
    {0x5C, SDL_SCANCODE_RGUI},
}};

}  // namespace

std::uint32_t ScancodeForVirtualKey(long code) {
    for (const KeyRun& run : kRuns) {
        if (code >= run.first && code <= run.last) {
            // For 0x43 (C) the distance from 0x41 is 2, so A's scancode 4 becomes 6, which is C.
            return static_cast<std::uint32_t>(run.scancode) + static_cast<std::uint32_t>(code - run.first);
        }
    }
    for (const KeyRow& row : kKeys) {
        if (row.code == code) {
            return static_cast<std::uint32_t>(row.scancode);
        }
    }
    return 0;
}

}  // namespace tdm::test
