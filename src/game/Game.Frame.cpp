// The game core's frame: the update and the draw, in their fixed orders.
#include "content/tuning/GameParameterLookup.h"
#include "context/GameContext.h"
#include "game/FrameHooks.h"
#include "game/Game.h"
#include "game/GameCommands.h"
#include "game/ScenarioProgress.h"

namespace tdm::game {

namespace {

// Runs one frame: Update carries out a requested state change, loads a pending save, then advances
// clock, input, commands, state, GUI and sound; Draw paints the state, the GUI and the overlay and
// presents them. A state change is asked for by setting nextState and takes effect at the next
// Update. The flag below links the two, hiding the GUI in both.
bool g_guiSuppressed = false;
AfterPresentHook g_afterPresent = nullptr;
SaveLoadFrame* g_saveLoadFrame = nullptr;

}  // namespace

void Game::Update() {
    GameState* const in_game = State(kStateInGame);
    const bool switching = nextState != currentState;
    const bool long_frame = (switching && (currentState == in_game || nextState == in_game)) ||
                            (nextState == State(kStateMainMenu) && HasPendingLoad());
    if (long_frame) {
        frontEnd_->NoteAudioSuspended();
    }
    if (switching) {
        // Recomputed only on a switch, so it lasts for the whole stay: in-game to load-game sets
        // it, and the next switch, load-game to in-game, clears it.
        g_guiSuppressed = currentState == in_game && nextState == State(kStateLoadGame);
        currentState->Exit();
        currentState = nextState;
        currentState->Enter();
        // The clock runs again below on this same frame; the delta of that later run is the one
        // the GUI and sound receive.
        RunClock();
        frontEnd_->ClearMouseRecords();
    }
    bool loaded = false;
    if (currentState == State(kStateMainMenu) && HasPendingLoad() && g_saveLoadFrame != nullptr) {
        loaded = g_saveLoadFrame->LoadPendingSave(*this);
    }
    if (long_frame) {
        frontEnd_->NoteAudioResumed();
    }
    if (g_saveLoadFrame != nullptr) {
        g_saveLoadFrame->UpdateLoadInfoBox(*this);
    } else {
        loadInfoSlot = nullptr;
    }
    RunClock();
    frontEnd_->UpdateInput();
    // Commands come after the input and before the state's Update, which thus sees their effect.
    // The switch is already done, so the saved flag reports it.
    ApplyQueuedCommands(*this, switching);
    // A save loaded this frame skips the state's Update; cursor, GUI and sound still run.
    if (!loaded) {
        currentState->Update();
    }
    frontEnd_->UpdateCursor();
    if (!g_guiSuppressed) {
        frontEnd_->UpdateGui(clock.delta);
    }
    frontEnd_->UpdateSound(clock.delta);
    frontEnd_->UpdateLoopSounds(clock.delta);
    if (frontEnd_->IsKeyHeld(kKeyLeftShift) && frontEnd_->WasKeyPressed(kKeyU) &&
        frontEnd_->IsKeyHeld(kKeyLeftAlt) && GetWorld() == nullptr) {
        scenarios.UnlockAllScenarios();
    }
}

void Game::Draw() {
    if (screenRebuildRequested != 0) {
        frontEnd_->ShowScreen(currentState->ScreenId());
        frontEnd_->OpenInGameOptions();
        screenRebuildRequested = 0;
    }
    currentState->Draw();
    frontEnd_->ResetClip();
    if (!g_guiSuppressed) {
        frontEnd_->DrawGui();
    }
    bool night_day = false;
    content::GetBool(GetGameParameters(), night_day, "bNIGHT_DAY_ENABLED");
    frontEnd_->PresentWorld(night_day && GetWorld() != nullptr);
    currentState->PostDraw();
    if (!g_guiSuppressed) {
        frontEnd_->DrawGuiOverlay();
    }
    frontEnd_->Present();
    frontEnd_->AfterPresent();
}

void Game::RunUpdate(Game* game) { RunGameUpdate(game); }

void Game::RunDraw(Game* game) { RunGameDraw(game); }

void Game::RunClock() { RunGameClock(clock); }

void StartFrameTimer() {
    if (Game* game = GetGame()) {
        game->frameTimer.Restart();
    }
}

bool GuiSuppressed() { return g_guiSuppressed; }

void SetAfterPresentHook(AfterPresentHook hook) { g_afterPresent = hook; }

AfterPresentHook GetAfterPresentHook() { return g_afterPresent; }

// Returns the previous object so that a caller can put it back; with null, pending saves stay
// unloaded.
SaveLoadFrame* SetSaveLoadFrame(SaveLoadFrame* frame) { return std::exchange(g_saveLoadFrame, frame); }

bool HasPendingLoad() {
    const Game* game = GetGame();
    return game != nullptr && game->HasPendingLoad();
}

}  // namespace tdm::game
