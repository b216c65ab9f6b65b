// The game core's entries (src/game/) and the static tables that the platform
// main, the frame loop and the headless run call, gathered in one place.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

struct SDL_Window;

namespace tdm::content {
struct GameParameterSlot;
}
namespace tdm::game {
class Game;
}

namespace tdm::program {

// The heap cell that holds the game-parameter table while the game runs.
struct GameParametersHolder {
    content::GameParameterSlot* head = nullptr;
};
using GameParametersHandle = std::unique_ptr<GameParametersHolder>;

// Builds the static tables (handing them the exit list and the water image's
// create and destroy) and runs the static-init check. The platform main's
// first step.
void BuildAndCheckStaticTables();
// Installs the static-init report (part of InstallPlatformMainReport).
void InstallStaticInitReportStep();

// Registers the game core's draw-hook slot, so that the frame limiter can
// install its pacing hook at start-up. Before the init sequence.
void RegisterGameDrawHookSlot();

// A new holder with the pack's game parameters loaded into it; a missing or
// invalid document ends the program inside the game core.
GameParametersHandle LoadGameParameters();
// Releases the holder's table and frees the holder; nothing for null.
void ReleaseGameParameters(GameParametersHandle holder);

// The game core's first construction phase on the window.
void CreateGameCore(SDL_Window* window);
// Its second phase; the game core.
game::Game* FinishGameCore();
// The whole construction without a window (headless).
void CreateGameWithoutWindow();
// Unregisters and destroys the game core; nothing when there is none.
void DestroyGameCore();

// The per-frame entries.
void StartGameFrameTimer();
void RunGameUpdate(game::Game* game);
void RunGameDraw(game::Game* game);

// The frame-timing pair around one per-frame entry: start, then the elapsed
// time-stamp ticks / 1000.
void StartFrameTiming();
std::int32_t StopFrameTiming();

// The game core's frame-timing record's slots.
enum class TimingSlot : std::uint8_t { Update, Draw };
void StoreFrameTiming(game::Game* game, TimingSlot slot, std::int32_t kilo_ticks);

}  // namespace tdm::program
