// Validating and applying one gameplay command against the running world.
//
// ApplyCommand runs every check of the command's kind first, in a fixed
// order: the world, the GUI's value range, the target object, the kind's own
// checks. The first failing check decides the one rejection text and the
// world is left exactly as it was; only when every check passed is the
// command carried out, through the owners' own operations (the placement
// rules of ui/placement, the buildings, the staff, the world's managers).
//
// The command queue (context/commands/CommandQueue.h) calls it once per
// command of a playing frame; InstallCommandApplier makes it the queue's
// applier. Main thread only.
#pragma once

#include <string_view>

#include "context/commands/CommandQueue.h"
#include "context/commands/GameCommand.h"

namespace tdm::game {

// The command's outcome: ok with the empty message, or a rejection.
[[nodiscard]] CommandResult ApplyCommand(const GameCommand& command);

// Makes ApplyCommand the applier of the game core's command queue.
void InstallCommandApplier();

// Whether the dialog of a building menu name offers the sell action. The GUI
// manager answers it through the lookup it installs; without one no dialog
// is loaded and the answer is false, so a bare world refuses "demolish".
using SellButtonLookup = bool (*)(std::string_view menu);
SellButtonLookup SetSellButtonLookup(SellButtonLookup lookup);
[[nodiscard]] bool HasSellButton(std::string_view menu);

}  // namespace tdm::game
