/*
 * Finds a script command by name in a fixed table and runs its handler with the argument list.
 * Input handlers check their arguments first, then either queue synthetic SDL events or write
 * straight into the SDL input backend. Window handlers change the size or place and then wait for
 * SDL to settle the window. Handlers that need the window take it from RendererGameWindow, and a
 * null result there sends them to a FAILED line before anything is pushed or moved. The three
 * contract rows only forward to the self-checks.
 */
#include "harness/platform/InputCommand.h"

#include <SDL3/SDL.h>

#include <array>
#include <cstdlib>

#include "context/GameContext.h"
#include "foundation/Log.h"
#include "harness/platform/InputContracts.h"
#include "harness/platform/SyntheticEvents.h"
#include "harness/platform/VirtualKeys.h"
#include "platform/ImportTable.h"
#include "platform/SdlWindow.h"
#include "render/Renderer.h"
#include "ui/sdl/SdlInputBackend.h"

namespace tdm::test {

namespace {

// Motions on each side of the button event: 512 + 1 + 512 gives the 1025 events of one burst.
constexpr int kBurstMotions = 512;

// A down flag is exactly "0" or "1".
bool DownFlag(const std::string& text, bool& down) {
    // Strict on purpose of the text: "", "01" and "true" are refused, and `down` then keeps its
    // old value.
    if (text != "0" && text != "1") {
        return false;
    }
    down = text == "1";
    return true;
}

// Base 0 lets the prefix choose: "30" and "0x1E" both give 30, "036" is read as octal and also
// gives 30. Text without a number gives 0, which both key commands refuse as a code.
long AnyBase(const std::string& text) { return std::strtol(text.c_str(), nullptr, 0); }

void Fail(const char* line) { foundation::LogPrint("autotest: FAILED %s", line); }

void PostedMouseBurst(const std::vector<std::string>& args) {
    bool down = false;
    if (RendererGameWindow() == nullptr || args.size() != 1 || !DownFlag(args[0], down)) {
        Fail("posted-mouse-burst needs down=0|1 and a window");
        return;
    }
    bool ok = true;
    for (int i = 0; i < kBurstMotions; ++i) {
        // The push stands before `&& ok`, so one failed push does not stop the rest. x runs from
        // 300 to 399 and wraps: motion 511 lies at 311.
        ok = PushSdlMouseMotion(0, static_cast<float>(300 + i % 100), 300.0f) && ok;
    }
    ok = PushSdlMouseButton(0, SDL_BUTTON_LEFT, down, 400.0f, 300.0f) && ok;
    for (int i = 0; i < kBurstMotions; ++i) {
        // These motions carry the left-button mask while the button is down, so their state agrees
        // with the button event before them.
        ok = PushSdlMouseMotion(0, static_cast<float>(300 + i % 100), 300.0f, 0.0f, 0.0f,
                                down ? SDL_BUTTON_LMASK : 0) &&
             ok;
    }
    if (!ok) {
        Fail("posted-mouse-burst PostMessage error");
    }
}

void PostedKey(const std::vector<std::string>& args) {
    bool down = false;
    // With a wrong argument count the code becomes 0, and the test `code <= 0` below then ends the
    // condition before args[1] is read. Keep that order.
    const long code = args.size() == 2 ? AnyBase(args[0]) : 0;
    const std::uint32_t scancode = ScancodeForVirtualKey(code);
    if (RendererGameWindow() == nullptr || code <= 0 || scancode == 0 || !DownFlag(args[1], down)) {
        Fail("posted-key needs a virtual-key code, down=0|1 and a window");
        return;
    }
    if (!PushSdlKeyEvent(scancode, down, false, 0)) {
        Fail("posted-key PostMessage error");
    }
}

void SdlKey(const std::vector<std::string>& args) {
    bool down = false;
    const long scancode = args.empty() ? 0 : AnyBase(args[0]);
    // SDL's scancode table has 512 entries, so 511 is the last index. The count tests must stay
    // before DownFlag, which reads args[1].
    if (scancode < 1 || scancode > 511 || args.size() < 2 || args.size() > 3 || !DownFlag(args[1], down)) {
        Fail("sdl-key needs an SDL scancode, down=0|1 and optionally a modifier");
        return;
    }
    const auto modifiers = static_cast<std::uint16_t>(args.size() == 3 ? AnyBase(args[2]) : 0);
    if (!PushSdlKeyEvent(static_cast<std::uint32_t>(scancode), down, false, 0, modifiers)) {
        Fail("sdl-key SDL_PushEvent error");
    }
}

// The SDL window's size is its client size: the frame is the window
// manager's, so the client is sized directly.
void WindowSize(const std::vector<std::string>& args) {
    const int width = !args.empty() ? std::atoi(args[0].c_str()) : 0;
    const int height = args.size() > 1 ? std::atoi(args[1].c_str()) : 0;
    SDL_Window* window = RendererGameWindow();
    if (window == nullptr || width < 1 || height < 1) {
        Fail("window-size needs a window and positive dimensions");
        return;
    }
    namespace user32 = platform::user32;
    // In Win32 terms the flags make the (0, 0) position and HWND_TOP unused and leave the
    // activation alone, so only the size changes.
    user32::SetWindowPos(window, user32::HWND_TOP, 0, 0, width, height,
                         user32::SWP_NOMOVE | user32::SWP_NOZORDER | user32::SWP_NOACTIVATE);
    // A window system may apply a new size later. This blocks until the pending change is done or
    // SDL's wait times out, so the next command does not meet the old size.
    SDL_SyncWindow(window);
}

void WindowPlace(const std::vector<std::string>& args) {
    SDL_Window* window = RendererGameWindow();
    if (window == nullptr || (args.size() != 0 && args.size() != 2)) {
        Fail("window-place needs a window and either no arguments or <w> <h>");
        return;
    }
    // Needs no null test: RendererGameWindow gives a window only when there is a renderer.
    const render::Renderer* renderer = game::GetRenderer();
    const int width = args.empty() ? renderer->width : std::atoi(args[0].c_str());
    const int height = args.empty() ? renderer->height : std::atoi(args[1].c_str());
    platform::PlaceGameWindow(window, width, height);
    SDL_SyncWindow(window);
}

// "center": half the client size; "max": its last pixel; else an integer.
std::int32_t ClientCoordinate(const std::string& text, std::int32_t size) {
    // With a size of 800, "center" gives 400, "max" 799 and "12" gives 12.
    if (text == "center") {
        return size / 2;
    }
    if (text == "max") {
        return size - 1;
    }
    return std::atoi(text.c_str());
}

void MoveClient(const std::vector<std::string>& args) {
    SDL_Window* window = RendererGameWindow();
    // Stay 0 without a window, so no coordinate is worked out from an unknown size.
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (window != nullptr) {
        platform::GetGameWindowSize(window, width, height);
    }
    if (args.size() != 2 || window == nullptr || width <= 0 || height <= 0) {
        Fail("move-client needs x y and a window");
        return;
    }
    CurrentSdlBackend().SetMouseOverrideScreen(ClientCoordinate(args[0], width),
                                                             ClientCoordinate(args[1], height));
}

void RelativeMotion(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        Fail("relative-motion needs dx dy");
        return;
    }
    // Goes to the backend directly in whole units and needs no window, while SdlRelativeMotion
    // takes fractions and passes through SDL's event queue.
    CurrentSdlBackend().PushRelativeMotion(std::atoi(args[0].c_str()), std::atoi(args[1].c_str()));
}

void SdlRelativeMotion(const std::vector<std::string>& args) {
    if (args.size() != 2 || RendererGameWindow() == nullptr) {
        Fail("sdl-relative-motion needs dx dy and a wrapped SDL window");
        return;
    }
    const auto dx = static_cast<float>(std::strtod(args[0].c_str(), nullptr));
    const auto dy = static_cast<float>(std::strtod(args[1].c_str(), nullptr));
    // The position is sent as (0, 0); the script's values travel in the two relative fields.
    if (!PushSdlMouseMotion(0, 0.0f, 0.0f, dx, dy)) {
        foundation::LogPrint("autotest: FAILED sdl-relative-motion SDL_PushEvent: %s", SDL_GetError());
    }
}

void InputFocus(const std::vector<std::string>& args) {
    bool gained = false;
    if (RendererGameWindow() == nullptr || args.size() != 1 || !DownFlag(args[0], gained)) {
        Fail("input-focus needs 0|1 and a window");
        return;
    }
    (void)PushGameWindowFocus(gained);
}

void SdlVerify() {
    platform::RequestPresentVerify();
    foundation::LogPrint("autotest: sdl-verify requested (verified so far: %u)",
                         static_cast<unsigned>(platform::GetPresenterStatus().verifies));
}

using Handler = void (*)(const std::vector<std::string>& args);

struct CommandRow {
    std::string_view name;
    Handler handler;
};

// Functions with another signature are wrapped in lambdas without captures, which convert to
// Handler and drop the script's arguments. Keep the array size equal to the number of rows: a
// spare row would have an empty name and a null handler, and an empty command name would match and
// call it.
const std::array<CommandRow, 13> kCommands{{
    {"posted-mouse-burst", &PostedMouseBurst},
    {"posted-key", &PostedKey},
    {"sdl-key", &SdlKey},
    {"window-size", &WindowSize},
    {"window-place", &WindowPlace},
    {"move-client", &MoveClient},
    {"relative-motion", &RelativeMotion},
    {"sdl-relative-motion", &SdlRelativeMotion},
    {"input-focus", &InputFocus},
    {"sdl-verify", [](const std::vector<std::string>&) { SdlVerify(); }},
    {"input-object-contract", [](const std::vector<std::string>&) { InputObjectContract(); }},
    {"keyboard-contract", [](const std::vector<std::string>&) { KeyboardContract(RendererGameWindow()); }},
    {"sdl-mouse-contract", [](const std::vector<std::string>&) { SdlMouseContract(RendererGameWindow()); }},
}};

}  // namespace

SDL_Window* RendererGameWindow() {
    const render::Renderer* renderer = game::GetRenderer();
    return renderer != nullptr ? platform::IfGameWindow(renderer->window) : nullptr;
}

ui::sdl::SdlInputBackend& CurrentSdlBackend() {
    // The pointer form of dynamic_cast gives null for another backend type instead of throwing,
    // and the process-wide SDL backend is then used.
    auto* current = dynamic_cast<ui::sdl::SdlInputBackend*>(&ui::CurrentInputBackend());
    return current != nullptr ? *current : ui::sdl::ProcessSdlInputBackend();
}

bool InputCommand(std::string_view name, const std::vector<std::string>& args) {
    for (const CommandRow& row : kCommands) {
        if (row.name == name) {
            row.handler(args);
            return true;
        }
    }
    return false;
}

}  // namespace tdm::test
