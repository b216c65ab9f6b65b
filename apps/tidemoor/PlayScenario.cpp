/*
 * Plays one scenario for a set number of frames without a window and writes a line of key figures
 * for each new game hour. PlayScenario runs the normal start-up, fixes the clock step, builds the
 * game core and picks the scenario before it asks for the in-game state. Each frame is then an
 * update followed by a draw. The parameters stay loaded until the loop ends and are released
 * together with the game core.
 */
#include "tidemoor/PlayScenario.h"

#include <algorithm>
#include <utility>

#include "context/GameClock.h"
#include "context/GameContext.h"
#include "game/FrameHooks.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "harness/runner/Determinism.h"
#include "object/Manager.h"
#include "tidemoor/GameCore.h"
#include "tidemoor/Headless.h"
#include "tidemoor/StartUp.h"
#include "world/World.h"

namespace tdm::program {

namespace {

// One frame of the game window at 30 frames a second.
constexpr double kFrameSeconds = 1.0 / 30.0;

// The game clock steps by exactly one frame of the window: the harness's
// fixed step, which the start-up's harness rows install as the clock hook
// (installed here when they did not).
void UseFixedFrameClock() {
    test::SetFixedDt(kFrameSeconds);
    game::GameClockHook previous = nullptr;
    // If the hook goes in, the one it displaced is handed to the harness to chain to. If not, only
    // the step size has been set.
    if (game::InstallGameClockHook(&test::FixedStepClockHook, &previous)) {
        test::SetChainedClockUpdate(previous);
    }
}

void Frame(game::Game& game) {
    game::Game::RunUpdate(&game);
    game::Game::RunDraw(&game);
}

void ReportHour(const world::World& world, std::ostream& report) {
    const object::Manager* objects = world.objects();
    report << "day " << world.clock.game_day << " hour " << static_cast<int>(world.clock.day_time) << ": guests "
           << world.guests << " (arrived " << world.statistics.total_guest_arrivals[0] +
                                                  world.statistics.total_guest_arrivals[1]
           << "), buildings " << (objects != nullptr ? objects->buildings().size() : 0) << ", other objects "
           << (objects != nullptr ? objects->others().size() : 0) << ", cash "
           << (world.player() != nullptr ? world.player()->cash : 0.0f) << "\n";
}

}  // namespace

std::int32_t PlayScenario(std::u16string_view game_directory, const PlayRequest& request, std::ostream& report) {
    const std::int32_t started = OpenLogAndStart(game_directory);
    // Nothing has been loaded yet, so a failed start-up returns its code with nothing to release.
    if (started != 0) {
        return started;
    }
    UseFixedFrameClock();
    GameParametersHandle parameters = LoadGameParameters();
    game::GameContext::Get().windowed = 1;
    CreateGameWithoutWindow();
    game::Game* game = game::GetGame();
    game->Scenarios().SetSandbox(request.sandbox ? 1 : 0);
    game->Scenarios().SetSelectedScenario(request.scenario);
    game->SetNextState(game::kStateInGame);
    std::int32_t result = 0;
    std::int32_t last_hour = -1;
    // A request for 0 or fewer frames still plays one.
    for (std::int64_t n = 0; n < std::max<std::int64_t>(request.frames, 1); ++n) {
        Frame(*game);
        const world::World* world = game::GetWorld();
        if (world == nullptr) {
            // No world after a frame ends the run with 6, but still through the release below.
            result = 6;
            break;
        }
        // Hours counted from day 0: day 2 at 5.5 gives 2 * 24 + 5 = 53. Starting last_hour at -1
        // lets hour 0 be reported as well.
        const std::int32_t hour = world->clock.game_day * 24 + static_cast<std::int32_t>(world->clock.day_time);
        if (request.report && hour != last_hour) {
            ReportHour(*world, report);
            last_hour = hour;
        }
    }
    DeleteGameParameters(std::move(parameters));
    return result;
}

}  // namespace tdm::program
