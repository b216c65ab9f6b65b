// The input and window commands of scripts, and the input contracts they start.
//
// The commands feed the game window input the way SDL delivers it, size or
// place the window, move the pointer to a client pixel and ask the presenter
// to verify a frame. They act on the renderer's window when it is the game
// window. None of them waits: pushed events are read by the next input poll,
// so a script follows them with "wait" or "step". The "posted-" commands of
// other systems' window messages are given as SDL events: "posted-key" takes
// a virtual-key code (VirtualKeys.h), "posted-mouse-burst" pushes its 1025
// events as SDL motion and button events.
//
// Every misuse logs one "autotest: FAILED ..." line and changes nothing.
// Main thread, inside the game core's update.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;

namespace tdm::ui::sdl {
class SdlInputBackend;
}

namespace tdm::test {

// True for "posted-mouse-burst", "posted-key", "sdl-key", "window-size",
// "window-place", "move-client", "relative-motion", "sdl-relative-motion",
// "input-focus", "sdl-verify", "input-object-contract", "keyboard-contract"
// and "sdl-mouse-contract" (whatever happens); false for any other name.
bool InputCommand(std::string_view name, const std::vector<std::string>& args);

// The renderer's window when it is the game window, else null.
SDL_Window* RendererGameWindow();

// The current input backend when it is the SDL one, else the process's SDL backend.
ui::sdl::SdlInputBackend& CurrentSdlBackend();

}  // namespace tdm::test
