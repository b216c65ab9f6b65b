// The cursor and relative-drag contracts: how the platform layer chooses the
// mouse cursor over the letterboxed picture, and how it runs a relative drag
// (the pointer hidden and held while the player drags the map, put back where
// the drag began; no clipping or warping of the system cursor of its own).
//
// Each logs one line, "autotest: PASS" or "autotest: FAILED", the
// contract's name and one field per check; a missing input state, renderer
// or game window gives the FAILED line without checks. Both restore what
// they change: the cursor shape and the game-cursor switch, respectively the
// drag (stopped), the focus (gained), the game context's input slot and the
// pointer override (400, 300).
//
// Main thread, inside one game update.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tdm::test {

// True for "cursor-contract" and "sdl-relative-drag-contract" (the contract
// runs; arguments are ignored); false for any other name.
bool CursorContractCommand(std::string_view name, const std::vector<std::string>& args);

void CursorContract();
void SdlRelativeDragContract();

}  // namespace tdm::test
