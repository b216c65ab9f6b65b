// The headless game run: the platform main's branch for runs without a
// window.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "tidemoor/GameCore.h"

namespace tdm::program {

// Loads the game parameters, marks the game context started, builds the game
// core without a window, logs "platform-main: C++ WinMain in headless mode
// (no window)", runs the installed headless runner (5 when none is
// installed) and releases the game core and the parameters again; the
// runner's result.
std::int32_t RunHeadless();

// Destroys the game core, then releases the holder's parameters and frees it
// (a null holder only destroys the game core).
void DeleteGameParameters(GameParametersHandle holder);

}  // namespace tdm::program
