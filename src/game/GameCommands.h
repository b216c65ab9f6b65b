// The game core's side of the gameplay command queue
// (context/commands/CommandQueue.h): the frame's application of the queued
// commands and the commands the game core itself queues.
//
// The commands are applied by the command layer's applier (ApplyCommand.h),
// which the game's tables install (SetCommandApplier); without it a command
// reaching a playing frame is rejected with "commands are not applied".
//
// Main thread only.
#pragma once

#include <cstdint>

#include "context/commands/CommandQueue.h"

namespace tdm::game {

class Game;

// Once per frame, after the input: the queue applies or drops what is
// pending, told whether the in-game state is current, the world, whether the
// frame began with a state switch and whether a save load is pending.
void ApplyQueuedCommands(Game& game, bool switched);

// Installs the applier of the command layer (null: the refusing default) and
// returns the one it replaces.
CommandApplier SetCommandApplier(CommandApplier applier);

// Queues "set-game-speed" with the level, respectively "set-paused" with the flag.
void QueueSetGameSpeed(std::int32_t level);
void QueueSetPaused(std::int32_t paused);

}  // namespace tdm::game
