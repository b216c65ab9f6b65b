// Hidden mode: the game runs without taking the focus or covering other
// windows, and message boxes go to the log instead of the screen.
//
// The launcher's --hidden option sets TDM_HIDDEN; the variable switches hidden
// mode on whenever it exists, even with an empty value. The start-up step then
// swaps four entries of the game's import table (ImportTable.h) for
// replacements that run first and call the functions the entries held before:
//
// - CreateWindowExA: the first window without a parent, without WS_CHILD and
//   named "Lidoria" is the game window; it is created without WS_EX_APPWINDOW
//   and with WS_EX_NOACTIVATE and WS_EX_TOOLWINDOW, then moved to the bottom of
//   the z-order. Later windows, a second "Lidoria" included, are created as asked.
// - ShowWindow: the game window is shown without activating it.
// - SetWindowPos: the game window stays at the bottom and is not activated.
// - MessageBoxA: nothing is shown; the box is logged and answers IDOK.
//
// Exactly one game window is recognised: the first one created with the game's
// name or handed to KeepWindowAtBottom, whichever comes first.
//
// Plain process-wide state without locks: written on the main thread during
// start-up and when the game window is created.
#pragma once

#include "platform/ImportTable.h"

namespace tdm::platform {

// Start-up step. Without TDM_HIDDEN: true, nothing changes. Otherwise logs
// "hidden mode: on (TDM_HIDDEN)", turns the foundation's message-box
// suppression on and redirects CreateWindowExA, ShowWindow, SetWindowPos and
// MessageBoxA of "user32.dll" in that order; false at the first redirection
// that fails (the later ones are not attempted).
bool InstallHiddenMode();

// Whether hidden mode is on.
bool HiddenModeOn();

// The game window; null until one is recognised.
user32::WindowHandle HiddenGameWindow();

// For the game window creation, right after SDL made the window: while hidden
// mode is on and no game window is known, the window's extended style loses
// WS_EX_APPWINDOW and gains WS_EX_NOACTIVATE and WS_EX_TOOLWINDOW, it becomes
// the game window, is moved to the bottom of the z-order and "hidden mode: SDL
// game window %p kept at the bottom of the z-order" is logged. Otherwise nothing.
void KeepWindowAtBottom(user32::WindowHandle window);

// Hidden mode off, no game window, no saved functions. The table's entries
// stay as they are; the caller that redirected them puts its own table back.
void ResetHiddenMode();

namespace hidden {

// The replacements, with the signatures of the functions they stand for.
user32::WindowHandle CreateWindowExA(std::uint32_t ex_style, const char* class_name, const char* window_name,
                                     std::uint32_t style, int x, int y, int width, int height,
                                     user32::WindowHandle parent, void* menu, void* instance, void* param);
int ShowWindow(user32::WindowHandle window, int show_command);
int SetWindowPos(user32::WindowHandle window, user32::WindowHandle insert_after, int x, int y, int width,
                 int height, std::uint32_t flags);
int MessageBoxA(user32::WindowHandle owner, const char* text, const char* caption, std::uint32_t type);

}  // namespace hidden

}  // namespace tdm::platform
