/*
 * Runs the screens around a played game as small timed states: Enter prepares the screen and
 * timer, Update waits and then asks the front end for the next state. The intro leads to the main
 * menu, the reset state through the load state into the game, the exit screen to the intro, and
 * the credits to the main menu. The game-won flag links the last two: the credits set it, and the
 * main menu reads and clears it to choose its dialog.
 */
#include "game/FrontEndStates.h"

#include <algorithm>
#include <cstdio>

#include "foundation/Counter.h"
#include "game/GameCounters.h"

namespace tdm::game {

namespace {

foundation::Counter g_stateCalls(kCounterGameStates);

// The frame time a capped timer adds.
float CappedStep(FrontEnd& front) { return std::min(front.FrameTime(), kFrontEndStepCap); }

// The front end's screen at the front end's size, without a GUI mode.
void ShowFrontEndScreen(FrontEnd& front, GameState& state) {
    front.ChangeResolution(800, 600);
    front.ShowScreen(state.ScreenId());
    front.SetGuiMode(kGuiModeNone);
}

void PlayWaves(FrontEnd& front) {
    const std::int32_t channel = front.PlayLoop("waves_loop");
    // The channel is -1 when no loop could start; SetVolume ignores that, so no check is needed.
    front.SetVolume(channel, 0.8f);
}

}  // namespace

// The index goes into kStateKinds unchecked, here and in ScreenId, so it must be a valid state
// index.
SmallState::SmallState(FrontEnd& front, std::int32_t index)
    : GameState(kStateKinds[static_cast<std::size_t>(index)].name), front_(front), index_(index) {}

void SmallState::Exit() {
    g_stateCalls.Bump();
    active = false;
}

const char* SmallState::ScreenId() {
    g_stateCalls.Bump();
    return front_.LayoutFile(kStateKinds[static_cast<std::size_t>(index_)].screen);
}

// ---- Intro

IntroState::IntroState(FrontEnd& front) : SmallState(front, kStateIntro) {}

void IntroState::Enter() {
    g_stateCalls.Bump();
    active = true;
    phase = 0;
    timer = 0.0f;
    front_.ShowScreen(ScreenId());
    front_.SetGuiMode(kGuiModeNone);
    PlayWaves(front_);
    front_.OpenDialog("TarnwellLogo");
}

void IntroState::Update() {
    g_stateCalls.Bump();
    timer += CappedStep(front_);
    // The first expiry swaps the picture, the second asks for the main menu; resetting the timer
    // gives each picture its full time.
    if (timer > kIntroPictureSeconds) {
        timer = 0.0f;
        if (phase == 0) {
            phase = 1;
            front_.OpenDialog("FrontScreen");
        } else {
            front_.RequestState(kStateMainMenu);
        }
    }
    if (front_.LeftButtonPressed()) {
        // The test above is strictly greater, so a click takes effect on the next update whose
        // frame time is above zero.
        timer = kIntroPictureSeconds;
    }
}

// ---- Main menu

MainMenuState::MainMenuState(FrontEnd& front) : SmallState(front, kStateMainMenu) {}

void MainMenuState::Enter() {
    g_stateCalls.Bump();
    active = true;
    PlayWaves(front_);
    ShowFrontEndScreen(front_, *this);
    // The first visit and the one after a win open the main menu. Clearing the flag sends later
    // visits to the scenario screen, until the credits set it again.
    if (first_entry || front_.IsGameWon()) {
        front_.OpenDialog("MainMenu");
        first_entry = false;
        front_.ClearGameWon();
    } else {
        // Progress is reloaded before the scenario dialog opens, not after.
        front_.ReloadProgress();
        front_.OpenDialog("ScenarioScreen");
    }
}

void MainMenuState::Update() { g_stateCalls.Bump(); }

// ---- Load game

LoadGameState::LoadGameState(FrontEnd& front) : SmallState(front, kStateLoadGame) {}

// Builds no screen, so this entry leaves the loading dialog opened by ResetGameState alone.
void LoadGameState::Enter() {
    g_stateCalls.Bump();
    active = true;
    timer = 0.0f;
}

void LoadGameState::Update() {
    g_stateCalls.Bump();
    // This step is not capped, so one long frame can use up the whole wait.
    timer += front_.FrameTime();
    if (timer > kLoadGameSeconds) {
        front_.RequestState(kStateInGame);
    }
}

// ---- Exit game

ExitGameState::ExitGameState(FrontEnd& front) : SmallState(front, kStateExitGame) {}

void ExitGameState::Enter() {
    g_stateCalls.Bump();
    active = true;
    timer = 0.0f;
    ShowFrontEndScreen(front_, *this);
    front_.OpenDialog("ExitGame");
}

void ExitGameState::Update() {
    g_stateCalls.Bump();
    timer += CappedStep(front_);
    // The timer is not reset here, so the request repeats on each update until the state changes.
    if (timer > kExitGameSeconds) {
        front_.RequestState(kStateIntro);
    }
    if (front_.LeftButtonPressed()) {
        timer = kExitGameSeconds;
    }
}

// ---- Reset game

ResetGameState::ResetGameState(FrontEnd& front) : SmallState(front, kStateResetGame) {}

void ResetGameState::Enter() {
    g_stateCalls.Bump();
    active = true;
    ShowFrontEndScreen(front_, *this);
}

void ResetGameState::Update() {
    g_stateCalls.Bump();
    // An odd number picks the first loading screen, an even one the second: 7 gives
    // LoadingScreen1, 12 gives LoadingScreen2.
    const std::int32_t number = front_.Random();
    front_.OpenDialog(number % 2 != 0 ? "LoadingScreen1" : "LoadingScreen2");
    front_.RequestState(kStateLoadGame);
}

// ---- Game won: the credits

GameWonState::GameWonState(FrontEnd& front) : SmallState(front, kStateGameWon) {}

// Exit clears active, so the music is stopped here only when the state is destroyed while still
// entered.
GameWonState::~GameWonState() {
    g_stateCalls.Bump();
    if (active) {
        front_.StopMusic();
    }
}

void GameWonState::Enter() {
    g_stateCalls.Bump();
    active = true;
    timer = 0.0f;
    page = 0;
    front_.StopAllSounds();
    // Exit leaves the texts in the list, so those of an earlier visit are removed before the
    // screen is rebuilt.
    front_.DeleteTexts(texts);
    ShowFrontEndScreen(front_, *this);
    front_.PlayMusicFile("night6.mp3");
    ShowPage(0);
}

std::int32_t GameWonState::LastPage(std::size_t rows) {
    // Subtracting one keeps an exactly full page from adding an empty one; the guard stops the
    // unsigned 0 - 1 from wrapping.
    return rows > 0 ? static_cast<std::int32_t>((rows - 1) / kCreditsPerPage) : 0;
}

void GameWonState::ShowPage(std::int32_t page_index) {
    g_stateCalls.Bump();
    front_.CloseAllDialogs();
    char dialog[32];
    // Backgrounds repeat in turn when there are more pages than pictures.
    std::snprintf(dialog, sizeof dialog, "GameWon%d", page_index % kCreditsBackgrounds);
    front_.OpenDialog(dialog);
    front_.DeleteTexts(texts);
    const std::span<const content::CreditRow> rows = front_.CreditRows();
    for (std::int32_t i = 0; i < kCreditsPerPage; ++i) {
        const std::size_t row_index = static_cast<std::size_t>(kCreditsPerPage) * page_index + i;
        if (row_index >= rows.size()) {
            break;
        }
        const content::CreditRow& row = rows[row_index];
        const std::int32_t column = i / kCreditsPerColumn;
        const std::int32_t line = i % kCreditsPerColumn;
        CreditText text;
        text.rect = {40 + 248 * column, 160 + 30 * line, 264 + 248 * column, 190 + 30 * line};
        text.key = "CREDIT_ENTRY_" + std::to_string(row.line);
        text.font = row.font;
        text.colour = row.color;
        text.align = 4;
        // The widget is made before the text is moved into the list, while its key is still
        // intact.
        std::unique_ptr<TextWidget> widget = front_.AddText(text);
        texts.push_back({std::move(text), std::move(widget)});
    }
}

void GameWonState::Update() {
    g_stateCalls.Bump();
    timer += CappedStep(front_);
    const std::int32_t last = LastPage(front_.CreditRows().size());
    // The last page has no time limit and stays until a click; earlier pages turn by either.
    if (front_.LeftButtonPressed() || (timer > kCreditsPageSeconds && page != last)) {
        timer = 0.0f;
        ++page;
        if (page < last + 1) {
            ShowPage(page);
        } else {
            front_.RequestState(kStateMainMenu);
            front_.SetGameWon();
        }
    }
}

void GameWonState::PostDraw() {
    g_stateCalls.Bump();
    front_.DrawTexts(texts);
}

void GameWonState::Exit() {
    // The base Exit then clears active, which keeps the destructor from stopping the music a
    // second time.
    front_.StopMusic();
    SmallState::Exit();
}

}  // namespace tdm::game
