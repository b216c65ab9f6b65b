// Message boxes through SDL.
//
// Installs the SDL form as the foundation's message-box backend. A box is
// shown only when a display is available: never in a headless run, never with
// SDL's dummy or offscreen video driver, and, before SDL's video is up, only
// when the environment names an X11 or Wayland display. Without a display, or
// when SDL cannot show the box, the text goes to standard error instead, so a
// run without a screen never waits on a box nobody can close. Hidden mode's
// suppression is the foundation's and applies before any of this.
#pragma once

struct SDL_Window;

namespace tdm::platform {

// Maps the foundation's opaque game window object to the SDL window that owns
// the box; null gives an unowned box.
using SdlBoxOwner = SDL_Window* (*)(void* window);

// Installs the SDL backend (SetMessageBoxBackend). Without an owner mapping,
// boxes have no owner. Main thread, at start-up; calling it again replaces the mapping.
void InstallSdlMessageBoxes(SdlBoxOwner owner_of = nullptr);

// Whether a box can be shown now, by the rules above. Any thread.
bool MessageBoxDisplayAvailable();

}  // namespace tdm::platform
