// The game states: the interface every state of the game implements, and the
// table of the seven states with the indices that every state request names.
//
// The game core owns the seven states from its second construction phase to
// its destruction and calls their operations from its per-frame update and
// draw and when a requested switch takes effect: the old state's Exit, then
// the new state's Enter, at the top of the next update. Index 0 is the
// in-game state, the only one in which a world exists; the others make up
// the front end (FrontEndStates.h).
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tdm::game {

// The indices of the state table.
inline constexpr std::int32_t kStateInGame = 0;
inline constexpr std::int32_t kStateMainMenu = 1;
inline constexpr std::int32_t kStateIntro = 2;
inline constexpr std::int32_t kStateExitGame = 3;
inline constexpr std::int32_t kStateResetGame = 4;
inline constexpr std::int32_t kStateLoadGame = 5;
inline constexpr std::int32_t kStateGameWon = 6;
inline constexpr std::int32_t kStateCount = 7;

// Per index: the state's name and the GUI screen id of its own screen (null:
// the state has no screen).
struct StateKind {
    const char* name;
    const char* screen;
};
inline constexpr std::array<StateKind, kStateCount> kStateKinds = {{
    {"WorldTest", "in_game"},
    {"MainMenu", "main_menu"},
    {"Intro", "intro"},
    {"ExitGame", nullptr},
    {"ResetGame", "reset_menu"},
    {"LoadGame", nullptr},
    {"GameWon", "game_won"},
}};

// True for an index of the table; anything else, negative values included,
// names no state.
constexpr bool IsStateIndex(std::int32_t index) {
    return static_cast<std::uint32_t>(index) < static_cast<std::uint32_t>(kStateCount);
}

class GameState {
public:
    explicit GameState(std::string name);
    virtual ~GameState();
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // Once per frame while the state is current; the frame time comes from
    // the game clock. Base: nothing.
    virtual void Update();
    // Before the world is presented. Base: nothing.
    virtual void Draw();
    // After the world is presented, before the GUI overlay. Base: nothing.
    virtual void PostDraw();
    // After the old state's Exit. Base: nothing.
    virtual void Enter();
    // Before the new state's Enter. Base: clears `active`.
    virtual void Exit();
    // The GUI layout file of the state's own screen for the settings'
    // language, or null for a state without one (the base).
    virtual const char* ScreenId();
    // The screen size really changed, after the renderer and the input took
    // it. Base: nothing.
    virtual void OnResolutionChanged(std::int32_t width, std::int32_t height);

    bool active = false;
    std::string name;
};

}  // namespace tdm::game
