/*
 * Routes window, message-box and cursor calls through a table of named functions whose entries can
 * be swapped at run time. Each public wrapper in user32 looks its entry up by name in the current
 * table, casts the address back to its own type and calls it, which by default lands in an
 * SDL-backed function. The lookup is repeated on every call, so a swap takes effect from the next
 * one. RedirectImport changes the table in use at that moment, so SetGameImports has to come
 * before a redirection meant for the new table.
 */
#include "platform/ImportTable.h"

#include <SDL3/SDL.h>

#include <optional>
#include <string>

#include "foundation/AsciiCase.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "platform/CrashFilter.h"

namespace tdm::platform {

namespace {

// Null selects OwnTable(). The pointer is borrowed: the table must stay alive until another
// SetGameImports call replaces it.
ImportTable* g_table = nullptr;

// Built on first use and kept for the life of the process, so redirections made in it are still
// there after another table has been in place for a while.
ImportTable& OwnTable() {
    static ImportTable table = user32::SdlImportTable();
    return table;
}

}  // namespace

// With duplicate entries the first one wins. "USER32.DLL" with "ShowWindow" finds the entry,
// "user32.dll" with "showwindow" does not. The result points into the table's own storage, so it
// must not outlive the table.
ImportEntry* ImportTable::Find(std::string_view module, std::string_view function) {
    for (ImportEntry& entry : entries_) {
        if (foundation::EqualsIgnoringAsciiCase(entry.module, module) && entry.function == function) {
            return &entry;
        }
    }
    return nullptr;
}

// A missing entry and an entry holding null look the same here, and the wrappers treat both as
// nothing to call.
ImportFunction ImportTable::Address(std::string_view module, std::string_view function) {
    const ImportEntry* entry = Find(module, function);
    return entry != nullptr ? entry->address : nullptr;
}

ImportTable& GameImports() {
    return g_table != nullptr ? *g_table : OwnTable();
}

// Passing the returned pointer back later restores the earlier state, including the null that
// stands for the process's own table.
ImportTable* SetGameImports(ImportTable* table) {
    ImportTable* replaced = g_table;
    g_table = table;
    return replaced;
}

bool RedirectImport(const char* module, const char* function, ImportFunction replacement,
                    ImportFunction* previous) {
    ImportEntry* entry = GameImports().Find(module, function);
    if (entry == nullptr) {
        foundation::LogPrint("import %s!%s: not imported by the game, nothing to redirect", module, function);
        if (previous == nullptr) {
            return true;
        }
        *previous = nullptr;
        return false;
    }
    // The old address has to be saved before it is overwritten; otherwise a replacement that calls
    // through would call itself without end. A second redirection of the same entry gets the first
    // replacement here, so the two chain.
    if (previous != nullptr) {
        *previous = entry->address;
    }
    entry->address = replacement;
    foundation::LogPrint("import %s!%s redirected", module, function);
    return true;
}

namespace user32 {

namespace {

SDL_Window* AsSdl(WindowHandle window) {
    return static_cast<SDL_Window*>(window);
}

WindowHandle SdlCreateWindowExA(std::uint32_t ex_style, const char* /*class_name*/, const char* window_name,
                                std::uint32_t style, int x, int y, int width, int height, WindowHandle /*parent*/,
                                void* /*menu*/, void* /*instance*/, void* /*param*/) {
    // Class name, parent, menu, instance and parameter have no effect on the SDL window. A null
    // name becomes an empty title.
    SDL_Window* window =
        SDL_CreateWindow(window_name != nullptr ? window_name : "", width, height, SdlWindowFlags(style, ex_style));
    if (window == nullptr) {
        foundation::LogPrint("window: cannot create '%s': %s", window_name != nullptr ? window_name : "",
                             SDL_GetError());
        return nullptr;
    }
    // SDL_CreateWindow takes no position, so the window is moved once it exists; a failed move
    // still returns the window.
    SDL_SetWindowPosition(window, x, y);
    return window;
}

// Shows without activating by switching SDL's activate-when-shown hint off
// for the one call; the hint's earlier value is put back.
int SdlShowWindow(WindowHandle window, int show_command) {
    SDL_Window* sdl = AsSdl(window);
    if (sdl == nullptr) {
        return 0;
    }
    // Read before the show or hide below changes the flag, because the result reports the earlier
    // visibility: 1 visible, 0 hidden.
    const int was_visible = (SDL_GetWindowFlags(sdl) & SDL_WINDOW_HIDDEN) == 0 ? 1 : 0;
    if (show_command == SW_HIDE) {
        SDL_HideWindow(sdl);
        return was_visible;
    }
    if (show_command != SW_SHOWNOACTIVATE) {
        SDL_ShowWindow(sdl);
        return was_visible;
    }
    const char* hint = SDL_GetHint(SDL_HINT_WINDOW_ACTIVATE_WHEN_SHOWN);
    // Copied because SDL owns the hint's text and may free it when SDL_SetHint replaces the value.
    const std::optional<std::string> saved = hint != nullptr ? std::optional<std::string>(hint) : std::nullopt;
    SDL_SetHint(SDL_HINT_WINDOW_ACTIVATE_WHEN_SHOWN, "0");
    SDL_ShowWindow(sdl);
    // A hint that had no value is reset rather than set, so SDL's default applies again.
    if (saved) {
        SDL_SetHint(SDL_HINT_WINDOW_ACTIVATE_WHEN_SHOWN, saved->c_str());
    } else {
        SDL_ResetHint(SDL_HINT_WINDOW_ACTIVATE_WHEN_SHOWN);
    }
    return was_visible;
}

// SDL can move, size and raise a window but not lower one: HWND_BOTTOM
// leaves the stacking as it is (a window that cannot take the focus stays
// behind the active one).
int SdlSetWindowPos(WindowHandle window, WindowHandle insert_after, int x, int y, int width, int height,
                    std::uint32_t flags) {
    SDL_Window* sdl = AsSdl(window);
    if (sdl == nullptr) {
        return 0;
    }
    bool ok = true;
    if ((flags & SWP_NOMOVE) == 0) {
        // The SDL call stands left of && so that it runs even after an earlier step failed: a
        // failed move still lets the resize happen, and the result is then 0.
        ok = SDL_SetWindowPosition(sdl, x, y) && ok;
    }
    if ((flags & SWP_NOSIZE) == 0) {
        ok = SDL_SetWindowSize(sdl, width, height) && ok;
    }
    // SDL_RaiseWindow also asks for the input focus, so SWP_NOACTIVATE rules it out just as
    // SWP_NOZORDER does. HWND_TOP is null, so a null insert_after raises too: flags SWP_NOMOVE |
    // SWP_NOSIZE with null do nothing but raise.
    if ((flags & (SWP_NOZORDER | SWP_NOACTIVATE)) == 0 && insert_after == HWND_TOP) {
        ok = SDL_RaiseWindow(sdl) && ok;
    }
    return ok ? 1 : 0;
}

// The answer is IDOK whatever happens to the box. When both icon bits are set, the error form
// wins.
int SdlMessageBoxA(WindowHandle /*owner*/, const char* text, const char* caption, std::uint32_t type) {
    // The owner is an SDL window here, not the foundation's game window
    // object, so the box goes without one.
    if ((type & MB_ICONERROR) != 0) {
        foundation::ShowErrorMessageBox(nullptr, text, caption);
    } else {
        foundation::ShowMessageBox(nullptr, text, caption, (type & MB_ICONINFORMATION) != 0);
    }
    return IDOK;
}

// An existing window gives at least WS_EX_APPWINDOW or WS_EX_TOOLWINDOW for GWL_EXSTYLE, so 0
// means a null window or another index.
std::int32_t SdlGetWindowLongW(WindowHandle window, int index) {
    SDL_Window* sdl = AsSdl(window);
    if (sdl == nullptr || index != GWL_EXSTYLE) {
        return 0;
    }
    const SDL_WindowFlags flags = SDL_GetWindowFlags(sdl);
    std::uint32_t ex_style = 0;
    ex_style |= (flags & SDL_WINDOW_NOT_FOCUSABLE) != 0 ? WS_EX_NOACTIVATE : 0;
    ex_style |= (flags & SDL_WINDOW_UTILITY) != 0 ? WS_EX_TOOLWINDOW : WS_EX_APPWINDOW;
    return static_cast<std::int32_t>(ex_style);
}

// Only the focus can change on an SDL window after it exists; the tool-window
// bit is the one it was created with.
std::int32_t SdlSetWindowLongW(WindowHandle window, int index, std::int32_t value) {
    // Taken before the change, as the result is the old style. Setting 6 (no-activate and tool
    // window) on a plain window returns 1, and the next read gives 3, since the tool-window bit
    // does not follow.
    const std::int32_t before = SdlGetWindowLongW(window, index);
    if (window != nullptr && index == GWL_EXSTYLE) {
        SDL_SetWindowFocusable(AsSdl(window), (static_cast<std::uint32_t>(value) & WS_EX_NOACTIVATE) == 0);
    }
    return before;
}

// A null cursor makes SDL redraw the current one; it does not hide it.
void* SdlSetCursor(void* cursor) {
    SDL_Cursor* before = SDL_GetCursor();
    SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
    return before;
}

int SdlClipCursor(WindowHandle window, const Rect* rect) {
    if (window == nullptr) {
        return 0;
    }
    if (rect == nullptr) {
        return SDL_SetWindowMouseRect(AsSdl(window), nullptr) ? 1 : 0;
    }
    // SDL wants a size instead of the far edges: left 10 and right 110 give a width of 100.
    const SDL_Rect area{rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
    return SDL_SetWindowMouseRect(AsSdl(window), &area) ? 1 : 0;
}

int SdlSetCursorPos(int x, int y) {
    return SDL_WarpMouseGlobal(static_cast<float>(x), static_cast<float>(y)) ? 1 : 0;
}

// Unlike a true display count this does not nest: one show undoes any number of hides. A failed
// call reports the opposite state, so a failed show gives -1.
int SdlShowCursor(int show) {
    if (show != 0) {
        return SDL_ShowCursor() ? 0 : -1;
    }
    return SDL_HideCursor() ? -1 : 0;
}

// The shape id is ignored. Null is refused here, whereas SdlSetCursor passes it on to SDL.
int SdlSetSystemCursor(void* cursor, std::uint32_t) {
    return cursor != nullptr && SDL_SetCursor(static_cast<SDL_Cursor*>(cursor)) ? 1 : 0;
}

// Function must be the exact type of the stored function, since calling through another type is
// undefined behaviour.
template <typename Function>
Function Entry(const char* function) {
    return FromImport<Function>(GameImports().Address(kModule, function));
}

}  // namespace

// Each call builds a fresh table without redirections. The names must match the strings the
// wrappers below look up, or a wrapper finds nothing and returns null or 0.
ImportTable SdlImportTable() {
    return ImportTable({
        {kModule, "CreateWindowExA", AsImport(&SdlCreateWindowExA)},
        {kModule, "ShowWindow", AsImport(&SdlShowWindow)},
        {kModule, "SetWindowPos", AsImport(&SdlSetWindowPos)},
        {kModule, "MessageBoxA", AsImport(&SdlMessageBoxA)},
        {kModule, "GetWindowLongW", AsImport(&SdlGetWindowLongW)},
        {kModule, "SetWindowLongW", AsImport(&SdlSetWindowLongW)},
        {kModule, "SetCursor", AsImport(&SdlSetCursor)},
        {kModule, "ClipCursor", AsImport(&SdlClipCursor)},
        {kModule, "SetCursorPos", AsImport(&SdlSetCursorPos)},
        {kModule, "ShowCursor", AsImport(&SdlShowCursor)},
        {kModule, "SetSystemCursor", AsImport(&SdlSetSystemCursor)},
        {kernel32::kModule, "SetUnhandledExceptionFilter", AsImport(&InstallUnhandledFilter)},
    });
}

// WS_POPUP | WS_VISIBLE with WS_EX_NOACTIVATE gives a borderless window that cannot take the focus
// and is not hidden. WS_CHILD and WS_EX_APPWINDOW add no flag.
std::uint64_t SdlWindowFlags(std::uint32_t style, std::uint32_t ex_style) {
    SDL_WindowFlags flags = 0;
    flags |= (ex_style & WS_EX_NOACTIVATE) != 0 ? SDL_WINDOW_NOT_FOCUSABLE : 0;
    flags |= (ex_style & WS_EX_TOOLWINDOW) != 0 ? SDL_WINDOW_UTILITY : 0;
    flags |= (style & WS_POPUP) != 0 ? SDL_WINDOW_BORDERLESS : 0;
    flags |= (style & WS_VISIBLE) == 0 ? SDL_WINDOW_HIDDEN : 0;
    return flags;
}

WindowHandle CreateWindowExA(std::uint32_t ex_style, const char* class_name, const char* window_name,
                             std::uint32_t style, int x, int y, int width, int height, WindowHandle parent,
                             void* menu, void* instance, void* param) {
    const auto function = Entry<CreateWindowExAFunction>("CreateWindowExA");
    return function != nullptr ? function(ex_style, class_name, window_name, style, x, y, width, height, parent,
                                          menu, instance, param)
                               : nullptr;
}

int ShowWindow(WindowHandle window, int show_command) {
    const auto function = Entry<ShowWindowFunction>("ShowWindow");
    return function != nullptr ? function(window, show_command) : 0;
}

int SetWindowPos(WindowHandle window, WindowHandle insert_after, int x, int y, int width, int height,
                 std::uint32_t flags) {
    const auto function = Entry<SetWindowPosFunction>("SetWindowPos");
    return function != nullptr ? function(window, insert_after, x, y, width, height, flags) : 0;
}

// Without an entry the result is 0, which differs from IDOK, so a caller can tell that no box was
// shown.
int MessageBoxA(WindowHandle owner, const char* text, const char* caption, std::uint32_t type) {
    const auto function = Entry<MessageBoxAFunction>("MessageBoxA");
    return function != nullptr ? function(owner, text, caption, type) : 0;
}

std::int32_t GetWindowLongW(WindowHandle window, int index) {
    const auto function = Entry<GetWindowLongWFunction>("GetWindowLongW");
    return function != nullptr ? function(window, index) : 0;
}

std::int32_t SetWindowLongW(WindowHandle window, int index, std::int32_t value) {
    const auto function = Entry<SetWindowLongWFunction>("SetWindowLongW");
    return function != nullptr ? function(window, index, value) : 0;
}

void* SetCursor(void* cursor) {
    const auto function = Entry<SetCursorFunction>("SetCursor");
    return function != nullptr ? function(cursor) : nullptr;
}

int ClipCursor(WindowHandle window, const Rect* rect) {
    const auto function = Entry<ClipCursorFunction>("ClipCursor");
    return function != nullptr ? function(window, rect) : 0;
}

int SetCursorPos(int x, int y) {
    const auto function = Entry<SetCursorPosFunction>("SetCursorPos");
    return function != nullptr ? function(x, y) : 0;
}

// The 0 for a missing entry reads the same as a cursor that is shown.
int ShowCursor(int show) {
    const auto function = Entry<ShowCursorFunction>("ShowCursor");
    return function != nullptr ? function(show) : 0;
}

int SetSystemCursor(void* cursor, std::uint32_t id) {
    const auto function = Entry<SetSystemCursorFunction>("SetSystemCursor");
    return function != nullptr ? function(cursor, id) : 0;
}

}  // namespace user32

}  // namespace tdm::platform
