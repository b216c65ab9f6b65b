// The game core's side of the command queue.
#include <utility>

#include "context/GameContext.h"
#include "game/Game.h"
#include "game/GameCommands.h"

namespace tdm::game {

namespace {

// Until the command layer installs its applier, nothing is applied.
CommandResult RefuseCommand(const GameCommand&) { return {false, "commands are not applied"}; }

CommandApplier g_applier = &RefuseCommand;

}  // namespace

void ApplyQueuedCommands(Game& game, bool switched) {
    FrameFacts facts;
    facts.in_game_state = game.StateIndex() == kStateInGame;
    facts.world = GetWorld();
    facts.switched = switched;
    facts.load_pending = game.HasPendingLoad();
    CommandQueue::Get().ApplyFrame(facts, g_applier);
}

CommandApplier SetCommandApplier(CommandApplier applier) {
    return std::exchange(g_applier, applier != nullptr ? applier : &RefuseCommand);
}

void QueueSetGameSpeed(std::int32_t level) { CommandQueue::Get().Push(commands::SetGameSpeed{level}); }

void QueueSetPaused(std::int32_t paused) { CommandQueue::Get().Push(commands::SetPaused{paused != 0}); }

}  // namespace tdm::game
