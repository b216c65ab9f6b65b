// The front end: the six game states around the played world. The intro
// shows the developer logo and the front screen, the main menu opens the
// main menu dialog or the scenario screen, the load-game state hands over to
// the in-game state after a short frame, the reset state shows the loading
// screen and goes to the load-game state, the exit state shows the exit
// screen, and the game-won state turns the pages of the credits.
//
// Each state is a class over the FrontEnd (FrontEnd.h), its only road to
// the GUI, the sound, the input, the clock and the game core, so that the
// same code runs in the game and under a recording front end. A state's
// data lives in a plain field record of tdm::game_states.
//
// Timers: the intro, exit and game-won states add the frame time capped at
// 0.1 s per update, so a long frame advances them by at most 0.1 s; the
// load-game state adds the whole frame time. Limits compare with "greater
// than". A click sets the intro and exit timers exactly to their limit, so
// the step follows at the next update with a positive frame time.
//
// The counter "GameStates.calls" counts every Enter, Update, Exit and
// ScreenId of the six states, the game-won state's PostDraw and destructor,
// and every credits page shown. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/FrontEnd.h"
#include "game/GameState.h"

namespace tdm::game_states {

struct IntroFields {
    std::int32_t phase = 0;  // 0 logo, 1 front screen
    float timer = 0.0f;
};

struct MainMenuFields {
    bool first_entry = true;
};

struct LoadGameFields {
    float timer = 0.0f;
};

struct ExitGameFields {
    float timer = 0.0f;
};

struct ResetGameFields {};

struct GameWonFields {
    float timer = 0.0f;
    std::int32_t page = 0;
    std::vector<game::ShownText> texts;  // the texts of the shown page
};

}  // namespace tdm::game_states

namespace tdm::game {

// The limits of the timers, in seconds.
inline constexpr float kFrontEndStepCap = 0.1f;
inline constexpr float kIntroPictureSeconds = 5.0f;
inline constexpr float kLoadGameSeconds = 0.1f;
inline constexpr float kExitGameSeconds = 15.0f;
inline constexpr float kCreditsPageSeconds = 20.0f;
// The front end's GUI mode: none.
inline constexpr std::int32_t kGuiModeNone = 6;
// A credits page: three columns of twelve lines.
inline constexpr std::int32_t kCreditsPerPage = 36;
inline constexpr std::int32_t kCreditsPerColumn = 12;
inline constexpr std::int32_t kCreditsBackgrounds = 9;

// The base of the six: its index in the state table names it and its
// screen; Exit counts and clears `active`.
class SmallState : public GameState {
public:
    SmallState(FrontEnd& front, std::int32_t index);
    void Exit() override;
    // Counts, and the layout of the state's screen id (null without one).
    const char* ScreenId() override;

protected:
    FrontEnd& front_;
    std::int32_t index_;
};

class IntroState : public SmallState, public game_states::IntroFields {
public:
    explicit IntroState(FrontEnd& front);
    void Enter() override;
    void Update() override;
};

class MainMenuState : public SmallState, public game_states::MainMenuFields {
public:
    explicit MainMenuState(FrontEnd& front);
    void Enter() override;
    void Update() override;
};

class LoadGameState : public SmallState, public game_states::LoadGameFields {
public:
    explicit LoadGameState(FrontEnd& front);
    void Enter() override;
    void Update() override;
};

class ExitGameState : public SmallState, public game_states::ExitGameFields {
public:
    explicit ExitGameState(FrontEnd& front);
    void Enter() override;
    void Update() override;
};

class ResetGameState : public SmallState, public game_states::ResetGameFields {
public:
    explicit ResetGameState(FrontEnd& front);
    void Enter() override;
    void Update() override;
};

class GameWonState : public SmallState, public game_states::GameWonFields {
public:
    explicit GameWonState(FrontEnd& front);
    // Stops the music when still active; the widgets go with the texts.
    ~GameWonState() override;
    void Enter() override;
    void Update() override;
    void PostDraw() override;
    void Exit() override;

    // Page p: the background dialog "GameWon<p mod 9>" and the texts of
    // rows 36 p to 36 p + 35.
    void ShowPage(std::int32_t page_index);
    // The index of the last page for n credit rows: (n - 1) / 36, 0 for none.
    static std::int32_t LastPage(std::size_t rows);
};

}  // namespace tdm::game
