// The start-up registrations beside the blit drivers: the headless runner,
// the function the headless platform main calls to run the game without a
// window, and the setter of the game context's windowed flag.
//
// Main thread, during start-up.
#pragma once

#include <cstdint>

#include "context/GameContext.h"

namespace tdm::render {

// Runs the game without a window; the process result.
using HeadlessRunner = int (*)();

// Stores the runner (null: none), replacing any earlier one.
void SetHeadlessRunner(HeadlessRunner runner);

// The installed runner's result, or 5 when none is installed: a headless
// run without its host never reports success.
int RunHeadlessRunner();

// Stores the byte in the game context's windowed flag; returns the context.
game::GameContext& SetWindowedFlag(std::uint8_t windowed);

}  // namespace tdm::render
