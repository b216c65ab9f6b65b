// The platform main, WinMain and the shutdown.
#include "tidemoor/PlatformMain.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "foundation/InstanceLock.h"
#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "foundation/SimPrint.h"
#include "harness/runner/Heartbeat.h"
#include "harness/runner/RunState.h"
#include "harness/probes/ProbeRows.h"
#include "platform/IntroMovie.h"
#include "platform/ShowCommand.h"
#include "platform/SdlWindow.h"
#include "platform/WindowEventPump.h"
#include "render/Renderer.h"
#include "render/SdlFramePresenter.h"
#include "tidemoor/Headless.h"

namespace tdm::program {

namespace {

// Exit code of a headless run that cannot start.
constexpr std::int32_t kHeadlessFailed = 5;

// The name is the link to InstallPlatformMainReport, which sets the driver under the same text;
// change both together.
foundation::Counter platform_main_counter("PlatformMainCalls");

struct PlatformState {
    std::uint32_t entries = 0;
    std::uint32_t winMains = 0;
    game::Game* game = nullptr;  // not owned; set when loop A has finished
    GameParametersHandle parameters;
    // Hands the renderer's frames to the game window while the window exists.
    std::unique_ptr<render::SdlFramePresenter> presenter;
    std::optional<std::int32_t> scriptExitCode;
};

// Built on first use, so the report or the harness can reach it before PlatformMain has run. It
// lives until the process ends, which is why PlatformShutdown empties the handles itself instead
// of leaving them to static destruction.
PlatformState& State() {
    static PlatformState state;
    return state;
}

}  // namespace

std::int32_t PlatformMain() {
    PlatformState& state = State();
    ++state.entries;
    foundation::LogPrint("platform-main: C++ entry (%u)", state.entries);
    BuildAndCheckStaticTables();
    const std::int32_t result = WinMain(platform::StartupShowCommand());
    foundation::LogPrint("platform-main: WinMain returned %d", result);
    return result;
}

std::int32_t WinMain(std::int32_t show_command) {
    PlatformState& state = State();
    ++state.winMains;
    const bool headless = foundation::GetLaunchOptions().Headless;
    // The lock comes before anything is loaded or opened, so these early returns have nothing to
    // release.
    if (!foundation::OpenInstanceLockFile()) {
        foundation::LogPrint("platform-main: WinMain quits (another instance holds the lock)");
        if (!headless) {
            return 0;
        }
        foundation::SimPrint("FAILED another instance holds the lock");
        return kHeadlessFailed;
    }
    if (headless) {
        // RunHeadless owns its parameters and has already destroyed the game core when it returns.
        // Only the lock is left to release, and PlatformShutdown is not needed.
        const std::int32_t result = RunHeadless();
        test::EnterExitWatch();
        foundation::ReleaseInstanceLock();
        return result;
    }
    state.parameters = LoadGameParameters();
    game::GameContext::Get().windowed = 1;
    char title[256];
    std::snprintf(title, sizeof title, "%s", "Lidoria");
    SDL_Window* window = platform::CreateGameWindow(800, 600, title);
    if (window == nullptr) {
        foundation::FatalError("WinMain - error creating window");
    }
    // Created once the window exists and before the game core; the shutdown takes them down in the
    // reverse order.
    state.presenter = std::make_unique<render::SdlFramePresenter>();
    platform::ApplyShowCommand(show_command);
    state.game = nullptr;
    CreateGameCore(window);
    foundation::LogPrint("platform-main: entering the message loop (windowed %d, show command %d, SDL window)", 1,
                         show_command);
    // The last step stores the finished game core in the state, which RunFrame needs. Loop B
    // therefore must not start earlier.
    while (RunStartupStep()) {
    }
    while (RunFrame()) {
    }
    // What follows is the way out (the window, the exit list, the game's
    // teardown, a sanitizer build's leak report), watched as the exit and
    // not as a frame.
    test::EnterExitWatch();
    PlatformShutdown();
    // A code left by a script wins even when it is 0, because the optional tells "set to 0" from
    // "not set". Only without one does the harness's autotest code count.
    const std::int32_t exit_code = state.scriptExitCode.value_or(test::AutotestExitCode());
    foundation::LogGameExit("WinMain", exit_code);
    return exit_code;
}

void PlatformShutdown() {
    PlatformState& state = State();
    // The game core is destroyed while the presenter and the window still exist. The move leaves
    // the state's handle null.
    DeleteGameParameters(std::move(state.parameters));
    state.presenter.reset();
    platform::DestroyGameWindow();
    foundation::ReleaseInstanceLock();
    state.game = nullptr;
}

void SetScriptExitCode(std::int32_t code) { State().scriptExitCode = code; }

// The repeat count is ignored; the signature is the one a counter driver must have.
void PlatformMainReport(std::int32_t) {
    const PlatformState& state = State();
    foundation::LogPrint("autotest: platform-main cpp-entry=%u cpp-winmain=%u", state.entries, state.winMains);
}

bool InstallPlatformMainReport() {
    foundation::SetCounterDriver("PlatformMainCalls", &PlatformMainReport);
    InstallStaticInitReportStep();
    return true;
}

// The step that finds the movie finished does the rest of the work: it completes the construction
// begun by CreateGameCore, then returns false so that this happens once.
bool RunStartupStep() {
    if (platform::IntroMovie::Step()) {
        return true;
    }
    State().game = FinishGameCore();
    CopyIntroMovieResult();
    return false;
}

void CopyIntroMovieResult() {
    const platform::IntroMovieResult& movie = platform::IntroMovie::GetResult();
    test::IntroMovieResult& record = test::IntroMovieRecord();
    record.player = movie.played;
    record.complete = movie.complete != 0;
    record.skipped = movie.skipped != 0;
    record.frames = movie.frames;
    record.seconds = movie.elapsedSeconds;
    record.duration = movie.movieSeconds;
    record.audio = movie.audioStream != 0;
    record.audioClock = movie.audioClock != 0;
    record.audioSeconds = movie.audioSeconds;
    record.audioOpen = movie.audioStillRunning != 0;
    // The harness keeps this as an unsigned count, hence the cast; the flags above become bools by
    // comparing with 0.
    record.destructed = static_cast<std::uint32_t>(movie.closes);
}

bool RunFrame() {
    PlatformState& state = State();
    game::GameContext& context = game::GameContext::Get();
    const render::Renderer* renderer = context.renderer;
    // True only when the renderer draws to the platform's own window. The null checks matter:
    // without them a missing renderer window would equal a missing game window.
    const bool renderer_on_game_window =
        renderer != nullptr && renderer->window != nullptr && renderer->window == platform::GameWindow();
    const platform::PumpResult pump = platform::PumpWindowEvents(renderer_on_game_window);
    // Stored before the quit check, so the context is up to date on the last pass too.
    context.windowActive = pump.active ? 1 : 0;
    // A quit ends the loop before this pass updates or draws anything.
    if (!pump.valid || pump.quit) {
        return false;
    }
    StartGameFrameTimer();
    RunTimed(&RunGameUpdate, state.game, TimingSlot::Update);
    RunTimed(&RunGameDraw, state.game, TimingSlot::Draw);
    return true;
}

void RunTimed(void (*entry)(game::Game*), game::Game* game, TimingSlot slot) {
    StartFrameTiming();
    entry(game);
    // StopFrameTiming is evaluated as an argument, after the entry has returned, so the stored
    // time covers the entry and not the storing.
    StoreFrameTiming(game, slot, StopFrameTiming());
}

}  // namespace tdm::program
