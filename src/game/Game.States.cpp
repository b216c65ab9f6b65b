// The state table as the game core's requests see it.
#include "context/GameContext.h"
#include "game/Game.h"
#include "game/WorldTestState.h"

namespace tdm::game {

GameState* Game::State(std::int32_t index) const {
    return IsStateIndex(index) ? states[static_cast<std::size_t>(index)].get() : nullptr;
}

std::int32_t Game::IndexOf(const GameState* state) const {
    for (std::int32_t index = 0; index < kStateCount; ++index) {
        if (state != nullptr && states[static_cast<std::size_t>(index)].get() == state) {
            return index;
        }
    }
    return -1;
}

std::int32_t Game::StateIndex() const { return IndexOf(currentState); }

void Game::SetNextState(std::int32_t index) {
    if (!IsStateIndex(index)) {
        return;
    }
    nextState = states[static_cast<std::size_t>(index)].get();
    // A requested switch to the in-game state always builds a new game.
    if (index == kStateInGame) {
        if (auto* in_game = dynamic_cast<WorldTestState*>(nextState)) {
            in_game->load_flag = 0;
        }
    }
}

void RequestGameState(std::int32_t index) {
    if (Game* game = GetGame()) {
        game->SetNextState(index);
    }
}

}  // namespace tdm::game
