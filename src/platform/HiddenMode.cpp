/*
 * The game window is kept in the background by replacements that sit between the game and the
 * user32 functions, changing arguments before passing the calls on. InstallHiddenMode saves the
 * previous functions in g_hidden, which also holds the one recognised game window. Either
 * CreateWindowExA or KeepWindowAtBottom records that window, and ShowWindow and SetWindowPos
 * compare their argument with it; other windows pass through them unchanged.
 */
#include "platform/HiddenMode.h"

#include <cstring>

#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/PlatformServices.h"
#include "platform/SystemServices.h"

namespace tdm::platform {

namespace {

using namespace user32;

// A null function pointer means nothing was saved for that entry; the replacement then returns
// null or 0 without calling anything.
struct HiddenState {
    bool on = false;
    WindowHandle game_window = nullptr;
    CreateWindowExAFunction create_window = nullptr;
    ShowWindowFunction show_window = nullptr;
    SetWindowPosFunction set_window_pos = nullptr;
    MessageBoxAFunction message_box = nullptr;  // kept, never called
};

HiddenState g_hidden;

constexpr std::uint32_t HiddenExStyle(std::uint32_t ex_style) {
    // WS_EX_APPWINDOW would force a taskbar button, so it is removed before the two other bits are
    // added. The remaining style bits pass through unchanged.
    return (ex_style & ~WS_EX_APPWINDOW) | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;
}

// The title must match exactly, including case, and the null test has to precede strcmp.
bool IsGameWindowRequest(const char* window_name, std::uint32_t style, WindowHandle parent) {
    return parent == nullptr && (style & WS_CHILD) == 0 && window_name != nullptr &&
           std::strcmp(window_name, kGameWindowTitle) == 0;
}

// Calls the saved function directly, because the table's entry leads to the replacement once
// hidden mode is installed. The zeros for position and size are ignored, since both callers pass
// SWP_NOMOVE and SWP_NOSIZE.
void MoveToBottom(WindowHandle window, std::uint32_t flags) {
    if (g_hidden.set_window_pos != nullptr) {
        g_hidden.set_window_pos(window, HWND_BOTTOM, 0, 0, 0, 0, flags);
    }
}

}  // namespace

bool InstallHiddenMode() {
    if (!foundation::GetEnvUtf8("TDM_HIDDEN")) {
        return true;
    }
    foundation::LogPrint("hidden mode: on (TDM_HIDDEN)");
    // Set before the redirections, so hidden mode counts as on even when one of them fails.
    g_hidden.on = true;
    foundation::SetMessageBoxesHidden(true);
    return Redirect("CreateWindowExA", &hidden::CreateWindowExA, &g_hidden.create_window) &&
           Redirect("ShowWindow", &hidden::ShowWindow, &g_hidden.show_window) &&
           Redirect("SetWindowPos", &hidden::SetWindowPos, &g_hidden.set_window_pos) &&
           Redirect("MessageBoxA", &hidden::MessageBoxA, &g_hidden.message_box);
}

bool HiddenModeOn() {
    return g_hidden.on;
}

WindowHandle HiddenGameWindow() {
    return g_hidden.game_window;
}

void KeepWindowAtBottom(WindowHandle window) {
    // The first recognised window stays the game window, so a second call, or one after
    // CreateWindowExA found it, does nothing.
    if (!g_hidden.on || g_hidden.game_window != nullptr || window == nullptr) {
        return;
    }
    const auto ex_style = static_cast<std::uint32_t>(GetWindowLongW(window, GWL_EXSTYLE));
    // The style of an existing window is changed first; SWP_FRAMECHANGED in the move below then
    // makes the system apply it.
    SetWindowLongW(window, GWL_EXSTYLE, static_cast<std::int32_t>(HiddenExStyle(ex_style)));
    g_hidden.game_window = window;
    MoveToBottom(window, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    foundation::LogPrint("hidden mode: SDL game window %p kept at the bottom of the z-order", window);
}

void ResetHiddenMode() {
    // The foundation's message-box suppression is kept elsewhere and is not switched back here.
    g_hidden = HiddenState{};
}

namespace hidden {

WindowHandle CreateWindowExA(std::uint32_t ex_style, const char* class_name, const char* window_name,
                             std::uint32_t style, int x, int y, int width, int height, WindowHandle parent,
                             void* menu, void* instance, void* param) {
    // Decided before the creation because the extended style has to be changed in the request
    // itself. That is also why the move below needs no SWP_FRAMECHANGED.
    const bool first_game_window =
        g_hidden.game_window == nullptr && IsGameWindowRequest(window_name, style, parent);
    if (first_game_window) {
        ex_style = HiddenExStyle(ex_style);
    }
    if (g_hidden.create_window == nullptr) {
        return nullptr;
    }
    WindowHandle window = g_hidden.create_window(ex_style, class_name, window_name, style, x, y, width, height,
                                                 parent, menu, instance, param);
    // A creation that failed names no window: the next request may still be the game window.
    if (first_game_window && window != nullptr) {
        g_hidden.game_window = window;
        MoveToBottom(window, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        foundation::LogPrint("hidden mode: game window %p kept at the bottom of the z-order", window);
    }
    return window;
}

int ShowWindow(WindowHandle window, int show_command) {
    // The null test matters while no game window is known, when a null argument would otherwise
    // equal the stored null. SW_HIDE passes through, so the game can still hide its window.
    if (window != nullptr && window == g_hidden.game_window && show_command != SW_HIDE) {
        show_command = SW_SHOWNOACTIVATE;
    }
    return g_hidden.show_window != nullptr ? g_hidden.show_window(window, show_command) : 0;
}

int SetWindowPos(WindowHandle window, WindowHandle insert_after, int x, int y, int width, int height,
                 std::uint32_t flags) {
    if (window != nullptr && window == g_hidden.game_window) {
        insert_after = HWND_BOTTOM;
        // With SWP_NOZORDER set, the system would ignore HWND_BOTTOM, so the bit is cleared:
        // SWP_NOZORDER | SWP_NOMOVE becomes SWP_NOMOVE | SWP_NOACTIVATE. Position and size stay as
        // the game asked.
        flags = (flags & ~SWP_NOZORDER) | SWP_NOACTIVATE;
    }
    return g_hidden.set_window_pos != nullptr ? g_hidden.set_window_pos(window, insert_after, x, y, width, height,
                                                                       flags)
                                              : 0;
}

int MessageBoxA(WindowHandle /*owner*/, const char* text, const char* caption, std::uint32_t /*type*/) {
    // Null texts are replaced because %s needs a valid string. The answer does not depend on the
    // box's type, so a yes/no question gets IDOK as well.
    foundation::LogPrint("hidden mode: suppressed MessageBoxA caption='%s' text='%s'",
                         caption != nullptr ? caption : "", text != nullptr ? text : "");
    return IDOK;
}

}  // namespace hidden

}  // namespace tdm::platform
