// The game's import entries for the window, show, message-box and cursor calls.
//
// The game does not call these user-interface functions directly: it calls
// them through a table of named entries of its own (module "user32.dll"), so
// that hidden mode can swap an entry for a replacement that runs first and
// then calls the function the entry held before. The process's table starts
// with small SDL-backed forms of the functions; tests put a table of their own
// in its place.
//
// Window handles are opaque pointers; the SDL forms take and give SDL_Window
// pointers. The style, flag and command values below are this table's own
// bits, not any other system's numbers.
//
// Entries are read and written on the main thread without locks: they are
// swapped during the start-up sequence, before the game window exists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::platform {

// Any function, as an entry holds it; converted back to its own type to be called.
using ImportFunction = void (*)();

template <typename Function>
ImportFunction AsImport(Function function) {
    return reinterpret_cast<ImportFunction>(function);
}

template <typename Function>
Function FromImport(ImportFunction function) {
    return reinterpret_cast<Function>(function);
}

struct ImportEntry {
    std::string module;
    std::string function;
    ImportFunction address = nullptr;
};

class ImportTable {
public:
    ImportTable() = default;
    explicit ImportTable(std::vector<ImportEntry> entries) : entries_(std::move(entries)) {}

    // The entry whose module equals `module` ignoring ASCII case and whose
    // function equals `function` exactly; null when there is none.
    ImportEntry* Find(std::string_view module, std::string_view function);

    // The entry's address; null when there is no such entry.
    ImportFunction Address(std::string_view module, std::string_view function);

private:
    std::vector<ImportEntry> entries_;
};

// The table the game's calls go through: the process's own (SDL-backed
// forms) unless SetGameImports gave another.
ImportTable& GameImports();

// Makes `table` the one the game's calls go through (null: the process's
// own) and hands back the one it replaces (null when that was the process's
// own). Main thread.
ImportTable* SetGameImports(ImportTable* table);

// Replaces the entry `module`!`function` of the game's table with
// `replacement`. Found: the entry's address goes to `previous` (when given),
// the replacement is written, "import %s!%s redirected" is logged, true.
// Not found: "import %s!%s: not imported by the game, nothing to redirect" is
// logged; without `previous` that is success, with one `previous` is set to
// null and the redirection fails, since there is no function to call through.
bool RedirectImport(const char* module, const char* function, ImportFunction replacement,
                    ImportFunction* previous);

namespace user32 {

inline constexpr const char* kModule = "user32.dll";

using WindowHandle = void*;

// Window styles.
inline constexpr std::uint32_t WS_CHILD = 0x0001;
inline constexpr std::uint32_t WS_VISIBLE = 0x0002;
inline constexpr std::uint32_t WS_POPUP = 0x0004;
// Extended window styles.
inline constexpr std::uint32_t WS_EX_APPWINDOW = 0x0001;
inline constexpr std::uint32_t WS_EX_NOACTIVATE = 0x0002;
inline constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x0004;
// Show commands: 0 hides, 4 shows without activating, any other shows.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNOACTIVATE = 4;
// Insert-after handles of SetWindowPos.
inline const WindowHandle HWND_TOP = nullptr;
inline const WindowHandle HWND_BOTTOM = reinterpret_cast<WindowHandle>(std::uintptr_t{1});
// SetWindowPos flags.
inline constexpr std::uint32_t SWP_NOSIZE = 0x0001;
inline constexpr std::uint32_t SWP_NOMOVE = 0x0002;
inline constexpr std::uint32_t SWP_NOZORDER = 0x0004;
inline constexpr std::uint32_t SWP_NOACTIVATE = 0x0008;
inline constexpr std::uint32_t SWP_FRAMECHANGED = 0x0010;
// GetWindowLongW / SetWindowLongW index of the extended style.
inline constexpr int GWL_EXSTYLE = -20;
// Message-box type bits and the answer.
inline constexpr std::uint32_t MB_ICONERROR = 0x0010;
inline constexpr std::uint32_t MB_ICONINFORMATION = 0x0040;
inline constexpr int IDOK = 1;

using CreateWindowExAFunction = WindowHandle (*)(std::uint32_t ex_style, const char* class_name,
                                                 const char* window_name, std::uint32_t style, int x, int y,
                                                 int width, int height, WindowHandle parent, void* menu,
                                                 void* instance, void* param);
using ShowWindowFunction = int (*)(WindowHandle window, int show_command);
using SetWindowPosFunction = int (*)(WindowHandle window, WindowHandle insert_after, int x, int y, int width,
                                     int height, std::uint32_t flags);
using MessageBoxAFunction = int (*)(WindowHandle owner, const char* text, const char* caption, std::uint32_t type);
using GetWindowLongWFunction = std::int32_t (*)(WindowHandle window, int index);
using SetWindowLongWFunction = std::int32_t (*)(WindowHandle window, int index, std::int32_t value);
// The cursor handle is an SDL_Cursor pointer; the result is the cursor shown before.
using SetCursorFunction = void* (*)(void* cursor);
// A rectangle in window pixels, right and bottom exclusive.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};
// Confines the mouse to `rect` of the window (SDL_SetWindowMouseRect); null frees it. Nonzero on success.
using ClipCursorFunction = int (*)(WindowHandle window, const Rect* rect);
// Moves the pointer to the desktop point (x, y) (SDL_WarpMouseGlobal). Nonzero on success.
using SetCursorPosFunction = int (*)(int x, int y);
// Shows (nonzero) or hides SDL's cursor; the display count after the call, 0 shown or -1 hidden.
using ShowCursorFunction = int (*)(int show);
// Makes `cursor` (an SDL_Cursor) the one shown for the system shape `id`; SDL
// keeps one cursor, so it is set as the current one. Nonzero on success.
using SetSystemCursorFunction = int (*)(void* cursor, std::uint32_t id);

// The process's own table: the eleven functions' SDL-backed forms, and
// kernel32.dll's SetUnhandledExceptionFilter as InstallUnhandledFilter.
ImportTable SdlImportTable();

// SDL window flags for the styles: WS_EX_NOACTIVATE gives
// SDL_WINDOW_NOT_FOCUSABLE, WS_EX_TOOLWINDOW SDL_WINDOW_UTILITY, WS_POPUP
// SDL_WINDOW_BORDERLESS, and a style without WS_VISIBLE SDL_WINDOW_HIDDEN.
std::uint64_t SdlWindowFlags(std::uint32_t style, std::uint32_t ex_style);

// The calls through the game's table. An entry the table lacks gives null or 0.
WindowHandle CreateWindowExA(std::uint32_t ex_style, const char* class_name, const char* window_name,
                             std::uint32_t style, int x, int y, int width, int height, WindowHandle parent,
                             void* menu, void* instance, void* param);
int ShowWindow(WindowHandle window, int show_command);
int SetWindowPos(WindowHandle window, WindowHandle insert_after, int x, int y, int width, int height,
                 std::uint32_t flags);
int MessageBoxA(WindowHandle owner, const char* text, const char* caption, std::uint32_t type);
std::int32_t GetWindowLongW(WindowHandle window, int index);
std::int32_t SetWindowLongW(WindowHandle window, int index, std::int32_t value);
void* SetCursor(void* cursor);
int ClipCursor(WindowHandle window, const Rect* rect);
int SetCursorPos(int x, int y);
int ShowCursor(int show);
int SetSystemCursor(void* cursor, std::uint32_t id);

// RedirectImport in "user32.dll" with the function's own type.
template <typename Function>
bool Redirect(const char* function, Function replacement, Function* previous) {
    ImportFunction saved = nullptr;
    const bool ok = RedirectImport(kModule, function, AsImport(replacement), previous != nullptr ? &saved : nullptr);
    if (previous != nullptr) {
        *previous = FromImport<Function>(saved);
    }
    return ok;
}

}  // namespace user32

}  // namespace tdm::platform
