// The self-checking input contracts: how the game's input state reacts to
// the SDL input backend.
//
// Each runs completely inside one command, feeding synthetic SDL events
// (SyntheticEvents.h) and polling the input directly, and logs exactly one
// line: "autotest: PASS" or "autotest: FAILED", the contract's name and one
// name=0/1 field per check. A missing game window gives the contract's
// FAILED line without any check. The keyboard and mouse contracts leave the
// last pushed focus event at focus gained; the mouse contract leaves the
// pointer override at (400, 300); the game context's input slot is put back.
//
// Main thread, inside one game update; SDL events pushed here are read by the
// contracts' own polls, not by the frame loop.
#pragma once

struct SDL_Window;

namespace tdm::test {

// "input-object-contract": construction over a dirty buffer, the size, the
// key-state queries for every code and stored value, opening on the game's
// window and the shutdown; needs nothing.
void InputObjectContract();
// "keyboard-contract": SDL key events to the 256 key states.
void KeyboardContract(SDL_Window* game_window);
// "sdl-mouse-contract": SDL mouse events to pointer, buttons and wheel,
// including the letterbox bars.
void SdlMouseContract(SDL_Window* game_window);

}  // namespace tdm::test
