// The game program's init sequence: the 58 set-up steps in their order,
// run by foundation's RunInitSteps.
//
// Rows whose owner is not part of the program yet (the GUI, audio, save
// slots, the test harness, the headless runner) are
// named rows that do nothing and pass; each owner fills its row when it
// lands.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/InitSequence.h"

namespace tdm::program {

// The table, in order.
std::span<const foundation::InitStep> ProgramInitSteps();

// Runs the table for the game directory; the init result (0, 4 or 8).
std::int32_t RunInitSequence(const foundation::InitDirectory& game_directory);

}  // namespace tdm::program
