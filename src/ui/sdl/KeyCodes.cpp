#include "ui/sdl/KeyCodes.h"

#include <array>
#include <initializer_list>

namespace tdm::ui::sdl {

namespace {


constexpr std::array<std::uint8_t, 512> BuildTable() {
    std::array<std::uint8_t, 512> table{};
    const auto put = [&table](std::int32_t first, std::initializer_list<std::uint8_t> codes) {
        std::int32_t at = first;
        for (const std::uint8_t code : codes) {
            table[static_cast<std::size_t>(at++)] = code;
        }
    };
    // A to Z.
    put(4, {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44});
    // 1 to 9, 0.
    put(30, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    // Return, Escape, Backspace, Tab, Space, minus, equals, brackets,
    // backslash, non-US hash, semicolon, apostrophe, grave, comma, period,
    // slash, Caps Lock.
    put(40, {28, 1, 14, 15, 57, 12, 13, 26, 27, 43, 43, 39, 40, 41, 51, 52, 53, 58});
    // F1 to F12.
    put(58, {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 87, 88});
    // Print Screen, Scroll Lock, Pause, Insert, Home, Page Up, Delete, End,
    // Page Down, Right, Left, Down, Up.
    put(70, {183, 70, 197, 210, 199, 201, 211, 207, 209, 205, 203, 208, 200});
    // Num Lock, keypad /, *, -, +, Enter, 1 to 9, 0, period.
    put(83, {69, 181, 55, 74, 78, 156, 79, 80, 81, 75, 76, 77, 71, 72, 73, 82, 83});
    // Non-US backslash, Application; keypad equals.
    put(100, {86, 221});
    put(103, {89});
    // F13 to F15.
    put(104, {100, 101, 102});
    // Mute, Volume Up, Volume Down; keypad comma.
    put(127, {160, 176, 174});
    put(133, {126});
    // International 1 to 6.
    put(135, {115, 112, 125, 121, 123, 92});
    // Left Ctrl, Shift, Alt, GUI; right Ctrl, Shift, Alt, GUI.
    put(224, {29, 42, 56, 219, 157, 54, 184, 220});
    // Sleep.
    put(258, {223});
    // Next track, previous track, stop; play/pause, media select.
    put(267, {153, 144, 164});
    put(271, {162, 237});
    // Application control: search, home, back, forward, stop, refresh, bookmarks.
    put(280, {229, 178, 234, 233, 232, 231, 230});
    return table;
}

constexpr std::array<std::uint8_t, 512> kKeyCodes = BuildTable();

}  // namespace

std::uint8_t KeyCodeForScancode(std::int32_t scancode) {
    if (scancode < 1 || scancode > 511) {
        return 0;
    }
    return kKeyCodes[static_cast<std::size_t>(scancode)];
}

}  // namespace tdm::ui::sdl
