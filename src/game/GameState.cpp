/*
 * Supplies the do-nothing defaults for game states, so a concrete state overrides only what it
 * needs.
 */
#include "game/GameState.h"

#include <utility>

namespace tdm::game {

GameState::GameState(std::string name_in) : name(std::move(name_in)) {}

GameState::~GameState() = default;

void GameState::Update() {}

void GameState::Draw() {}

void GameState::PostDraw() {}

void GameState::Enter() {}

// An override that skips this base call must clear the flag itself.
void GameState::Exit() { active = false; }

const char* GameState::ScreenId() { return nullptr; }

void GameState::OnResolutionChanged(std::int32_t, std::int32_t) {}

}  // namespace tdm::game
