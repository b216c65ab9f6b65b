// The world state hash of the running game.
#include "headless/run/ComputeWorldHash.h"

#include <utility>

#include "context/GameContext.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "headless/HarnessLink.h"
#include "headless/dump/WorldDump.h"

namespace tdm::headless {

namespace {

// The in-game state is current and the GUI that goes with it is built.
bool InGameWithGui(const game::Game& game) {
    return game.IndexOf(game.CurrentState()) == game::kStateInGame && game.screenRebuildRequested == 0;
}

}  // namespace

bool GameplaySettled() {
    const game::GameContext& context = game::GameContext::Get();
    if (context.world == nullptr || context.game == nullptr) {
        return false;
    }
    const game::Game& game = *context.game;
    return InGameWithGui(game) && game.NextState() == game.CurrentState() && game.loadSlot == -1;
}

bool ComputeWorldHash(std::string& dump, std::string& hash, std::uint64_t& fields, std::string& error) {
    const game::GameContext& context = game::GameContext::Get();
    if (context.world == nullptr || context.game == nullptr || !InGameWithGui(*context.game)) {
        error = "needs gameplay with a built GUI";
        return false;
    }
    const HarnessLink* link = GetHarnessLink();
    const std::uint64_t draws = link != nullptr && link->randomDraws != nullptr ? link->randomDraws() : 0;
    WorldDump built;
    if (!BuildWorldDump(*context.world, draws, built, error)) {
        return false;
    }
    dump = std::move(built.text);
    hash = std::move(built.hashes.hash);
    fields = built.fields;
    return true;
}

bool WorldHashResult::Compute(std::string& error) { return ComputeWorldHash(dump, hash, fields, error); }

}  // namespace tdm::headless
